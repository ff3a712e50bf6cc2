// The literal formulas need extended arithmetic, and the model's square roots and arc tangents, at
// every pixel. The kernels get the same integers faster:
// - ColorDifference and ColorDifferenceToRGB work with the exact rational values: Y, R-Y and B-Y
//   are whole numbers of hundredths, G a whole number of 59ths. The extended evaluation lies so
//   close to that value that it truncates alike, unless the value is a whole number; there the
//   rounding of the constants can leave it just on the zero side (one step nearer zero, as for
//   R = 3, G = 0, B = 10), and the formula itself decides. That is about one pixel in fifty; for
//   the colour differences the formula's decision at every such colour is tabulated once, and for
//   the green of the values that colours give it follows from the constants' rounding errors.
// - SaturationHue computes the saturation of the pairs (R-Y, B-Y) that colours produce and looks
//   their hue up in a table filled once.
// - The other kernels tabulate their formula for the values colour images give (one entry per
//   level, per whole degree) and evaluate it directly for any other value.
// The tests compare every kernel with the literal formulas, over all 2^24 colours for the model.
// The steps whose result depends on rounding to 64 bits exactly (the reference hue, the hue shift,
// the sine and cosine of the transform) are emulated in integers (imaging/extended_arithmetic.h),
// so that they give the same bits whatever the long double of the compiler.
#include "imaging/floating_point.h"

#include "imaging/colour_transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "imaging/extended_arithmetic.h"
#include "imaging/plane_blocks.h"
#include "imaging/plane_window.h"
#include "imaging/truncation.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

using Extended = long double;
using detail::ForEachSample;
using detail::SampleCount;
using detail::TruncateToInt;
using detail::Work;

// The double constants, widened exactly (not the long doubles nearest to the decimals).
constexpr Extended kRedShare = 0.3;
constexpr Extended kGreenShare = 0.59;
constexpr Extended kBlueShare = 0.11;
constexpr Extended kRedComplement = 0.7;
constexpr Extended kBlueComplement = 0.89;
constexpr Extended kRedOverGreen = 0.5084745762711864;   // 30 / 59
constexpr Extended kBlueOverGreen = 0.1864406779661017;  // 11 / 59
// pi rounded to single precision, as both degree conversions use it.
constexpr Extended kPi = 3.1415927410125732;

// Truncation toward zero clipped to 0 .. 255; NaN gives 0.
unsigned char TruncateToByte(double value) {
  if (!(value > 0)) return 0;
  if (value >= 255) return 255;
  return static_cast<unsigned char>(value);
}

unsigned char ClampToByte(long long value) {
  return static_cast<unsigned char>(std::clamp<long long>(value, 0, 255));
}

// A per-sample formula over an integer plane, tabulated for the values first .. last that colour
// images give and evaluated directly for any other value.
template <typename Formula>
class TabulatedFormula {
 public:
  using Result = std::invoke_result_t<Formula, int>;

  TabulatedFormula(int first, int last, Formula formula) : first_(first), formula_(formula) {
    for (long long value = first; value <= last; ++value)
      table_.push_back(formula_(static_cast<int>(value)));
  }

  // What a pixel loop looks up, copied into locals: the compiler then knows that storing into an
  // output plane cannot change it, and keeps it in registers.
  class Lookup {
   public:
    Lookup(const Result* table, std::size_t size, int first, Formula formula)
        : table_(table), size_(size), first_(first), formula_(formula) {}

    Result operator()(int value) const {
      const std::size_t offset = static_cast<unsigned>(value) - static_cast<unsigned>(first_);
      return offset < size_ ? table_[offset] : formula_(value);
    }

   private:
    const Result* table_;
    std::size_t size_;
    int first_;
    Formula formula_;
  };

  Lookup ForPixels() const { return Lookup(table_.data(), table_.size(), first_, formula_); }

 private:
  int first_;
  Formula formula_;
  std::vector<Result> table_;
};

// ----- Colour differences ------------------------------------------------------------------------

int RedDifferenceFormula(int r, int g, int b) {
  return static_cast<int>(
      static_cast<double>(kRedComplement * r - kGreenShare * g - kBlueShare * b));
}

int BlueDifferenceFormula(int r, int g, int b) {
  return static_cast<int>(
      static_cast<double>(kBlueComplement * b - kRedShare * r - kGreenShare * g));
}

