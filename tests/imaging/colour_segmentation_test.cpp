/*
 * Compares two kernels, Histogram2D and ColorExtract, with plain rules written out here on random
 * images, and with worked values on small ones. Histogram and LiteralHistogram2D draw a picture
 * from the same two planes and the pictures are compared whole, while OccupiedCells reduces a
 * picture to the cells that carry counts. Extracted applies a set of Ranges, and its result is
 * checked pixel by pixel. The random tests draw from one seeded generator in sequence, so an added
 * shape or draw changes the images after it.
 */
#include "imaging/colour_segmentation.h"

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
using test_support::kRed;
using test_support::kWhite;
using test_support::Plane;
using test_support::Shape;

// ---------------------------------------------------------------------------------------------
// Two-dimensional histogram

// The procedure as written down: one cell raised per pixel up to 255 with a running maximum, then
// the scaling of the non-empty cells, then the axes. The oracle of Histogram2D.
Plane LiteralHistogram2D(const Plane& horizontal, const Plane& vertical, int xsize, int ysize) {
  using Extended = long double;
  Plane out(horizontal.size(), 0);
  // Levels per cell, rounded to single precision before the divisions below. The rounding belongs
  // to the rule, since it can decide on which side of a cell border a value falls.
  const float xs = static_cast<float>(Extended{256} / xsize);
  const float ys = static_cast<float>(Extended{256} / ysize);
  int largest = 0;
  for (std::size_t i = 0; i < horizontal.size(); ++i) {
    const int column = static_cast<int>(static_cast<double>(horizontal[i] / Extended{xs}));
    const int row = static_cast<int>(static_cast<double>((255 - vertical[i]) / Extended{ys}));
    // at() throws if rounding ever carries the index past the end of the picture.
    unsigned char& cell = out.at(static_cast<std::size_t>(row) * xsize + column);
    if (cell != 255) ++cell;
    largest = std::max<int>(largest, cell);
  }
  // Only a non-empty cell reaches the division, so largest is at least 1 there. A count of 1 under
  // a largest of 255 becomes 1 * 255 / 255 + 128 = 129; the largest cell itself is cut from 383 to
  // 255.
  for (unsigned char& cell : out) {
    if (cell != 0) cell = static_cast<unsigned char>(std::min(255, cell * 255 / largest + 128));
  }
  // The axes come last and overwrite the counts in column 1 and in the last row but one.
  for (int y = 0; y < ysize; ++y) {
    for (int x = 0; x < xsize; ++x) {
      if ((x == 1 && xsize >= 2) || (y == ysize - 2 && ysize >= 2))
        out[static_cast<std::size_t>(y) * xsize + x] = 255;
    }
  }
  return out;
}

Plane Histogram(const Plane& horizontal, const Plane& vertical, int xsize, int ysize) {
  // The oracle never yields 77, so a cell that the kernel leaves unwritten fails the comparison.
  Plane out(horizontal.size(), 77);
  Histogram2D(horizontal.data(), vertical.data(), out.data(), xsize, ysize);
  return out;
}

// Colours drawn from a few, so that cells fill up beyond 255, or from all.
ColourImage RandomImage(Shape shape, int distinctColours, std::mt19937& rng) {
  const ColourImage palette = test_support::RandomColourImage(distinctColours, 1, rng);
  ColourImage image(shape.xsize, shape.ysize);
  std::uniform_int_distribution<int> pick(0, distinctColours - 1);
  for (std::size_t i = 0; i < image.size(); ++i) image.Set(i, palette.At(pick(rng)));
  return image;
}

TEST(Histogram2D, FollowsTheProcedureOnAnyShapeAndContent) {
  std::vector<Shape> shapes = AwkwardShapes();
  // Adds the smallest picture with both axes, sides that divide 256, and sides above 256, where a
  // cell is narrower than one level.
  for (const Shape more : {Shape{2, 2}, Shape{128, 3}, Shape{256, 2}, Shape{300, 7}, Shape{5, 400}})
    shapes.push_back(more);
  std::mt19937 rng(17);
  for (const Shape shape : shapes) {
    for (const int distinct : {1, 3, 40, 100000}) {
      // The palette is capped at four colours per pixel: 100000 becomes 8400 on the 300 x 7 shape
      // and 4 on the single pixel.
      const ColourImage image =
          RandomImage(shape, std::min<int>(distinct, shape.xsize * shape.ysize * 4), rng);
      SCOPED_TRACE(std::to_string(shape.xsize) + " x " + std::to_string(shape.ysize) + ", " +
                   std::to_string(distinct) + " colours");
      EXPECT_EQ(Histogram(image.r, image.g, shape.xsize, shape.ysize),
                LiteralHistogram2D(image.r, image.g, shape.xsize, shape.ysize));
      EXPECT_EQ(Histogram(image.r, image.b, shape.xsize, shape.ysize),
                LiteralHistogram2D(image.r, image.b, shape.xsize, shape.ysize));
    }
  }
}

