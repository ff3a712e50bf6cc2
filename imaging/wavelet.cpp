// Daubechies' D4 wavelet, one level, periodic borders.
//
// The image is decomposed row by row: each band row needs four rows of the horizontally
// filtered image, so only those are kept (two pairs, the next pair computed as the band row
// advances) instead of the whole filtered image and its transposed copies, and the column filter
// runs along the rows of the band. The reconstruction likewise forms one row of the vertically
// synthesised arrays at a time. Every value is computed by the same products, summed in the
// same order, as the row-then-column procedure, so the results are identical.
#include "imaging/floating_point.h"

#include "imaging/wavelet.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "imaging/thread_pool.h"
#include "imaging/working_memory.h"

namespace quno {
namespace {

// The D4 scaling coefficients to twelve decimals, and the wavelet g[j] = (-1)^j h[3 - j].
constexpr double kH0 = 0.482962913145;
constexpr double kH1 = 0.836516303738;
constexpr double kH2 = 0.224143868042;
constexpr double kH3 = -0.129409522551;
constexpr double kG0 = kH3;
constexpr double kG1 = -kH2;
constexpr double kG2 = kH1;
constexpr double kG3 = -kH0;

// Four consecutive samples of a periodic sequence.
struct Window4 {
  double x0, x1, x2, x3;
};

double Low(const Window4& w) {
  return kH0 * w.x0 + kH1 * w.x1 + kH2 * w.x2 + kH3 * w.x3;
}
double High(const Window4& w) {
  return kG0 * w.x0 + kG1 * w.x1 + kG2 * w.x2 + kG3 * w.x3;
}

// Synthesis of output 2i (even taps) or 2i + 1 (odd taps) from the low and high values at i and
// at the previous index.
struct SynthesisTaps {
  double low, high, lowPrevious, highPrevious;
};
constexpr SynthesisTaps kEvenTaps{kH0, kG0, kH2, kG2};
constexpr SynthesisTaps kOddTaps{kH1, kG1, kH3, kG3};

double Synthesise(const SynthesisTaps& taps, double low, double high, double lowPrevious,
                  double highPrevious) {
  return taps.low * low + taps.high * high + taps.lowPrevious * lowPrevious +
         taps.highPrevious * highPrevious;
}

// WaveletAnalysis1D on 8-bit samples or doubles (8-bit samples convert to doubles exactly).
template <typename Sample>
void Analyse(const Sample* x, int length, double* low, double* high) {
  const int half = length / 2;
  for (int i = 0; i < half; ++i) {
    const int a = 2 * i;
    // Only the last window can reach past the end.
    const auto at = [x, length, last = i == half - 1](int k) {
      return static_cast<double>(x[last && k >= length ? k - length : k]);
    };
    const Window4 w{at(a), at(a + 1), at(a + 2), at(a + 3)};
    low[i] = Low(w);
    high[i] = High(w);
  }
}

// Every value truncated toward zero and limited to 0 .. 255; not a number gives 0.
unsigned char ClippedSample(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<unsigned char>(static_cast<int>(v));
}

// The rows of the horizontally filtered image that one band row needs: rows 2i .. 2i + 3
// (modulo n), as low and high halves of m values each.
class FilteredRows {
 public:
  FilteredRows(const unsigned char* in, int n) : in_(in), n_(n), m_(n / 2) {}

  bool Allocate() {
    memory_ = detail::TryAllocate<double>(static_cast<std::size_t>(8) * m_);
    if (!memory_) return false;
    for (int k = 0; k < 4; ++k) {
      low_[k] = memory_.get() + static_cast<std::size_t>(2 * k) * m_;
      high_[k] = low_[k] + m_;
    }
    return true;
  }

  // Makes rows 2i .. 2i + 3 available; called for i = first, first + 1, ... in turn.
  void MoveTo(int i, int first) {
    if (i == first) {
      Filter(0, 2 * i);
      Filter(1, 2 * i + 1);
    } else {
      std::swap(low_[0], low_[2]);
      std::swap(low_[1], low_[3]);
      std::swap(high_[0], high_[2]);
      std::swap(high_[1], high_[3]);
    }
    Filter(2, (2 * i + 2) % n_);
    Filter(3, (2 * i + 3) % n_);
  }