// Where a colour difference in hundredths, t = 70 R - 59 G - 11 B for R-Y or 89 B - 30 R - 59 G
// for B-Y, is a nonzero multiple of 100, the formula decides whether the value is t / 100 or one
// step nearer zero. For given R and G only one blue remainder modulo 100 makes t a multiple of 100
// (11 and 89 are invertible modulo 100: 11 * 91 and 89 * 9 leave 1), so at most three blues per
// pair, one per hundred. The formula is evaluated once for each of them; bit B / 100 of entry
// R << 8 | G says that the R-Y formula steps inward there, bit 3 + B / 100 the same for B-Y.
class InwardSteps {
 public:
  InwardSteps() : bits_(std::size_t{1} << 16, 0) {
    for (int r = 0; r < 256; ++r) {
      for (int g = 0; g < 256; ++g) {
        std::uint8_t& bits = bits_[static_cast<std::size_t>(r << 8 | g)];
        const int redBase = 70 * r - 59 * g;    // R-Y hundredths without the blue term
        const int blueBase = -30 * r - 59 * g;  // B-Y hundredths without the blue term
        for (int b = Modulo100(91 * redBase); b < 256; b += 100) {
          if (StepsInward(redBase - 11 * b, RedDifferenceFormula(r, g, b))) bits |= 1 << (b / 100);
        }
        for (int b = Modulo100(-9 * blueBase); b < 256; b += 100) {
          if (StepsInward(89 * b + blueBase, BlueDifferenceFormula(r, g, b)))
            bits |= 8 << (b / 100);
        }
      }
    }
  }

  bool Red(int r, int g, int b) const { return (Entry(r, g) >> (b / 100) & 1) != 0; }
  bool Blue(int r, int g, int b) const { return (Entry(r, g) >> (3 + b / 100) & 1) != 0; }

 private:
  static int Modulo100(int value) { return (value % 100 + 100) % 100; }

  static bool StepsInward(int hundredths, int formula) {
    return hundredths != 0 && formula != hundredths / 100;
  }

  std::uint8_t Entry(int r, int g) const { return bits_[static_cast<std::size_t>(r << 8 | g)]; }

  std::vector<std::uint8_t> bits_;
};

const InwardSteps& TheInwardSteps() {
  static const InwardSteps steps;
  return steps;
}

// The quotient a / 100 of every a from 0 to 32767, as the high half of a 16-bit product shifted
// by 6 (41944 = 2^22 / 100 rounded up; the error stays below 0.006, short of the next whole
// number): one instruction for sixteen samples.
std::uint16_t Hundredth(std::uint16_t a) {
  const auto high = static_cast<std::uint16_t>((static_cast<std::uint32_t>(a) * 41944u) >> 16);
  return static_cast<std::uint16_t>(high >> 6);
}

// Y, R-Y and B-Y of a run of pixels as truncated hundredths, exact integers, and whether either
// difference is a nonzero whole number. Every sum lies within +-25500 and is computed in 16 bits;
// the planes are distinct and written only here (restrict). Y is never corrected: the formula
// truncates like its hundredths for every colour.
QUNO_VECTOR_LOOP void DifferencesInHundredths(const unsigned char* r, const unsigned char* g,
                                              const unsigned char* b, std::size_t count,
                                              int* __restrict y, int* __restrict ry,
                                              int* __restrict by, unsigned char* __restrict whole) {
  using Sum = std::int16_t;
  using Magnitude = std::uint16_t;
  for (std::size_t i = 0; i < count; ++i) {
    const Sum red = r[i];
    const Sum green = g[i];
    const Sum blue = b[i];
    const auto luminance = static_cast<Sum>(30 * red + 59 * green + 11 * blue);
    // 70 R - 59 G - 11 B and 89 B - 30 R - 59 G.
    const auto u = static_cast<Sum>(100 * red - luminance);
    const auto v = static_cast<Sum>(100 * blue - luminance);
    const auto uSize = static_cast<Magnitude>(u < 0 ? -u : u);
    const auto vSize = static_cast<Magnitude>(v < 0 ? -v : v);
    const Magnitude uWhole = Hundredth(uSize);
    const Magnitude vWhole = Hundredth(vSize);
    y[i] = Hundredth(static_cast<Magnitude>(luminance));
    ry[i] = u < 0 ? -static_cast<int>(uWhole) : uWhole;
    by[i] = v < 0 ? -static_cast<int>(vWhole) : vWhole;
    whole[i] =
        static_cast<unsigned char>(((uSize == static_cast<Magnitude>(100 * uWhole)) & (u != 0)) |
                                   ((vSize == static_cast<Magnitude>(100 * vWhole)) & (v != 0)));
  }
}

