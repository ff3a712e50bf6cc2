// Radix-2 decimation-in-frequency FFT (Cooley-Tukey, Gentleman-Sande butterflies).
//
// FFT1D is the transform of one row as written down: pre-shift, butterfly stages, bit reversal,
// post-shift, scale. FFT2D does not call it row by row: it gathers kLanes rows (or columns) side
// by side into a small block, element k of every line in one run of kLanes floats, and runs each
// butterfly on all lanes at once, so the compiler can use vector registers; the columns are
// copied in and out of the block in runs, the rows through small tiles, and no transposed copy
// of the whole image is needed. Each element goes through the same Butterfly, negations and
// scaling as in FFT1D, in the same order, so the results are identical bit for bit (the tests
// compare them with the row-by-row transform).
#include "imaging/floating_point.h"

#include "imaging/fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

#include "imaging/thread_pool.h"
#include "imaging/vector_targets.h"
#include "imaging/working_memory.h"

namespace quno {
namespace {

using detail::TryAllocate;

// Lines per block: 16 floats are four SSE registers, and a block of two 2048-element lines of
// 16 lanes (256 KB) stays in the second-level cache through all stages.
constexpr int kLanes = 16;

// 2 pi rounded to single precision.
constexpr double kTwoPiFloat = 6.2831854820251465;

// x[p] = a + b, x[q] = (a - b) * (c + i s). The difference is rounded to floats, the products
// and their sum are double, and the stored values are floats; the truncated samples of the
// Fourier pictures depend on these roundings.
inline void Butterfly(float& pr, float& pi, float& qr, float& qi, double c, double s) {
  const float ar = pr;
  const float ai = pi;
  const float dr = ar - qr;
  const float di = ai - qi;
  pr = ar + qr;
  pi = ai + qi;
  qr = static_cast<float>(c * static_cast<double>(dr) - s * static_cast<double>(di));
  qi = static_cast<float>(s * static_cast<double>(dr) + c * static_cast<double>(di));
}

// The lowest `bits` bits of k in reverse order; higher bits are dropped, so the result of any
// k stays below 2^bits.
int ReverseBits(int k, int bits) {
  int reversed = 0;
  for (int b = 0; b < bits; ++b) {
    reversed = (reversed << 1) | (k & 1);
    k >>= 1;
  }
  return reversed;
}

// 1 / sqrt(N), sqrt(N) rounded to a float before the division.
float ScaleOf(int length) {
  const float root = static_cast<float>(std::sqrt(static_cast<double>(length)));
  return 1.0f / root;
}

void NegateOdd(float* re, float* im, int length) {
  for (int k = 1; k < length; k += 2) {
    re[k] = -re[k];
    im[k] = -im[k];
  }
}

// Everything the lines of one length share. The twiddles are kept as doubles, exact copies of
// the float tables, so that the butterflies do not convert them again.
struct LinePlan {
  int length = 0;
  int stages = 0;
  float scale = 1.0f;
  std::unique_ptr<double[]> cos;
  std::unique_ptr<double[]> sin;
  std::unique_ptr<int[]> reversed;  // reversed[k]: the element that bit reversal moves to k

  bool Prepare(int n, int sign) {
    length = n;
    stages = FftStageCount(n);
    scale = ScaleOf(n);
    const auto count = static_cast<std::size_t>(n);
    auto cosFloat = TryAllocate<float>(count);
    auto sinFloat = TryAllocate<float>(count);
    cos = TryAllocate<double>(count);
    sin = TryAllocate<double>(count);
    reversed = TryAllocate<int>(count);
    if (!cosFloat || !sinFloat || !cos || !sin || !reversed) return false;
    MakeTwiddles(cosFloat.get(), sinFloat.get(), n, sign);
    for (int t = 0; t < n; ++t) {
      cos[t] = cosFloat[t];
      sin[t] = sinFloat[t];
      reversed[t] = ReverseBits(t, stages);
    }
    return true;
  }
};

inline void ButterflyLanes(float* __restrict pr, float* __restrict pi, float* __restrict qr,
                           float* __restrict qi, double c, double s) {
  for (int l = 0; l < kLanes; ++l) Butterfly(pr[l], pi[l], qr[l], qi[l], c, s);
}

// The butterfly stages are also compiled for wider vectors, more lanes per instruction.
// The butterfly stages of FFT1D on a block of kLanes lines (element k of lane l at
// k * kLanes + l), each butterfly applied to all lanes.
QUNO_VECTOR_LOOP void ButterflyStages(float* re, float* im, const LinePlan& plan) {
  int half = plan.length;
  int groups = 1;
  for (int stage = 0; stage < plan.stages; ++stage) {
    half /= 2;
    for (int g = 0; g < groups; ++g) {
      for (int k = 0; k < half; ++k) {
        const auto p = static_cast<std::size_t>(2 * half * g + k) * kLanes;
        const auto q = p + static_cast<std::size_t>(half) * kLanes;
        const int t = k * groups;
        ButterflyLanes(re + p, im + p, re + q, im + q, plan.cos[t], plan.sin[t]);
      }
    }
    groups *= 2;
  }
}

// A block of kLanes lines of one length: element k of lane l at k * kLanes + l.
class LaneBlock {
 public:
  bool Allocate(int longestLength) {
    const std::size_t count = static_cast<std::size_t>(longestLength) * kLanes;
    re_ = TryAllocate<float>(count);
    im_ = TryAllocate<float>(count);
    return re_ && im_;
  }

