// Sums and products are exact in 128-bit integers and then rounded by their bits. Sine, cosine
// and arc tangent come from double-double arithmetic (Dekker's exact products, Knuth's exact sums,
// about 104 bits): the argument is reduced exactly by an expansion of pi / 2 to 223 bits, the
// Taylor series run in nested form to the 30th power, and the arc tangent is the library's double
// one corrected by one Newton step. Their relative error stays below 2^-96, a margin of 2^-32 of
// a 64-bit unit, which the rounding to 64 bits checks before it decides.
#include "imaging/floating_point.h"

#include "imaging/extended_arithmetic.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#if !defined(__SIZEOF_INT128__)
#error "QUNO's kernels need a compiler with 128-bit integers: GCC, Clang or MinGW-w64 GCC."
#endif

namespace quno::detail {
namespace {

using UInt128 = unsigned __int128;

int BitLength(UInt128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  if (high != 0) return 64 + std::bit_width(high);
  return std::bit_width(static_cast<std::uint64_t>(value));
}

// (-1)^negative * (significand + a little) * 2^exponent, where sticky says that the exact value
// lies above significand * 2^exponent by a positive amount below one unit of that place.
struct Exact {
  UInt128 significand = 0;
  int exponent = 0;
  bool negative = false;
  bool sticky = false;
};

// Rounds to `bits` significant bits, to nearest, ties to even. A sticky value carries at least two
// more bits than it is rounded to, so that the dropped bits and the sticky bit decide.
Exact Rounded(Exact x, int bits) {
  const int length = BitLength(x.significand);
  if (length <= bits) return {x.significand, x.exponent, x.negative, false};
  const int drop = length - bits;
  const UInt128 kept = x.significand >> drop;
  const UInt128 rest = x.significand - (kept << drop);
  const UInt128 half = UInt128{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (x.sticky || (kept & 1) != 0));
  return {kept + (up ? 1 : 0), x.exponent + drop, x.negative, false};
}

double ToDouble(const Exact& x) {
  const double magnitude =
      std::ldexp(static_cast<double>(static_cast<std::uint64_t>(x.significand)), x.exponent);
  return x.negative ? -magnitude : magnitude;
}

Exact FromDouble(double value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53, std::signbit(value),
          false};
}

// The exact sum of two non-negative values without sticky bits, whose exponents lie close.
Exact SumOfMagnitudes(const Exact& a, const Exact& b) {
  const int exponent = a.exponent < b.exponent ? a.exponent : b.exponent;
  return {(a.significand << (a.exponent - exponent)) + (b.significand << (b.exponent - exponent)),
          exponent, false, false};
}

Extended64 ToExtended64(const Exact& x) {
  Exact value = Rounded(x, 64);
  if (BitLength(value.significand) > 64) {  // rounded up to the next power of two
    value.significand >>= 1;
    ++value.exponent;
  }
  return {static_cast<std::uint64_t>(value.significand), value.exponent, value.negative};
}

// ----- Double-double arithmetic ------------------------------------------------------------------

struct DoubleDouble {
  double high = 0;
  double low = 0;
};

DoubleDouble TwoSum(double a, double b) {
  const double sum = a + b;
  const double b2 = sum - a;
  return {sum, (a - (sum - b2)) + (b - b2)};
}

DoubleDouble QuickTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

DoubleDouble TwoProduct(double a, double b) {
  const auto split = [](double x) {
    const double scaled = 134217729.0 * x;  // 2^27 + 1
    const double high = scaled - (scaled - x);
    return DoubleDouble{high, x - high};
  };
  const double product = a * b;
  const DoubleDouble x = split(a);
  const DoubleDouble y = split(b);
  const double error =
      ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low;
  return {product, error};
}

DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble high = TwoSum(a.high, b.high);
  const DoubleDouble low = TwoSum(a.low, b.low);
  DoubleDouble sum = QuickTwoSum(high.high, high.low + low.high);
  return QuickTwoSum(sum.high, sum.low + low.low);
}

DoubleDouble Negated(DoubleDouble a) {
  return {-a.high, -a.low};
}

DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble product = TwoProduct(a.high, b.high);
  return QuickTwoSum(product.high, product.low + (a.high * b.low + a.low * b.high));
}

DoubleDouble Multiply(DoubleDouble a, double b) {
  return Multiply(a, DoubleDouble{b, 0});
}

// Division by a whole number below 2^26, exact as a double.
DoubleDouble Divide(DoubleDouble a, double b) {
  const double quotient = a.high / b;
  const DoubleDouble product = TwoProduct(quotient, b);
  const double rest = ((a.high - product.high) - product.low) + a.low;
  return QuickTwoSum(quotient, rest / b);
}