// Non-axis cells of a picture that are not 0, as (x, y, value).
struct Cell {
  int x;
  int y;
  int value;
  bool operator==(const Cell&) const = default;
};

// Lists the cells row by row, the order an expected list must follow. A count beneath an axis is
// lost, so tests must keep the cells they expect off column 1 and row ysize - 2.
std::vector<Cell> OccupiedCells(const Plane& picture, int xsize, int ysize) {
  std::vector<Cell> cells;
  for (int y = 0; y < ysize; ++y) {
    for (int x = 0; x < xsize; ++x) {
      const bool axis = (x == 1 && xsize >= 2) || (y == ysize - 2 && ysize >= 2);
      const int value = picture[static_cast<std::size_t>(y) * xsize + x];
      if (!axis && value != 0) cells.push_back({x, y, value});
    }
  }
  return cells;
}

// Where a value pair lands: column trunc(h * width / 256), row trunc((255 - v) * height / 256).
struct CellCase {
  int xsize;
  int ysize;
  int h;
  int v;
  int column;
  int row;
};

TEST(Histogram2D, OneColourFillsOneCellShownAs255) {
  // At width 128 a column spans two levels, so 76 and 77 share column 38. For 100 x 10, 255 / 2.56
  // = 99.6 and 127 / 25.6 = 4.96 are both cut down.
  const CellCase cases[] = {{256, 256, 0, 255, 0, 0},     {256, 256, 255, 0, 255, 255},
                            {256, 256, 77, 100, 77, 155}, {128, 64, 76, 0, 38, 63},
                            {128, 64, 77, 3, 38, 63},     {100, 10, 255, 128, 99, 4},
                            {7, 1, 200, 200, 5, 0}};
  for (const CellCase& c : cases) {
    const std::size_t count = static_cast<std::size_t>(c.xsize) * c.ysize;
    // A lone occupied cell is also the largest, so it shows min(255, 255 + 128) whatever the
    // number of pixels.
    const Plane picture = Histogram(Plane(count, c.h), Plane(count, c.v), c.xsize, c.ysize);
    EXPECT_EQ(OccupiedCells(picture, c.xsize, c.ysize), (std::vector<Cell>{{c.column, c.row, 255}}))
        << c.xsize << " x " << c.ysize << ", pair " << c.h << ", " << c.v;
  }
}

// Cells counting 255 (the largest), 1, 127 and 126 pixels on one row of a 509-pixel-wide image:
// columns 0, 198, 397 and 497. With the largest count 255 a cell shows count + 128, at most 255.
TEST(Histogram2D, CellsShowTheirCountAbove128UpTo255) {
  struct Run {
    unsigned char value;
    int pixels;
  };
  Plane horizontal;
  // The run lengths add up to the width of 509. Value 100 goes to 100 * 509 / 256 = 198.8, hence
  // column 198.
  for (const Run run : {Run{0, 255}, Run{100, 1}, Run{200, 127}, Run{250, 126}})
    horizontal.insert(horizontal.end(), run.pixels, run.value);
  const int xsize = static_cast<int>(horizontal.size());
  const Plane picture = Histogram(horizontal, Plane(horizontal.size(), 0), xsize, 1);
  EXPECT_EQ(OccupiedCells(picture, xsize, 1),
            (std::vector<Cell>{{0, 0, 255}, {198, 0, 129}, {397, 0, 255}, {497, 0, 254}}));
  EXPECT_EQ(picture[1], 255) << "vertical axis";
}

TEST(Histogram2D, CountsStopAt255) {
  // The 300 pixels left at 0 fill column 0; value 255 goes to 255 * 400 / 256 = 398.4, hence
  // column 398.
  Plane horizontal(400, 0);
  std::fill_n(horizontal.begin(), 100, 255);
  const Plane picture = Histogram(horizontal, Plane(400, 0), 400, 1);
  // 300 pixels count as 255, so 100 pixels show 100 * 255 / 255 + 128, not 100 * 255 / 300 + 128.
  EXPECT_EQ(OccupiedCells(picture, 400, 1), (std::vector<Cell>{{0, 0, 255}, {398, 0, 228}}));
}

