/*
 * Checks the threshold, automatic-level and inversion operations by comparing whole output planes
 * with planes built from plain per-sample rules. Tables of named cases pin down the boundaries,
 * while seeded random planes, random histograms and a photograph are run against slow literal
 * versions written here. WhiteBetween turns an inclusive white interval into an expected plane, so
 * a table row carries just the two ends. LiteralOtsuLevel plays the same part for the automatic
 * level, including how ties are settled.
 */
#include "imaging/binarization.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>

#include "camera_photo.h"
#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::GrayImage;

// 16 x 16 plane holding every level once.
GrayImage AllLevels() {
  GrayImage image(16, 16);
  // Sample index equals level, which the inversion test relies on when it indexes the result by
  // level.
  for (int level = 0; level < 256; ++level)
    image.samples[level] = static_cast<unsigned char>(level);
  return image;
}

// Expected binary plane: 255 where firstWhite <= level <= lastWhite.
GrayImage WhiteBetween(const GrayImage& input, int firstWhite, int lastWhite) {
  GrayImage expected(input.xsize, input.ysize);
  for (std::size_t i = 0; i < input.samples.size(); ++i) {
    const int level = input.samples[i];
    // Both ends are inclusive, and a reversed pair such as 1, 0 matches no level, so the tables
    // use it to mean an entirely black plane.
    expected.samples[i] = firstWhite <= level && level <= lastWhite ? 255 : 0;
  }
  return expected;
}

// One row of the fixed-threshold table. Mode 0 whitens levels up to and including threshold, any
// other mode whitens levels from threshold upwards, so the threshold level itself is white either
// way. The threshold is a full int and may lie outside 0 .. 255.
struct ThresholdCase {
  const char* name;
  int mode;
  int threshold;
  int firstWhite;
  int lastWhite;
};

class ThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdTest, WhitensTheLevelsOnTheChosenSide) {
  const ThresholdCase& c = GetParam();
  const GrayImage input = AllLevels();
  // The fill of 7 is neither black nor white, so a sample the call leaves unwritten shows up as a
  // mismatch.
  GrayImage output(input.xsize, input.ysize, 7);
  Threshold(input.data(), output.data(), input.xsize, input.ysize, c.threshold, c.mode);
  EXPECT_EQ(output, WhiteBetween(input, c.firstWhite, c.lastWhite));
}