  // The low (or high) halves of rows 2i .. 2i + 3.
  struct Halves {
    const double* row[4];
    Window4 Column(int c) const { return {row[0][c], row[1][c], row[2][c], row[3][c]}; }
  };
  Halves Low() const { return {{low_[0], low_[1], low_[2], low_[3]}}; }
  Halves High() const { return {{high_[0], high_[1], high_[2], high_[3]}}; }

 private:
  void Filter(int slot, int row) {
    Analyse(in_ + static_cast<std::size_t>(row) * n_, n_, low_[slot], high_[slot]);
  }

  const unsigned char* in_;
  int n_;
  int m_;
  std::unique_ptr<double[]> memory_;
  double* low_[4] = {};
  double* high_[4] = {};
};

// One row of each band from the filtered rows. The bands are distinct arrays, written only here
// (restrict), which lets the compiler vectorise the loop without checking every pair of arrays.
void FilterColumns(const FilteredRows::Halves& lows, const FilteredRows::Halves& highs, int m,
                   double* __restrict ll, double* __restrict right, double* __restrict below,
                   double* __restrict diag) {
  for (int c = 0; c < m; ++c) {
    const Window4 low = lows.Column(c);
    const Window4 high = highs.Column(c);
    ll[c] = Low(low);
    below[c] = High(low);
    right[c] = Low(high);
    diag[c] = High(high);
  }
}

// Band rows first .. end - 1 of the four bands of m columns each.
void DecomposeRows(FilteredRows& rows, int first, int end, int m, double* bandLL, double* bandRight,
                   double* bandBelow, double* bandDiag) {
  for (int i = first; i < end; ++i) {
    rows.MoveTo(i, first);
    const std::size_t offset = static_cast<std::size_t>(i) * m;
    FilterColumns(rows.Low(), rows.High(), m, bandLL + offset, bandRight + offset,
                  bandBelow + offset, bandDiag + offset);
  }
}

// The rows of two bands that one row of a vertically synthesised array takes: band row i of
// the low and the high band, and row i - 1 of each (periodically).
struct SynthesisRows {
  const double* low;
  const double* high;
  const double* lowPrevious;
  const double* highPrevious;
};

// Row y of the vertically synthesised low and high arrays. The working rows are written only
// here (restrict): the loop vectorises without checking every pair of arrays.
void SynthesiseColumns(const SynthesisTaps& taps, const SynthesisRows& lows,
                       const SynthesisRows& highs, int m, double* __restrict lowRow,
                       double* __restrict highRow) {
  for (int c = 0; c < m; ++c) {
    lowRow[c] =
        Synthesise(taps, lows.low[c], lows.high[c], lows.lowPrevious[c], lows.highPrevious[c]);
    highRow[c] =
        Synthesise(taps, highs.low[c], highs.high[c], highs.lowPrevious[c], highs.highPrevious[c]);
  }
}

double* QuadrantRow(double* band, int row, int width) {
  return band + static_cast<std::size_t>(row) * width;
}
const double* QuadrantRow(const double* band, int row, int width) {
  return band + static_cast<std::size_t>(row) * width;
}

// The smallest and largest of values, the search for the smallest starting at 500 and the one for
// the largest at 0; NaN is passed over.
struct Extremes {
  double minimum = 500.0;
  double maximum = 0.0;

