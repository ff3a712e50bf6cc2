#include "imaging/differential.h"

#include <algorithm>
#include <cmath>

#include "imaging/plane_window.h"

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

// Roberts cross gradient. Every intermediate is a float: the truncated sample depends on these
// single-precision roundings. The square root is taken in single precision: the sum of squares is
// an integer of at most 2 * 255^2 (exact in a float), and for every such argument the float root
// equals the double root rounded to a float (a double holds more than twice a float's 24 bits,
// so rounding twice is harmless; the tests check all 261,121 pairs of differences).
unsigned char RobertsSample(const Window3x3& w, float gain) {
  const float diagonal = static_cast<float>(w.e - w.i);
  const float antiDiagonal = static_cast<float>(w.f - w.h);
  const float sumOfSquares = diagonal * diagonal + antiDiagonal * antiDiagonal;
  const float magnitude = std::sqrt(sumOfSquares);
  const float scaled = magnitude * gain;
  return ClipToSample(scaled);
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

}  // namespace

void FirstOrderDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                            float gain) {
  detail::MapInterior3x3(in, out, xsize, ysize,
                         [gain](const Window3x3& w) { return RobertsSample(w, gain); });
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
