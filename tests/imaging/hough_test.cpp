#include "imaging/hough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gray_image_support.h"

namespace quno {
namespace detail {

// Found by argument-dependent lookup when a peak comparison fails.
static void PrintTo(const HoughPeak& peak, std::ostream* os) {
  *os << "(theta " << peak.theta << ", rho " << peak.rho << ")";
}

}  // namespace detail

namespace {

using detail::HoughPeak;
using test_support::GrayImage;

GrayImage WithPixels(int xsize, int ysize, std::initializer_list<std::pair<int, int>> white) {
  GrayImage image(xsize, ysize);
  for (const auto& [x, y] : white) image.At(x, y) = 255;
  return image;
}

// ---------------------------------------------------------------------------------------------
// The transform as first written down: sine and cosine per pixel and angle, the accumulator
// scanned rho outer and theta inner, every pixel of the plane tested when drawing. Kept as the
// oracle of the fast HoughLine.

double LiteralRadians(int theta) {
  return theta * 3.1415927410125732 / 180.0;
}

int LiteralDistance(int x, int y, double a) {
  return static_cast<int>(std::fabs(x * std::cos(a) + y * std::sin(a)));
}

HoughPeak LiteralPeak(const GrayImage& in) {
  const int span = in.xsize + in.ysize;
  std::vector<int> counters(static_cast<std::size_t>(span) * 180, 0);
  for (int y = 0; y < in.ysize; ++y) {
    for (int x = 0; x < in.xsize; ++x) {
      if (in.At(x, y) != 255) continue;
      for (int theta = 0; theta < 180; ++theta)
        ++counters[theta * span + LiteralDistance(x, y, LiteralRadians(theta))];
    }
  }
  int best = 0;
  HoughPeak peak;
  for (int rho = 0; rho < span; ++rho) {
    for (int theta = 0; theta < 180; ++theta) {
      if (counters[theta * span + rho] > best) {
        best = counters[theta * span + rho];
        peak = {theta, rho};
      }
    }
  }
  return peak;
}

void LiteralDraw(GrayImage& plane, HoughPeak line) {
  const double a = LiteralRadians(line.theta);
  for (int y = 0; y < plane.ysize; ++y) {
    for (int x = 0; x < plane.xsize; ++x) {
      if (LiteralDistance(x, y, a) == line.rho) plane.At(x, y) = 128;
    }
  }
}

GrayImage LiteralHoughLine(const GrayImage& in) {
  GrayImage out = in;
  LiteralDraw(out, LiteralPeak(in));
  return out;
}

GrayImage ApplyHoughLine(const GrayImage& in) {
  GrayImage out(in.xsize, in.ysize, 7);  // every sample is written
  HoughLine(in.data(), out.data(), in.xsize, in.ysize);
  return out;
}

// Random binary planes of every density, with some straight segments (whose pixels pile up in
// one counter, so that ties and near-ties between lines occur) and some gray levels near white
// that must not count.
GrayImage RandomBinary(int xsize, int ysize, std::mt19937& random) {
  GrayImage image(xsize, ysize);
  const double density = std::uniform_real_distribution<double>(0, 1)(random);
  const double share = density * density * density;  // mostly sparse
  std::bernoulli_distribution white(share);
  std::uniform_int_distribution<int> column(0, xsize - 1);
  std::uniform_int_distribution<int> row(0, ysize - 1);
  for (unsigned char& sample : image.samples) sample = white(random) ? 255 : 0;
  const int segments = std::uniform_int_distribution<int>(0, 3)(random);
  for (int s = 0; s < segments; ++s) {
    const int x0 = column(random), y0 = row(random), x1 = column(random), y1 = row(random);
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
      const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
      image.At(x, y) = 255;
    }
  }
  if (std::bernoulli_distribution(0.3)(random)) {
    for (int k = 0; k < 5; ++k) image.At(column(random), row(random)) = 254;
  }
  return image;
}

TEST(HoughLine, SameAsTheLiteralTransformOnRandomPlanes) {
  struct Shape {
    int xsize, ysize, trials;
  };
  const Shape shapes[] = {{1, 1, 4},   {1, 9, 20},   {9, 1, 20},   {2, 2, 20},
                          {13, 9, 80}, {40, 31, 80}, {64, 64, 30}, {97, 23, 30}};
  std::mt19937 random(2024);
  for (const Shape& shape : shapes) {
    for (int trial = 0; trial < shape.trials; ++trial) {
      const GrayImage in = RandomBinary(shape.xsize, shape.ysize, random);
      SCOPED_TRACE(std::to_string(shape.xsize) + " x " + std::to_string(shape.ysize) + " trial " +
                   std::to_string(trial));
      ASSERT_EQ(detail::StrongestHoughLine(in.data(), in.xsize, in.ysize), LiteralPeak(in));
      ASSERT_EQ(ApplyHoughLine(in), LiteralHoughLine(in));
    }
  }
}

// The fast drawing finds each row's pixels by bisection; every line a plane can produce, tested
// against every pixel. The blank plane is small, but holds lines of every angle and distance.
TEST(HoughLine, DrawsEveryLineLikeTestingEveryPixel) {
  const GrayImage blank(37, 23);
  for (int theta = 0; theta < 180; ++theta) {
    for (int rho = 0; rho < blank.xsize + blank.ysize; ++rho) {
      GrayImage fast = blank;
      detail::DrawHoughLine(fast.data(), fast.xsize, fast.ysize, {theta, rho});
      GrayImage literal = blank;
      LiteralDraw(literal, {theta, rho});
      ASSERT_EQ(fast, literal) << "theta " << theta << ", rho " << rho;
    }
  }
}

// Uniform planes: the all-white ones vote with every pixel, the all-black ones not at all.
TEST(HoughLine, SameAsTheLiteralTransformOnUniformPlanes) {
  for (const auto& [xsize, ysize] : {std::pair{1, 1}, {1, 12}, {12, 1}, {30, 20}}) {
    for (const unsigned char level : {0, 255}) {
      const GrayImage in(xsize, ysize, level);
      SCOPED_TRACE(std::to_string(xsize) + " x " + std::to_string(ysize) + " level " +
                   std::to_string(level));
      EXPECT_EQ(ApplyHoughLine(in), LiteralHoughLine(in));
    }
  }
}

// Hand-worked peaks. Only the largest count matters, then the smallest rho, then the smallest
// theta, and a line shares its counters with its mirror image through the origin.
struct PeakCase {
  std::string name;
  GrayImage in;
  HoughPeak peak;
  friend void PrintTo(const PeakCase& c, std::ostream* os) { *os << c.name; }
};

class HoughPeakTest : public testing::TestWithParam<PeakCase> {};

TEST_P(HoughPeakTest, StrongestCounter) {
  const PeakCase& c = GetParam();
  EXPECT_EQ(detail::StrongestHoughLine(c.in.data(), c.in.xsize, c.in.ysize), c.peak);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoughPeakTest,
    testing::Values(
        // Nothing counted: the starting values stay.
        PeakCase{"NoWhitePixel", GrayImage(8, 6), {0, 0}},
        // One vote per angle, so all counts are 1: rho 0 (|cos| < 1) beats theta 0 (rho 1).
        PeakCase{"OnePixelNextToTheOrigin", WithPixels(8, 6, {{1, 0}}), {1, 0}},
        // |5 cos| < 1 first at 79 degrees.
        PeakCase{"OnePixelOnTheTopRow", WithPixels(8, 6, {{5, 0}}), {79, 0}},
        // The column x = 5 counts 12 at (0, 5) but also at (175, 4): the same line seen from
        // the other side of the origin, with the smaller rho.
        PeakCase{"FullColumn",
                 WithPixels(12, 12,
                            {{5, 0},
                             {5, 1},
                             {5, 2},
                             {5, 3},
                             {5, 4},
                             {5, 5},
                             {5, 6},
                             {5, 7},
                             {5, 8},
                             {5, 9},
                             {5, 10},
                             {5, 11}}),
                 {175, 4}},
        // Row 4 at 90 degrees: sin is just below 1 and cos just below 0, so rho is 3, and 91
        // degrees ties with it.
        PeakCase{"RowSegment",
                 WithPixels(16, 10,
                            {{3, 4},
                             {4, 4},
                             {5, 4},
                             {6, 4},
                             {7, 4},
                             {8, 4},
                             {9, 4},
                             {10, 4},
                             {11, 4},
                             {12, 4}}),
                 {90, 3}},
        // A short column at x = 7 counts 4 at (0, 7) and at (179, 6); over rows 2 .. 5 its
        // pixels share rho 6 from 170 degrees on, and no smaller rho collects all four.
        PeakCase{"ColumnSegmentSeenFromTheOtherSide",
                 WithPixels(12, 8, {{7, 2}, {7, 3}, {7, 4}, {7, 5}}),
                 {170, 6}}),
    [](const auto& info) { return info.param.name; });

// The strongest line is drawn in 128 over the copy, across the whole plane.
TEST(HoughLine, RedrawsAStraightLineAcrossThePlane) {
  struct Case {
    GrayImage in;
    int column;  // -1: the line is row `row`
    int row;
  };
  GrayImage column(12, 12);
  for (int y = 0; y < 12; ++y) column.At(5, y) = 255;
  GrayImage rowSegment(16, 10);
  for (int x = 3; x <= 12; ++x) rowSegment.At(x, 4) = 255;
  rowSegment.At(14, 8) = 100;  // gray levels are copied
  for (const Case& c : {Case{column, 5, -1}, Case{rowSegment, -1, 4}}) {
    GrayImage expected = c.in;
    for (int y = 0; y < expected.ysize; ++y) {
      for (int x = 0; x < expected.xsize; ++x) {
        if (x == c.column || y == c.row) expected.At(x, y) = 128;
      }
    }
    EXPECT_EQ(ApplyHoughLine(c.in), expected);
  }
}

TEST(HoughLine, WithoutWhitePixelsDrawsColumnZero) {
  GrayImage in(6, 4, 30);
  in.At(3, 2) = 254;
  GrayImage expected = in;
  for (int y = 0; y < 4; ++y) expected.At(0, y) = 128;
  EXPECT_EQ(ApplyHoughLine(in), expected);
}

// ---------------------------------------------------------------------------------------------
// Line through a known point

// The worked values are given to four decimals; a float near 2 is exact to 2.4e-7.
constexpr float kWorkedValueTolerance = 5e-5f;

struct SlopeCase {
  std::string name;
  GrayImage in;
  int x0, y0;
  float parameter;  // p*, the lower edge of the winning bin of the last pass
  float slope;
  float slopeTolerance;
  friend void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }
};