  void Take(const double* values, int count) {
    for (int c = 0; c < count; ++c) {
      if (values[c] < minimum) minimum = values[c];
      if (values[c] > maximum) maximum = values[c];
    }
  }
};

// The rows in bands, each band with extremes of its own; the smallest of their minima and the
// largest of their maxima are the extremes of all values, whatever the split.
Extremes ExtremesOf(const double* band, int rows, int columns) {
  const detail::BandPlan plan =
      detail::PlanBands(static_cast<std::size_t>(rows),
                        static_cast<std::size_t>(detail::Work::kCopy) / std::max(1, columns));
  std::vector<Extremes> parts(static_cast<std::size_t>(plan.participants));
  detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
    Extremes& part = parts[static_cast<std::size_t>(slot)];
    for (std::size_t r = begin; r < end; ++r) {
      part.Take(QuadrantRow(band, static_cast<int>(r), columns), columns);
    }
  });
  Extremes all;
  for (const Extremes& part : parts) {
    if (part.minimum < all.minimum) all.minimum = part.minimum;
    if (part.maximum > all.maximum) all.maximum = part.maximum;
  }
  return all;
}

// Values of a band stretched from its minimum to its maximum onto 0 .. 255.
class BandStretch {
 public:
  BandStretch(const double* band, int rows, int columns)
      : extremes_(ExtremesOf(band, rows, columns)) {}

  // The low 8 bits of the truncated value. From finite bands the value lies in 0 .. 255; a band
  // whose minimum equals its maximum gives 0 / 0, not a number, which is black.
  unsigned char Sample(double v) const {
    const double value = (v - extremes_.minimum) * 255.0 / (extremes_.maximum - extremes_.minimum);
    if (!(value >= 0.0 && value < 2147483648.0)) return 0;
    return static_cast<unsigned char>(static_cast<int>(value) & 0xff);
  }

 private:
  Extremes extremes_;
};

// Rows first .. end - 1 of a band of `columns` values stretched into a picture whose rows are
// `stride` samples apart.
void StretchRows(const BandStretch stretch, const double* band, int columns, int first, int end,
                 unsigned char* picture, int stride) {
  for (int r = first; r < end; ++r) {
    const double* row = QuadrantRow(band, r, columns);
    unsigned char* target = picture + static_cast<std::size_t>(r) * stride;
    for (int c = 0; c < columns; ++c) target[c] = stretch.Sample(row[c]);
  }
}

struct Quadrant {
  int top;
  int left;
};

Quadrant QuadrantOf(WaveletBand which, int xsize, int ysize) {
  const int hx = xsize / 2;
  const int hy = ysize / 2;
  switch (which) {
    case WaveletBand::kLowLow:
      return {0, 0};
    case WaveletBand::kRight:
      return {0, hx};
    case WaveletBand::kBelow:
      return {hy, 0};
    case WaveletBand::kDiagonal:
      return {hy, hx};
  }
  return {0, 0};
}

struct WaveletBands {
  const double* ll;
  const double* right;
  const double* below;
  const double* diag;
};

// Output rows first .. end - 1 of 2m samples, `stride` apart; working holds 4m values.
void ReconstructRows(const WaveletBands& bands, int m, int first, int end, double* working,
                     unsigned char* out, int stride) {
  double* lowRow = working;  // row y of the vertically synthesised low array
  double* highRow = lowRow + m;
  double* image = highRow + m;  // 2m values
  for (int y = first; y < end; ++y) {
    const int i = y / 2;
    const int p = i == 0 ? m - 1 : i - 1;
    const SynthesisTaps taps = y % 2 == 0 ? kEvenTaps : kOddTaps;
    const SynthesisRows lows{QuadrantRow(bands.ll, i, m), QuadrantRow(bands.below, i, m),
                             QuadrantRow(bands.ll, p, m), QuadrantRow(bands.below, p, m)};
    const SynthesisRows highs{QuadrantRow(bands.right, i, m), QuadrantRow(bands.diag, i, m),
                              QuadrantRow(bands.right, p, m), QuadrantRow(bands.diag, p, m)};
    SynthesiseColumns(taps, lows, highs, m, lowRow, highRow);
    WaveletSynthesis1D(lowRow, highRow, m, image);
    unsigned char* target = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < 2 * m; ++x) target[x] = ClippedSample(image[x]);
  }
}

}  // namespace

void WaveletAnalysis1D(const double* in, int length, double* low, double* high) {
  Analyse(in, length, low, high);
}

