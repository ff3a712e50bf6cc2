#include "imaging/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quno::detail {
namespace {

// Values written down, not computed here: each sum rounded to 64 bits, then to double.
TEST(ExtendedSum, RoundsTwiceAsTheExtendedAdditionStoredToDouble) {
  struct Case {
    double a;
    double b;
    double sum;
  };
  const Case cases[] = {
      // Onto the midpoint below 1 at 64 bits, and from there to 1 (once rounded: 1 - 2^-53).
      {1, -(0x1p-54 + 0x1p-70), 1},
      {2, -(0x1p-53 + 0x1p-69), 2},
      {-2, 0x1p-53 + 0x1p-69, -2},
      // Onto the midpoint above 1 at 64 bits, and back to the even 1 (once rounded: 1 + 2^-52).
      {1, 0x1p-53 + 0x1p-70, 1},
      // Off the midpoint by more than a 64-bit unit: rounded once.
      {1, -(0x1p-54 + 0x1p-62), 1 - 0x1p-53},
      {-0x1.2d2cf8e4b2f3ap+4, 360, 0x1.552d3071b4d0cp+8},
      {0.5, 0.25, 0.75},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtendedSum(c.a, c.b), c.sum) << std::hexfloat << c.a << " + " << c.b;
}

TEST(HueAngle, IsTheDegreeInRadiansRoundedToAFloat) {
  EXPECT_EQ(HueAngle(0), 0.0f);
  EXPECT_EQ(HueAngle(180), 3.14159274f);  // pi rounded to a float, itself
  EXPECT_EQ(HueAngle(90), 0x1.921fb6p+0f);
  EXPECT_EQ(HueAngle(270), 0x1.2d97c8p+2f);
  EXPECT_EQ(HueAngle(-270), -0x1.2d97c8p+2f);
  EXPECT_EQ(HueAngle(INT32_MIN), -0x1.1df46ap+25f);
}

// Values written down, not computed here: sine and cosine of the hue angle at 300 bits, each
// rounded to 64 bits. At -199,988 degrees the x87 library is one unit off.
TEST(UnitVectorOfAngle, GivesTheWrittenDownBits) {
  struct Case {
    int hue;
    Extended64 sine;
    Extended64 cosine;
  };
  const Case cases[] = {
      {1, {0x8ef85949bab8a2e7u, -69, false}, {0xfff604bfb01475eau, -64, false}},
      {90, {0xffffffffffffbb29u, -64, false}, {0xbbbd2e7b96766267u, -88, true}},
      {180, {0xbbbd2e7b96762febu, -87, true}, {0xfffffffffffeeca4u, -64, true}},
      {270, {0xfffffffffffffae0u, -64, true}, {0xccde2dcb0d8d6565u, -90, false}},
      {1000, {0xfc1c5b7059a1cb96u, -64, true}, {0xb1d0e9885e216828u, -66, false}},
      {-199988, {0x8eab70d45a79b206u, -66, false}, {0xfd80cce001fbbeccu, -64, true}},
  };
  const auto same = [](const Extended64& a, const Extended64& b) {
    return a.significand == b.significand && a.exponent == b.exponent && a.negative == b.negative;
  };
  for (const Case& c : cases) {
    const ExtendedUnitVector unit = UnitVectorOfAngle(HueAngle(c.hue));
    EXPECT_TRUE(unit.decided) << c.hue;
    EXPECT_TRUE(same(unit.sine, c.sine)) << c.hue << ": " << std::hex << unit.sine.significand;
    EXPECT_TRUE(same(unit.cosine, c.cosine))
        << c.hue << ": " << std::hex << unit.cosine.significand;
  }
  const ExtendedUnitVector zero = UnitVectorOfAngle(0);
  EXPECT_EQ(zero.sine.significand, 0u);
  EXPECT_EQ(zero.cosine.ToDouble(), 1.0);
}

// Against the GNU C library's extended sine and cosine, which are faithful (within one unit)
// though not always correctly rounded, over the hues colour images reach with any shift within
// three turns: every rounding decided, none more than one unit away. (MinGW-w64's use the x87
// instruction, whose 66-bit pi leaves large errors next to multiples of pi.)
TEST(UnitVectorOfAngle, LiesWithinOneUnitOfTheLibrarysExtendedValues) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only the GNU C library's extended sine and cosine are known to be faithful";
#endif
  if (std::numeric_limits<long double>::digits != 64)
    GTEST_SKIP() << "long double is not the 64-bit format here; the written-down values check";
  const auto value = [](const Extended64& x) {
    const long double magnitude = std::ldexp(static_cast<long double>(x.significand), x.exponent);
    return x.negative ? -magnitude : magnitude;
  };
  const auto withinOneUnit = [](long double a, long double b) {
    return a == b || std::nextafter(a, 2.0L) == b || std::nextafter(a, -2.0L) == b;
  };
  for (int hue = -720; hue <= 1080; ++hue) {
    const float angle = HueAngle(hue);
    const ExtendedUnitVector unit = UnitVectorOfAngle(angle);
    ASSERT_TRUE(unit.decided) << hue;
    ASSERT_TRUE(withinOneUnit(value(unit.sine), std::sin(static_cast<long double>(angle)))) << hue;
    ASSERT_TRUE(withinOneUnit(value(unit.cosine), std::cos(static_cast<long double>(angle))))
        << hue;
  }
}

TEST(TruncatedProduct, RoundsTheProductTwiceThenTruncates) {
  // 1 - 2^-64 times 3 is 3 - 3 * 2^-64: 3 at 64 bits.
  const Extended64 belowOne{0xffffffffffffffffu, -64, false};
  EXPECT_EQ(TruncatedProduct(belowOne, 3), 3);
  EXPECT_EQ(TruncatedProduct(belowOne, -3), -3);
  EXPECT_EQ(TruncatedProduct(belowOne, 0), 0);
  // 1 - 2^-40 stays below any whole product.
  const Extended64 further{0xffffff0000000000u, -64, false};
  EXPECT_EQ(TruncatedProduct(further, 1000), 999);
  const Extended64 one{0x8000000000000000u, -63, false};
  EXPECT_EQ(TruncatedProduct(one, INT32_MIN), INT32_MIN);
  EXPECT_EQ(TruncatedProduct(one, INT32_MAX), INT32_MAX);
}

}  // namespace
}  // namespace quno::detail
