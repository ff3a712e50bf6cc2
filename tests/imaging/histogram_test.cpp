/*
 * Checks the counting, percentage, brightness, stretching, smoothing and drawing operations on raw
 * sample pointers, against values worked out by hand or by a literal second computation.
 * Table-driven groups pair a case struct with one parametrised test that builds the input, calls
 * the operation and compares exactly, floats included. Many output buffers are first filled with a
 * value no case expects, so an entry left unwritten shows as a mismatch. Two larger tests run
 * pseudo-random planes through the point operations to reach their bulk paths. The drawing tests
 * assemble an expected picture from vertical strokes and compare it with the whole drawn plane.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

#include "imaging/histogram.h"
#include "operations/planes.h"

namespace quno {
namespace {

using Histogram = std::array<int, kHistogramLevels>;

// Expands a sparse list into a full histogram, with 0 at the levels not listed. Each key is used
// as an index without a check, so it must lie in 0 .. kHistogramLevels - 1.
Histogram HistogramOf(const std::map<int, int>& counts) {
  Histogram hist{};
  for (const auto& [level, count] : counts) hist[level] = count;
  return hist;
}

// Sample n holds level n, so after a point operation the output at index n is the value that level
// n maps to. Tests use this both as an input and as a ready lookup table.
Plane AllLevels() {
  Plane plane(kHistogramLevels);
  std::iota(plane.begin(), plane.end(), 0);
  return plane;
}

// ---------------------------------------------------------------------------------------------
// CountHistogram

TEST(CountHistogram, CountsEverySampleAndResetsOldCounts) {
  const Plane plane = {0, 0, 7, 255, 7, 0};
  Histogram hist;
  // Stale counts must not survive: adding to them would give 102 at level 0 instead of 3.
  hist.fill(99);
  CountHistogram(plane.data(), 3, 2, hist.data());
  EXPECT_EQ(hist, HistogramOf({{0, 3}, {7, 2}, {255, 1}}));
}

// ---------------------------------------------------------------------------------------------
// HistogramPercent

struct PercentCase {
  // Becomes the last part of the generated test name, so it must be unique within its table and
  // hold only characters that GoogleTest accepts in names.
  const char* name;
  std::map<int, int> counts;
  std::map<int, float> expected;  // every other level 0
  float expectedMax;
};

class HistogramPercentTest : public testing::TestWithParam<PercentCase> {};

TEST_P(HistogramPercentTest, GivesSharesAndLargestShare) {
  const PercentCase& c = GetParam();
  const Histogram hist = HistogramOf(c.counts);
  std::array<float, kHistogramLevels> percent;
  // No share can be negative, so a level that the call skips is caught even where 0 is expected.
  percent.fill(-1.0f);
  float maxPercent = -1.0f;
  HistogramPercent(hist.data(), percent.data(), &maxPercent);
  for (int level = 0; level < kHistogramLevels; ++level) {
    const auto it = c.expected.find(level);
    // The comparison is exact, so the expected literals must be the very floats that the operation
    // produces, not decimal approximations of the shares.
    EXPECT_EQ(percent[level], it == c.expected.end() ? 0.0f : it->second) << "level " << level;
  }
  EXPECT_EQ(maxPercent, c.expectedMax);
}

// The total of 2^24 followed by 255 single counts stays 2^24 in a float accumulated in level
// order: level 0 then holds exactly 100 %, where an exact total would give 99.99848 %.
std::map<int, int> LargeCountThenOnes() {
  // From 2^24 on, neighbouring floats are 2 apart. Adding 1 lands halfway between two of them and
  // rounds to the even one, 2^24 again, so the 255 single counts vanish one by one. Level 0 has to
  // hold the large count: were the ones added first, their sum of 255 would not be lost.
  std::map<int, int> counts{{0, 1 << 24}};
  for (int level = 1; level < kHistogramLevels; ++level) counts[level] = 1;
  return counts;
}

std::map<int, float> LargeCountThenOnesShares() {
  std::map<int, float> shares{{0, 100.0f}};
  // One count of 2^24, in percent: 100 / 16777216 = 5.96046448e-06.
  for (int level = 1; level < kHistogramLevels; ++level) shares[level] = 5.96046448e-06f;
  return shares;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramPercentTest,
    testing::Values(PercentCase{"Quarters", {{0, 1}, {255, 3}}, {{0, 25.0f}, {255, 75.0f}}, 75.0f},
                    PercentCase{"ThirdsRoundedToFloat",
                                {{7, 1}, {9, 2}},
                                {{7, 33.333332f}, {9, 66.666664f}},
                                66.666664f},
                    PercentCase{"SingleLevel", {{128, 42}}, {{128, 100.0f}}, 100.0f},
                    PercentCase{"AllZero", {}, {}, 0.0f},
                    PercentCase{"FloatTotalInLevelOrder", LargeCountThenOnes(),
                                LargeCountThenOnesShares(), 100.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// ScaleBrightness

struct ScaleCase {
  const char* name;
  float factor;
  // Must lie in 0 .. 255, since the test narrows it to an unsigned char.
  int level;
  int expected;
};

class ScaleBrightnessTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleBrightnessTest, MapsLevel) {
  const ScaleCase& c = GetParam();
  const Plane in = {static_cast<unsigned char>(c.level)};
  // No case expects 77, so an output sample that is never written fails the test.
  Plane out = {77};
  ScaleBrightness(in.data(), out.data(), 1, 1, c.factor);
  EXPECT_EQ(out[0], c.expected);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Results are truncated, not rounded, and then limited to 0 .. 255: 255 x 0.5 = 127.5 gives 127,
// while 128 x 2 = 256 gives 255. An infinite factor splits by level: level 1 gives infinity and
// clips to 255, but level 0 gives NaN, which stores 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleBrightnessTest,
    testing::Values(
        ScaleCase{"DoubleOf128Clips", 2.0f, 128, 255}, ScaleCase{"DoubleOf127", 2.0f, 127, 254},
        ScaleCase{"DoubleOf100", 2.0f, 100, 200}, ScaleCase{"HalfOf255Truncates", 0.5f, 255, 127},
        ScaleCase{"HalfOf1", 0.5f, 1, 0},
        // 5 x 3.8f = 18.99999976 exactly; a float product would round to 19.
        ScaleCase{"ProductNotRoundedToFloat", 3.8f, 5, 18},
        ScaleCase{"NegativeStoresZero", -1.0f, 100, 0},
        ScaleCase{"SmallNegativeStoresZero", -0.001f, 255, 0},
        ScaleCase{"HugeFactorClips", 1e30f, 1, 255}, ScaleCase{"NaNStoresZero", kNaN, 100, 0},
        ScaleCase{"InfinityClips", kInfinity, 1, 255},
        ScaleCase{"ZeroTimesInfinityIsNaN", kInfinity, 0, 0},
        ScaleCase{"MinusInfinityStoresZero", -kInfinity, 1, 0},
        ScaleCase{"ZeroTimesMinusInfinity", -kInfinity, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleBrightness, FactorOneReproducesEveryLevel) {
  const Plane in = AllLevels();
  Plane out(in.size());
  ScaleBrightness(in.data(), out.data(), 16, 16, 1.0f);
  EXPECT_EQ(out, in);
}

TEST(ScaleBrightness, DoublingOverAllLevels) {
  const Plane in = AllLevels();
  Plane out(in.size());
  ScaleBrightness(in.data(), out.data(), 256, 1, 2.0f);
  for (int level = 0; level < kHistogramLevels; ++level) {
    // 127 doubles to 254 and still fits; 128 is the first level whose double, 256, has to be
    // clipped.
    EXPECT_EQ(out[level], level >= 128 ? 255 : 2 * level) << "level " << level;
  }
  EXPECT_EQ(in, AllLevels());
}

// ---------------------------------------------------------------------------------------------
// StretchRange

struct StretchCase {
  const char* name;
  // The larger bound comes first, in the argument order of StretchRange. Swapping the two still
  // compiles and silently selects a reversed range, which the table tests as a case of its own.
  int largest;
  int smallest;
  int level;
  int expected;
};

class StretchRangeTest : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchRangeTest, MapsLevel) {
  const StretchCase& c = GetParam();
  const Plane in = {static_cast<unsigned char>(c.level)};
  Plane out = {77};
  StretchRange(in.data(), out.data(), 1, 1, c.largest, c.smallest);
  EXPECT_EQ(out[0], c.expected);
}

// The expected value is (level - smallest) x 255 / (largest - smallest), truncated and clipped:
// (100 - 50) x 255 / 100 = 127.5 gives 127. In a reversed range both differences are negative, so
// level 50 of 50, 150 gives -100 x 255 / -100 = 255. The widest ranges span 2^32 - 1, which an int
// cannot hold, so they fail if the subtraction is done in int.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchRangeTest,
    testing::Values(StretchCase{"SmallestBecomesBlack", 150, 50, 50, 0},
                    StretchCase{"LargestBecomesWhite", 150, 50, 150, 255},
                    StretchCase{"MiddleTruncates", 150, 50, 100, 127},
                    StretchCase{"BelowRangeClipsToBlack", 150, 50, 10, 0},
                    StretchCase{"AboveRangeClipsToWhite", 150, 50, 200, 255},
                    StretchCase{"UniformImageIsBlack", 80, 80, 80, 0},
                    // 3 x 255 / 9 and 29 x 255 / 29 fall just below 85 and 255 in double and
                    // extended; the rounding to a float lifts them onto the level.
                    StretchCase{"FloatRoundingReachesLevel", 9, 0, 3, 85},
                    StretchCase{"FloatRoundingReachesWhite", 29, 0, 29, 255},
                    StretchCase{"ReversedRange", 50, 150, 50, 255},
                    StretchCase{"ReversedRangeMiddle", 50, 150, 100, 127},
                    StretchCase{"WidestIntRange", INT_MAX, INT_MIN, 255, 127},
                    StretchCase{"WidestReversedIntRange", INT_MIN, INT_MAX, 0, 127}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StretchRange, FullRangeIsIdentityAndInputUnchanged) {
  const Plane in = AllLevels();
  Plane out(in.size());
  // With bounds 255 and 0 the slope is 255 / 255 = 1, so each level maps to itself. The plane is
  // one column wide, unlike the single-row planes used elsewhere.
  StretchRange(in.data(), out.data(), 1, 256, 255, 0);
  EXPECT_EQ(out, in);
  EXPECT_EQ(in, AllLevels());
}

// Planes of a million samples and more are mapped two samples at a time (an odd count leaves one
// at the end): every sample must still be its level's value, as the 256 levels give it.
TEST(PointOperations, LargePlanesMapEverySampleAsItsLevel) {
  // 1025 x 1025 = 1050625 samples: above a million, and odd because the side is odd. An even side
  // would lose the leftover sample at the end.
  constexpr int kSide = 1025;
  Plane in(kSide * kSide);
  unsigned state = 7;
  for (unsigned char& sample : in) {
    // A fixed seed and unsigned wrap-around give the same plane on every run where unsigned has 32
    // bits. The sample is taken from the top byte because the low bits of such a generator repeat
    // after short periods.
    state = state * 1664525u + 1013904223u;
    sample = static_cast<unsigned char>(state >> 24);
  }
  const Plane levels = AllLevels();
  Plane levelOut(levels.size());
  Plane out(in.size());
  ScaleBrightness(levels.data(), levelOut.data(), 256, 1, 1.37f);
  ScaleBrightness(in.data(), out.data(), kSide, kSide, 1.37f);
  // ASSERT stops at the first wrong sample, where EXPECT could report a million of them.
  for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], levelOut[in[i]]) << "sample " << i;
  // Bounds inside 0 .. 255 exercise both clips: levels below 33 become 0 and levels above 201
  // become 255.
  StretchRange(levels.data(), levelOut.data(), 256, 1, 201, 33);
  StretchRange(in.data(), out.data(), kSide, kSide, 201, 33);
  for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], levelOut[in[i]]) << "sample " << i;
}

// The literal rules, with the extended product and the slope of the procedure.
int LiteralScaledLevel(int level, float factor) {
  // A level has 8 significant bits and a float 24, so the product needs at most 32 and is exact
  // here. Nothing is rounded before the truncation below.
  const long double product = static_cast<long double>(level) * factor;
  // Comparisons with NaN are false, so the negated form catches it; a plain product < 0 would let
  // NaN reach the conversion to int, which is undefined.
  if (!(product >= 0)) return 0;  // negative factors and NaN store 0
  // Products from 255 up to 256 pass and truncate to 255. Larger ones, infinity included, must
  // return here because they may not fit an int.
  if (product >= 256) return 255;
  return static_cast<int>(product);
}

// Expected value of StretchRange, with each rounding step spelled out. The order matters: slope
// rounded to double, product in long double, then rounded to float, and only then truncated.
int LiteralStretchedLevel(int level, int largest, int smallest) {
  // Must come before the slope, whose divisor would be 0.
  if (largest == smallest) return 0;
  const double slope = static_cast<double>(255.0L / (static_cast<long long>(largest) - smallest));
  // For level 3 of the range 0 .. 9 the product lies just below 85. Rounding to a float makes it
  // 85, whereas truncating the wider value directly would give 84.
  const float v = static_cast<float>(
      static_cast<long double>(level - static_cast<long long>(smallest)) * slope);
  if (v > 255) return 255;
  if (v < 0) return 0;
  return static_cast<int>(v);
}

// Most tables are mapped by float arithmetic checked against them at every level; a fault in that
// check would show on some factor or range. Many of both, on a plane long enough for whole vectors.
TEST(PointOperations, MapAsTheLiteralRuleForManyFactorsAndRanges) {
  Plane in(4096);
  unsigned state = 11;
  for (unsigned char& sample : in) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<unsigned char>(state >> 24);
  }
  Plane out(in.size());
  std::vector<float> factors = {0.0f, 1.0f, 1.3f, 3.8f, 0.1f, 255.0f, 1e-7f, 2.5e-3f, -0.0f};
  // Steps evenly from 0.00173 to 3.46, so the sweep covers factors that darken nearly everything
  // to 0 as well as ones that clip the upper levels.
  for (int k = 1; k <= 2000; ++k) factors.push_back(k * 0.00173f);
  for (const float factor : factors) {
    ScaleBrightness(in.data(), out.data(), 64, 64, factor);
    for (std::size_t i = 0; i < in.size(); ++i)
      ASSERT_EQ(out[i], LiteralScaledLevel(in[i], factor))
          << "factor " << factor << ", level " << +in[i];
  }
  for (int smallest = -300; smallest <= 260; smallest += 7) {
    // Starting 40 below smallest includes reversed ranges. Steps of 13 go from smallest - 1 to
    // smallest + 12, so equal bounds do not occur in this sweep; the uniform cases test them.
    for (int largest = smallest - 40; largest <= 520; largest += 13) {
      StretchRange(in.data(), out.data(), 64, 64, largest, smallest);
      for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], LiteralStretchedLevel(in[i], largest, smallest))
            << "range " << smallest << " .. " << largest << ", level " << +in[i];
    }
  }
}

TEST(StretchRange, UniformPlaneBecomesBlack) {
  // Parentheses matter: this is 12 samples of value 200, while braces would make a plane of two
  // samples.
  const Plane in(12, 200);
  Plane out(in.size(), 77);
  StretchRange(in.data(), out.data(), 4, 3, 200, 200);
  EXPECT_EQ(out, Plane(12, 0));
}

// ---------------------------------------------------------------------------------------------
// SmoothHistogram

struct SmoothCase {
  const char* name;
  std::map<int, int> counts;
  std::map<int, int> expected;  // every other level 0
};

class SmoothHistogramTest : public testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothHistogramTest, AveragesFiveBins) {
  const SmoothCase& c = GetParam();
  const Histogram hist = HistogramOf(c.counts);
  Histogram smoothed;
  // A count of -1 cannot come from these inputs, so bins left unwritten are noticed.
  smoothed.fill(-1);
  SmoothHistogram(hist.data(), smoothed.data());
  EXPECT_EQ(smoothed, HistogramOf(c.expected));
}

// Each bin becomes the mean of itself and two neighbours on either side, rounded to nearest. With
// 5 at level 0, bin 0 sees it three times (levels -2, -1 and 0) and gives 15 / 5 = 3, bin 1 gives
// 10 / 5 = 2 and bin 2 gives 1. Level 255 mirrors this. For rounding, 7 / 5 = 1.4 gives 1 and 8 /
// 5 = 1.6 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothHistogramTest,
    testing::Values(
        // Level 0 repeats its own count for levels -2 and -1.
        SmoothCase{"OnlyLevelZero", {{0, 5}}, {{0, 3}, {1, 2}, {2, 1}}},
        SmoothCase{"OnlyLevel255", {{255, 5}}, {{255, 3}, {254, 2}, {253, 1}}},
        SmoothCase{"RoundsDown", {{128, 7}}, {{126, 1}, {127, 1}, {128, 1}, {129, 1}, {130, 1}}},
        SmoothCase{"RoundsUp", {{128, 8}}, {{126, 2}, {127, 2}, {128, 2}, {129, 2}, {130, 2}}},
        SmoothCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the two ends above all: if levels outside the range counted as 0 rather than repeating
// the edge, bin 0 would drop to 30 / 5 = 6.
TEST(SmoothHistogram, FlatHistogramStaysFlat) {
  Histogram hist;
  hist.fill(10);
  Histogram smoothed{};
  SmoothHistogram(hist.data(), smoothed.data());
  EXPECT_EQ(smoothed, hist);
}

// ---------------------------------------------------------------------------------------------
// DrawHistogramImage

class BarPicture {
 public:
  // The plane starts black, so the expected picture holds just the strokes added by Column.
  BarPicture(int xsize, int ysize) : xsize_(xsize), plane_(static_cast<size_t>(xsize) * ysize) {}
  // Both rows are inclusive and row 0 is the top. Nothing is range-checked, so callers must stay
  // inside the plane. Strokes may overlap in any order, since each just writes 255.
  void Column(int column, int fromRow, int toRow) {
    for (int row = fromRow; row <= toRow; ++row) plane_[row * xsize_ + column] = 255;
  }
  const Plane& plane() const { return plane_; }

 private:
  int xsize_;
  Plane plane_;
};

// The fill of 77 is neither black nor white, which lets the tests tell an untouched plane (77)
// from a cleared one (0) and from drawn pixels (255).
Plane Draw(const Histogram& hist, int xsize, int ysize) {
  Plane plane(static_cast<size_t>(xsize) * ysize, 77);
  DrawHistogramImage(hist.data(), plane.data(), xsize, ysize);
  return plane;
}

// Both widths are below 64, the smallest number of bars drawn, and the plane must then not even be
// cleared.
TEST(DrawHistogramImage, NarrowPlaneIsLeftUntouched) {
  EXPECT_EQ(Draw(HistogramOf({{0, 5}}), 60, 80), Plane(60 * 80, 77));
  EXPECT_EQ(Draw(HistogramOf({{0, 5}}), 1, 1), Plane(1, 77));
}

// Ticks take the baseline row and the four below it, five rows in all. Planes of 4 and 1 rows
// cannot hold them, so they turn black without any tick.
TEST(DrawHistogramImage, PlaneLowerThanTickStripIsOnlyCleared) {
  EXPECT_EQ(Draw(HistogramOf({{0, 5}}), 64, 4), Plane(64 * 4, 0));
  EXPECT_EQ(Draw(HistogramOf({{0, 5}}), 300, 1), Plane(300, 0));
}

// 256 x 256: baseline row 251. Every bar of value 0 is one pixel on the baseline.
TEST(DrawHistogramImage, OneBarPerLevelOnWidePlanes) {
  BarPicture expected(256, 256);
  for (int column = 0; column < 256; ++column) expected.Column(column, 251, 251);
  expected.Column(100, 0, 251);   // the tallest bar reaches row 0
  expected.Column(30, 126, 251);  // 500 / 1000 x 251 = 125.5 -> 125 rows above the baseline
  for (const int tick : {0, 64, 128, 192, 255}) expected.Column(tick, 251, 255);
  EXPECT_EQ(Draw(HistogramOf({{100, 1000}, {30, 500}}), 256, 256), expected.plane());
}

TEST(DrawHistogramImage, TwoLevelsPerBarOnPlanesNarrowerThan256) {
  BarPicture expected(128, 105);  // baseline row 100
  for (int column = 0; column < 128; ++column) expected.Column(column, 100, 100);
  // A bar sums its levels, and heights scale to the tallest bar: 2 / 4 x 100 = 50 rows above row
  // 100 reaches row 50.
  expected.Column(0, 50, 100);  // levels 0 and 1: 2 of 4
  expected.Column(1, 0, 100);   // level 2: 4
  for (const int tick : {0, 32, 64, 96, 127}) expected.Column(tick, 100, 104);
  EXPECT_EQ(Draw(HistogramOf({{0, 1}, {1, 1}, {2, 4}}), 128, 105), expected.plane());
}

TEST(DrawHistogramImage, FourLevelsPerBarOnPlanesNarrowerThan128) {
  BarPicture expected(64, 10);  // baseline row 5
  for (int column = 0; column < 64; ++column) expected.Column(column, 5, 5);
  expected.Column(0, 3, 5);  // 2 / 4 x 5 = 2.5 -> 2
  // The sum of four single counts is 4, the tallest bar, although level 0 has the largest single
  // count. Scaling by that count instead would raise bar 0 to the top.
  expected.Column(1, 0, 5);  // levels 4 .. 7
  for (const int tick : {0, 16, 32, 48, 63}) expected.Column(tick, 5, 9);
  EXPECT_EQ(Draw(HistogramOf({{0, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}), 64, 10), expected.plane());
}

TEST(DrawHistogramImage, EmptyHistogramDrawsOnlyTicks) {
  BarPicture expected(256, 256);
  // Without counts there is no scale, and even the one-pixel baseline bars are absent.
  for (const int tick : {0, 64, 128, 192, 255}) expected.Column(tick, 251, 255);
  EXPECT_EQ(Draw(Histogram{}, 256, 256), expected.plane());
}

TEST(DrawHistogramImage, NegativeCountsDrawNoBar) {
  BarPicture expected(256, 20);  // baseline row 15
  // Starts at column 1 because the negative bar draws nothing. Column 0 is still white from row 15
  // down, as its tick begins on the baseline row.
  for (int column = 1; column < 256; ++column) expected.Column(column, 15, 15);
  expected.Column(1, 0, 15);
  for (const int tick : {0, 64, 128, 192, 255}) expected.Column(tick, 15, 19);
  EXPECT_EQ(Draw(HistogramOf({{0, -5}, {1, 10}}), 256, 20), expected.plane());
}

struct TickCase {
  int xsize;
  std::vector<int> ticks;
};

class DrawHistogramTicksTest : public testing::TestWithParam<TickCase> {};

// Ticks sit at 0, N/4, N/2, 3N/4 and N for N bars; only a tick beyond the plane moves to the last
// column, so a plane wider than its bars keeps its last tick right of them.
TEST_P(DrawHistogramTicksTest, MarksQuarterColumns) {
  const TickCase& c = GetParam();
  // An empty histogram leaves the ticks as the sole white pixels. With 8 rows the baseline is row
  // 3 and ticks run down to row 7, the row scanned below.
  const Plane plane = Draw(Histogram{}, c.xsize, 8);
  std::vector<int> ticks;
  for (int column = 0; column < c.xsize; ++column) {
    if (plane[7 * c.xsize + column] == 255) ticks.push_back(column);
  }
  EXPECT_EQ(ticks, c.ticks);
}

// A width of 100 still has 64 bars, so its last tick stays at column 64; at width 64 that column
// does not exist and the tick moves to 63. Widths 300 and 256 repeat the contrast with 256 bars.
INSTANTIATE_TEST_SUITE_P(Widths, DrawHistogramTicksTest,
                         testing::Values(TickCase{64, {0, 16, 32, 48, 63}},
                                         TickCase{100, {0, 16, 32, 48, 64}},
                                         TickCase{128, {0, 32, 64, 96, 127}},
                                         TickCase{256, {0, 64, 128, 192, 255}},
                                         TickCase{300, {0, 64, 128, 192, 256}}),
                         [](const auto& info) { return std::to_string(info.param.xsize); });

}  // namespace
}  // namespace quno