// A run of pixels: the hundredths, then the formula's step inward where it takes one.
void DifferencesOfRun(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                      std::size_t count, int* y, int* ry, int* by, const InwardSteps& steps) {
  constexpr std::size_t kRun = 2048;
  unsigned char whole[kRun];
  detail::ForEachRunFromCacheLine(y, count, kRun, [&](std::size_t start, std::size_t length) {
    detail::Vectorised<DifferencesInHundredths>(r + start, g + start, b + start, length, y + start,
                                                ry + start, by + start, whole);
    detail::ForEachFlagged(whole, length, [&](std::size_t j) {
      const std::size_t i = start + j;
      const auto inward = [](int value) { return value > 0 ? value - 1 : value + 1; };
      if (steps.Red(r[i], g[i], b[i])) ry[i] = inward(ry[i]);
      if (steps.Blue(r[i], g[i], b[i])) by[i] = inward(by[i]);
    });
  });
}

// ----- Saturation and hue ------------------------------------------------------------------------

struct SaturationAndHue {
  int sat;
  int hue;
};

// The formulas for one pair u = R-Y, v = B-Y; Real is the precision of the arc tangent. The sum of
// squares is exact in extended precision (below 2^63). theta is rounded to a float, which makes
// the axis directions whole degrees (90, 180, 270).
template <typename Real>
SaturationAndHue SaturationHueOf(int u, int v) {
  const Extended sumOfSquares = static_cast<Extended>(u) * u + static_cast<Extended>(v) * v;
  const int sat = TruncateToInt(static_cast<double>(std::sqrt(sumOfSquares)));
  if (sat <= 0) return {sat, 0};
  const Real angle = std::atan2(static_cast<Real>(u), static_cast<Real>(v));
  float theta = static_cast<float>(static_cast<Extended>(angle) * 180 / kPi);
  if (theta < 0) theta = static_cast<float>(theta + Extended{360});
  return {sat, static_cast<int>(theta)};
}

// The saturation and hue of every pair (R-Y, B-Y) a colour can produce, in one entry: hue | sat <<
// 16. The hue comes from the double arc tangent, which over these pairs gives the hue of the
// extended one (the tests compare every pair) and fills the table six times faster.
//
// The saturation of these pairs comes from a float square root: u^2 + v^2 is at most 82,760, so
// the float square root of its exact float value truncates like the formula's. A perfect square
// k^2 gives k exactly; any other sum lies more than 1 / 578 below the next whole root, much
// farther than a float step there (2^-15).
class HueTable {
 public:
  static constexpr int kMaxRed = 178;   // largest |R-Y|
  static constexpr int kMaxBlue = 226;  // largest |B-Y|
  static constexpr int kColumns = 2 * kMaxBlue + 1;

  HueTable() : entries_(static_cast<std::size_t>(2 * kMaxRed + 1) * kColumns) {
    for (int u = -kMaxRed; u <= kMaxRed; ++u) {
      for (int v = -kMaxBlue; v <= kMaxBlue; ++v) {
        const int sat = static_cast<int>(std::sqrt(static_cast<float>(u * u + v * v)));
        entries_[static_cast<std::size_t>(u + kMaxRed) * kColumns + (v + kMaxBlue)] =
            SaturationHueOf<double>(u, v).hue | sat << 16;
      }
    }
  }

  // The entry of (u, v) at (u + 178) * 453 + (v + 226).
  const int* Entries() const { return entries_.data(); }

 private:
  std::vector<int> entries_;
};

const HueTable& TheHueTable() {
  static const HueTable table;
  return table;
}

QUNO_VECTOR_LOOP bool InsideHueTable(int u, int v) {
  return (static_cast<unsigned>(u) + HueTable::kMaxRed <= 2u * HueTable::kMaxRed) &
         (static_cast<unsigned>(v) + HueTable::kMaxBlue <= 2u * HueTable::kMaxBlue);
}

// The saturation and hue of a run of pairs where the pair lies in the table, and whether any lies
// outside (colours give none). The planes are distinct and written only here (restrict), so the
// loop vectorises (the table with gathers, where the processor has them).
QUNO_VECTOR_LOOP void SaturationsAndHues(const int* ry, const int* by, std::size_t count,
                                         const int* entries, int* __restrict sat,
                                         int* __restrict hue, bool& anyOutside) {
  int outside = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int u = ry[i];
    const int v = by[i];
    const bool inside = InsideHueTable(u, v);
    const int mask = -static_cast<int>(inside);
    const int entry = entries[((u & mask) + HueTable::kMaxRed) * HueTable::kColumns +
                              ((v & mask) + HueTable::kMaxBlue)];
    sat[i] = entry >> 16;
    hue[i] = entry & 0xFFFF;
    outside |= !inside;
  }
  anyOutside = outside != 0;
}

