/*
 * Checks three edge operators on gray images: one built on two diagonal differences, one on a
 * signed second-order kernel, and one that keeps the strongest of eight compass masks. All are
 * called through one function pointer type, so Apply, the case tables and the plane tests can take
 * any of them. Worked samples pin rounding and clipping, gain cases pin the results for negative,
 * infinite and NaN gains, and plane tests check that the frame and the input stay as they were.
 * The first-order and compass operators are also compared with literal references on a photo and
 * random planes.
 */
#include "imaging/differential.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "camera_photo.h"
#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::GrayImage;
using Differential = void (*)(const unsigned char*, unsigned char*, int, int, float);

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The literal references also start from a copy of the input, so their planes can be compared with
// this result as a whole, frame included.
GrayImage Apply(Differential op, const GrayImage& input, float gain) {
  GrayImage output = input;  // the frame, which no operator writes, keeps the input
  op(input.data(), output.data(), input.xsize, input.ysize, gain);
  return output;
}

GrayImage SingleSample(int xsize, int ysize, int x, int y, unsigned char value) {
  GrayImage image(xsize, ysize);
  image.At(x, y) = value;
  return image;
}

// 3 x 3 plane from its rows a b c / d e f / g h i.
GrayImage Window(std::initializer_list<unsigned char> samples) {
  // The centre (1, 1) is the only interior sample of a 3 x 3 plane, so cases built on a window
  // read their result there. The list must not exceed nine values, as std::copy does not check the
  // room in the plane.
  GrayImage image(3, 3);
  std::copy(samples.begin(), samples.end(), image.samples.begin());
  return image;
}

// The position must lie in the interior, since Apply leaves the input's own value on the frame and
// the check would then say nothing about the operator.
struct SampleCase {
  const char* name;
  Differential op;
  GrayImage input;
  float gain;
  int x;
  int y;
  int expected;
};

class DifferentialSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(DifferentialSampleTest, GivesTheWorkedValue) {
  const SampleCase& c = GetParam();
  EXPECT_EQ(Apply(c.op, c.input, c.gain).At(c.x, c.y), c.expected);
}

// The speck plays a different part in the window of each neighbouring position. For the
// first-order operator it is e at (3, 3) and i at (2, 2), so one difference is 100 or -100, the
// other is 0, and both magnitudes are 100.
const GrayImage kSpeck = SingleSample(7, 7, 3, 3, 100);
// e - i = 143, f - h = 113: truncating r * gain without rounding r to a float first gives 113.
const GrayImage kRobertsRounding = Window({0, 0, 0, 0, 143, 113, 0, 0, 0});
// Sum of squares 100, gain 0.7f: 7.0000000 in float, 6.99999988 in double.
const GrayImage kRobertsTen = Window({0, 0, 0, 0, 10, 0, 0, 0, 0});
// Kernel response 8 * 2 - 6 = 10, gain 0.7f: 7 in float, 6 in double.
const GrayImage kSecondOrderTen = Window({0, 0, 0, 2, 0, 6, 0, 0, 0});
// Mask M1 (the five upper-left ring samples positive) reaches 61 + 4 * 60 = 301.
const GrayImage kPrewitt301 = Window({61, 60, 60, 60, 0, 60, 0, 0, 0});