void WaveletSynthesis1D(const double* low, const double* high, int halfLength, double* out) {
  for (int i = 0; i < halfLength; ++i) {
    const int p = i == 0 ? halfLength - 1 : i - 1;
    out[2 * i] = Synthesise(kEvenTaps, low[i], high[i], low[p], high[p]);
    out[2 * i + 1] = Synthesise(kOddTaps, low[i], high[i], low[p], high[p]);
  }
}

// Band rows in bands, each with filtered rows of its own.
void WaveletDecompose(const unsigned char* in, int xsize, int ysize, double* bandLL,
                      double* bandRight, double* bandBelow, double* bandDiag) {
  if (xsize != ysize || xsize < 2) return;
  const int m = xsize / 2;
  const detail::BandPlan plan = detail::PlanBands(
      static_cast<std::size_t>(m), static_cast<std::size_t>(detail::Work::kLight) / xsize);
  std::vector<FilteredRows> slots;
  for (int slot = 0; slot < plan.participants; ++slot) {
    slots.emplace_back(in, xsize);
    if (!slots.back().Allocate()) return;
  }
  detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
    DecomposeRows(slots[static_cast<std::size_t>(slot)], static_cast<int>(begin),
                  static_cast<int>(end), m, bandLL, bandRight, bandBelow, bandDiag);
  });
}

// Output rows in bands, each with working rows of its own.
void WaveletReconstruct(const double* bandLL, const double* bandRight, const double* bandBelow,
                        const double* bandDiag, int xsize, int ysize, unsigned char* out) {
  if (xsize != ysize || xsize < 2) return;
  const int m = xsize / 2;
  const detail::BandPlan plan = detail::PlanBands(
      static_cast<std::size_t>(2 * m), static_cast<std::size_t>(detail::Work::kLight) / xsize);
  std::vector<std::unique_ptr<double[]>> slots;
  for (int slot = 0; slot < plan.participants; ++slot) {
    slots.push_back(detail::TryAllocate<double>(static_cast<std::size_t>(4) * m));
    if (!slots.back()) return;
  }
  const WaveletBands bands{bandLL, bandRight, bandBelow, bandDiag};
  detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
    ReconstructRows(bands, m, static_cast<int>(begin), static_cast<int>(end),
                    slots[static_cast<std::size_t>(slot)].get(), out, xsize);
  });
}

void ComposeWaveletImage(const double* bandLL, const double* bandRight, const double* bandBelow,
                         const double* bandDiag, int xsize, int ysize, unsigned char* out) {
  if (xsize < 2 || ysize < 2) return;
  const int hx = xsize / 2;
  const int hy = ysize / 2;
  const struct {
    const double* band;
    WaveletBand which;
  } bands[] = {{bandLL, WaveletBand::kLowLow},
               {bandRight, WaveletBand::kRight},
               {bandBelow, WaveletBand::kBelow},
               {bandDiag, WaveletBand::kDiagonal}};
  for (const auto& [band, which] : bands) {
    const BandStretch stretch(band, hy, hx);
    const Quadrant quadrant = QuadrantOf(which, xsize, ysize);
    const double* values = band;
    unsigned char* picture = out + static_cast<std::size_t>(quadrant.top) * xsize + quadrant.left;
    detail::ForEachRowBand(
        0, hy, static_cast<std::size_t>(hx), detail::Work::kCopy,
        [&](int first, int end) { StretchRows(stretch, values, hx, first, end, picture, xsize); });
  }
}

void SuppressWaveletBand(double* band, unsigned char* display, int xsize, int ysize,
                         WaveletBand which) {
  if (xsize < 2 || ysize < 2) return;
  const int hx = xsize / 2;
  const int hy = ysize / 2;
  const Quadrant quadrant = QuadrantOf(which, xsize, ysize);
  for (int r = 0; r < hy; ++r) {
    double* row = QuadrantRow(band, r, hx);
    unsigned char* target =
        display + static_cast<std::size_t>(quadrant.top + r) * xsize + quadrant.left;
    for (int c = 0; c < hx; ++c) {
      row[c] = 0.0;
      target[c] = 0;
    }
  }
}

}  // namespace quno