// A run of pairs: from the table, and by the formulas where a pair lies outside it.
void SaturationHueOfRun(const int* ry, const int* by, std::size_t count, int* sat, int* hue,
                        const HueTable& table) {
  constexpr std::size_t kRun = 2048;
  detail::ForEachRunFromCacheLine(ry, count, kRun, [&](std::size_t start, std::size_t length) {
    bool anyOutside = false;
    detail::VectorisedWithGathers<SaturationsAndHues>(
        ry + start, by + start, length, table.Entries(), sat + start, hue + start, anyOutside);
    if (!anyOutside) return;
    for (std::size_t i = start; i < start + length; ++i) {
      if (InsideHueTable(ry[i], by[i])) continue;
      const SaturationAndHue value = SaturationHueOf<Extended>(ry[i], by[i]);
      sat[i] = value.sat;
      hue[i] = value.hue;
    }
  });
}

// ----- Pictures ----------------------------------------------------------------------------------

unsigned char HueDistanceOf(int hue, double refHue) {
  double distance = static_cast<double>(std::fabs(hue - static_cast<Extended>(refHue)));
  if (distance > 180) distance = static_cast<double>(360 - static_cast<Extended>(distance));
  return TruncateToByte(static_cast<double>(255 - static_cast<Extended>(distance) * 255 / 180));
}

QUNO_VECTOR_LOOP void ClipSamples(const int* in, unsigned char* __restrict out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<unsigned char>(std::clamp(in[i], 0, 255));
}

// The vectors start at a cache line of the input, which moves four times the output's bytes.
QUNO_VECTOR_LOOP void ClipRun(const int* in, unsigned char* out, std::size_t count) {
  const std::size_t head = detail::ElementsBeforeCacheLine(in, count);
  ClipSamples(in, out, head);
  ClipSamples(in + head, out + head, count - head);
}

// The smallest value (from 255 on) and the largest (from 0 on) of the saturation.
struct SaturationRange {
  int low = 255;
  int high = 0;
};

// In locals, so that the loop vectorises.
QUNO_VECTOR_LOOP void TakeSaturations(const int* sat, std::size_t count, SaturationRange& range) {
  int smallest = range.low;
  int largest = range.high;
  for (std::size_t i = 0; i < count; ++i) {
    smallest = std::min(smallest, sat[i]);
    largest = std::max(largest, sat[i]);
  }
  range.low = smallest;
  range.high = largest;
}

// ----- Transform ---------------------------------------------------------------------------------

// The extended product of an int and a float is exact.
int ScaledValue(int value, float gain) {
  return TruncateToInt(static_cast<double>(static_cast<Extended>(value) * gain));
}

// hue + shift rounded to 64 bits, then to double: a shift just below -2^-54 leaves hue 1 at 1.
int ShiftedHue(int hue, float shift) {
  int shifted = TruncateToInt(detail::ExtendedSum(hue, shift));
  if (shifted > 360) shifted -= 360;
  if (shifted < 0) shifted += 360;
  return shifted;
}

// A sine or cosine rounded to 64 bits, and the double nearest to it.
struct UnitComponent {
  detail::Extended64 extended;
  double nearest;
};

struct UnitVector {
  UnitComponent sine;
  UnitComponent cosine;
};

// The angle is rounded to a float; its sine and cosine are extended intermediates.
UnitVector UnitVectorOf(int hue) {
  const detail::ExtendedUnitVector unit = detail::UnitVectorOfAngle(detail::HueAngle(hue));
  return {{unit.sine, unit.sine.ToDouble()}, {unit.cosine, unit.cosine.ToDouble()}};
}

// The sines and cosines of every whole degree that a shift within three turns (+-1080) leaves
// after its corrections, computed once: the 64-bit values, and their nearest doubles apart for the
// vectorised loop.
class UnitVectorTable {
 public:
  static constexpr int kFirst = -720;
  static constexpr int kLast = 1080;
  static constexpr unsigned kEntries = kLast - kFirst + 1;

  UnitVectorTable() {
    for (int hue = kFirst; hue <= kLast; ++hue) {
      const UnitVector unit = UnitVectorOf(hue);
      vectors_.push_back(unit);
      sines_.push_back(unit.sine.nearest);
      cosines_.push_back(unit.cosine.nearest);
    }
  }