// For the second-order operator the speck as centre counts -2 times, giving 200 once the sign is
// dropped; as left neighbour it counts 8 times, and 800 clips to 255. Every compass mask has -2 at
// its centre, so the speck itself gives no positive response and the result is 0. For the window
// reaching 301, half gain gives 150.5, truncated to 150.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, DifferentialSampleTest,
    ::testing::Values(
        SampleCase{"RobertsSpeckItself", FirstOrderDifferential, kSpeck, 1.0f, 3, 3, 100},
        SampleCase{"RobertsSpeckUpperLeft", FirstOrderDifferential, kSpeck, 1.0f, 2, 2, 100},
        SampleCase{"RobertsHalfGain", FirstOrderDifferential, kSpeck, 0.5f, 3, 3, 50},
        SampleCase{"RobertsClipped", FirstOrderDifferential, kSpeck, 3.0f, 3, 3, 255},
        SampleCase{"RobertsSingleRoundedMagnitude", FirstOrderDifferential, kRobertsRounding, 0.62f,
                   1, 1, 112},
        SampleCase{"RobertsSingleRoundedProduct", FirstOrderDifferential, kRobertsTen, 0.7f, 1, 1,
                   7},
        SampleCase{"SecondOrderSpeckItself", SecondOrderDifferential, kSpeck, 1.0f, 3, 3, 200},
        SampleCase{"SecondOrderRightOfSpeck", SecondOrderDifferential, kSpeck, 1.0f, 4, 3, 255},
        SampleCase{"SecondOrderBelowSpeck", SecondOrderDifferential, kSpeck, 1.0f, 3, 4, 100},
        SampleCase{"SecondOrderLeftOfSpeck", SecondOrderDifferential, kSpeck, 1.0f, 2, 3, 100},
        SampleCase{"SecondOrderSingleRounded", SecondOrderDifferential, kSecondOrderTen, 0.7f, 1, 1,
                   7},
        SampleCase{"PrewittSpeckItself", PrewittDifferential, kSpeck, 1.0f, 3, 3, 0},
        SampleCase{"PrewittLowerRightOfSpeck", PrewittDifferential, kSpeck, 1.0f, 4, 4, 100},
        SampleCase{"Prewitt301HalfGain", PrewittDifferential, kPrewitt301, 0.5f, 1, 1, 150},
        SampleCase{"Prewitt301Clipped", PrewittDifferential, kPrewitt301, 1.0f, 1, 1, 255},
        SampleCase{"PrewittSingleRounded", PrewittDifferential,
                   Window({10, 0, 0, 0, 0, 0, 0, 0, 0}), 0.7f, 1, 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstOrderDifferentialTest, VerticalStepRespondsOnlyInItsLastDarkColumn) {
  // At column 3, e and h are dark while f and i are 100, so the differences are -100 and 100 and
  // the root of 20000 is 141.42, truncated to 141. In other columns all four samples are equal and
  // both differences vanish.
  constexpr int kLastDark = 3;
  GrayImage step(9, 5);
  for (int y = 0; y < step.ysize; ++y) {
    for (int x = kLastDark + 1; x < step.xsize; ++x) step.At(x, y) = 100;
  }
  const GrayImage output = Apply(FirstOrderDifferential, step, 1.0f);
  for (int y = 1; y < step.ysize - 1; ++y) {
    for (int x = 1; x < step.xsize - 1; ++x) {
      EXPECT_EQ(output.At(x, y), x == kLastDark ? 141 : 0) << "at " << x << ", " << y;
    }
  }
}

struct GainCase {
  const char* name;
  Differential op;
  float gain;
  int expected;
};

class DifferentialGainTest : public ::testing::TestWithParam<GainCase> {};

// Each operator responds with a raw value of 100 (the second-order one with -200) at (3, 3) of a
// speck placed for it.
TEST_P(DifferentialGainTest, ClipsEveryGainToASample) {
  const GainCase& c = GetParam();
  // A speck at (3, 3) would be the centre of the compass window and give 0 whatever the finite
  // gain. At (2, 2) it is the upper-left neighbour of the tested sample and gives 100.
  const GrayImage input = c.op == PrewittDifferential ? SingleSample(7, 7, 2, 2, 100) : kSpeck;
  EXPECT_EQ(Apply(c.op, input, c.gain).At(3, 3), c.expected);
}

// Converting NaN or an out-of-range float to an integer is undefined in C++, so these cases fix a
// result for each: NaN gives 0 and large positive products give 255. Negative gains give 0 except
// for the second-order operator, which takes the magnitude, so -200 * -1 gives 200.
INSTANTIATE_TEST_SUITE_P(
    Gains, DifferentialGainTest,
    ::testing::Values(GainCase{"RobertsNegative", FirstOrderDifferential, -1.0f, 0},
                      GainCase{"RobertsNaN", FirstOrderDifferential, kNaN, 0},
                      GainCase{"RobertsPlusInf", FirstOrderDifferential, kInf, 255},
                      GainCase{"RobertsMinusInf", FirstOrderDifferential, -kInf, 0},
                      GainCase{"RobertsHuge", FirstOrderDifferential, 1e30f, 255},
                      GainCase{"RobertsTiny", FirstOrderDifferential, 1e-30f, 0},
                      GainCase{"SecondOrderNegative", SecondOrderDifferential, -1.0f, 200},
                      GainCase{"SecondOrderNaN", SecondOrderDifferential, kNaN, 0},
                      GainCase{"SecondOrderPlusInf", SecondOrderDifferential, kInf, 255},
                      GainCase{"SecondOrderMinusInf", SecondOrderDifferential, -kInf, 255},
                      GainCase{"SecondOrderHugeNegative", SecondOrderDifferential, -1e30f, 255},
                      GainCase{"PrewittNegative", PrewittDifferential, -1.0f, 0},
                      GainCase{"PrewittNaN", PrewittDifferential, kNaN, 0},
                      GainCase{"PrewittPlusInf", PrewittDifferential, kInf, 255},
                      GainCase{"PrewittMinusInf", PrewittDifferential, -kInf, 0},
                      GainCase{"PrewittHugeNegative", PrewittDifferential, -1e30f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class DifferentialPlaneTest : public ::testing::TestWithParam<Differential> {};

TEST_P(DifferentialPlaneTest, FlatAreaGivesZeroEvenWithInfiniteGain) {
  const GrayImage flat(6, 5, 77);
  // With an infinite gain the product is 0 * infinity, which is NaN rather than 0, so a flat area
  // reaches the NaN rule even though the gain itself is not NaN.
  for (float gain : {1.0f, 8.0f, kInf}) {
    const GrayImage output = Apply(GetParam(), flat, gain);
    for (int y = 1; y < flat.ysize - 1; ++y) {
      for (int x = 1; x < flat.xsize - 1; ++x) EXPECT_EQ(output.At(x, y), 0) << "gain " << gain;
    }
  }
}

TEST_P(DifferentialPlaneTest, WritesOnlyTheInteriorAndReadsOnlyTheInput) {
  std::mt19937 rng(11);
  // Planes with fewer than three rows or columns have no interior, so the operators have nothing
  // to write there; 3 x 3 is the smallest with one interior sample.
  for (const auto& [xsize, ysize] :
       {std::pair{1, 1}, {2, 2}, {1, 9}, {9, 1}, {2, 9}, {9, 2}, {0, 5}, {3, 3}, {31, 17}}) {
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng);
    const GrayImage before = input;
    // The output starts from random values unrelated to the input, so an operator that copied the
    // input's frame into the output would be noticed. Apply could not show this, as its output
    // begins as the input.
    const GrayImage untouched = test_support::RandomImage(xsize, ysize, rng);
    GrayImage output = untouched;
    GetParam()(input.data(), output.data(), xsize, ysize, 1.0f);
    EXPECT_EQ(input, before);
    EXPECT_TRUE(test_support::FrameUnchanged(output, untouched));
  }
}

INSTANTIATE_TEST_SUITE_P(Operators, DifferentialPlaneTest,
                         ::testing::Values(FirstOrderDifferential, SecondOrderDifferential,
                                           PrewittDifferential));

// The first-order rule step by step for A = e - i and B = f - h: the sum of squares rounded to a
// float, its square root taken in double and rounded to a float, the product with the gain rounded
// to a float, truncated and clipped to 0 .. 255. Gains are finite and below 2^23 here.
int LiteralRoberts(int a, int b, float gain) {
  // The sum is at most 2 * 255 * 255 = 130050, below 2^24, so the float holds it exactly.
  const float sumOfSquares = static_cast<float>(a * a + b * b);
  const float root = static_cast<float>(std::sqrt(static_cast<double>(sumOfSquares)));
  // Keeping the product in a float matters: with A = 10 and B = 0, 10 * 0.7f rounds to 7, while
  // the double product 6.99999988 would truncate to 6.
  const float q = root * gain;
  // The cast comes before the clamp, so the product must fit an int. The root is at most about
  // 360.6 and the gains passed in this document stay at or below 4.5, which keeps it under 1623.
  return std::clamp(static_cast<int>(q), 0, 255);
}

GrayImage LiteralFirstOrder(const GrayImage& input, float gain) {
  GrayImage output = input;
  for (int y = 1; y < input.ysize - 1; ++y) {
    for (int x = 1; x < input.xsize - 1; ++x) {
      output.At(x, y) = static_cast<unsigned char>(LiteralRoberts(
          input.At(x, y) - input.At(x + 1, y + 1), input.At(x + 1, y) - input.At(x, y + 1), gain));
    }
  }
  return output;
}

// All 261,121 pairs of differences (A, B) in one plane per gain: the pair (A, B) = (i - 255,
// j - 255) at column 2j + 1 of row 2i + 1, where e - i = A and f - h = B; the even rows and
// columns belong to one pair each.
GrayImage AllPairsOfDifferences() {
  constexpr int kDifferences = 511;
  // The last pair starts at column and row 1021 and its block ends at 1022. The height makes 1022
  // the bottom frame row, which is enough because only the block's upper-left sample has to be
  // interior.
  GrayImage input(2 * kDifferences + 2, 2 * kDifferences + 1);
  for (int i = 0; i < kDifferences; ++i) {
    for (int j = 0; j < kDifferences; ++j) {
      const int a = i - 255;
      const int b = j - 255;
      const int x = 2 * j + 1;
      const int y = 2 * i + 1;
      // A sample cannot be negative, so the sign of a difference decides which of its two samples
      // holds the magnitude: A = -3 sets e = 0 and i = 3. The pair for A = B = 0 sits at column
      // 511, row 511.
      input.At(x, y) = static_cast<unsigned char>(std::max(a, 0));           // e
      input.At(x + 1, y + 1) = static_cast<unsigned char>(std::max(-a, 0));  // i
      input.At(x + 1, y) = static_cast<unsigned char>(std::max(b, 0));       // f
      input.At(x, y + 1) = static_cast<unsigned char>(std::max(-b, 0));      // h
    }
  }
  return input;
}

TEST(FirstOrderDifferentialTest, MatchesTheLiteralRuleForAllPairsOfDifferences) {
  const GrayImage input = AllPairsOfDifferences();
  for (const float gain : {1.0f, 0.62f, 0.7f, 0.1f, 1.7f, 3.3f}) {
    const GrayImage output = Apply(FirstOrderDifferential, input, gain);
    for (int a = -255; a <= 255; ++a) {
      for (int b = -255; b <= 255; ++b) {
        // B selects the column and A the row, as in the construction of the plane. Outputs at
        // other positions mix samples of neighbouring pairs and are not compared here.
        ASSERT_EQ(output.At(2 * (b + 255) + 1, 2 * (a + 255) + 1), LiteralRoberts(a, b, gain))
            << "A " << a << " B " << b << " gain " << gain;
      }
    }
  }
}

TEST(FirstOrderDifferentialTest, MatchesTheLiteralRuleOnPhotoAndRandomPlanes) {
  const GrayImage photo = test_support::Crop(test_support::CameraPhoto(), 128, 0, 256, 256);
  for (const float gain : {1.0f, 0.37f, 4.5f}) {
    EXPECT_EQ(Apply(FirstOrderDifferential, photo, gain), LiteralFirstOrder(photo, gain));
  }
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> width(3, 80);
  // Three is the smallest size with an interior, so each trial has at least one computed sample,
  // while the wider range of widths varies the row length.
  std::uniform_int_distribution<int> height(3, 6);
  std::uniform_real_distribution<float> gain(0.0f, 3.0f);
  for (int trial = 0; trial < 200; ++trial) {
    const GrayImage input = test_support::RandomImage(width(rng), height(rng), rng);
    const float g = gain(rng);
    ASSERT_EQ(Apply(FirstOrderDifferential, input, g), LiteralFirstOrder(input, g))
        << "trial " << trial << " gain " << g;
  }
}

// The eight compass masks exactly as tabulated, rows a b c / d e f / g h i.
constexpr int kPrewittMasks[8][9] = {
    {1, 1, 1, 1, -2, 1, -1, -1, -1}, {1, 1, 1, 1, -2, -1, 1, -1, -1},
    {1, 1, -1, 1, -2, -1, 1, 1, -1}, {1, -1, -1, 1, -2, -1, 1, 1, 1},
    {-1, -1, -1, 1, -2, 1, 1, 1, 1}, {-1, -1, 1, -1, -2, 1, 1, 1, 1},
    {-1, 1, 1, -1, -2, 1, -1, 1, 1}, {1, 1, 1, -1, -2, 1, -1, -1, 1},
};

// The literal compass operator: every mask applied, the largest response with 0 kept.
GrayImage LiteralPrewitt(const GrayImage& input, float gain) {
  GrayImage output = input;
  for (int y = 1; y < input.ysize - 1; ++y) {
    for (int x = 1; x < input.xsize - 1; ++x) {
      // Starting at 0 means that a sample where all masks respond negatively gives 0, not the
      // least negative response.
      int largest = 0;
      for (const auto& mask : kPrewittMasks) {
        int response = 0;
        // k runs through the window row by row: k = 5 is f, at column offset 5 % 3 - 1 = 1 and row
        // offset 5 / 3 - 1 = 0. Each mask has five weights of 1, three of -1 and one of -2, so its
        // sum is 0 and flat areas cancel.
        for (int k = 0; k < 9; ++k) response += mask[k] * input.At(x - 1 + k % 3, y - 1 + k / 3);
        largest = std::max(largest, response);
      }
      const float q = static_cast<float>(largest) * gain;
      // Clipping from above is enough because the gains used with this reference are positive. The
      // largest response is 5 * 255 = 1275, so even at gain 2 the product fits an int.
      output.At(x, y) = static_cast<unsigned char>(std::min(static_cast<int>(q), 255));
    }
  }
  return output;
}

TEST(PrewittDifferentialTest, MatchesTheLiteralMasksOnPhotoAndRandomImages) {
  const GrayImage photo = test_support::Crop(test_support::CameraPhoto(), 128, 0, 256, 256);
  EXPECT_EQ(Apply(PrewittDifferential, photo, 0.7f), LiteralPrewitt(photo, 0.7f));
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> size(3, 24);
  std::uniform_int_distribution<int> levels(1, 255);
  constexpr float kGains[] = {1.0f, 0.5f, 0.7f, 0.13f, 2.0f};
  for (int trial = 0; trial < 500; ++trial) {
    // Few levels give many equal ring sums, where a wrong tie-break would show.
    const GrayImage input = test_support::RandomImage(size(rng), size(rng), rng, 0, levels(rng));
    // The index cycles through the five gains, giving each 100 of the 500 trials; the modulus must
    // follow the length of the array.
    const float gain = kGains[trial % 5];
    ASSERT_EQ(Apply(PrewittDifferential, input, gain), LiteralPrewitt(input, gain))
        << "trial " << trial;
  }
}

}  // namespace
}  // namespace quno