class SlopeSearchTest : public testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeSearchTest, ChosenParameterAndSlope) {
  const SlopeCase& c = GetParam();
  const float parameter = detail::SearchSlopeParameter(
      detail::SlopeParameters(c.in.data(), c.in.xsize, c.in.ysize, c.x0, c.y0));
  EXPECT_NEAR(parameter, c.parameter, kWorkedValueTolerance);
  EXPECT_NEAR(detail::SlopeOfParameter(parameter), c.slope, c.slopeTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlopeSearchTest,
    testing::Values(
        // Every pass finds only empty bins and keeps bin 1.
        SlopeCase{"NoWhitePixel", GrayImage(12, 12), 5, 5, -1.9838f, -1.9838f, 5e-5f},
        // p = 2 for all; the slope is 1 / (1.9846 - 2), a nearly vertical line.
        SlopeCase{"StraightBelowAndAbove", WithPixels(12, 12, {{5, 0}, {5, 2}, {5, 9}, {5, 11}}), 5,
                  5, 1.9846f, -64.94f, 0.05f},
        SlopeCase{"OnlyThePointItself", WithPixels(12, 12, {{5, 5}}), 5, 5, 1.9846f, -64.94f,
                  0.05f},
        // Rows grow downward: (x0 + 2k, y0 + k) has the slope (y0 - y) / (x0 - x) = 0.5.
        SlopeCase{"SlopeOneHalf",
                  WithPixels(20, 12, {{2, 1}, {4, 2}, {6, 3}, {10, 5}, {14, 7}, {18, 9}}), 8, 4,
                  0.4948f, 0.4948f, 5e-5f},
        // A point outside the plane works the same way.
        SlopeCase{"SlopeOneHalfFromOutside", WithPixels(20, 12, {{0, 2}, {2, 3}, {6, 5}, {10, 7}}),
                  -4, 0, 0.4948f, 0.4948f, 5e-5f}),
    [](const auto& info) { return info.param.name; });

TEST(SlopeParameter, FoldsSlopesIntoMinusOneToThree) {
  struct Case {
    int x, y, x0, y0;
    float parameter;
  };
  const Case cases[] = {
      {7, 3, 7, 9, 2.0f},         // vertical
      {7, 9, 7, 9, 2.0f},         // the point itself
      {4, 1, 2, 2, -0.5f},        // flat: the slope itself
      {0, 0, 2, 2, 1.0f},         // slope 1 stays as it is
      {4, 0, 2, 2, -1.0f},        // slope -1 too
      {3, 0, 2, 2, 1.5f},         // slope -2: 1 / -2 + 2
      {2, 2, 3, 6, 2.25f},        // slope 4: 1 / 4 + 2
      {0, 0, 3, 1, 1.0f / 3.0f},  // a slope rounded to a float
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(detail::SlopeParameter(c.x, c.y, c.x0, c.y0), c.parameter)
        << "(" << c.x << ", " << c.y << ") from (" << c.x0 << ", " << c.y0 << ")";
  }
}

GrayImage ApplyThroughPoint(const GrayImage& in, int x0, int y0) {
  GrayImage out(in.xsize, in.ysize, 7);
  HoughLineThroughPoint(in.data(), out.data(), in.xsize, in.ysize, x0, y0);
  return out;
}

// Without white pixels the slope is -1.9838; each row y gets the column (y - y0) / s + x0,
// truncated toward zero, so columns just left of 0 still land in column 0.
TEST(HoughLineThroughPoint, DrawsOnePixelPerRowTruncatedTowardZero) {
  struct Case {
    int x0, y0;
    std::vector<int> columns;  // per row, -1 for none
  };
  const Case cases[] = {
      {5, 5, {7, 7, 6, 6, 5, 5, 4, 3, 3, 2, 2, 1}},
      {1, 5, {3, 3, 2, 2, 1, 1, 0, 0, 0, -1, -1, -1}},
  };
  GrayImage in(12, 12, 40);
  for (const Case& c : cases) {
    GrayImage expected = in;
    for (int y = 0; y < 12; ++y) {
      if (c.columns[y] >= 0) expected.At(c.columns[y], y) = 128;
    }
    EXPECT_EQ(ApplyThroughPoint(in, c.x0, c.y0), expected) << "point " << c.x0 << ", " << c.y0;
  }
}

TEST(HoughLineThroughPoint, DrawsTheLineThroughWhitePixels) {
  const GrayImage in = WithPixels(20, 12, {{2, 1}, {4, 2}, {6, 3}, {10, 5}, {14, 7}, {18, 9}});
  const GrayImage out = ApplyThroughPoint(in, 8, 4);
  // Slope 0.4948: (y - 4) / 0.4948 + 8, truncated; row 0 gives -0.08, so column 0, and rows 10
  // and 11 fall right of the plane.
  const int columns[12] = {0, 1, 3, 5, 8, 10, 12, 14, 16, 18, -1, -1};
  GrayImage expected = in;
  for (int y = 0; y < 12; ++y) {
    if (columns[y] >= 0) expected.At(columns[y], y) = 128;
  }
  EXPECT_EQ(out, expected);
}

// ---------------------------------------------------------------------------------------------
// Point mark

TEST(DrawPointMark, CrossOfTwentyBySamplesClippedAtTheBorder) {
  struct Case {
    int x0, y0;
    int rowsFrom, rowsTo;        // of column x0, empty when rowsFrom > rowsTo
    int columnsFrom, columnsTo;  // of row y0
  };
  const Case cases[] = {
      {15, 14, 4, 23, 5, 24},    // inside: rows and columns -10 .. +9
      {2, 3, 0, 12, 0, 11},      // top left corner
      {28, 27, 17, 29, 18, 29},  // bottom right corner
      {-1, 5, 1, 0, 0, 8},       // left of the plane: only the row part
      {12, 31, 21, 29, 1, 0},    // below the plane: only the column part
      {INT_MIN, INT_MAX, 1, 0, 1, 0},
      {INT_MAX, INT_MIN, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    GrayImage plane(30, 30, 200);
    GrayImage expected = plane;
    for (int y = c.rowsFrom; y <= c.rowsTo; ++y) expected.At(c.x0, y) = 128;
    for (int x = c.columnsFrom; x <= c.columnsTo; ++x) expected.At(x, c.y0) = 128;
    DrawPointMark(plane.data(), plane.xsize, plane.ysize, c.x0, c.y0);
    EXPECT_EQ(plane, expected) << "point " << c.x0 << ", " << c.y0;
  }
}

// ---------------------------------------------------------------------------------------------
// Awkward shapes, contents and points: only the plane is touched (the sanitizer builds check the
// bounds and the conversions), the input stays as it was, and only 128 is ever drawn.

::testing::AssertionResult OnlyLineLevelAdded(const GrayImage& out, const GrayImage& in) {
  for (std::size_t i = 0; i < in.samples.size(); ++i) {
    if (out.samples[i] != in.samples[i] && out.samples[i] != 128)
      return ::testing::AssertionFailure() << "sample " << i << " became " << int{out.samples[i]};
  }
  return ::testing::AssertionSuccess();
}

TEST(HoughAwkwardInputs, StayInsideThePlane) {
  std::mt19937 random(99);
  const std::pair<int, int> shapes[] = {{1, 1}, {1, 17}, {17, 1}, {2, 3}, {25, 25}};
  for (const auto& [xsize, ysize] : shapes) {
    const GrayImage contents[] = {GrayImage(xsize, ysize, 0), GrayImage(xsize, ysize, 255),
                                  RandomBinary(xsize, ysize, random)};
    const std::pair<int, int> points[] = {{0, 0},
                                          {xsize / 2, ysize / 2},
                                          {xsize, ysize},
                                          {-3, ysize + 4},
                                          {INT_MAX, INT_MAX},
                                          {INT_MIN, INT_MIN},
                                          {INT_MAX, INT_MIN},
                                          {INT_MIN, 0},
                                          {0, INT_MAX}};
    for (const GrayImage& in : contents) {
      const GrayImage untouched = in;
      SCOPED_TRACE(std::to_string(xsize) + " x " + std::to_string(ysize));
      EXPECT_TRUE(OnlyLineLevelAdded(ApplyHoughLine(in), in));
      for (const auto& [x0, y0] : points) {
        GrayImage out = ApplyThroughPoint(in, x0, y0);
        DrawPointMark(out.data(), out.xsize, out.ysize, x0, y0);
        EXPECT_TRUE(OnlyLineLevelAdded(out, in)) << "point " << x0 << ", " << y0;
      }
      EXPECT_EQ(in, untouched);
    }
  }
}

}  // namespace
}  // namespace quno