// Thresholds outside the sample range must be compared as ints. Narrowed to a byte, 256 would
// become 0 and "Above256" would turn all white instead of all black; likewise -1 would become 255
// and "BelowNegative" would whiten everything.
INSTANTIATE_TEST_SUITE_P(Levels, ThresholdTest,
                         ::testing::Values(ThresholdCase{"BelowDefault100", 0, 100, 0, 100},
                                           ThresholdCase{"BelowZero", 0, 0, 0, 0},
                                           ThresholdCase{"BelowNegative", 0, -1, 1, 0},
                                           ThresholdCase{"Below255", 0, 255, 0, 255},
                                           ThresholdCase{"BelowIntMin", 0, INT_MIN, 1, 0},
                                           ThresholdCase{"BelowIntMax", 0, INT_MAX, 0, 255},
                                           ThresholdCase{"Above100", 1, 100, 100, 255},
                                           ThresholdCase{"AnyNonZeroModeIsAbove", -7, 100, 100,
                                                         255},
                                           ThresholdCase{"Above256", 1, 256, 1, 0},
                                           ThresholdCase{"AboveIntMin", 1, INT_MIN, 0, 255},
                                           ThresholdCase{"AboveIntMax", 1, INT_MAX, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the range table: low and high go to the call, firstWhite and lastWhite give the part
// of that range that falls within 0 .. 255. For example -5 .. 3 leaves 0 .. 3.
struct BetweenCase {
  const char* name;
  int low;
  int high;
  int firstWhite;
  int lastWhite;
};

class ThresholdBetweenTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(ThresholdBetweenTest, WhitensTheClosedRange) {
  const BetweenCase& c = GetParam();
  const GrayImage input = AllLevels();
  GrayImage output(input.xsize, input.ysize, 7);
  ThresholdBetween(input.data(), output.data(), input.xsize, input.ysize, c.low, c.high);
  EXPECT_EQ(output, WhiteBetween(input, c.firstWhite, c.lastWhite));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ThresholdBetweenTest,
    ::testing::Values(BetweenCase{"Defaults", 100, 120, 100, 120},
                      // The dialog raises high to low first; the function itself just compares.
                      BetweenCase{"RaisedByTheCaller", 150, 150, 150, 150},
                      BetweenCase{"LowAboveHighIsEmpty", 150, 120, 1, 0},
                      BetweenCase{"ReachesBelowZero", -5, 3, 0, 3},
                      BetweenCase{"WholeIntRange", INT_MIN, INT_MAX, 0, 255},
                      BetweenCase{"AboveAllLevels", 256, INT_MAX, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

GrayImage TwoLevels(unsigned char first, unsigned char second) {
  GrayImage image(9, 7, first);
  // Every third of the 63 samples gets the second level, giving 42 of first and 21 of second. The
  // unequal weights keep the two classes from being interchangeable.
  for (std::size_t i = 0; i < image.samples.size(); i += 3) image.samples[i] = second;
  return image;
}

struct OtsuCase {
  const char* name;
  GrayImage input;
  int threshold;
};

class OtsuThresholdTest : public ::testing::TestWithParam<OtsuCase> {};

TEST_P(OtsuThresholdTest, ChoosesTheLevelAndWhitensFromIt) {
  const OtsuCase& c = GetParam();
  GrayImage output(c.input.xsize, c.input.ysize, 7);
  // Starts at -1, a value no case expects, so a call that fails to store its level cannot pass by
  // accident.
  int threshold = -1;
  OtsuThreshold(c.input.data(), output.data(), c.input.xsize, c.input.ysize, &threshold);
  EXPECT_EQ(threshold, c.threshold);
  // The level counts as part of the lower class when the split is chosen, yet whitening starts at
  // the level itself. With 10 and 50 the level is 10, so the samples of 10 turn white too.
  EXPECT_EQ(output, WhiteBetween(c.input, c.threshold, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Images, OtsuThresholdTest,
    ::testing::Values(
        // Uniform images separate nothing: every variance is 0 and 128 stays.
        OtsuCase{"UniformDarkIsBlack", GrayImage(5, 4, 127), 128},
        OtsuCase{"UniformBrightIsWhite", GrayImage(5, 4, 128), 128},
        OtsuCase{"UniformBlack", GrayImage(5, 4, 0), 128},
        // Every t in 10 .. 49 separates equally well: the smallest wins and all becomes white.
        OtsuCase{"TenAndFifty", TwoLevels(10, 50), 10},
        // t = 0 .. 254 tie and include 128, which therefore stays.
        OtsuCase{"BlackAndWhite", TwoLevels(0, 255), 128},
        OtsuCase{"OneSample", GrayImage(1, 1, 3), 128}, OtsuCase{"Empty", GrayImage(0, 0), 128}),
    [](const auto& info) { return std::string(info.param.name); });

// The literal procedure: class sums recomputed from level 0 for every t.
int LiteralOtsuLevel(const std::array<int, 256>& h) {
  using Extended = long double;
  // Total count and total of level times count. The upper class is later obtained by subtracting
  // the lower class from these.
  double n = 0.0;
  double m = 0.0;
  for (int i = 0; i < 256; ++i) {
    n += h[i];
    m += static_cast<double>(i) * h[i];
  }
  std::array<double, 256> s{};
  for (int t = 0; t < 256; ++t) {
    double w0 = 0.0;
    double m0 = 0.0;
    for (int i = 0; i <= t; ++i) {
      w0 += h[i];
      m0 += static_cast<double>(i) * h[i];
    }
    // An empty class gets mean 0 to avoid dividing by zero; its weight of 0 makes the product
    // below 0 anyway. Quotients are formed in long double and then rounded to double, and since
    // near ties are decided by exact comparison, changing this rounding can change the chosen
    // level.
    const double mu0 = w0 == 0 ? 0.0 : static_cast<double>(Extended{m0} / w0);
    const double w1 = n - w0;
    const double mu1 = w1 == 0 ? 0.0 : static_cast<double>((Extended{m} - m0) / w1);
    // Between-class separation, left unnormalised because only its order matters. For 42 samples
    // of 10 and 21 of 50, every t from 10 to 49 gives 42 * 21 * 40 * 40 = 1411200, and every other
    // t gives 0.
    s[t] = static_cast<double>(Extended{w0} * w1 * (Extended{mu0} - mu1) * (Extended{mu0} - mu1));
  }
  // The search starts from 128 and moves only on a strictly larger value. So 128 survives whenever
  // it ties for the maximum, and otherwise the smallest of the tied levels wins.
  int best = 128;
  double bestValue = s[128];
  for (int t = 0; t < 256; ++t) {
    if (s[t] > bestValue) {
      best = t;
      bestValue = s[t];
    }
  }
  return best;
}

TEST(OtsuLevelTest, EmptyHistogramKeeps128) {
  const std::array<int, 256> histogram{};
  EXPECT_EQ(detail::OtsuLevel(histogram.data()), 128);
}

TEST(OtsuLevelTest, BimodalHistogramSplitsBetweenTheModes) {
  std::array<int, 256> histogram{};
  histogram[40] = histogram[41] = 500;
  histogram[200] = histogram[201] = 300;
  const int level = detail::OtsuLevel(histogram.data());
  // Any t from 41 to 199 puts both dark bins in the lower class and both bright bins in the upper
  // one, so all of them separate equally well. At 40 or 200 one mode would be cut in two.
  EXPECT_GE(level, 41);
  EXPECT_LT(level, 200);
}

TEST(OtsuLevelTest, MatchesTheLiteralProcedureOnRandomHistograms) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> maxCount(0, 6);
  // The last limit keeps the sum of 256 full bins within int: 8388607 * 256 = 2147483392. The
  // smaller limits make sparse counts and ties more likely.
  constexpr int kCountLimits[] = {1, 3, 100, 65535, 1 << 20, INT_MAX / 256};
  for (int trial = 0; trial < 2000; ++trial) {
    std::array<int, 256> histogram{};
    const int limit = kCountLimits[maxCount(rng) % 6];
    std::uniform_int_distribution<int> count(0, limit);
    std::uniform_int_distribution<int> occupied(1, 256);
    std::uniform_int_distribution<int> level(0, 255);
    const int levels = occupied(rng);
    // Levels may repeat, a later draw replacing an earlier one, and counts may be 0. So fewer bins
    // than drawn can be occupied, down to an empty histogram.
    for (int i = 0; i < levels; ++i) histogram[level(rng)] = count(rng);
    // Equality is exact, so the tie rule and the rounding have to agree as well as the maximum.
    // The assertion ends the test at the first differing trial.
    ASSERT_EQ(detail::OtsuLevel(histogram.data()), LiteralOtsuLevel(histogram))
        << "trial " << trial;
  }
}

using Binarize = void (*)(const GrayImage& in, GrayImage& out);

class BinarizationPlaneTest : public ::testing::TestWithParam<Binarize> {};

TEST_P(BinarizationPlaneTest, ReadsOnlyTheInputAndWritesEverySampleOnTinyPlanes) {
  std::mt19937 rng(7);
  // The first element names the pair type for the braced ones after it. The 0 x 4 plane has no
  // samples, so it just exercises the call.
  for (const auto& [xsize, ysize] : {std::pair{1, 1}, {2, 2}, {1, 9}, {9, 1}, {0, 4}, {37, 23}}) {
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng);
    const GrayImage before = input;
    GrayImage output(xsize, ysize, 7);
    GetParam()(input, output);
    EXPECT_EQ(input, before);
    // The output was filled with 7, so this also proves that each sample was written.
    for (unsigned char sample : output.samples) EXPECT_TRUE(sample == 0 || sample == 255);
  }
}

// The lambdas capture nothing and therefore convert to the plain function pointer Binarize, which
// gives three different signatures one common form.
INSTANTIATE_TEST_SUITE_P(Operations, BinarizationPlaneTest,
                         ::testing::Values(
                             [](const GrayImage& in, GrayImage& out) {
                               Threshold(in.data(), out.data(), in.xsize, in.ysize, 100, 0);
                             },
                             [](const GrayImage& in, GrayImage& out) {
                               ThresholdBetween(in.data(), out.data(), in.xsize, in.ysize, 100,
                                                120);
                             },
                             [](const GrayImage& in, GrayImage& out) {
                               int threshold = 0;
                               OtsuThreshold(in.data(), out.data(), in.xsize, in.ysize, &threshold);
                             }));

// The rules sample by sample, the oracle of the vectorised compares.
unsigned char LiteralThreshold(int v, int threshold, int mode) {
  return (mode == 0 ? v <= threshold : v >= threshold) ? 255 : 0;
}

unsigned char LiteralBetween(int v, int low, int high) {
  return low <= v && v <= high ? 255 : 0;
}

// The photograph, and random planes whose sizes leave every possible tail after whole vectors;
// levels at and beyond the ends of the sample range and at random.
TEST(PointOperationTest, FollowTheLiteralRulesOnPhotoAndRandomPlanes) {
  std::mt19937 rng(31);
  // A quarter of the photograph: the figure against the sky.
  std::vector<GrayImage> planes = {
      test_support::Crop(test_support::CameraPhoto(), 128, 0, 256, 256)};
  std::uniform_int_distribution<int> width(1, 70);
  std::uniform_int_distribution<int> height(1, 5);
  for (int i = 0; i < 40; ++i)
    planes.push_back(test_support::RandomImage(width(rng), height(rng), rng));
  std::vector<int> levels = {INT_MIN, -256, -1, 0, 1, 127, 128, 254, 255, 256, INT_MAX};
  std::uniform_int_distribution<int> anyLevel(-300, 300);
  // Added levels run past both ends of the sample range, so some of them select all samples or
  // none.
  for (int i = 0; i < 6; ++i) levels.push_back(anyLevel(rng));

  for (const GrayImage& input : planes) {
    // Both planes are reused for every operation on this input, so each loop below must rewrite
    // the whole of expected before check runs.
    GrayImage output(input.xsize, input.ysize);
    GrayImage expected(input.xsize, input.ysize);
    // ASSERT_EQ returns from this lambda only, so after a mismatch the loops carry on with the
    // remaining levels and planes.
    const auto check = [&](const char* what, int first, int second) {
      ASSERT_EQ(output, expected) << what << " " << first << " " << second << " on " << input.xsize
                                  << " x " << input.ysize;
    };
    for (const int low : levels) {
      for (const int mode : {0, 1}) {
        Threshold(input.data(), output.data(), input.xsize, input.ysize, low, mode);
        for (std::size_t i = 0; i < input.samples.size(); ++i)
          expected.samples[i] = LiteralThreshold(input.samples[i], low, mode);
        check("Threshold", low, mode);
      }
      // The upper bound is drawn independently of low and is often below it, which covers the
      // empty range too.
      const int high =
          levels[std::uniform_int_distribution<std::size_t>(0, levels.size() - 1)(rng)];
      ThresholdBetween(input.data(), output.data(), input.xsize, input.ysize, low, high);
      for (std::size_t i = 0; i < input.samples.size(); ++i)
        expected.samples[i] = LiteralBetween(input.samples[i], low, high);
      check("ThresholdBetween", low, high);
    }
    InvertGray(input.data(), output.data(), input.xsize, input.ysize);
    for (std::size_t i = 0; i < input.samples.size(); ++i)
      expected.samples[i] = 255 - input.samples[i];
    check("InvertGray", 0, 0);
  }
}

TEST(OtsuThresholdTest, PhotoFollowsTheLiteralProcedure) {
  const GrayImage& photo = test_support::CameraPhoto();
  std::array<int, 256> histogram{};
  for (const unsigned char sample : photo.samples) ++histogram[sample];
  // The level comes from the literal procedure rather than a fixed number, so the photograph can
  // be replaced without editing this test.
  const int literal = LiteralOtsuLevel(histogram);
  GrayImage output(photo.xsize, photo.ysize);
  int threshold = -1;
  OtsuThreshold(photo.data(), output.data(), photo.xsize, photo.ysize, &threshold);
  EXPECT_EQ(threshold, literal);
  EXPECT_EQ(output, WhiteBetween(photo, literal, 255));
}

TEST(InvertGrayTest, MirrorsEveryLevelAndTwiceIsTheIdentity) {
  const GrayImage input = AllLevels();
  GrayImage inverted(16, 16);
  InvertGray(input.data(), inverted.data(), 16, 16);
  // Input sample i holds level i, so the result at that index must be 255 - i: 0 becomes 255 and
  // 100 becomes 155.
  for (int level = 0; level < 256; ++level) EXPECT_EQ(inverted.samples[level], 255 - level);
  GrayImage twice(16, 16);
  InvertGray(inverted.data(), twice.data(), 16, 16);
  EXPECT_EQ(twice, input);
}

}  // namespace
}  // namespace quno