  // The entry of a hue, kEntries or more for a hue outside the table.
  static unsigned EntryOf(int hue) {
    return static_cast<unsigned>(hue) - static_cast<unsigned>(kFirst);
  }

  UnitVector Of(int hue) const {
    const unsigned entry = EntryOf(hue);
    return entry < kEntries ? vectors_[entry] : UnitVectorOf(hue);
  }
  const double* Sines() const { return sines_.data(); }
  const double* Cosines() const { return cosines_.data(); }

 private:
  std::vector<UnitVector> vectors_;
  std::vector<double> sines_;
  std::vector<double> cosines_;
};

const UnitVectorTable& UnitVectors() {
  static const UnitVectorTable table;
  return table;
}

// Whether the double product p = d * s of the nearest double d of a 64-bit component E may
// truncate otherwise than the formula's r, E * s rounded to 64 bits and then to double. With
// u = 2^-53 and x = E * s exact: |d - E| <= u |E|, so d * s lies within u |x| of x and p within
// u (1 + u) |x| more; r lies within (2^-64 + u + 2^-64 u) |x| of x. Together |p - r| < 3.01 u |x|,
// and |x| <= (1 + 2.01 u) |p|: |p - r| < 2^-51 |p|. A whole number (0 among them) at least that
// far from p therefore lies on the same side of p and r, and both truncate alike. p = 0 means
// d = 0 or s = 0, and then r = 0 too.
//
// The distance to the nearest whole number is exact: adding and taking away 1.5 * 2^52 rounds
// |p| < 2^51 to it, and the difference of p and a whole number this near is exact.
QUNO_VECTOR_LOOP bool NearWhole(double p) {
  constexpr double kRounding = 0x1.8p52;
  const double whole = (p + kRounding) - kRounding;
  return std::fabs(p - whole) < std::fabs(p) * 0x1p-51;
}

// trunc(p) for |p| <= 2^31: at most INT_MAX (only -1 * INT_MIN would be more, and is whole).
QUNO_VECTOR_LOOP int TruncatedBelow2To31(double p) {
  return static_cast<int>(std::min(p, 2147483647.0));
}

// HueToColorDifference on a run of pixels by the double products, and a flag where the extended
// products must decide: near a whole number, or for a hue outside the table. The planes are
// distinct and written only here (restrict), so the loop vectorises (the table with gathers,
// where the processor has them).
QUNO_VECTOR_LOOP void DifferencesOfHuesInDoubles(const double* sines, const double* cosines,
                                                 const int* sat, const int* hue, std::size_t count,
                                                 int* __restrict ry, int* __restrict by,
                                                 unsigned char* __restrict undecided) {
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned entry = UnitVectorTable::EntryOf(hue[i]);
    const bool inside = entry < UnitVectorTable::kEntries;
    const unsigned read = inside ? entry : 0;  // |sine| and |cosine| <= 1 there too
    const double saturation = sat[i];
    const double red = sines[read] * saturation;
    const double blue = cosines[read] * saturation;
    ry[i] = TruncatedBelow2To31(red);
    by[i] = TruncatedBelow2To31(blue);
    undecided[i] = static_cast<unsigned char>(!inside | NearWhole(red) | NearWhole(blue));
  }
}

// A run of pixels: the double products, then the extended ones where they decide.
void DifferencesOfHuesRun(const UnitVectorTable& table, const int* sat, const int* hue,
                          std::size_t count, int* ry, int* by) {
  constexpr std::size_t kRun = 2048;
  unsigned char undecided[kRun];
  detail::ForEachRunFromCacheLine(sat, count, kRun, [&](std::size_t start, std::size_t length) {
    detail::Vectorised<DifferencesOfHuesInDoubles>(table.Sines(), table.Cosines(), sat + start,
                                                   hue + start, length, ry + start, by + start,
                                                   undecided);
    detail::ForEachFlagged(undecided, length, [&](std::size_t j) {
      const std::size_t i = start + j;
      const UnitVector direction = table.Of(hue[i]);
      ry[i] = detail::TruncatedProduct(direction.sine.extended, sat[i]);
      by[i] = detail::TruncatedProduct(direction.cosine.extended, sat[i]);
    });
  });
}

unsigned char GreenFormula(int y, int ry, int by) {
  return TruncateToByte(
      static_cast<double>(static_cast<Extended>(y) - kRedOverGreen * ry - kBlueOverGreen * by));
}

// The low 17 bits of value as a signed number: value itself from -2^16 to 2^16 - 1, and a number of
// that range for any other int.
int Low17Bits(int value) {
  return static_cast<int>(static_cast<unsigned>(value) << 15) >> 15;
}

