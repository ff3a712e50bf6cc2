// Statistics of a rectangle and the pixels of a line: worked values, awkward rectangles, and
// Bresenham's stepping checked against the nearest pixel of the true line in every octant.
#include "imaging/measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace quno {
namespace {

using Plane = std::vector<unsigned char>;

std::array<int, kHistogramLevels> HistogramOf(const std::map<int, int>& counts) {
  std::array<int, kHistogramLevels> hist{};
  for (const auto& [level, count] : counts) hist[level] = count;
  return hist;
}

SampleStatistics StatisticsOf(const Plane& samples) {
  return MeasureSamples(samples.data(), static_cast<int>(samples.size()), 1);
}

// ---------------------------------------------------------------------------------------------
// ClipToPlane

struct ClipCase {
  const char* name;
  PlaneRect rect;
  PlaneRect expected;  // on a 10 x 8 plane
};

class ClipToPlaneTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipToPlaneTest, KeepsThePartOnThePlane) {
  EXPECT_EQ(ClipToPlane(GetParam().rect, 10, 8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ClipToPlaneTest,
    testing::Values(ClipCase{"inside", {2, 3, 4, 2}, {2, 3, 4, 2}},
                    ClipCase{"whole", {0, 0, 10, 8}, {0, 0, 10, 8}},
                    ClipCase{"overLeftAndTop", {-3, -1, 5, 4}, {0, 0, 2, 3}},
                    ClipCase{"overRightAndBottom", {8, 6, 5, 5}, {8, 6, 2, 2}},
                    ClipCase{"beyondTheRight", {10, 0, 3, 3}, {}},
                    ClipCase{"empty", {4, 4, 0, 3}, {}},
                    ClipCase{"negativeWidth", {4, 4, -2, 3}, {}},
                    ClipCase{"widthPastTheLargestInt", {5, 0, 2147483647, 1}, {5, 0, 5, 1}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Statistics of samples

struct StatisticsCase {
  const char* name;
  Plane samples;
  int minimum, maximum, median;
  double mean, standardDeviation;
};

class StatisticsTest : public testing::TestWithParam<StatisticsCase> {};

// Worked by hand; every mean and deviation below is an exact double except where the expression
// says otherwise, and those are the doubles nearest the true values.
TEST_P(StatisticsTest, WorkedValues) {
  const StatisticsCase& c = GetParam();
  const SampleStatistics stats = StatisticsOf(c.samples);
  EXPECT_EQ(stats.count, static_cast<std::int64_t>(c.samples.size()));
  EXPECT_EQ(stats.minimum, c.minimum);
  EXPECT_EQ(stats.maximum, c.maximum);
  EXPECT_EQ(stats.median, c.median);
  EXPECT_EQ(stats.mean, c.mean);
  // The deviation's extended steps may round the last bit either way from the nearest double.
  EXPECT_DOUBLE_EQ(stats.standardDeviation, c.standardDeviation);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, StatisticsTest,
    testing::Values(
        StatisticsCase{"onePixel", {7}, 7, 7, 7, 7.0, 0.0},
        StatisticsCase{"uniform", Plane(12, 200), 200, 200, 200, 200.0, 0.0},
        StatisticsCase{"blackAndWhite", {255, 0}, 0, 255, 0, 127.5, 127.5},
        // Sorted 2 4 4 4 | 5 5 7 9: the lower middle is 4; squares of deviations sum to 32.
        StatisticsCase{"evenCount", {5, 9, 4, 2, 4, 7, 4, 5}, 2, 9, 4, 5.0, 2.0},
        StatisticsCase{"oddCount", {9, 1, 5}, 1, 9, 5, 5.0, std::sqrt(32.0 / 3.0)},
        StatisticsCase{"meanNotADouble", {0, 1, 0}, 0, 1, 0, 1.0 / 3.0, std::sqrt(2.0) / 3.0},
        StatisticsCase{"fourLevels", {1, 2, 3, 4}, 1, 4, 2, 2.5, std::sqrt(1.25)}),
    [](const testing::TestParamInfo<StatisticsCase>& info) { return info.param.name; });

// The mode is the fullest level, the lowest of equally full ones; none without samples.
TEST(Statistics, ModeIsTheFullestLevel) {
  EXPECT_EQ(StatisticsOfHistogram(HistogramOf({{3, 5}, {200, 7}, {90, 6}}).data()).mode, 200);
  EXPECT_EQ(StatisticsOfHistogram(HistogramOf({{40, 2}, {17, 2}, {250, 1}}).data()).mode, 17);
  EXPECT_EQ(StatisticsOfHistogram(HistogramOf({}).data()).mode, 0);
}

TEST(Statistics, NoSamplesGiveZeros) {
  const SampleStatistics stats = StatisticsOfHistogram(HistogramOf({}).data());
  EXPECT_EQ(stats.count, 0);
  EXPECT_EQ(stats.minimum, 0);
  EXPECT_EQ(stats.maximum, 0);
  EXPECT_EQ(stats.median, 0);
  EXPECT_EQ(stats.mean, 0.0);
  EXPECT_EQ(stats.standardDeviation, 0.0);
}

// 2^31 pixels, half black, half white: n * sum(x^2) is near 2^77, far past 64 bits.
TEST(Statistics, HugeCountsDoNotOverflow) {
  const SampleStatistics stats =
      StatisticsOfHistogram(HistogramOf({{0, 1 << 30}, {255, 1 << 30}}).data());
  EXPECT_EQ(stats.count, std::int64_t{1} << 31);
  EXPECT_EQ(stats.mean, 127.5);
  EXPECT_EQ(stats.standardDeviation, 127.5);
  EXPECT_EQ(stats.median, 0);
}

// A 5 x 4 plane:
//   10 20 30 40 50
//   11 21 31 41 51
//   12 22 32 42 52
//   13 23 33 43 53
Plane NumberedPlane() {
  Plane plane;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) plane.push_back(static_cast<unsigned char>(10 * (x + 1) + y));
  return plane;
}

TEST(MeasureSamples, CountsOnlyTheRectangle) {
  const Plane plane = NumberedPlane();
  const Plane before = plane;
  // Columns 1..3 of rows 1..2: 21 31 41 / 22 32 42.
  const SampleStatistics stats = MeasureSamples(plane.data(), 5, 4, PlaneRect{1, 1, 3, 2});
  EXPECT_EQ(stats.histogram, HistogramOf({{21, 1}, {31, 1}, {41, 1}, {22, 1}, {32, 1}, {42, 1}}));
  EXPECT_EQ(stats.count, 6);
  EXPECT_EQ(stats.minimum, 21);
  EXPECT_EQ(stats.maximum, 42);
  EXPECT_EQ(stats.median, 31);  // 21 22 31 | 32 41 42
  EXPECT_EQ(stats.mean, 31.5);
  // Deviations -10.5 -9.5 -0.5 0.5 9.5 10.5: squares sum to 401.5, over 6.
  EXPECT_DOUBLE_EQ(stats.standardDeviation, std::sqrt(401.5 / 6.0));
  EXPECT_EQ(plane, before);
}

TEST(MeasureSamples, AwkwardRectangles) {
  const Plane plane = NumberedPlane();
  const auto measure = [&plane](PlaneRect rect) {
    return MeasureSamples(plane.data(), 5, 4, rect);
  };
  // One pixel: (4, 3) holds 53.
  const SampleStatistics one = measure({4, 3, 1, 1});
  EXPECT_EQ(one.count, 1);
  EXPECT_EQ(one.histogram, HistogramOf({{53, 1}}));
  EXPECT_EQ(one.mean, 53.0);
  // Partly off the plane: only the part on it counts.
  EXPECT_EQ(measure({3, -2, 9, 4}).histogram, measure({3, 0, 2, 2}).histogram);
  // Empty and wholly off the plane: nothing.
  EXPECT_EQ(measure({2, 2, 0, 2}).count, 0);
  EXPECT_EQ(measure({5, 0, 2, 2}).count, 0);
  // The whole plane is the largest rectangle.
  const SampleStatistics whole = MeasureSamples(plane.data(), 5, 4);
  EXPECT_EQ(whole.count, 20);
  EXPECT_EQ(whole.histogram, measure({0, 0, 5, 4}).histogram);
  EXPECT_EQ(whole.mean, 31.5);  // columns average 30, rows add 1.5
  EXPECT_EQ(whole.median, 31);  // ten samples up to 31 (10..13, 20..23, 30, 31)
}

// ---------------------------------------------------------------------------------------------
// LinePixels

std::vector<PlanePoint> Points(std::initializer_list<std::pair<int, int>> xy) {
  std::vector<PlanePoint> points;
  for (const auto& [x, y] : xy) points.push_back({x, y});
  return points;
}

struct LineCase {
  const char* name;
  PlanePoint from, to;
  std::vector<PlanePoint> expected;
};

class LinePixelsTest : public testing::TestWithParam<LineCase> {};

TEST_P(LinePixelsTest, WorkedLines) {
  EXPECT_EQ(LinePixels(GetParam().from, GetParam().to), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LinePixelsTest,
    testing::Values(
        LineCase{"onePixel", {5, 5}, {5, 5}, Points({{5, 5}})},
        LineCase{"horizontal", {1, 2}, {4, 2}, Points({{1, 2}, {2, 2}, {3, 2}, {4, 2}})},
        LineCase{"horizontalBack", {4, 2}, {1, 2}, Points({{4, 2}, {3, 2}, {2, 2}, {1, 2}})},
        LineCase{"vertical", {0, 3}, {0, 0}, Points({{0, 3}, {0, 2}, {0, 1}, {0, 0}})},
        LineCase{"diagonal", {0, 0}, {3, 3}, Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
        LineCase{"antidiagonal", {3, 0}, {0, 3}, Points({{3, 0}, {2, 1}, {1, 2}, {0, 3}})},
        // y = x / 4: 0, 0.25, 0.5 (midway: the start's side), 0.75, 1.
        LineCase{"shallow", {0, 0}, {4, 1}, Points({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}})},
        LineCase{"shallowBack", {4, 1}, {0, 0}, Points({{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}})},
        LineCase{
            "steep", {0, 0}, {-1, -4}, Points({{0, 0}, {0, -1}, {0, -2}, {-1, -3}, {-1, -4}})}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The literal rule: along the longer axis one pixel per step; on the shorter one the offset from
// the start rounded to the nearest whole number, halves toward the start:
// ceil((2 * i * minor - major) / (2 * major)) for steps i = 0 .. major.
std::vector<PlanePoint> NearestPixels(PlanePoint from, PlanePoint to) {
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int major = std::max(std::abs(dx), std::abs(dy));
  const int minor = std::min(std::abs(dx), std::abs(dy));
  const auto ceilDiv = [](int a, int b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
  std::vector<PlanePoint> points;
  for (int i = 0; i <= major; ++i) {
    const int along = i;
    const int across = major == 0 ? 0 : ceilDiv(2 * i * minor - major, 2 * major);
    const int ox = alongX ? along : across;
    const int oy = alongX ? across : along;
    points.push_back({from.x + (dx < 0 ? -ox : ox), from.y + (dy < 0 ? -oy : oy)});
  }
  return points;
}

TEST(LinePixels, AreTheNearestPixelsInEveryOctant) {
  std::mt19937 random(24);
  std::uniform_int_distribution<int> coordinate(-40, 40);
  for (int trial = 0; trial < 5000; ++trial) {
    const PlanePoint from{coordinate(random), coordinate(random)};
    const PlanePoint to{coordinate(random), coordinate(random)};
    ASSERT_EQ(LinePixels(from, to), NearestPixels(from, to))
        << "(" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ")";
  }
}

// ---------------------------------------------------------------------------------------------
// SamplesAt

TEST(SamplesAt, ReadsThePointsInOrderAndZeroOffThePlane) {
  const Plane plane = NumberedPlane();
  EXPECT_EQ(SamplesAt(plane.data(), 5, 4, LinePixels({0, 0}, {3, 3})), (Plane{10, 21, 32, 43}));
  EXPECT_EQ(SamplesAt(plane.data(), 5, 4, Points({{4, 0}, {5, 0}, {-1, 2}, {0, 4}, {4, 3}})),
            (Plane{50, 0, 0, 0, 53}));
}

}  // namespace
}  // namespace quno