// pi / 2 as eight parts of at most 28 bits: a whole multiple below 2^25 of each is exact.
constexpr double kHalfPiParts[] = {0x1.921fb54p+0,  0x1.10b461p-30, 0x1.a62633p-58,
                                   0x1.45c06ep-86,  0x1.cd129p-115, 0x1.2704450p-142,
                                   0x1.9f31d0p-169, 0x1.05df53p-198};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// x - k * pi / 2 for |k| < 2^25: an exact expansion of non-overlapping doubles (Shewchuk's growing
// of an expansion by one double), summed from the smallest part into a double-double.
DoubleDouble Reduced(double x, double k) {
  constexpr std::size_t kParts = std::size(kHalfPiParts);
  double expansion[kParts + 1] = {x};
  std::size_t length = 1;
  for (const double part : kHalfPiParts) {
    double carry = -k * part;
    for (std::size_t i = 0; i < length; ++i) {
      const DoubleDouble sum = TwoSum(carry, expansion[i]);
      expansion[i] = sum.low;
      carry = sum.high;
    }
    expansion[length++] = carry;
  }
  DoubleDouble sum;
  for (std::size_t i = 0; i < length; ++i) sum = Add(sum, DoubleDouble{expansion[i], 0});
  return sum;
}

// 1 - x^2 / ((n)(n + 1)) * (1 - x^2 / ((n + 2)(n + 3)) * (...)), nested from the inside.
DoubleDouble NestedSeries(DoubleDouble square, int first) {
  DoubleDouble value{1, 0};
  for (int n = first + 28; n >= first; n -= 2)
    value = Add(DoubleDouble{1, 0}, Negated(Divide(Multiply(value, square), double(n) * (n + 1))));
  return value;
}

struct UnitDoubleDouble {
  DoubleDouble sine;
  DoubleDouble cosine;
};

// For |x| < 2^26.
UnitDoubleDouble SineCosine(double x) {
  const double k = std::nearbyint(x * kTwoOverPi);
  const DoubleDouble r = Reduced(x, k);
  const DoubleDouble square = Multiply(r, r);
  const DoubleDouble sine = Multiply(r, NestedSeries(square, 2));  // r (1 - r^2 / 6 (...))
  const DoubleDouble cosine = NestedSeries(square, 1);             // 1 - r^2 / 2 (...)
  switch (static_cast<int>(std::fmod(k, 4.0) + 4) % 4) {
    case 0:
      return {sine, cosine};
    case 1:
      return {cosine, Negated(sine)};
    case 2:
      return {Negated(sine), Negated(cosine)};
    default:
      return {Negated(cosine), sine};
  }
}

DoubleDouble ArcTangent2(double u, double v) {
  const double guess = std::atan2(u, v);
  const UnitDoubleDouble turn = SineCosine(guess);
  // (v, u) turned back by the guess lies close to the positive axis; its small angle is the
  // correction, atan t = t - t^3 / 3 to well below the error bound.
  const DoubleDouble along = Add(Multiply(turn.cosine, v), Multiply(turn.sine, u));
  const DoubleDouble across = Add(Multiply(turn.cosine, u), Negated(Multiply(turn.sine, v)));
  const double t = across.high / along.high;
  return TwoSum(guess, t - t * t * t / 3);
}

constexpr double kRelativeError = 0x1p-96;

struct Decision {
  Extended64 value;
  bool decided;
};

// hi + lo (non-zero, |lo| at most half a unit of hi's last place) rounded to 64 bits.
Decision RoundedTo64(DoubleDouble x) {
  int exponent = 0;
  std::frexp(x.high, &exponent);
  int binade = exponent - 1;  // 2^binade <= |value| < 2^(binade + 1)
  if (std::fabs(x.high) == std::ldexp(1.0, binade) && x.low != 0 &&
      std::signbit(x.low) != std::signbit(x.high))
    --binade;
  const double unit = std::ldexp(1.0, binade - 63);
  const double high = std::fabs(x.high) / unit;  // whole, at most 2^64
  const double low = (std::signbit(x.high) ? -x.low : x.low) / unit;
  const double whole = std::floor(low);
  const double fraction = low - whole;
  const bool up = fraction > 0.5;
  const bool decided = std::fabs(fraction - 0.5) > kRelativeError * 0x1p64;
  const UInt128 significand = static_cast<UInt128>(high) +
                              static_cast<UInt128>(static_cast<std::int64_t>(whole)) + (up ? 1 : 0);
  return {ToExtended64({significand, binade - 63, std::signbit(x.high), false}), decided};
}

Exact FromExtended64(const Extended64& x) {
  return {x.significand, x.exponent, x.negative, false};
}

}  // namespace