// ---------------------------------------------------------------------------------------------
// Extraction

struct Ranges {
  // Bounds are inclusive and may lie outside 0 .. 255; a minimum above its maximum admits no
  // value.
  int rMin, rMax, gMin, gMax, bMin, bMax;
};

constexpr Ranges kDefaultRanges{100, 255, 100, 255, 100, 255};

ColourImage Extracted(const ColourImage& image, Ranges c) {
  ColourImage out(image.xsize, image.ysize);
  ColorExtract(image.r.data(), image.g.data(), image.b.data(), out.r.data(), out.g.data(),
               out.b.data(), image.xsize, image.ysize, c.rMin, c.rMax, c.gMin, c.gMax, c.bMin,
               c.bMax);
  return out;
}

struct ExtractCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Colour colour;
  Ranges ranges;
  bool kept;
};

class ColorExtractTest : public testing::TestWithParam<ExtractCase> {};

TEST_P(ColorExtractTest, KeepsThePixelOnlyWithinAllThreeRanges) {
  const ExtractCase& c = GetParam();
  const ColourImage out = Extracted(ColourImage::Row({c.colour}), c.ranges);
  EXPECT_EQ(out.At(0), c.kept ? c.colour : (Colour{0, 0, 0}));
}

// In the bound cases the other two channels are 0 with the range 0 to 0, so only the bound under
// test decides. INT_MIN to INT_MAX spans more than an int holds, so subtracting the bounds in int
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorExtractTest,
    testing::Values(
        ExtractCase{"WhiteWithinDefaults", kWhite, kDefaultRanges, true},
        ExtractCase{"RedOutsideDefaults", kRed, kDefaultRanges, false},
        ExtractCase{"LowerBoundInclusive", {100, 0, 0}, {100, 100, 0, 0, 0, 0}, true},
        ExtractCase{"UpperBoundInclusive", {0, 0, 37}, {0, 0, 0, 0, 0, 37}, true},
        ExtractCase{"JustBelowLowerBound", {99, 0, 0}, {100, 100, 0, 0, 0, 0}, false},
        ExtractCase{"OneChannelFailingIsEnough", {150, 150, 99}, kDefaultRanges, false},
        ExtractCase{"MinimumAboveMaximum", {150, 150, 150}, {100, 255, 200, 100, 100, 255}, false},
        ExtractCase{"WidestIntRanges",
                    {0, 128, 255},
                    {INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX},
                    true},
        ExtractCase{"ReversedWidestIntRange",
                    {0, 128, 255},
                    {INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX},
                    false},
        ExtractCase{"RangeAbove255", {255, 255, 255}, {256, 300, 0, 255, 0, 255}, false},
        ExtractCase{"RangeBelowZero", {0, 0, 0}, {-5, -1, 0, 255, 0, 255}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorExtract, MatchesTheConjunctionOnRandomImagesAndRanges) {
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> bound(-10, 270);
  std::vector<Shape> shapes = AwkwardShapes();
  shapes.push_back({64, 64});
  for (const Shape shape : shapes) {
    const ColourImage image = test_support::RandomColourImage(shape.xsize, shape.ysize, rng);
    for (int trial = 0; trial < 20; ++trial) {
      // Braces evaluate the six draws from left to right, which fixes their order; function
      // arguments would not. Minimum and maximum are drawn independently, so reversed ranges occur
      // too.
      const Ranges ranges{bound(rng), bound(rng), bound(rng), bound(rng), bound(rng), bound(rng)};
      const ColourImage out = Extracted(image, ranges);
      for (std::size_t i = 0; i < image.size(); ++i) {
        const Colour c = image.At(i);
        const bool kept = ranges.rMin <= c.r && c.r <= ranges.rMax && ranges.gMin <= c.g &&
                          c.g <= ranges.gMax && ranges.bMin <= c.b && c.b <= ranges.bMax;
        ASSERT_EQ(out.At(i), kept ? c : (Colour{0, 0, 0})) << "pixel " << i << ", trial " << trial;
      }
    }
  }
}

}  // namespace
}  // namespace quno