// R, G and B of a run of pixels, and whether the formulas must decide (see
// ColorDifferenceToRGB). The planes are distinct and written only here (restrict), so the loop
// vectorises.
QUNO_VECTOR_LOOP void ColoursInFiftyNinths(const int* y, const int* ry, const int* by,
                                           std::size_t count, unsigned char* __restrict r,
                                           unsigned char* __restrict g, unsigned char* __restrict b,
                                           unsigned char* __restrict needsFormula) {
  for (std::size_t i = 0; i < count; ++i) {
    const int lum = Low17Bits(y[i]);
    const int red = Low17Bits(ry[i]);
    const int blue = Low17Bits(by[i]);
    const int large = (lum ^ y[i]) | (red ^ ry[i]) | (blue ^ by[i]);
    // m + 59 * 2^17 is positive, and unsigned division is the cheaper one; its quotient less 2^17
    // is floor(m / 59), which clips like trunc(m / 59).
    const unsigned biased = static_cast<unsigned>(59 * lum - 30 * red - 11 * blue + 59 * 131072);
    const unsigned quotient = biased / 59;
    const int whole = static_cast<int>(quotient) - 131072;
    const bool exact = biased - 59 * quotient == 0;
    r[i] = static_cast<unsigned char>(std::clamp(lum + red, 0, 255));
    g[i] = static_cast<unsigned char>(std::clamp(whole, 0, 255));
    b[i] = static_cast<unsigned char>(std::clamp(lum + blue, 0, 255));
    needsFormula[i] =
        static_cast<unsigned char>((large != 0) | (exact & (whole >= 1) & (whole <= 255)));
  }
}

// The values that colours and moderate gains give: Y from -128 to 383, R-Y and B-Y from -256 to
// 255. There m + 59 * 306 lies in 47 .. 51147, and every step below fits in 16 bits.
// The bits of Y + 128, R-Y + 256 and B-Y + 256 together: below 512 exactly for small values.
QUNO_VECTOR_LOOP int SmallValueBits(int lum, int red, int blue) {
  return (lum + 128) | (red + 256) | (blue + 256);
}

// a / 59 for every a from 0 to 65535, as the high half of a 16-bit product shifted by 5
// (35545 = 2^21 / 59 rounded up; 59 * 35545 - 2^21 = 3, and 3a stays below 2^21).
QUNO_VECTOR_LOOP std::uint16_t FiftyNinth(std::uint16_t a) {
  const auto high = static_cast<std::uint16_t>((static_cast<std::uint32_t>(a) * 35545u) >> 16);
  return static_cast<std::uint16_t>(high >> 5);
}

// For a whole k from 1 to 64: 2^55 times half the gap between k and the double below it, 2^(j + 1)
// for 2^(j - 1) < k <= 2^j, that is twice the smallest power of two from k on.
QUNO_VECTOR_LOOP std::int16_t HalfGapBelow(std::int16_t k) {
  auto below = static_cast<std::uint16_t>(k - 1);  // 0 .. 63: its bits, and every lower one
  below = static_cast<std::uint16_t>(below | below >> 1);
  below = static_cast<std::uint16_t>(below | below >> 2);
  below = static_cast<std::uint16_t>(below | below >> 4);
  return static_cast<std::int16_t>(2 * (below + 1));
}

// 59 G = 59 Y - 30 (R-Y) - 11 (B-Y), its weights hidden from the compiler (multiplied, not
// expanded into shifts and additions).
struct GreenWeights {
  int lum = detail::HiddenConstant(59);
  int red = detail::HiddenConstant(30);
  int blue = detail::HiddenConstant(11);
};

