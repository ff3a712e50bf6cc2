// The steps of the colour model whose result depends on rounding to the 64-bit significand of the
// x87 extended format, done exactly without relying on the compiler's long double: sums and
// products in integers, rounded as the 80-bit step and then the store to double would round them
// (both to nearest, ties to even); sine, cosine and arc tangent in double-double arithmetic with a
// bounded error, so that their extended rounding is decided exactly.
//
// With a 64-bit long double the formulas written with it give these values (the tests compare
// both); with IEEE quadruple precision, as on aarch64, the formulas round at 113 bits and differ
// from them for some inputs, these functions do not.
#pragma once

#include <cstdint>

namespace quno::detail {

// a + b, the exact sum rounded to 64 significant bits, then to double.
double ExtendedSum(double a, double b);

// 0.3 r + 0.59 g + 0.11 b with the double constants, added from the left in extended precision and
// stored to double.
double ExtendedLuminance(int r, int g, int b);

// atan2(u, v) * 180 / 3.1415927410125732 (pi rounded to single precision), each of the three steps
// rounded to 64 significant bits, stored to double. For (u, v) other than (0, 0).
double ExtendedDegrees(double u, double v);

// hue * 3.1415927410125732 / 180 rounded to single precision: the angle of a whole hue degree.
float HueAngle(int hue);

// A value rounded to 64 significant bits: (-1)^negative * significand * 2^exponent.
struct Extended64 {
  std::uint64_t significand = 0;
  int exponent = 0;
  bool negative = false;
  // The double nearest to the value.
  double ToDouble() const;
};

// The sine and cosine of an angle, each rounded to 64 significant bits. decided is false when the
// double-double value lay too near the middle of two 64-bit neighbours for its error bound to tell
// which is nearer; the nearer by that value is given then.
struct ExtendedUnitVector {
  Extended64 sine;
  Extended64 cosine;
  bool decided = true;
};

ExtendedUnitVector UnitVectorOfAngle(float angle);

// trunc(component * factor): the product rounded to 64 significant bits, then to double, then
// truncated toward zero, saturated to the int range.
int TruncatedProduct(const Extended64& component, int factor);

}  // namespace quno::detail
