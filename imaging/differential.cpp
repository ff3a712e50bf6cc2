#include "imaging/floating_point.h"

#include "imaging/differential.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/plane_window.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

using detail::Window3x3;

// A float response becomes a sample by truncation toward zero, clipped to 0 .. 255. NaN and
// negative responses give 0 and +infinity 255, without ever converting an out-of-range float. The
// clip is two selects rather than branches, so the loops vectorise and take the same time on any
// picture.
unsigned char ClipToSample(float response) {
  const float positive = response > 0.0f ? response : 0.0f;
  const float clipped = positive < 255.0f ? positive : 255.0f;
  return static_cast<unsigned char>(static_cast<int>(clipped));
}

// Roberts cross gradient on the differences A = e - i and B = f - h. Every intermediate is a
// float: the truncated sample depends on these single-precision roundings.
unsigned char RobertsSample(int diagonal, int antiDiagonal, float gain) {
  const float a = static_cast<float>(diagonal);
  const float b = static_cast<float>(antiDiagonal);
  const float sumOfSquares = a * a + b * b;
  const float magnitude = static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)));
  const float scaled = magnitude * gain;
  return ClipToSample(scaled);
}

// A Roberts sample depends only on |A| and |B| (the squares do not see the signs), both 0 .. 255:
// the rule is evaluated once per pair and call, and each sample is then a lookup.
class RobertsTable {
 public:
  explicit RobertsTable(float gain) : samples_(kPairs) {
    for (int a = 0; a < 256; ++a) {
      unsigned char* row = samples_.data() + Key(a, 0);
      for (int b = 0; b < 256; ++b) row[b] = RobertsSample(a, b, gain);
    }
  }

  static std::uint16_t Key(int absDiagonal, int absAntiDiagonal) {
    return static_cast<std::uint16_t>(absDiagonal << 8 | absAntiDiagonal);
  }

  unsigned char operator[](std::uint16_t key) const { return samples_[key]; }

 private:
  static constexpr int kPairs = 256 * 256;
  std::vector<unsigned char> samples_;
};

unsigned char AbsoluteDifference(unsigned char p, unsigned char q) {
  return static_cast<unsigned char>(p > q ? p - q : q - p);
}

// Fixed zero-sum kernel, deliberately not symmetric:
//   -1 -1 -2
//    8 -2 -1
//   -1  0  0
unsigned char SecondOrderSample(const Window3x3& w, float gain) {
  const int response = -w.a - w.b - 2 * w.c + 8 * w.d - 2 * w.e - w.f - w.g;
  const float scaled = static_cast<float>(response) * gain;  // rounded to single precision
  return ClipToSample(std::fabs(scaled));
}

// Prewitt compass operator. Each of the eight masks weights five consecutive samples of the ring
// a b c f i h g d by +1, the other three by -1 and the centre by -2, so its response is
// ring - 2 * (the three weighted -1) - 2 * e, and the largest response belongs to the run of
// three consecutive ring samples with the smallest sum.
unsigned char PrewittSample(const Window3x3& w, float gain) {
  const int ringSum = w.a + w.b + w.c + w.f + w.i + w.h + w.g + w.d;
  const int smallestRun =
      std::min({w.a + w.b + w.c, w.b + w.c + w.f, w.c + w.f + w.i, w.f + w.i + w.h, w.i + w.h + w.g,
                w.h + w.g + w.d, w.g + w.d + w.a, w.d + w.a + w.b});
  const int largest = std::max(0, ringSum - 2 * smallestRun - 2 * w.e);
  const float scaled = static_cast<float>(largest) * gain;  // rounded to single precision
  return ClipToSample(scaled);
}

// Two passes per row: the table keys of the row (vectorised), then the lookups.
QUNO_VECTOR_LOOP void RobertsRows(const RobertsTable& table, const unsigned char* in,
                                  unsigned char* out, int xsize, int first, int end) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  std::vector<std::uint16_t> keys(stride);
  for (int y = first; y < end; ++y) {
    const unsigned char* row = in + static_cast<std::size_t>(y) * stride;
    const unsigned char* below = row + stride;
    std::uint16_t* key = keys.data();
    for (std::size_t x = 1; x + 1 < stride; ++x) {
      key[x] = RobertsTable::Key(AbsoluteDifference(row[x], below[x + 1]),
                                 AbsoluteDifference(row[x + 1], below[x]));
    }
    unsigned char* target = out + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 1; x + 1 < stride; ++x) target[x] = table[key[x]];
  }
}

}  // namespace

void FirstOrderDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                            float gain) {
  if (xsize < 3 || ysize < 3) return;
  const RobertsTable table(gain);
  detail::ForEachInteriorRowBand(xsize, ysize, detail::Work::kLight, [&](int first, int end) {
    detail::Vectorised<RobertsRows>(table, in, out, xsize, first, end);
  });
}

void SecondOrderDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                             float gain) {
  detail::MapInterior3x3(in, out, xsize, ysize,
                         [gain](const Window3x3& w) { return SecondOrderSample(w, gain); });
}

void PrewittDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                         float gain) {
  detail::MapInterior3x3(in, out, xsize, ysize,
                         [gain](const Window3x3& w) { return PrewittSample(w, gain); });
}

}  // namespace quno