// ColoursInFiftyNinths for runs of small model values, in 16-bit lanes, where the formula's
// decision at a whole green needs no formula either. There every step of the extended evaluation
// of Y - c (R-Y) - d (B-Y) is exact (c = 30/59 + e, d = 11/59 + f are doubles of 51 and 54
// fractional bits, the inputs have 8 or 9 bits), so it equals k - e (R-Y) - f (B-Y) for the whole
// green k = m / 59; with 59 * 2^55 e = -48 and 59 * 2^55 f = 6 that is k less
// (6 (B-Y) - 48 (R-Y)) / 59 units of 2^-55. Its store to double falls below k, and the green one
// step nearer zero, exactly where this lies farther below k than half the gap to the double below
// (a tie keeps k, whose significand is even). anyLarge says that some pixel lies outside the small
// values, and the run must be computed by ColoursInFiftyNinths.
QUNO_VECTOR_LOOP void SmallColoursInFiftyNinths(const int* y, const int* ry, const int* by,
                                                std::size_t count, unsigned char* __restrict r,
                                                unsigned char* __restrict g,
                                                unsigned char* __restrict b,
                                                const GreenWeights& weights, bool& anyLarge) {
  using Sum = std::int16_t;
  using Magnitude = std::uint16_t;
  const int lumWeight = weights.lum;
  const int redWeight = weights.red;
  const int blueWeight = weights.blue;
  int bits = 0;
  for (std::size_t i = 0; i < count; ++i) {
    bits |= SmallValueBits(y[i], ry[i], by[i]);
    const auto lum = static_cast<Sum>(y[i]);
    const auto red = static_cast<Sum>(ry[i]);
    const auto blue = static_cast<Sum>(by[i]);
    const auto biased =
        static_cast<Magnitude>(lumWeight * lum - redWeight * red - blueWeight * blue + 59 * 306);
    const Magnitude quotient = FiftyNinth(biased);
    const auto whole = static_cast<Sum>(quotient - 306);
    const bool exact = static_cast<Magnitude>(biased - lumWeight * quotient) == 0;
    const auto below = static_cast<Sum>(6 * blue - 48 * red);  // within 13824
    // From k = 65 on the half gap is 256 or more, and 59 * 256 exceeds every distance.
    const auto limit = static_cast<Sum>(59 * HalfGapBelow(whole));  // at most 7552 there
    const bool inward = exact & (static_cast<Magnitude>(whole - 1) < 64) & (below > limit);
    r[i] = static_cast<unsigned char>(std::clamp<Sum>(static_cast<Sum>(lum + red), 0, 255));
    g[i] = static_cast<unsigned char>(std::clamp<Sum>(static_cast<Sum>(whole - inward), 0, 255));
    b[i] = static_cast<unsigned char>(std::clamp<Sum>(static_cast<Sum>(lum + blue), 0, 255));
  }
  anyLarge = static_cast<unsigned>(bits) >= 512u;
}

// A run of pixels: in 16 bits where the values allow it, otherwise the exact fifty-ninths and then
// the formulas where they decide.
void ColoursOfRun(const int* y, const int* ry, const int* by, std::size_t count, unsigned char* r,
                  unsigned char* g, unsigned char* b) {
  constexpr std::size_t kRun = 2048;
  unsigned char needsFormula[kRun];
  const GreenWeights weights;
  detail::ForEachRunFromCacheLine(y, count, kRun, [&](std::size_t start, std::size_t length) {
    bool anyLarge = false;
    detail::Vectorised<SmallColoursInFiftyNinths>(y + start, ry + start, by + start, length,
                                                  r + start, g + start, b + start, weights,
                                                  anyLarge);
    if (!anyLarge) return;
    detail::Vectorised<ColoursInFiftyNinths>(y + start, ry + start, by + start, length, r + start,
                                             g + start, b + start, needsFormula);
    detail::ForEachFlagged(needsFormula, length, [&](std::size_t j) {
      const std::size_t i = start + j;
      r[i] = ClampToByte(static_cast<long long>(y[i]) + ry[i]);
      g[i] = GreenFormula(y[i], ry[i], by[i]);
      b[i] = ClampToByte(static_cast<long long>(y[i]) + by[i]);
    });
  });
}

}  // namespace

void ColorDifference(const unsigned char* r, const unsigned char* g, const unsigned char* b, int* y,
                     int* ry, int* by, int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  if (count == 0) return;
  const InwardSteps& steps = TheInwardSteps();
  detail::ForEachSampleBand(count, Work::kLight, [&](std::size_t begin, std::size_t end) {
    DifferencesOfRun(r + begin, g + begin, b + begin, end - begin, y + begin, ry + begin,
                     by + begin, steps);
  });
}

void SaturationHue(const int* ry, const int* by, int* sat, int* hue, int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  if (count == 0) return;
  const HueTable& table = TheHueTable();
  detail::ForEachSampleBand(count, Work::kLight, [&](std::size_t begin, std::size_t end) {
    SaturationHueOfRun(ry + begin, by + begin, end - begin, sat + begin, hue + begin, table);
  });
}

// The differences from the double luminance are exact in 64 bits, so a double subtraction gives
// them; s > 0 exactly when they are not both zero.
double ReferenceHue(unsigned char r, unsigned char g, unsigned char b) {
  const double y = detail::ExtendedLuminance(r, g, b);
  const double u = r - y;
  const double v = b - y;
  if (u == 0 && v == 0) return 0;
  double h = detail::ExtendedDegrees(u, v);
  if (h < 0) h = detail::ExtendedSum(h, 360);
  return h;
}