double Extended64::ToDouble() const {
  return detail::ToDouble(Rounded(FromExtended64(*this), 53));
}

double ExtendedSum(double a, double b) {
  const DoubleDouble exact = TwoSum(a, b);
  const double sum = exact.high;
  const double error = exact.low;
  if (error == 0 || !std::isfinite(sum)) return sum;
  int exponent = 0;
  std::frexp(sum, &exponent);
  int binade = exponent - 1;
  // Below a power of two the exact value lies in the binade beneath.
  if (std::fabs(sum) == std::ldexp(1.0, binade) && std::signbit(error) != std::signbit(sum))
    --binade;
  // The 64-bit step: sum is an even multiple of the 64-bit unit, so the error alone is rounded.
  const double unit64 = std::ldexp(1.0, binade - 63);
  const double error64 = std::nearbyint(error / unit64) * unit64;
  // The store to double: sum is the nearer neighbour unless the 64-bit value lies half-way.
  const double unit53 = std::ldexp(1.0, binade - 52);
  if (std::fabs(error64) != unit53 / 2) return sum;
  const bool sumIsEven = std::fmod(std::fabs(sum) / unit53, 2.0) == 0;
  return sumIsEven ? sum : sum + std::copysign(unit53, error64);
}

double ExtendedLuminance(int r, int g, int b) {
  const auto product = [](double constant, int sample) {
    Exact value = FromDouble(constant);
    value.significand *= static_cast<unsigned>(sample);
    return value;
  };
  const Exact redAndGreen = Rounded(SumOfMagnitudes(product(0.3, r), product(0.59, g)), 64);
  const Exact all = Rounded(SumOfMagnitudes(redAndGreen, product(0.11, b)), 64);
  return ToDouble(Rounded(all, 53));
}

double ExtendedDegrees(double u, double v) {
  const Exact radians = FromExtended64(RoundedTo64(ArcTangent2(u, v)).value);
  const Exact timesHalfCircle =
      Rounded({radians.significand * 180, radians.exponent, radians.negative, false}, 64);
  // Divided by pi rounded to single precision, 13176795 * 2^-22, with 50 more quotient bits.
  constexpr std::uint32_t kPiSignificand = 13176795;
  const UInt128 numerator = timesHalfCircle.significand << 50;
  const Exact quotient{numerator / kPiSignificand, timesHalfCircle.exponent - 50 + 22,
                       timesHalfCircle.negative, numerator % kPiSignificand != 0};
  return ToDouble(Rounded(Rounded(quotient, 64), 53));
}

float HueAngle(int hue) {
  if (hue == 0) return 0;
  // hue * 13176795 * 2^-22 / 180 = hue * 13176795 / (45 * 2^24), with 64 more quotient bits.
  const std::uint64_t magnitude = static_cast<std::uint64_t>(hue < 0 ? -std::int64_t{hue} : hue);
  const UInt128 numerator = static_cast<UInt128>(magnitude * 13176795) << 64;
  const Exact quotient{numerator / 45, -24 - 64, hue < 0, numerator % 45 != 0};
  return static_cast<float>(ToDouble(Rounded(quotient, 24)));
}

ExtendedUnitVector UnitVectorOfAngle(float angle) {
  if (angle == 0) return {{0, 0, false}, {1, 0, false}, true};
  const UnitDoubleDouble unit = SineCosine(angle);
  const Decision sine = RoundedTo64(unit.sine);
  const Decision cosine = RoundedTo64(unit.cosine);
  return {sine.value, cosine.value, sine.decided && cosine.decided};
}

int TruncatedProduct(const Extended64& component, int factor) {
  if (component.significand == 0 || factor == 0) return 0;
  const std::uint64_t magnitude =
      static_cast<std::uint64_t>(factor < 0 ? -std::int64_t{factor} : factor);
  const Exact product{static_cast<UInt128>(component.significand) * magnitude, component.exponent,
                      component.negative != (factor < 0), false};
  const Exact rounded = Rounded(Rounded(product, 64), 53);
  // |component| <= 1, so the product lies within 2^31 in magnitude.
  std::int64_t whole = 0;
  if (rounded.exponent >= 0)
    whole = static_cast<std::int64_t>(rounded.significand << rounded.exponent);
  else if (rounded.exponent > -128)
    whole = static_cast<std::int64_t>(rounded.significand >> -rounded.exponent);
  if (rounded.negative) whole = -whole;
  if (whole > INT32_MAX) return INT32_MAX;
  if (whole < INT32_MIN) return INT32_MIN;
  return static_cast<int>(whole);
}

}  // namespace quno::detail