  // Lines `first` .. first + count - 1 of a row-major array of `length`-element rows. The rows
  // pass through a kLanes x kLanes tile: rows of a power-of-two length share cache sets, and so
  // do the bit-reversed elements of one tile, so each is read in whole runs only once.
  void LoadRows(const float* re, const float* im, int length, int first, int count) {
    Tile tileRe{};  // lanes from count on stay 0 and compute nothing but zeros
    Tile tileIm{};
    for (int tile = 0; tile < length; tile += kLanes) {
      const int width = std::min(kLanes, length - tile);
      for (int l = 0; l < count; ++l) {
        const std::size_t row = static_cast<std::size_t>(first + l) * length + tile;
        for (int j = 0; j < width; ++j) {
          tileRe[j * kLanes + l] = re[row + j];
          tileIm[j * kLanes + l] = im[row + j];
        }
      }
      for (int j = 0; j < width; ++j) {
        Start(tile + j, &tileRe[j * kLanes], &tileIm[j * kLanes], kLanes);
      }
    }
  }

  void StoreRows(float* re, float* im, const LinePlan& plan, int first, int count) const {
    Tile tileRe;
    Tile tileIm;
    for (int tile = 0; tile < plan.length; tile += kLanes) {
      const int width = std::min(kLanes, plan.length - tile);
      for (int j = 0; j < width; ++j) {
        Finish(tile + j, plan, &tileRe[j * kLanes], &tileIm[j * kLanes], kLanes);
      }
      for (int l = 0; l < count; ++l) {
        const std::size_t row = static_cast<std::size_t>(first + l) * plan.length + tile;
        for (int j = 0; j < width; ++j) {
          re[row + j] = tileRe[j * kLanes + l];
          im[row + j] = tileIm[j * kLanes + l];
        }
      }
    }
  }

  // Columns `first` .. first + count - 1 of a row-major array of `rows` rows of `width` elements.
  void LoadColumns(const float* re, const float* im, int width, int rows, int first, int count) {
    for (int y = 0; y < rows; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * width + first;
      Start(y, re + start, im + start, count);
    }
  }

  void StoreColumns(float* re, float* im, int width, const LinePlan& plan, int first,
                    int count) const {
    for (int y = 0; y < plan.length; ++y) {
      const std::size_t start = static_cast<std::size_t>(y) * width + first;
      Finish(y, plan, re + start, im + start, count);
    }
  }

  void Transform(const LinePlan& plan) {
    detail::Vectorised<ButterflyStages>(re_.get(), im_.get(), plan);
  }

 private:
  static float* At(const std::unique_ptr<float[]>& lanes, int k) {
    return lanes.get() + static_cast<std::size_t>(k) * kLanes;
  }

  using Tile = std::array<float, kLanes * kLanes>;

  // Element k of count lines, pre-shifted, into lane run k; the other lanes become 0.
  void Start(int k, const float* re, const float* im, int count) {
    const bool odd = (k & 1) != 0;
    float* laneRe = At(re_, k);
    float* laneIm = At(im_, k);
    for (int l = 0; l < count; ++l) {
      laneRe[l] = odd ? -re[l] : re[l];
      laneIm[l] = odd ? -im[l] : im[l];
    }
    std::fill(laneRe + count, laneRe + kLanes, 0.0f);
    std::fill(laneIm + count, laneIm + kLanes, 0.0f);
  }

  // Element k of count lines after the butterflies: bit reversal, post-shift and scale.
  void Finish(int k, const LinePlan& plan, float* re, float* im, int count) const {
    const bool odd = (k & 1) != 0;
    const float* laneRe = At(re_, plan.reversed[k]);
    const float* laneIm = At(im_, plan.reversed[k]);
    for (int l = 0; l < count; ++l) {
      re[l] = (odd ? -laneRe[l] : laneRe[l]) * plan.scale;
      im[l] = (odd ? -laneIm[l] : laneIm[l]) * plan.scale;
    }
  }

