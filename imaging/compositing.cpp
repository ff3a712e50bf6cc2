/*
 * Builds a key plane from a foreground and then mixes foreground and background by it. The two key
 * functions differ only in the rule they hand to MakeKeyTable, which evaluates it once per
 * possible deficit, so the pass over the pixels is a plain lookup. The two composites share Blend
 * and take the finished key as input, so a key has to be filled before either of them runs.
 * Nothing is kept between calls.
 */
#include "imaging/floating_point.h"

#include "imaging/compositing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "imaging/plane_blocks.h"
#include "imaging/plane_window.h"

namespace quno {
namespace {

using detail::MapToThreePlanes;
using detail::SampleCount;
using Bytes = detail::Triple<unsigned char>;

constexpr int kFullKey = 255;

// d = (R + G) / 2 - B takes the 511 values -255 .. 255; a key is one table entry per value.
constexpr int kLowestDeficit = -255;
// Index 0 stands for d = -255 and index 510 for d = 255, so any three byte samples land inside the
// table without a bounds check.
constexpr int kDeficits = 511;
using KeyTable = std::array<unsigned char, kDeficits>;

// The sum is halved before blue is subtracted, so an odd sum loses its half: R = 10, G = 11, B = 0
// gives 10.
int BlueDeficit(int r, int g, int b) {
  return (r + g) / 2 - b;
}

template <typename KeyOf>
KeyTable MakeKeyTable(KeyOf keyOf) {
  KeyTable table{};
  for (int d = kLowestDeficit; d < kLowestDeficit + kDeficits; ++d)
    table[d - kLowestDeficit] = static_cast<unsigned char>(keyOf(d));
  return table;
}

void ApplyKeyTable(const KeyTable& table, const unsigned char* r, const unsigned char* g,
                   const unsigned char* b, unsigned char* key, std::size_t count) {
  detail::ForEachSample(count, detail::Work::kCopy, [=, &table](std::size_t i) {
    key[i] = table[BlueDeficit(r[i], g[i], b[i]) - kLowestDeficit];
  });
}

// With lower = -20 and upper = 31, d = 0 gives 20 * 255 / 51 = 100. Swapping the thresholds makes
// both factors negative, and the same d gives -31 * 255 / -51 = 155.
int SoftKeyOf(int d, int lower, int upper) {
  // Equal thresholds must leave here, since the ramp below would divide by zero.
  if (lower == upper) return d >= lower ? kFullKey : 0;
  const long long ramp =
      (static_cast<long long>(d) - lower) * kFullKey / (static_cast<long long>(upper) - lower);
  return static_cast<int>(std::clamp<long long>(ramp, 0, kFullKey));
}

// The weighted sum is at most 255 * 255, so it is exact in 16 bits, which lets the compiler blend
// eight or sixteen samples at a time.
unsigned char Blend(unsigned char fore, unsigned char back, std::uint16_t key) {
  // The two weights add up to 255, so key 255 returns fore and key 0 returns back exactly. For
  // fore 200, back 100 and key 128 the sum is 25600 + 12700 = 38300, which gives 150.
  const auto sum =
      static_cast<std::uint16_t>(fore * key + back * static_cast<std::uint16_t>(kFullKey - key));
  return static_cast<unsigned char>(sum / kFullKey);
}

// first where useFirst, else second, chosen by a mask rather than a branch for the same reason.
unsigned char Select(bool useFirst, unsigned char first, unsigned char second) {
  // True becomes -1 and so the mask 0xFF, false becomes 0.
  const auto mask = static_cast<unsigned char>(-static_cast<int>(useFirst));
  return static_cast<unsigned char>((first & mask) | (second & ~mask));
}

}  // namespace

void HardKey(const unsigned char* r, const unsigned char* g, const unsigned char* b,
             unsigned char* key, int xsize, int ysize, int threshold) {
  const KeyTable table = MakeKeyTable([threshold](int d) { return d >= threshold ? kFullKey : 0; });
  ApplyKeyTable(table, r, g, b, key, SampleCount(xsize, ysize));
}

void SoftKey(const unsigned char* r, const unsigned char* g, const unsigned char* b,
             unsigned char* key, int xsize, int ysize, int lower, int upper) {
  const KeyTable table = MakeKeyTable([=](int d) { return SoftKeyOf(d, lower, upper); });
  ApplyKeyTable(table, r, g, b, key, SampleCount(xsize, ysize));
}

void KeyComposite(const unsigned char* fr, const unsigned char* fg, const unsigned char* fb,
                  const unsigned char* br, const unsigned char* bg, const unsigned char* bb,
                  const unsigned char* key, unsigned char* r, unsigned char* g, unsigned char* b,
                  int xsize, int ysize) {
  MapToThreePlanes(SampleCount(xsize, ysize), r, g, b, [=](std::size_t i) {
    const std::uint16_t k = key[i];
    return Bytes{Blend(fr[i], br[i], k), Blend(fg[i], bg[i], k), Blend(fb[i], bb[i], k)};
  });
}

void KeyCompositeNoBorder(const unsigned char* fr, const unsigned char* fg, const unsigned char* fb,
                          const unsigned char* br, const unsigned char* bg, const unsigned char* bb,
                          const unsigned char* key, unsigned char* r, unsigned char* g,
                          unsigned char* b, int xsize, int ysize) {
  MapToThreePlanes(SampleCount(xsize, ysize), r, g, b, [=](std::size_t i) {
    const std::uint16_t k = key[i];
    // The single & evaluates both comparisons, which avoids a short-circuit branch in the loop.
    const bool border = (k != 0) & (k != kFullKey);
    const unsigned char green = fg[i];
    return Bytes{Blend(Select(border, green, fr[i]), br[i], k), Blend(green, bg[i], k),
                 Blend(Select(border, green, fb[i]), bb[i], k)};
  });
}

}  // namespace quno
