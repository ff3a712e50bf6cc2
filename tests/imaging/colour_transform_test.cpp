/*
 * Checks the colour model kernels: R, G, B to luminance and colour differences, on to saturation
 * and hue, and back after a change of gains and hue. The namespace formula restates each step for
 * one pixel in extended precision, and the tests demand equality with it, over the full set of
 * colours for the forward model and over random and extreme ints for the way back. ModelOf and
 * Transformed chain the kernels in the order their planes depend on each other. Tables of
 * written-down values guard the places where the oracle's own arithmetic depends on the platform's
 * long double.
 */
#include "imaging/colour_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "colour_image_support.h"

namespace quno {
namespace {

using test_support::AwkwardShapes;
using test_support::Colour;
using test_support::ColourImage;
using test_support::IntPlane;
using test_support::kBlue;
using test_support::kCyan;
using test_support::kRed;
using test_support::kWhite;
using test_support::Plane;
using test_support::Shape;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Equal channels make both colour differences 0, so this colour has neither saturation nor hue.
constexpr Colour kGray{128, 128, 128};

// ---------------------------------------------------------------------------------------------
// The formulas as written down, pixel by pixel, in extended precision with the double constants:
// the oracle of every kernel. Where converting to an int is undefined (beyond its range, NaN) the
// kernels saturate and give 0 for NaN, and so does the oracle.
namespace formula {

using Extended = long double;
constexpr Extended kPi = 3.1415927410125732;  // pi rounded to single precision

// Truncates toward zero, so 76.5 gives 76 and -76.5 gives -76. NaN must be caught first, because
// clamp passes it through and converting it to int is undefined. Both limits are exact in double.
int ToInt(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Truncates, then clips: 255.9 gives 255, and -0.5 gives 0. Infinities end at the nearer limit.
int ToByte(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(std::trunc(value), 0.0, 255.0));
}

// Each constant is rounded to double first and only then widened, and the sum goes back to double
// before it is truncated. Literals with an L suffix would be other numbers and could change a
// result that lies next to a whole number.
int Luminance(Colour c) {
  return ToInt(static_cast<double>(static_cast<Extended>(0.3) * c.r +
                                   static_cast<Extended>(0.59) * c.g +
                                   static_cast<Extended>(0.11) * c.b));
}

int RedDifference(Colour c) {
  return ToInt(static_cast<double>(static_cast<Extended>(0.7) * c.r -
                                   static_cast<Extended>(0.59) * c.g -
                                   static_cast<Extended>(0.11) * c.b));
}

// B - Y in the same multiplied-out form: pure red gives -0.3 * 255 = -76.5, hence -76.
int BlueDifference(Colour c) {
  return ToInt(static_cast<double>(static_cast<Extended>(0.89) * c.b -
                                   static_cast<Extended>(0.3) * c.r -
                                   static_cast<Extended>(0.59) * c.g));
}

// Hue is in whole degrees. PrintTo lets GoogleTest show both numbers when a comparison fails.
struct SatHue {
  int sat;
  int hue;
  bool operator==(const SatHue&) const = default;
  friend void PrintTo(const SatHue& value, std::ostream* os) {
    *os << "saturation " << value.sat << ", hue " << value.hue;
  }
};

// Takes u = R-Y and v = B-Y; the hue is the angle from the v axis toward the u axis. Red's pair
// (178, -76) has length 193.5 and angle 113.1, hence 193 and 113. The factors are widened before
// they are multiplied, since INT_MIN squared would overflow an int.
SatHue SaturationHue(int u, int v) {
  const int sat = ToInt(
      static_cast<double>(std::sqrt(static_cast<Extended>(u) * u + static_cast<Extended>(v) * v)));
  // Whole numbers with a length below 1 can only be (0, 0), which has no direction; its hue is set
  // to 0.
  if (sat == 0) return {0, 0};
  // Rounding to float matters: kPi is slightly above pi, so a right angle comes out as 89.9999975
  // and would truncate to 89, but the nearest float is 90.
  float theta = static_cast<float>(std::atan2(static_cast<Extended>(u), static_cast<Extended>(v)) *
                                   180 / kPi);
  // Brings the lower half turn to positive degrees, -90 to 270. The sum is rounded to float again,
  // so a tiny negative angle ends as 360: the pair (-179, INT_MAX) lies at about -0.0000048
  // degrees.
  if (theta < 0) theta = static_cast<float>(theta + static_cast<Extended>(360));
  return {sat, static_cast<int>(theta)};
}

// Brightness falls from 255 at the reference hue to 0 on the opposite side; a pixel without
// saturation is black. Blue's hue 352 against 113.2 differs by 238.8, which wraps to 121.2, and
// 255 - 121.2 * 255 / 180 gives 83.
int HueDistance(int sat, int hue, double refHue) {
  if (sat <= 0) return 0;
  double d = static_cast<double>(std::fabs(static_cast<Extended>(hue) - refHue));
  // Wraps once only. A difference above 360 turns negative here, which lifts the result above 255,
  // and ToByte clips it: hue 380 against -10 gives 390, then -30, then 297.5, shown as 255.
  if (d > 180) d = static_cast<double>(360 - static_cast<Extended>(d));
  return ToByte(static_cast<double>(255 - static_cast<Extended>(d) * 255 / 180));
}

// An infinite gain times 0 is NaN and therefore gives 0; other products beyond the int range end
// at its limits.
int Scaled(int value, float gain) {
  return ToInt(static_cast<double>(static_cast<Extended>(value) * gain));
}

// The sum is truncated before the correction, so 359 + 2.5 becomes 361 and then 1. Exactly 360 is
// kept. Subtracting only above 360 and adding only below 0 means that a saturated INT_MAX or
// INT_MIN cannot overflow.
int ShiftedHue(int hue, float shift) {
  int h = ToInt(static_cast<double>(static_cast<Extended>(hue) + shift));
  if (h > 360) h = h - 360;
  if (h < 0) h = h + 360;
  return h;
}

// Radians rounded to single precision. The sine and cosine below are taken of this rounded angle,
// so a whole degree such as 90 does not give exactly 1.
float Angle(int hue) {
  return static_cast<float>(static_cast<Extended>(hue) * kPi / 180);
}

// R-Y is the sine part, matching the order of the arguments to atan2 in SaturationHue. The product
// is rounded to double before it is truncated.
int RedDifferenceOfHue(int sat, int hue) {
  return ToInt(static_cast<double>(std::sin(static_cast<Extended>(Angle(hue))) * sat));
}

int BlueDifferenceOfHue(int sat, int hue) {
  return ToInt(static_cast<double>(std::cos(static_cast<Extended>(Angle(hue))) * sat));
}

// Inverts the model: R = Y + (R-Y), B = Y + (B-Y), and G from 30/59 and 11/59 of the differences,
// the ratios of the luminance weights. With Y 76 and differences 177 and -75 it gives 253, 0 and
// 1. The sums use long long because two ints of any size may meet here.
Colour Rgb(int y, int ry, int by) {
  const auto clip = [](long long value) { return static_cast<int>(std::clamp(value, 0LL, 255LL)); };
  const int g = ToByte(static_cast<double>(static_cast<Extended>(y) -
                                           static_cast<Extended>(0.5084745762711864) * ry -
                                           static_cast<Extended>(0.1864406779661017) * by));
  return {clip(static_cast<long long>(y) + ry), g, clip(static_cast<long long>(y) + by)};
}

}  // namespace formula

// ---------------------------------------------------------------------------------------------
// Running the kernels

struct ModelPlanes {
  // Five planes of one length, starting at 0. A kernel may fill only some of them, so each user
  // must know which planes are valid.
  explicit ModelPlanes(std::size_t count)
      : y(count), ry(count), by(count), sat(count), hue(count) {}
  IntPlane y, ry, by, sat, hue;
};

// Runs the forward model. ColorDifference has to come first, because SaturationHue reads the two
// difference planes it writes.
ModelPlanes ModelOf(const ColourImage& image) {
  ModelPlanes model(image.size());
  ColorDifference(image.r.data(), image.g.data(), image.b.data(), model.y.data(), model.ry.data(),
                  model.by.data(), image.xsize, image.ysize);
  SaturationHue(model.ry.data(), model.by.data(), model.sat.data(), model.hue.data(), image.xsize,
                image.ysize);
  return model;
}

// "变换图像": luminance and saturation scaled, hue rotated, back to R, G, B.
ColourImage Transformed(const ColourImage& image, float lumGain, float satGain, float hueShift) {
  // The changed planes are filled in stages: Y, saturation and hue first, then the differences
  // derived from the new saturation and hue, then the colours. The differences held by the
  // original model are not used again.
  const ModelPlanes model = ModelOf(image);
  ModelPlanes changed(image.size());
  ModifyLumSatHue(model.y.data(), model.sat.data(), model.hue.data(), changed.y.data(),
                  changed.sat.data(), changed.hue.data(), image.xsize, image.ysize, lumGain,
                  satGain, hueShift);
  HueToColorDifference(changed.sat.data(), changed.hue.data(), changed.ry.data(), changed.by.data(),
                       image.xsize, image.ysize);
  ColourImage out(image.xsize, image.ysize);
  ColorDifferenceToRGB(changed.y.data(), changed.ry.data(), changed.by.data(), out.r.data(),
                       out.g.data(), out.b.data(), image.xsize, image.ysize);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The model against the formulas, for every colour

// The formulas' saturation and hue of every pair (R-Y, B-Y) within the model's range, computed
// once: the extended arc tangent is slow, and 2^24 colours share these 161,721 pairs.
class PairOracle {
 public:
  // The bounds follow from the weights: 0.7 * 255 = 178.5 and 0.89 * 255 = 226.95, both truncated.
  // The negative side is the same, since 0.59 + 0.11 = 0.7 and 0.3 + 0.59 = 0.89.
  static constexpr int kMaxU = 178;
  static constexpr int kMaxV = 226;

  PairOracle() {
    // The v loop must stay the inner one, because At computes its index from this order.
    for (int u = -kMaxU; u <= kMaxU; ++u) {
      for (int v = -kMaxV; v <= kMaxV; ++v) pairs_.push_back(formula::SaturationHue(u, v));
    }
  }
  static bool Covers(int u, int v) {
    return -kMaxU <= u && u <= kMaxU && -kMaxV <= v && v <= kMaxV;
  }
  formula::SatHue At(int u, int v) const {
    // Each u owns 2 * 226 + 1 = 453 entries, so the pair (0, 0) sits at 178 * 453 + 226 = 80860.
    // The index is not checked; callers ask Covers first.
    return pairs_[static_cast<std::size_t>(u + kMaxU) * (2 * kMaxV + 1) + (v + kMaxV)];
  }

 private:
  std::vector<formula::SatHue> pairs_;
};

// Built on the first call and shared by the tests that look pairs up, so the slow loop runs once
// per process.
const PairOracle& Pairs() {
  static const PairOracle oracle;
  return oracle;
}

std::string Describe(Colour c, const ModelPlanes& model, std::size_t i) {
  std::ostringstream text;
  test_support::PrintTo(c, &text);
  text << " gave Y " << model.y[i] << ", R-Y " << model.ry[i] << ", B-Y " << model.by[i]
       << ", saturation " << model.sat[i] << ", hue " << model.hue[i];
  return text.str();
}

// One 256 x 256 image per red level, holding every green (rows) and blue (columns).
TEST(ColourModel, EveryColourGivesTheFormulasValues) {
  ColourImage image(256, 256);
  // Green and blue stay fixed for the whole test: pixel 513 has green 2 and blue 1. Only the red
  // plane is refilled below.
  for (std::size_t i = 0; i < image.size(); ++i)
    image.Set(i, {0, static_cast<int>(i / 256), static_cast<int>(i % 256)});
  long long mismatches = 0;
  std::string first;
  for (int red = 0; red < 256; ++red) {
    std::fill(image.r.begin(), image.r.end(), static_cast<unsigned char>(red));
    const ModelPlanes model = ModelOf(image);
    for (std::size_t i = 0; i < image.size(); ++i) {
      const Colour c = image.At(i);
      const int u = formula::RedDifference(c);
      const int v = formula::BlueDifference(c);
      // Covers stands first so that && stops before At is asked for a pair outside the table.
      const bool same = PairOracle::Covers(u, v) && model.y[i] == formula::Luminance(c) &&
                        model.ry[i] == u && model.by[i] == v &&
                        (formula::SatHue{model.sat[i], model.hue[i]}) == Pairs().At(u, v);
      // Mismatches are counted and only the first is described, since a faulty kernel could
      // otherwise print a failure for each of 2^24 colours.
      if (!same && mismatches++ == 0) first = Describe(c, model, i);
    }
  }
  EXPECT_EQ(mismatches, 0) << "first: " << first;
}

// Pairs no colour produces, beyond the table and beyond any square root that fits an int.
TEST(SaturationHue, EveryPairOfTheModelRangeAndAnyIntGiveTheFormulasValues) {
  std::vector<int> u;
  std::vector<int> v;
  for (int a = -PairOracle::kMaxU; a <= PairOracle::kMaxU; ++a) {
    for (int b = -PairOracle::kMaxV; b <= PairOracle::kMaxV; ++b) {
      u.push_back(a);
      v.push_back(b);
    }
  }
  // 179 and 227 lie one step outside the table. INT_MIN paired with itself has a length of about
  // 3.04e9, more than an int holds, so the saturation must stop at INT_MAX.
  const int awkward[] = {INT_MIN, INT_MIN + 1, -100000, -227, -179, 0, 179, 227, 100000, INT_MAX};
  for (const int a : awkward) {
    for (const int b : awkward) {
      u.push_back(a);
      v.push_back(b);
    }
  }
  const int count = static_cast<int>(u.size());
  IntPlane sat(u.size());
  IntPlane hue(u.size());
  SaturationHue(u.data(), v.data(), sat.data(), hue.data(), count, 1);
  for (int i = 0; i < count; ++i) {
    // Pairs inside the table are looked up; the rest are computed directly, since At has no entry
    // for them.
    const formula::SatHue expected = PairOracle::Covers(u[i], v[i])
                                         ? Pairs().At(u[i], v[i])
                                         : formula::SaturationHue(u[i], v[i]);
    ASSERT_EQ((formula::SatHue{sat[i], hue[i]}), expected) << "pair " << u[i] << ", " << v[i];
  }
}

// ---------------------------------------------------------------------------------------------
// Worked values of the model

enum class Quantity { kY, kRY, kBY, kSat, kHue };

struct ModelCase {
  const char* name;
  Colour colour;
  Quantity quantity;
  int expected;
};

class ModelValueTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelValueTest, MatchesTheWorkedValue) {
  const ModelCase& c = GetParam();
  const ModelPlanes model = ModelOf(ColourImage::Row({c.colour}));
  // The order must match the enumerators of Quantity, which serve as the index.
  const int values[] = {model.y[0], model.ry[0], model.by[0], model.sat[0], model.hue[0]};
  EXPECT_EQ(values[static_cast<int>(c.quantity)], c.expected);
}

// Blue has differences -28 and 226 after truncation: their length is 227.7, giving 227, and their
// angle is -7.06 degrees, which becomes 352.9 and then 352.
INSTANTIATE_TEST_SUITE_P(
    Colours, ModelValueTest,
    testing::Values(ModelCase{"RedY", kRed, Quantity::kY, 76},
                    ModelCase{"RedRY", kRed, Quantity::kRY, 178},
                    ModelCase{"RedBY", kRed, Quantity::kBY, -76},
                    ModelCase{"RedSaturation", kRed, Quantity::kSat, 193},
                    ModelCase{"RedHue", kRed, Quantity::kHue, 113},
                    ModelCase{"BlueSaturation", kBlue, Quantity::kSat, 227},
                    ModelCase{"BlueHue", kBlue, Quantity::kHue, 352},
                    // 0.7 * 3 - 0.11 * 10 is 1 in decimals, a little less in doubles.
                    ModelCase{
                        "WholeDecimalDifferenceTruncatesTowardZero", {3, 0, 10}, Quantity::kRY, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The three weights add up to 1, yet they are inexact in binary. The sum must round to the whole
// level before it is truncated, or a gray would lose one step.
TEST(ColourModel, GrayHasItsLevelAsLuminanceAndNoColour) {
  ColourImage grays(256, 1);
  for (int level = 0; level < 256; ++level) grays.Set(level, {level, level, level});
  const ModelPlanes model = ModelOf(grays);
  for (int level = 0; level < 256; ++level) {
    EXPECT_EQ(model.y[level], level);
    EXPECT_EQ(model.ry[level], 0);
    EXPECT_EQ(model.by[level], 0);
    EXPECT_EQ(model.sat[level], 0);
    EXPECT_EQ(model.hue[level], 0);
  }
}

// The float rounding of theta brings the axes to whole degrees.
TEST(SaturationHue, AxisDirectionsAreWholeDegrees) {
  // The pairs are the origin and then the directions +u, -v, -u and +v, each with a length equal
  // to its one non-zero part.
  const IntPlane u = {0, 5, 0, -3, 0};
  const IntPlane v = {0, 0, -7, 0, 4};
  IntPlane sat(u.size());
  IntPlane hue(u.size());
  SaturationHue(u.data(), v.data(), sat.data(), hue.data(), 5, 1);
  EXPECT_EQ(sat, (IntPlane{0, 5, 7, 3, 4}));
  EXPECT_EQ(hue, (IntPlane{0, 90, 180, 270, 0}));
}

// ---------------------------------------------------------------------------------------------
// Reference hue and the pictures of the model

TEST(ReferenceHue, IsTheUnroundedHueOfTheColour) {
  // Red: y = 76.5, (u, v) = (178.5, -76.5); blue: y = 28.05, (u, v) = (-28.05, 226.95).
  EXPECT_NEAR(ReferenceHue(255, 0, 0), 180 - std::atan2(178.5, 76.5) * 180 / std::numbers::pi,
              1e-5);
  // Blue's arc tangent is negative, so a full turn is added. The tolerance leaves room for the hue
  // being computed with pi rounded to single precision, which this expectation does not use.
  EXPECT_NEAR(ReferenceHue(0, 0, 255), 360 + std::atan2(-28.05, 226.95) * 180 / std::numbers::pi,
              1e-5);
  for (int level = 0; level < 256; level += 15) {
    const auto gray = static_cast<unsigned char>(level);
    EXPECT_EQ(ReferenceHue(gray, gray, gray), 0.0) << level;
  }
  // The dialog's int members pass their low eight bits.
  int typed = 300;  // not a constant: as typed into the dialog
  // 300 - 256 = 44 is what remains in eight bits.
  EXPECT_EQ(ReferenceHue(typed, 0, 0), ReferenceHue(44, 0, 0));
}

// Values written down, not computed here: the three extended steps of the formula evaluated at
// 300 bits and each rounded to 64 bits, then to double. Among them are colours for which a long
// double of 113 bits rounds differently ((225, 155, 226) and after), and colours for which the
// x87 arc tangent is one unit off ((97, 141, 58), (101, 145, 62)).
TEST(ReferenceHue, GivesTheWrittenDownBits) {
  // Hue is a double in degrees, written in hexadecimal so that its bits are exact and no decimal
  // conversion comes between.
  struct Case {
    Colour colour;
    double hue;
  };
  const Case cases[] = {
      {{255, 0, 0}, 0x1.c4cb5a7c606c9p+6},
      {{0, 255, 0}, 0x1.c200007e0df46p+7},
      {{0, 0, 255}, 0x1.60f4487ccba05p+8},
      {{255, 255, 0}, 0x1.59e8905184a58p+7},
      {{0, 255, 255}, 0x1.2532d6f32168cp+8},
      {{255, 0, 255}, 0x1.67ffff57ed64ep+5},
      {{1, 0, 0}, 0x1.c4cb5a7c606c9p+6},
      {{0, 1, 0}, 0x1.c200007e0df46p+7},
      {{0, 0, 1}, 0x1.60f4487ccba05p+8},
      {{3, 0, 10}, 0x1.c80043bd9b6a1p+2},
      {{128, 128, 128}, 0x0.0p+0},
      {{255, 255, 255}, 0x0.0p+0},
      {{10, 200, 30}, 0x1.ccf4086949ea4p+7},
      {{200, 100, 50}, 0x1.0d3c6e6f425f6p+7},
      {{17, 34, 51}, 0x1.45c20a318ca17p+8},
      {{250, 250, 251}, 0x1.60f4487ccba18p+8},
      {{254, 255, 255}, 0x1.2532d6f32169fp+8},
      {{97, 141, 58}, 0x1.8f4fadd9fe3f9p+7},
      {{101, 145, 62}, 0x1.8f4fadd9fe3f9p+7},
      {{225, 155, 226}, 0x1.6280c0809735ap+5},
      {{252, 139, 153}, 0x1.a5cf501ed6134p+6},
      {{219, 165, 40}, 0x1.3bf4bfbd10ae8p+7},
      {{48, 32, 45}, 0x1.ba3e5fb27c204p+5},
      {{226, 186, 199}, 0x1.6bb56ca632698p+6},
      {{226, 156, 114}, 0x1.12de011e1833cp+7},
      {{32, 251, 28}, 0x1.c03f6140c5382p+7},
      {{163, 50, 74}, 0x1.8d418a78fe30ap+6},
  };
  for (const Case& c : cases) {
    const double hue = ReferenceHue(c.colour.r, c.colour.g, c.colour.b);
    // Compared for exact equality, without a tolerance; hexfloat prints a failing value in the
    // notation of the table, so a difference in the last digit is visible.
    EXPECT_EQ(hue, c.hue) << std::hexfloat << hue << " for " << testing::PrintToString(c.colour);
  }
}

// The formula with a 64-bit long double, over a grid of colours: equal, except where the
// library's extended arc tangent is one unit off the correctly rounded one.
TEST(ReferenceHue, FollowsTheExtendedFormula) {
  // The oracle below is itself evaluated in long double, so it can only stand for the written
  // formula where that type has 64 significant bits.
  if (std::numeric_limits<long double>::digits != 64)
    GTEST_SKIP() << "long double is not the 64-bit format here; the written-down values check";
  // arcTangentUnits moves the arc tangent by that many representable steps before the remaining
  // arithmetic, which shows what a library with an error of one unit would have led to.
  const auto formula = [](Colour c, int arcTangentUnits) {
    using Extended = long double;
    const double y =
        static_cast<double>(static_cast<Extended>(0.3) * c.r + static_cast<Extended>(0.59) * c.g +
                            static_cast<Extended>(0.11) * c.b);
    // The luminance is rounded to double but not truncated, unlike in the int model: pure red
    // gives 178.5 and -76.5 here.
    const double u = static_cast<double>(c.r - static_cast<Extended>(y));
    const double v = static_cast<double>(c.b - static_cast<Extended>(y));
    // Grays have no direction and get hue 0 outright.
    if (u == 0 && v == 0) return 0.0;
    Extended angle = std::atan2(static_cast<Extended>(u), static_cast<Extended>(v));
    // The targets 10 and -10 lie outside the range of atan2, so they only set the direction of the
    // step, up here and down in the next loop.
    for (; arcTangentUnits > 0; --arcTangentUnits) angle = std::nextafter(angle, Extended{10});
    for (; arcTangentUnits < 0; ++arcTangentUnits) angle = std::nextafter(angle, Extended{-10});
    double h = static_cast<double>(angle * 180 / formula::kPi);
    if (h < 0) h = static_cast<double>(h + Extended{360});
    return h;
  };
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; g += 3) {
      for (int b = 0; b < 256; b += 5) {
        const Colour c{r, g, b};
        const double hue = ReferenceHue(r, g, b);
        // Most of the cost is one evaluation per colour; the two shifted ones run only after a
        // difference. The grid has 256 * 86 * 52 colours.
        if (hue == formula(c, 0)) continue;
        ASSERT_TRUE(hue == formula(c, 1) || hue == formula(c, -1))
            << testing::PrintToString(c) << " gave " << std::hexfloat << hue;
      }
    }
  }
}

// Treats the plane as a single row, whatever shape it came from; clipping looks at one value at a
// time.
Plane Clipped(const IntPlane& plane) {
  Plane out(plane.size());
  ClipToByte(plane.data(), out.data(), static_cast<int>(plane.size()), 1);
  return out;
}

TEST(ColourPictures, ShowTheModelOfRedCyanGrayBlueWhite) {
  const ColourImage image = ColourImage::Row({kRed, kCyan, kGray, kBlue, kWhite});
  const ModelPlanes model = ModelOf(image);
  const int n = static_cast<int>(image.size());

  // Cyan has luminance 0.7 * 255 = 178.5 and differences -178.5 and 76.5, so it shows 178 here,
  // black in R-Y and 76 in B-Y.
  EXPECT_EQ(Clipped(model.y), (Plane{76, 178, 128, 28, 255}));
  EXPECT_EQ(Clipped(model.ry), (Plane{178, 0, 0, 0, 0})) << "negative differences are black";
  EXPECT_EQ(Clipped(model.by), (Plane{0, 76, 0, 226, 0}));

  // The return value 0 reports that the picture was stretched; the table further down has the
  // cases that return -1.
  Plane saturation(image.size());
  EXPECT_EQ(SaturationImage(model.sat.data(), saturation.data(), n, 1), 0);
  // Saturations 193, 193, 0, 227, 0 stretched from 0 .. 227.
  EXPECT_EQ(saturation, (Plane{216, 216, 0, 255, 0}));

  // Cyan's hue 293 lies 179.8 degrees from the reference, which leaves 0.3 and truncates to 0.
  // Gray and white are 0 for another reason: they have no saturation.
  Plane hue(image.size());
  HueDistanceImage(model.sat.data(), model.hue.data(), hue.data(), n, 1, ReferenceHue(255, 0, 0));
  // Blue's hue 352 lies 121.2 degrees from the reference's 113.2.
  EXPECT_EQ(hue, (Plane{254, 0, 0, 83, 0}));
}

// A plain conversion to a byte would turn 256 into 0 and -1 into 255, so the values next to both
// limits are included.
TEST(ClipToByte, KeepsZeroTo255AndClipsTheRest) {
  EXPECT_EQ(Clipped({INT_MIN, -1, 0, 1, 254, 255, 256, INT_MAX}),
            (Plane{0, 0, 0, 1, 254, 255, 255, 255}));
}

struct SaturationImageCase {
  const char* name;
  IntPlane sat;
  int status;
  Plane expected;
};

class SaturationImageTest : public testing::TestWithParam<SaturationImageCase> {};

TEST_P(SaturationImageTest, StretchesOrReportsEqualValues) {
  const SaturationImageCase& c = GetParam();
  // 77 stands for an untouched sample: the cases with equal values expect the kernel to report -1
  // and leave the output as it was.
  Plane out(c.sat.size(), 77);
  EXPECT_EQ(SaturationImage(c.sat.data(), out.data(), static_cast<int>(c.sat.size()), 1), c.status);
  EXPECT_EQ(out, c.expected);
}

// Stretching is (value - minimum) * 255 / (maximum - minimum), truncated: 60 between 50 and 70
// gives 127. With 300 and 400 the minimum remains 255, so 300 becomes 45 * 255 / 145 = 79. INT_MIN
// to INT_MAX needs a difference wider than int.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaturationImageTest,
    testing::Values(
        SaturationImageCase{"Stretched", {0, 100, 227}, 0, {0, 112, 255}},
        SaturationImageCase{"MinimumAboveZero", {50, 60, 70}, 0, {0, 127, 255}},
        SaturationImageCase{"EqualValuesWriteNothing", {193, 193, 193}, -1, {77, 77, 77}},
        SaturationImageCase{"AllZeroWritesNothing", {0, 0}, -1, {77, 77}},
        // The scan for the minimum starts at 255.
        SaturationImageCase{"AllAbove255", {300, 400}, 0, {79, 255}},
        SaturationImageCase{"AllEqual255", {255, 255}, -1, {77, 77}},
        SaturationImageCase{"ExtremeIntsDoNotOverflow", {INT_MIN, 0, INT_MAX}, 0, {0, 127, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HueDistanceImage, EveryHueAndReferenceGivesTheFormulasValue) {
  IntPlane sat;
  IntPlane hue;
  std::vector<int> hues = {INT_MIN, -100000, 100000, INT_MAX};
  // Passes beyond both ends of the circle, so hues just outside 0 .. 360 are compared as well.
  for (int h = -20; h <= 380; ++h) hues.push_back(h);
  for (const int h : hues) {
    // The formula uses only the sign of the saturation, so one small and one extreme positive
    // value stand beside 0 and -1.
    for (const int s : {1, 0, -1, INT_MAX}) {
      sat.push_back(s);
      hue.push_back(h);
    }
  }
  // References outside a turn follow the formula without being reduced first. The infinite one
  // ends at 255 after the single wrap, and NaN ends at 0, provided the pixel has saturation.
  const double references[] = {0,
                               ReferenceHue(255, 0, 0),
                               ReferenceHue(0, 0, 255),
                               180,
                               359.999,
                               360,
                               -10,
                               1e300,
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
  Plane out(sat.size());
  for (const double reference : references) {
    HueDistanceImage(sat.data(), hue.data(), out.data(), static_cast<int>(sat.size()), 1,
                     reference);
    for (std::size_t i = 0; i < sat.size(); ++i) {
      ASSERT_EQ(out[i], formula::HueDistance(sat[i], hue[i], reference))
          << "hue " << hue[i] << ", saturation " << sat[i] << ", reference " << reference;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Transform

struct TransformCase {
  const char* name;
  Colour in;
  float lumGain;
  float satGain;
  float hueShift;
  Colour expected;
};

class TransformTest : public testing::TestWithParam<TransformCase> {};

TEST_P(TransformTest, MatchesTheWorkedValue) {
  const TransformCase& c = GetParam();
  const ColourImage out = Transformed(ColourImage::Row({c.in}), c.lumGain, c.satGain, c.hueShift);
  EXPECT_EQ(out.At(0), c.expected);
}

// Red does not return as 255, 0, 0 even with neutral parameters: truncation leaves Y 76,
// saturation 193 and hue 113, and these give differences 177 and -75. With a shift of 45 the hue
// is 158, the differences are 72 and -178, and the colour is 148, 72, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTest,
    testing::Values(TransformCase{"RedUnchangedParameters", kRed, 1, 1, 0, {253, 0, 1}},
                    TransformCase{"GrayUnchangedParameters", kGray, 1, 1, 0, kGray},
                    TransformCase{"RedDefaultShift", kRed, 1, 1, 45, {148, 72, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, SaturationMultiplierZeroGivesTheLuminanceInAllChannels) {
  std::mt19937 rng(5);
  const ColourImage image = test_support::RandomColourImage(40, 30, rng);
  // A saturation of 0 makes both differences 0, so the hue shift of 45 must have no effect on the
  // result.
  const ColourImage out = Transformed(image, 1, 0, 45);
  for (std::size_t i = 0; i < image.size(); ++i) {
    const int y = formula::Luminance(image.At(i));
    ASSERT_EQ(out.At(i), (Colour{y, y, y})) << i;
  }
}

struct HueShiftCase {
  int hue;
  float shift;
  int expected;
};

// One correction in each direction: what is left outside 0 .. 360 stays there.
TEST(ModifyLumSatHue, ShiftsHueWithOneCorrectionEachWay) {
  // Traced with the formula, 10 - 400 = -390 becomes -30, and 100 + 1000 = 1100 becomes 740. The
  // shift of -0.5 from 0 truncates to 0 before the test for a negative hue, so no turn is added.
  const HueShiftCase cases[] = {
      {10, -400, -30},
      {350, 10, 360},
      {359, 2.5f, 1},
      {0, -0.5f, 0},
      {100, 1000, 740},
      {200, -1000, -440},
      {5, kNaN, 0},
      {5, kInf, INT_MAX - 360},
      {5, -kInf, INT_MIN + 360},
      // 1 - 2^-54 - 2^-70 is rounded to extended precision, onto the midpoint below 1, and from
      // there to 1; rounded to double at once it would truncate to 0.
      {1, -(0x1p-54f + 0x1p-70f), 1},
      {2, -(0x1p-53f + 0x1p-69f), 2},
      {-2, 0x1p-53f + 0x1p-69f, 358}};
  for (const HueShiftCase& c : cases) {
    const int y = 0;
    const int sat = 0;
    int y2 = 0;
    int sat2 = 0;
    int hue2 = 0;
    // One pixel with neutral gains; luminance and saturation are 0 and serve only to complete the
    // call.
    ModifyLumSatHue(&y, &sat, &c.hue, &y2, &sat2, &hue2, 1, 1, 1, 1, c.shift);
    EXPECT_EQ(hue2, c.expected) << "hue " << c.hue << " shifted by " << c.shift;
  }
}

// The kernels of the transform against the formulas, each from the same inputs: model planes of
// random colours, and planes of any ints, under parameters that include NaN and infinities.
struct Parameters {
  float lumGain;
  float satGain;
  float hueShift;
};

// Three int planes a, b, c go to each kernel of the transform in the order of its inputs: Y, S, H
// to ModifyLumSatHue, S, H (b, c) to HueToColorDifference, and Y, R-Y, B-Y to ColorDifferenceToRGB.
void ExpectTransformKernelsFollowTheFormulas(const IntPlane& a, const IntPlane& b,
                                             const IntPlane& c, Shape shape, Parameters p) {
  // The three kernels read the same input planes instead of each other's results, so a failure
  // points to one kernel. The planes need not be meaningful for the role they take: b is a
  // saturation for two kernels and R-Y for the third.
  const std::size_t n = a.size();
  IntPlane y2(n), sat2(n), hue2(n), ry(n), by(n);
  ModifyLumSatHue(a.data(), b.data(), c.data(), y2.data(), sat2.data(), hue2.data(), shape.xsize,
                  shape.ysize, p.lumGain, p.satGain, p.hueShift);
  HueToColorDifference(b.data(), c.data(), ry.data(), by.data(), shape.xsize, shape.ysize);
  Plane red(n), green(n), blue(n);
  ColorDifferenceToRGB(a.data(), b.data(), c.data(), red.data(), green.data(), blue.data(),
                       shape.xsize, shape.ysize);
  for (std::size_t i = 0; i < n; ++i) {
    // The trace names the three inputs of the pixel, which the plain assertion messages do not
    // contain.
    SCOPED_TRACE("planes hold " + std::to_string(a[i]) + ", " + std::to_string(b[i]) + ", " +
                 std::to_string(c[i]));
    // A failing ASSERT leaves only this function, so the caller goes on with its next set of
    // planes. ASSERT also requires the function to return void.
    ASSERT_EQ(y2[i], formula::Scaled(a[i], p.lumGain));
    ASSERT_EQ(sat2[i], formula::Scaled(b[i], p.satGain));
    ASSERT_EQ(hue2[i], formula::ShiftedHue(c[i], p.hueShift));
    ASSERT_EQ(ry[i], formula::RedDifferenceOfHue(b[i], c[i]));
    ASSERT_EQ(by[i], formula::BlueDifferenceOfHue(b[i], c[i]));
    ASSERT_EQ((Colour{red[i], green[i], blue[i]}), formula::Rgb(a[i], b[i], c[i]));
  }
}

TEST(Transform, KernelsFollowTheFormulasOnAnyInput) {
  // Besides ordinary settings there are a negative gain, gains whose products leave the int range,
  // and an infinite gain, which meets zeros in the planes and so yields NaN. 2147483647.0f is
  // rounded to 2^31.
  const Parameters parameters[] = {{1, 1, 45},
                                   {1, 1, 0},
                                   {0.37f, 2.5f, -400},
                                   {-1, 0, 359.99f},
                                   {1e30f, -1e30f, 1e10f},
                                   {2147483647.0f, 3.3e-7f, -0.5f},
                                   {kNaN, kInf, -kInf}};
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> anyInt(INT_MIN, INT_MAX);
  // Around 2^16, where ColorDifferenceToRGB changes from its fast way to the formula.
  std::uniform_int_distribution<int> around16Bits(-70000, 70000);
  // Across the bounds of the values that ColorDifferenceToRGB computes in 16 bits.
  std::uniform_int_distribution<int> aroundColours(-300, 420);
  std::vector<Shape> shapes = AwkwardShapes();
  shapes.push_back({64, 48});
  for (const Shape shape : shapes) {
    // The generator is shared by the model and the three random planes, so the order of these
    // draws is part of what makes a failure repeat.
    const ModelPlanes model =
        ModelOf(test_support::RandomColourImage(shape.xsize, shape.ysize, rng));
    IntPlane wild(model.y.size());
    for (int& value : wild) value = anyInt(rng);
    IntPlane medium(model.y.size());
    for (int& value : medium) value = around16Bits(rng);
    IntPlane small(model.y.size());
    for (int& value : small) value = aroundColours(rng);
    for (const Parameters p : parameters) {
      SCOPED_TRACE(std::to_string(shape.xsize) + " x " + std::to_string(shape.ysize) + ", gains " +
                   std::to_string(p.lumGain) + " " + std::to_string(p.satGain) + ", shift " +
                   std::to_string(p.hueShift));
      // Natural inputs for the kernels that take saturation and hue; the next call gives
      // ColorDifferenceToRGB its natural planes Y, R-Y and B-Y.
      ExpectTransformKernelsFollowTheFormulas(model.y, model.sat, model.hue, shape, p);
      ExpectTransformKernelsFollowTheFormulas(model.y, model.ry, model.by, shape, p);
      // Any ints serve as luminance and hue here, and as saturation in the next call, so
      // saturation at the int limits and very large angles are reached.
      ExpectTransformKernelsFollowTheFormulas(wild, model.ry, wild, shape, p);
      ExpectTransformKernelsFollowTheFormulas(model.by, wild, model.ry, shape, p);
      // Both summands of R are drawn around 2^16, so pixels on either side of the switch to the
      // formula share one plane.
      ExpectTransformKernelsFollowTheFormulas(medium, medium, model.hue, shape, p);
      ExpectTransformKernelsFollowTheFormulas(small, small, model.ry, shape, p);
    }
  }
}

// Whole hue degrees well beyond one turn against every saturation a colour reaches and a few far
// beyond: products next to a whole number truncate as the formula's.
TEST(HueToColorDifference, EveryHueAndSaturationGiveTheFormulasValues) {
  std::vector<int> sats;
  for (int s = -300; s <= 300; ++s) sats.push_back(s);
  // Values on both sides of 2048, then one far larger and the limits of int.
  for (const int s : {-2049, -2048, -2047, 2047, 2048, 2049, 1000003, INT_MIN, INT_MAX})
    sats.push_back(s);
  IntPlane sat;
  IntPlane hue;
  // Three turns of hue against 610 saturations make 732,610 pairs, passed to the kernel as one
  // row.
  for (int h = -400; h <= 800; ++h) {
    for (const int s : sats) {
      sat.push_back(s);
      hue.push_back(h);
    }
  }
  IntPlane ry(sat.size());
  IntPlane by(sat.size());
  HueToColorDifference(sat.data(), hue.data(), ry.data(), by.data(), static_cast<int>(sat.size()),
                       1);
  for (std::size_t i = 0; i < sat.size(); ++i) {
    ASSERT_EQ(ry[i], formula::RedDifferenceOfHue(sat[i], hue[i])) << sat[i] << " " << hue[i];
    ASSERT_EQ(by[i], formula::BlueDifferenceOfHue(sat[i], hue[i])) << sat[i] << " " << hue[i];
  }
}

// Values written down, not computed here: sine and cosine at 300 bits, each rounded to 64 bits,
// the product rounded to 64 bits, then to double, then truncated. Double sines give 48 for the
// first, and 1,080 and beyond leave the table of the colour hues.
TEST(HueToColorDifference, GivesTheWrittenDownValues) {
  struct Case {
    int hue;
    int sat;
    int ry;
    int by;
  };
  // The angle is a rounded one, so its sine at 90 degrees is slightly below 1 and 49 becomes 48,
  // while at 270 degrees the product rounds to -49. At -720 degrees kPi's excess over pi, taken
  // four times, is about 3.5e-7; times INT_MAX that is 750.96, hence -750 instead of 0.
  const Case cases[] = {
      {270, 49, -49, 0},
      {-270, -49, -49, 0},
      {270, 300, -300, 0},
      {90, 49, 48, 0},
      {90, 227, 226, 0},
      {180, 300, 0, -299},
      {0, 193, 0, 193},
      {45, 193, 136, 136},
      {113, 193, 177, -75},
      {158, 193, 72, -178},
      {352, 227, -31, 224},
      {-400, 150, -96, 114},
      {800, 77, 75, 13},
      {359, 255, -4, 254},
      {1080, 1000003, 0, 1000002},
      {-720, INT_MAX, -750, 2147483646},
      {720, INT_MIN, -750, -2147483647},
      {100000, 2049, -2017, 355},
      {-1234567, 300, -239, -180},
  };
  for (const Case& c : cases) {
    int ry = 0;
    int by = 0;
    // The kernel takes saturation before hue, the reverse of the order in Case.
    HueToColorDifference(&c.sat, &c.hue, &ry, &by, 1, 1);
    EXPECT_EQ(ry, c.ry) << "hue " << c.hue << ", saturation " << c.sat;
    EXPECT_EQ(by, c.by) << "hue " << c.hue << ", saturation " << c.sat;
  }
}

// Where Y - 30/59 (R-Y) - 11/59 (B-Y) is a whole number, the constants' rounding decides the
// truncation: every such case of the differences -300 .. 300 at every luminance around 0 .. 255.
TEST(ColorDifferenceToRGB, WholeNumberGreensGiveTheFormulasValues) {
  IntPlane ry;
  IntPlane by;
  for (int u = -300; u <= 300; ++u) {
    for (int v = -300; v <= 300; ++v) {
      // Keeps the pairs for which 30 u + 11 v divides by 59. The pair (1, 8) gives 118, so green
      // is Y - 2 on paper, and a result slightly below that would truncate to Y - 3. The remainder
      // of a negative sum is negative or 0, so comparing with 0 holds for both signs.
      if ((30 * u + 11 * v) % 59 != 0) continue;
      ry.push_back(u);
      by.push_back(v);
    }
  }
  const int n = static_cast<int>(ry.size());
  Plane r(ry.size()), g(ry.size()), b(ry.size());
  // Goes past both ends of the byte range, so the clipping of the three channels is exercised
  // along with the truncation.
  for (int luminance = -20; luminance <= 300; ++luminance) {
    const IntPlane y(ry.size(), luminance);
    ColorDifferenceToRGB(y.data(), ry.data(), by.data(), r.data(), g.data(), b.data(), n, 1);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ((Colour{r[i], g[i], b[i]}), formula::Rgb(luminance, ry[i], by[i]))
          << "Y " << luminance << ", R-Y " << ry[i] << ", B-Y " << by[i];
    }
  }
}

// The pictures and the model on single pixels, rows and columns, against the formulas.
TEST(ColourModel, AwkwardShapesFollowTheFormulas) {
  std::mt19937 rng(3);
  for (const Shape shape : AwkwardShapes()) {
    const ColourImage image = test_support::RandomColourImage(shape.xsize, shape.ysize, rng);
    const ModelPlanes model = ModelOf(image);
    Plane hue(image.size());
    // The reference is itself a computed, fractional hue, as a picture made from a chosen colour
    // would have.
    const double reference = ReferenceHue(10, 200, 30);
    HueDistanceImage(model.sat.data(), model.hue.data(), hue.data(), shape.xsize, shape.ysize,
                     reference);
    Plane clipped(image.size());
    ClipToByte(model.ry.data(), clipped.data(), shape.xsize, shape.ysize);
    for (std::size_t i = 0; i < image.size(); ++i) {
      const Colour c = image.At(i);
      // Computed directly instead of through the table of pairs, so this test does not depend on
      // PairOracle.
      const formula::SatHue expected =
          formula::SaturationHue(formula::RedDifference(c), formula::BlueDifference(c));
      ASSERT_EQ(model.y[i], formula::Luminance(c));
      ASSERT_EQ(model.ry[i], formula::RedDifference(c));
      ASSERT_EQ(model.by[i], formula::BlueDifference(c));
      ASSERT_EQ((formula::SatHue{model.sat[i], model.hue[i]}), expected);
      // Uses the expected saturation and hue, not the model's, which the assertion before has
      // already shown to be equal.
      ASSERT_EQ(hue[i], formula::HueDistance(expected.sat, expected.hue, reference));
      ASSERT_EQ(clipped[i], std::clamp(model.ry[i], 0, 255));
    }
  }
}

}  // namespace
}  // namespace quno