  std::unique_ptr<float[]> re_;
  std::unique_ptr<float[]> im_;
};

// The lines of one pass in bands of whole blocks of kLanes lines: lines of `length` elements,
// `lines` of them.
detail::BandPlan PlanLineBlocks(int lines, int length) {
  const std::size_t blocks = (static_cast<std::size_t>(lines) + kLanes - 1) / kLanes;
  const std::size_t blockElements = static_cast<std::size_t>(kLanes) * length;
  const std::size_t minimumBlocks =
      static_cast<std::size_t>(detail::Work::kHeavy) / std::max<std::size_t>(1, blockElements);
  return detail::PlanBands(blocks, minimumBlocks);
}

}  // namespace

int FftStageCount(int length) {
  if (length <= 1) return 0;
  // Deliberately double: the quotient of the two double logarithms is exact for powers of two.
  const double stages = std::log(static_cast<double>(length)) / std::log(2.0);
  return static_cast<int>(stages);
}

void MakeTwiddles(float* cosTable, float* sinTable, int length, int sign) {
  if (length <= 0) return;
  float theta = static_cast<float>(-kTwoPiFloat / length);
  if (sign < 0) theta = -theta;
  for (int t = 0; t < length; ++t) {
    const float angle = static_cast<float>(t * static_cast<double>(theta));
    cosTable[t] = static_cast<float>(std::cos(static_cast<double>(angle)));
    sinTable[t] = static_cast<float>(std::sin(static_cast<double>(angle)));
  }
}

void FFT1D(float* re, float* im, int length, int stages, const float* cosTable,
           const float* sinTable, float* scratch) {
  if (length <= 0) return;
  stages = std::clamp(stages, 0, FftStageCount(length));
  NegateOdd(re, im, length);
  int half = length;
  int groups = 1;
  for (int stage = 0; stage < stages; ++stage) {
    half /= 2;
    for (int g = 0; g < groups; ++g) {
      for (int k = 0; k < half; ++k) {
        const int p = 2 * half * g + k;
        const int q = p + half;
        const int t = k * groups;
        Butterfly(re[p], im[p], re[q], im[q], cosTable[t], sinTable[t]);
      }
    }
    groups *= 2;
  }
  for (float* part : {re, im}) {
    for (int k = 0; k < length; ++k) scratch[k] = part[ReverseBits(k, stages)];
    std::copy_n(scratch, length, part);
  }
  NegateOdd(re, im, length);
  const float scale = ScaleOf(length);
  for (int k = 0; k < length; ++k) {
    re[k] *= scale;
    im[k] *= scale;
  }
}

void Transpose(const float* source, float* destination, int rows, int columns) {
  if (rows <= 0 || columns <= 0) return;
  const auto r = static_cast<std::size_t>(rows);
  const auto c = static_cast<std::size_t>(columns);
  for (std::size_t row = 0; row < r; ++row) {
    for (std::size_t column = 0; column < c; ++column) {
      destination[column * r + row] = source[row * c + column];
    }
  }
}

int FFT2D(float* re, float* im, int sign, int xsize, int ysize) {
  if (xsize <= 0 || ysize <= 0) return 0;
  // Every row (then every column) is transformed on its own, so bands of them go to the threads,
  // each with a block of its own. Everything is obtained before the data are touched, so a
  // failure leaves them as they were.
  const detail::BandPlan rowBands = PlanLineBlocks(ysize, xsize);
  const detail::BandPlan columnBands = PlanLineBlocks(xsize, ysize);
  const int slots = std::max(rowBands.participants, columnBands.participants);
  LinePlan rowPlan;
  LinePlan columnPlan;
  auto blocks = TryAllocate<LaneBlock>(static_cast<std::size_t>(slots));
  if (!blocks || !rowPlan.Prepare(xsize, sign) || !columnPlan.Prepare(ysize, sign)) return -1;
  for (int slot = 0; slot < slots; ++slot) {
    if (!blocks[slot].Allocate(std::max(xsize, ysize))) return -1;
  }

  detail::ForEachBand(rowBands, [&](std::size_t begin, std::size_t end, int slot) {
    LaneBlock& block = blocks[slot];
    for (std::size_t b = begin; b < end; ++b) {
      const int first = static_cast<int>(b) * kLanes;
      const int count = std::min(kLanes, ysize - first);
      block.LoadRows(re, im, xsize, first, count);
      block.Transform(rowPlan);
      block.StoreRows(re, im, rowPlan, first, count);
    }
  });
  detail::ForEachBand(columnBands, [&](std::size_t begin, std::size_t end, int slot) {
    LaneBlock& block = blocks[slot];
    for (std::size_t b = begin; b < end; ++b) {
      const int first = static_cast<int>(b) * kLanes;
      const int count = std::min(kLanes, xsize - first);
      block.LoadColumns(re, im, xsize, ysize, first, count);
      block.Transform(columnPlan);
      block.StoreColumns(re, im, xsize, columnPlan, first, count);
    }
  });
  return 0;
}

}  // namespace quno