void HueDistanceImage(const int* sat, const int* hue, unsigned char* out, int xsize, int ysize,
                      double refHue) {
  const TabulatedFormula distances(0, 359, [refHue](int h) { return HueDistanceOf(h, refHue); });
  const auto distanceOf = distances.ForPixels();
  const std::size_t count = SampleCount(xsize, ysize);
  ForEachSample(count, Work::kCopy,
                [=](std::size_t i) { out[i] = sat[i] <= 0 ? 0 : distanceOf(hue[i]); });
}

int SaturationImage(const int* sat, unsigned char* out, int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  const detail::BandPlan plan = detail::PlanSampleBands(count, Work::kCopy);
  std::vector<SaturationRange> ranges(static_cast<std::size_t>(plan.participants));
  detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
    detail::Vectorised<TakeSaturations>(sat + begin, end - begin,
                                        ranges[static_cast<std::size_t>(slot)]);
  });
  int low = 255;
  int high = 0;
  for (const SaturationRange& range : ranges) {
    low = std::min(low, range.low);
    high = std::max(high, range.high);
  }
  if (low == high) return -1;
  // In 64 bits every value lies in low .. high, so every sample in 0 .. 255.
  const long long range = static_cast<long long>(high) - low;
  const TabulatedFormula levels(0, 255, [low, range](int s) {
    return static_cast<unsigned char>((static_cast<long long>(s) - low) * 255 / range);
  });
  const auto levelOf = levels.ForPixels();
  ForEachSample(count, Work::kCopy, [=](std::size_t i) { out[i] = levelOf(sat[i]); });
  return 0;
}

void ClipToByte(const int* in, unsigned char* out, int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  detail::ForEachSampleBand(count, Work::kCopy, [=](std::size_t begin, std::size_t end) {
    detail::Vectorised<ClipRun>(in + begin, out + begin, end - begin);
  });
}

void ModifyLumSatHue(const int* y, const int* sat, const int* hue, int* y2, int* sat2, int* hue2,
                     int xsize, int ysize, float lumGain, float satGain, float hueShift) {
  const TabulatedFormula lums(0, 255, [lumGain](int v) { return ScaledValue(v, lumGain); });
  const TabulatedFormula sats(0, 255, [satGain](int v) { return ScaledValue(v, satGain); });
  const TabulatedFormula hues(0, 359, [hueShift](int h) { return ShiftedHue(h, hueShift); });
  const auto lumOf = lums.ForPixels();
  const auto satOf = sats.ForPixels();
  const auto hueOf = hues.ForPixels();
  const std::size_t count = SampleCount(xsize, ysize);
  ForEachSample(count, Work::kLight, [=](std::size_t i) {
    const int lum = y[i];
    const int saturation = sat[i];
    const int angle = hue[i];
    y2[i] = lumOf(lum);
    sat2[i] = satOf(saturation);
    hue2[i] = hueOf(angle);
  });
}

void HueToColorDifference(const int* sat, const int* hue, int* ry, int* by, int xsize, int ysize) {
  const UnitVectorTable& table = UnitVectors();
  const std::size_t count = SampleCount(xsize, ysize);
  detail::ForEachSampleBand(count, Work::kLight, [&](std::size_t begin, std::size_t end) {
    DifferencesOfHuesRun(table, sat + begin, hue + begin, end - begin, ry + begin, by + begin);
  });
}

// G in 59ths: m = 59 Y - 30 (R-Y) - 11 (B-Y) is 59 times its exact value. With every input within
// 2^16 in magnitude the extended evaluation stays within 2^-30 of m / 59, so it truncates like
// m / 59 unless that is a whole number k. There it may land one step nearer zero and the formula
// decides, except where the clipping hides that step (k <= 0 or k >= 256). Larger inputs take the
// formulas, with the sums in 64 bits. The values that colours give are computed in 16 bits, and
// there the step follows from the rounding of the constants (SmallColoursInFiftyNinths).
void ColorDifferenceToRGB(const int* y, const int* ry, const int* by, unsigned char* r,
                          unsigned char* g, unsigned char* b, int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  if (count == 0) return;
  detail::ForEachSampleBand(count, Work::kLight, [=](std::size_t begin, std::size_t end) {
    ColoursOfRun(y + begin, ry + begin, by + begin, end - begin, r + begin, g + begin, b + begin);
  });
}

}  // namespace quno
