/*
 * Checks the keying and compositing functions on separate colour planes against plain per-pixel
 * versions of their formulas. Wrappers allocate the output and hand the planes of a test image to
 * the function under test, and the literal functions then compute the expected value for one pixel
 * at a time. Tables of named cases pin down single colours and extreme thresholds, while sweeps
 * and seeded random images of many shapes compare whole results. Both key formulas rest on one
 * difference, the mean of red and green less blue, so a strongly blue pixel scores low and counts
 * as background.
 */
#include "imaging/compositing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "colour_image_support.h"

namespace quno {
namespace {

using test_support::AwkwardShapes;
using test_support::Colour;
using test_support::ColourImage;
using test_support::kBlue;
using test_support::kWhite;
using test_support::kYellow;
using test_support::Plane;
using test_support::Shape;

constexpr int kDefaultThreshold = -100;
// With these two limits the soft key rises over 110 steps of the difference: -10 or less gives 0,
// and 100 or more gives 255.
constexpr int kDefaultLower = -10;
constexpr int kDefaultUpper = 100;

Plane HardKeyOf(const ColourImage& image, int threshold) {
  // The fill of 77 is neither 0 nor 255, so a sample that the hard key fails to write cannot pass
  // for a valid result.
  Plane key(image.size(), 77);
  HardKey(image.r.data(), image.g.data(), image.b.data(), key.data(), image.xsize, image.ysize,
          threshold);
  return key;
}

Plane SoftKeyOf(const ColourImage& image, int lower, int upper) {
  Plane key(image.size(), 77);
  SoftKey(image.r.data(), image.g.data(), image.b.data(), key.data(), image.xsize, image.ysize,
          lower, upper);
  return key;
}

// The key formulas, in 64 bits where the thresholds enter.
int Deficit(Colour c) {
  // The halving comes before the subtraction and drops the odd half: red 0, green 1 and blue 0
  // give 0. For channels of 0 to 255 the result lies between -255 and 255.
  return (c.r + c.g) / 2 - c.b;
}

int LiteralHardKey(Colour c, int threshold) {
  // A direct comparison, with no subtraction of the threshold, cannot overflow even for INT_MIN or
  // INT_MAX.
  return Deficit(c) >= threshold ? 255 : 0;
}

int LiteralSoftKey(Colour c, int lower, int upper) {
  // Equal thresholds would make the ramp divide by zero, so they act as a hard step that includes
  // the threshold itself.
  if (lower == upper) return Deficit(c) >= lower ? 255 : 0;
  // Multiplying before dividing keeps the fraction until the one final truncation. Widening each
  // operand first matters because upper - lower alone can exceed an int.
  const long long ramp =
      (static_cast<long long>(Deficit(c)) - lower) * 255 / (static_cast<long long>(upper) - lower);
  // Differences outside the two thresholds give values below 0 or above 255, so the clamp must
  // come before the result is compared with a byte.
  return static_cast<int>(std::clamp(ramp, 0LL, 255LL));
}

// ---------------------------------------------------------------------------------------------
// Keys

struct HardKeyCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  Colour colour;
  int threshold;
  int expected;
};

class HardKeyTest : public testing::TestWithParam<HardKeyCase> {};

TEST_P(HardKeyTest, KeysTheColour) {
  const HardKeyCase& c = GetParam();
  EXPECT_EQ(HardKeyOf(ColourImage::Row({c.colour}), c.threshold)[0], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardKeyTest,
    testing::Values(HardKeyCase{"PureBlueIsBackground", kBlue, kDefaultThreshold, 0},
                    HardKeyCase{"WhiteIsForeground", kWhite, kDefaultThreshold, 255},
                    HardKeyCase{"YellowIsForeground", kYellow, kDefaultThreshold, 255},
                    // d = (100 + 101) / 2 - 150 = -50
                    HardKeyCase{
                        "ThresholdEqualToDifferenceIsForeground", {100, 101, 150}, -50, 255},
                    HardKeyCase{"ThresholdJustAboveIsBackground", {100, 101, 150}, -49, 0},
                    HardKeyCase{"LowestThresholdKeepsAll", kBlue, INT_MIN, 255},
                    HardKeyCase{"HighestThresholdKeepsNothing", kYellow, INT_MAX, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SoftKeyCase {
  const char* name;
  Colour colour;
  int lower;
  int upper;
  int expected;
};

class SoftKeyTest : public testing::TestWithParam<SoftKeyCase> {};

TEST_P(SoftKeyTest, KeysTheColour) {
  const SoftKeyCase& c = GetParam();
  EXPECT_EQ(SoftKeyOf(ColourImage::Row({c.colour}), c.lower, c.upper)[0], c.expected);
}

// The difference is 100 - 55 = 45, and with the default limits (45 + 10) * 255 / 110 = 127.5,
// which shows that the ramp truncates and does not round.
constexpr Colour kDeficit45{100, 100, 55};

INSTANTIATE_TEST_SUITE_P(
    Cases, SoftKeyTest,
    testing::Values(
        SoftKeyCase{"PureBlueIsBackground", kBlue, kDefaultLower, kDefaultUpper, 0},
        // d = 0: 10 * 255 / 110
        SoftKeyCase{"WhiteIsMostlyBackground", kWhite, kDefaultLower, kDefaultUpper, 23},
        SoftKeyCase{"YellowIsForeground", kYellow, kDefaultLower, kDefaultUpper, 255},
        SoftKeyCase{"RampTruncates", kDeficit45, kDefaultLower, kDefaultUpper, 127},
        // (0 - 100) * 255 / (-10 - 100): the lower threshold above the upper inverts the ramp.
        SoftKeyCase{"InvertedRangeInvertsTheRamp", kWhite, kDefaultUpper, kDefaultLower, 231},
        SoftKeyCase{"InvertedRangeKeepsBlue", kBlue, kDefaultUpper, kDefaultLower, 255},
        SoftKeyCase{"InvertedRangeDropsYellow", kYellow, kDefaultUpper, kDefaultLower, 0},
        SoftKeyCase{"EqualThresholdsStepAtTheThreshold", kWhite, 0, 0, 255},
        SoftKeyCase{"EqualThresholdsBelowTheThreshold", kWhite, 1, 1, 0},
        // 2^31 * 255 / (2^32 - 1) needs 64 bits.
        SoftKeyCase{"WidestRange", kWhite, INT_MIN, INT_MAX, 127},
        SoftKeyCase{"WidestInvertedRange", kWhite, INT_MAX, INT_MIN, 127},
        SoftKeyCase{"HighestEqualThresholds", kYellow, INT_MAX, INT_MAX, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every d from -255 to 255 (gray levels with blue above or below them), under thresholds that
// include the extremes of an int.
TEST(Keys, FollowTheFormulasForEveryDifferenceAndThreshold) {
  std::vector<Colour> colours;
  for (int level = 0; level < 256; ++level) {
    // The first two colours of each level cover the differences 0 to 255 and 0 to -255. The third
    // has red and green adding up to the odd sum 255, so its halving always truncates, to 127.
    colours.push_back({level, level, 0});
    colours.push_back({0, 0, level});
    colours.push_back({level, 255 - level, level / 2});
  }
  // A single row keeps pixel i of the image at the same index as colours[i].
  ColourImage image(static_cast<int>(colours.size()), 1);
  for (std::size_t i = 0; i < colours.size(); ++i) image.Set(i, colours[i]);
  // The values just inside and outside the range of the difference, such as 254, 255 and 256,
  // catch comparisons that are off by one. Pairing the list with itself yields rising, inverted
  // and equal limits.
  const int thresholds[] = {INT_MIN, -1000, -256, -255, -100, -10,  -1,     0,
                            1,       100,   254,  255,  256,  1000, INT_MAX};
  for (const int lower : thresholds) {
    // The hard key depends on one threshold only, so it is computed once for each outer value.
    const Plane hard = HardKeyOf(image, lower);
    for (const int upper : thresholds) {
      const Plane soft = SoftKeyOf(image, lower, upper);
      for (std::size_t i = 0; i < colours.size(); ++i) {
        ASSERT_EQ(hard[i], LiteralHardKey(colours[i], lower)) << "threshold " << lower;
        ASSERT_EQ(soft[i], LiteralSoftKey(colours[i], lower, upper))
            << "d " << Deficit(colours[i]) << ", thresholds " << lower << ", " << upper;
      }
    }
  }
}

TEST(Keys, AwkwardShapesKeyEveryPixel) {
  // The fixed seed makes a failing image come back on the next run.
  std::mt19937 rng(29);
  for (const Shape shape : AwkwardShapes()) {
    const ColourImage image = test_support::RandomColourImage(shape.xsize, shape.ysize, rng);
    const Plane hard = HardKeyOf(image, 0);
    const Plane soft = SoftKeyOf(image, kDefaultLower, kDefaultUpper);
    for (std::size_t i = 0; i < image.size(); ++i) {
      ASSERT_EQ(hard[i], LiteralHardKey(image.At(i), 0));
      ASSERT_EQ(soft[i], LiteralSoftKey(image.At(i), kDefaultLower, kDefaultUpper));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Composites

using CompositeFunction = void (*)(const unsigned char*, const unsigned char*, const unsigned char*,
                                   const unsigned char*, const unsigned char*, const unsigned char*,
                                   const unsigned char*, unsigned char*, unsigned char*,
                                   unsigned char*, int, int);

// The size comes from the foreground alone, so the background and the key must hold at least as
// many samples.
ColourImage Composite(CompositeFunction composite, const ColourImage& fore, const ColourImage& back,
                      const Plane& key) {
  ColourImage out(fore.xsize, fore.ysize);
  composite(fore.r.data(), fore.g.data(), fore.b.data(), back.r.data(), back.g.data(),
            back.b.data(), key.data(), out.r.data(), out.g.data(), out.b.data(), fore.xsize,
            fore.ysize);
  return out;
}

// Sums both weighted parts before the single division by 255; dividing each part separately could
// lose one more unit. The green channel comes out the same with or without border removal.
Colour LiteralComposite(Colour fore, Colour back, int k, bool removeBorder) {
  const auto blend = [k](int f, int b) { return (f * k + b * (255 - k)) / 255; };
  // Only partly covered pixels take the foreground's green in place of its red and blue, which
  // removes a colour cast at edges. A key of 255 must stay out of this branch, or solid foreground
  // would turn gray.
  if (removeBorder && k > 0 && k < 255) {
    return {(back.r * (255 - k) + fore.g * k) / 255, (back.g * (255 - k) + fore.g * k) / 255,
            (back.b * (255 - k) + fore.g * k) / 255};
  }
  return {blend(fore.r, back.r), blend(fore.g, back.g), blend(fore.b, back.b)};
}

// Red is 200 * 128 / 255 = 100 in the plain blend, but 100 * 128 / 255 = 50 without the border,
// where green stands in for it. Blue likewise goes from (50 * 128 + 255 * 127) / 255 = 152 to 177.
TEST(Composite, SoftKey128BlendsAndRemovesTheBorderColour) {
  const ColourImage fore = ColourImage::Row({{200, 100, 50}});
  const ColourImage back = ColourImage::Row({kBlue});
  const Plane key = {128};
  EXPECT_EQ(Composite(KeyComposite, fore, back, key).At(0), (Colour{100, 50, 152}));
  EXPECT_EQ(Composite(KeyCompositeNoBorder, fore, back, key).At(0), (Colour{50, 50, 177}));
}

// Keys drawn mostly from 0 and 255, as hard and soft keys of real images are.
TEST(Composite, FollowsTheFormulasAndCopiesWhereTheKeyIsFull) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> anyKey(0, 255);
  std::vector<Shape> shapes = AwkwardShapes();
  shapes.push_back({64, 40});
  for (const Shape shape : shapes) {
    const ColourImage fore = test_support::RandomColourImage(shape.xsize, shape.ysize, rng);
    const ColourImage back = test_support::RandomColourImage(shape.xsize, shape.ysize, rng);
    Plane key(fore.size());
    for (unsigned char& k : key) {
      const int draw = anyKey(rng);
      // Draws below 80 give 0 and those from 80 to 159 give 255, together 160 of 256. The rest
      // draw again over the full range, so partial keys appear among the runs of full ones.
      k = static_cast<unsigned char>(draw < 80 ? 0 : (draw < 160 ? 255 : anyKey(rng)));
    }
    const ColourImage plain = Composite(KeyComposite, fore, back, key);
    const ColourImage noBorder = Composite(KeyCompositeNoBorder, fore, back, key);
    for (std::size_t i = 0; i < fore.size(); ++i) {
      const Colour f = fore.At(i);
      const Colour b = back.At(i);
      ASSERT_EQ(plain.At(i), LiteralComposite(f, b, key[i], false)) << "key " << int{key[i]};
      ASSERT_EQ(noBorder.At(i), LiteralComposite(f, b, key[i], true)) << "key " << int{key[i]};
      // Compares with the inputs themselves, so exact copying at both ends is checked without
      // relying on the literal formula.
      if (key[i] == 0) {
        ASSERT_TRUE(plain.At(i) == b && noBorder.At(i) == b);
      } else if (key[i] == 255) {
        ASSERT_TRUE(plain.At(i) == f && noBorder.At(i) == f);
      }
    }
  }
}

}  // namespace
}  // namespace quno
