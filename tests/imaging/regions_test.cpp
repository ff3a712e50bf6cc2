/*
 * Checks region labeling, measuring, extraction and masking on gray planes, both against worked
 * pictures and numbers and against slow literal versions that must agree exactly. Data runs
 * through the steps in order: labeling turns 255 samples into region labels, measuring reads that
 * label plane and yields features plus a drawn plane, and extraction and masking use the labels
 * and one feature. Region r carries the value 100 + r throughout, so one byte has room for regions
 * 0 to 154, while 255 means an unlabeled object before labeling and a path or centroid mark after
 * measuring. Output planes and feature arrays are filled with odd values before each call, so that
 * a place left unwritten shows up as a difference.
 */
#include "imaging/regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::GrayImage;

// Pictures with region labels: '.' 0, '#' 255, 'W' 255 (a path or centroid mark), 'a' 100,
// 'b' 101, 'c' 102, 'g' 77 (a stray gray).
GrayImage LabelPicture(std::initializer_list<std::string_view> rows) {
  // '#' and 'W' map to the same 255, so they are interchangeable in comparisons and differ only
  // for the reader. A character outside the table makes at() throw instead of becoming a silent 0.
  static const std::map<char, unsigned char> legend = {
      {'.', 0}, {'#', 255}, {'W', 255}, {'a', 100}, {'b', 101}, {'c', 102}, {'g', 77}};
  // The first row sets the width, so at least one row is needed. A shorter later row throws in
  // row.at, while the excess of a longer one is ignored.
  GrayImage image(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
  int y = 0;
  for (std::string_view row : rows) {
    for (int x = 0; x < image.xsize; ++x) image.At(x, y) = legend.at(row.at(x));
    ++y;
  }
  return image;
}

// The picture is taken by value and returned, so calls can be nested to stack rectangles, a later
// one overwriting an earlier one. With value 0 it cuts a hole. The rectangle must lie inside the
// plane, as nothing is clipped here.
GrayImage WithRectangle(GrayImage image, int x0, int y0, int width, int height,
                        unsigned char value = 255) {
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) image.At(x, y) = value;
  }
  return image;
}

// Lets a float be compared with a worked decimal as text: four diagonal steps, 4 sqrt 2 =
// 5.65685..., become "5.6569".
std::string Decimals4(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return text;
}

// The default count is one that no labeling reports, so a call that fails to set it is noticed
// even where 0 is expected.
struct Labeling {
  int status = 0;
  int count = -7;
  GrayImage label;
};

// Entry r of every vector belongs to the region labeled 100 + r, also when that region is empty.
struct Measurement {
  GrayImage measured;
  std::vector<float> area, perimeter, circularity;
  std::vector<int> centroidX, centroidY;
};

// The output starts as 33, a value that no legend picture contains, so background samples have to
// be written too and not just the objects.
Labeling Label(const GrayImage& in) {
  Labeling result;
  result.label = GrayImage(in.xsize, in.ysize, 33);
  result.status = LabelRegions(in.data(), result.label.data(), in.xsize, in.ysize, &result.count);
  return result;
}

// The arrays are sized here from count, which therefore must not be negative. The -1 presets
// differ from the zeros expected for an empty region, so a skipped entry cannot pass as a measured
// one.
Measurement Measure(const GrayImage& label, int count) {
  Measurement m;
  m.measured = GrayImage(label.xsize, label.ysize, 33);
  m.area.assign(count, -1.0f);
  m.perimeter.assign(count, -1.0f);
  m.circularity.assign(count, -1.0f);
  m.centroidX.assign(count, -1);
  m.centroidY.assign(count, -1);
  MeasureRegions(label.data(), m.measured.data(), label.xsize, label.ysize, count, m.area.data(),
                 m.perimeter.data(), m.circularity.data(), m.centroidX.data(), m.centroidY.data());
  return m;
}

// ---------------------------------------------------------------------------------------------
// The labeling and measuring as first written down, kept as the oracles of the fast ones.

// Each region grows from its first sample by whole-plane sweeps, neighbours visited upper-left,
// up, upper-right, left, right, lower-left, down, lower-right, coordinates clamped into the plane.
Labeling LiteralLabel(const GrayImage& in) {
  // The copy of the input is both the work plane and the result, so samples that are neither 255
  // nor reached by a region keep their gray.
  Labeling result{0, 0, in};
  GrayImage& plane = result.label;
  const int w = in.xsize;
  const int h = in.ysize;
  // Together the offsets give 8-connectivity, so corners join. Clamping adds no false neighbour:
  // from x = 0 the step (-1, 1) ends at (0, y + 1), which is a neighbour anyway.
  constexpr int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  constexpr int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  int v = 100;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (plane.At(x, y) != 255) continue;
      // After label 254 the next value would be 255, the mark of an unlabeled object. The test
      // comes before the write, so the object that finds no label stays 255 while the 155 earlier
      // regions keep theirs, and the count is reported as 0.
      if (v == 255) return {-1, 0, plane};
      plane.At(x, y) = static_cast<unsigned char>(v);
      // One sweep carries growth far to the right and down but only one step up or to the left, so
      // sweeps repeat until one changes nothing. This ends because each change uses up a 255
      // sample.
      for (bool changed = true; changed;) {
        changed = false;
        for (int yy = 0; yy < h; ++yy) {
          for (int xx = 0; xx < w; ++xx) {
            // The sweep looks at every sample equal to v, not just those reached from the seed. A
            // sample that held v in the input thus grows as well, which can give one region
            // several separate parts.
            if (plane.At(xx, yy) != v) continue;
            for (int k = 0; k < 8; ++k) {
              unsigned char& n =
                  plane.At(std::clamp(xx + dx[k], 0, w - 1), std::clamp(yy + dy[k], 0, h - 1));
              if (n == 255) {
                n = static_cast<unsigned char>(v);
                changed = true;
              }
            }
          }
        }
      }
      ++v;
    }
  }
  // v has already moved past the last label used: three regions leave it at 103, giving 3.
  result.count = v - 100;
  return result;
}

// One full scan per region with float count and sums, then the boundary trace; the centroid marks
// are set after every region has been measured. An empty region measures 0 and gets no mark.
Measurement LiteralMeasure(const GrayImage& label, int count) {
  Measurement m;
  // All regions are scanned and traced in this one plane, so a path drawn for an earlier region
  // can overwrite samples of a later one before that one is counted. The order of the regions is
  // therefore part of the result.
  m.measured = label;
  GrayImage& plane = m.measured;
  for (int r = 0; r < count; ++r) {
    const int v = 100 + r;
    float n = 0.0f;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (int y = 0; y < plane.ysize; ++y) {
      for (int x = 0; x < plane.xsize; ++x) {
        // Values above 254 are no labels. Without this test region 155 would look for 255 and
        // count the paths already drawn.
        if (v > 254 || plane.At(x, y) != v) continue;
        n += 1.0f;
        sumX += static_cast<float>(x);
        sumY += static_cast<float>(y);
      }
    }
    // Leaving here avoids dividing by zero, and pushing a value to all five vectors keeps their
    // indices in step with the region number.
    if (n == 0.0f) {
      m.area.push_back(0.0f);
      m.perimeter.push_back(0.0f);
      m.circularity.push_back(0.0f);
      m.centroidX.push_back(0);
      m.centroidY.push_back(0);
      continue;
    }
    m.area.push_back(n);
    // The conversion truncates: a 10 x 10 square in columns 2 to 11 sums to 650, and 650 / 100 =
    // 6.5 gives column 6. Dividing in long double keeps the quotient from being rounded to a float
    // first.
    m.centroidX.push_back(static_cast<int>(static_cast<long double>(sumX) / n));
    m.centroidY.push_back(static_cast<int>(static_cast<long double>(sumY) / n));
    // The trace draws into the plane, so it follows the scan that has already taken this region's
    // count and sums.
    const float p = TracePerimeter(plane.data(), plane.xsize, plane.ysize, v);
    m.perimeter.push_back(p);
    // Only the final result is rounded to float. For the 3 x 3 square, 9 * 12.566 / 13.6569^2
    // gives 0.6064.
    m.circularity.push_back(static_cast<float>(static_cast<long double>(n) * 12.566370964050293 /
                                               (static_cast<long double>(p) * p)));
  }
  // A centroid may lie on a sample of another region, as with a dot in the middle of a ring.
  // Marking inside the loop above would turn that sample to 255 before its own region was counted.
  // The area test keeps empty regions, whose centroid is stored as (0, 0), from marking the
  // corner.
  for (int r = 0; r < count; ++r) {
    if (m.area[r] > 0.0f) plane.At(m.centroidX[r], m.centroidY[r]) = 255;
  }
  return m;
}

// Equality of two planes, reporting the first difference only (the planes may be large).
testing::AssertionResult SamePlane(const GrayImage& a, const GrayImage& b) {
  // Sizes are compared first because the loops index both planes with the bounds of a.
  if (a.xsize != b.xsize || a.ysize != b.ysize)
    return testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.ysize; ++y) {
    for (int x = 0; x < a.xsize; ++x) {
      if (a.At(x, y) != b.At(x, y)) {
        // The int{...} conversions make the stream print numbers; an unsigned char would come out
        // as a character.
        return testing::AssertionFailure() << "(" << x << ", " << y << "): " << int{a.At(x, y)}
                                           << " against " << int{b.At(x, y)};
      }
    }
  }
  return testing::AssertionSuccess();
}

// Floats are compared for equality without tolerance, so the fast version has to reproduce each
// rounding of the literal one. The checks are non-fatal, so one run reports every feature that
// differs.
void ExpectSameMeasurement(const Measurement& fast, const Measurement& literal) {
  EXPECT_TRUE(SamePlane(fast.measured, literal.measured));
  EXPECT_EQ(fast.area, literal.area);
  EXPECT_EQ(fast.perimeter, literal.perimeter);
  EXPECT_EQ(fast.circularity, literal.circularity);
  EXPECT_EQ(fast.centroidX, literal.centroidX);
  EXPECT_EQ(fast.centroidY, literal.centroidY);
}

// Labels and measures in both ways and expects identical results; the input stays as it was.
void ExpectSameAsLiteral(const GrayImage& in) {
  const GrayImage before = in;
  const Labeling fast = Label(in);
  const Labeling literal = LiteralLabel(in);
  // A failing ASSERT leaves only this helper, not the calling test. A caller that wants to stop
  // has to ask HasFatalFailure().
  ASSERT_EQ(fast.status, literal.status);
  ASSERT_EQ(fast.count, literal.count);
  ASSERT_TRUE(SamePlane(fast.label, literal.label));
  ASSERT_TRUE(SamePlane(in, before));
  // After a failed labeling the partial planes have been compared and the count is 0, so there are
  // no regions to measure.
  if (fast.status != 0) return;
  ExpectSameMeasurement(Measure(fast.label, fast.count),
                        LiteralMeasure(literal.label, literal.count));
}

// ---------------------------------------------------------------------------------------------
// Worked values

struct WorkedCase {
  const char* name;
  GrayImage image;  // one object
  float area;
  const char* perimeter;  // to four decimals, as the feature table prints it
  const char* circularity;
  int centroidX;
  int centroidY;
};

class WorkedValuesTest : public testing::TestWithParam<WorkedCase> {};

// Area and centroid are compared exactly, perimeter and circularity as four-decimal text. The
// circularity check is left out for a case that gives no text for it.
TEST_P(WorkedValuesTest, MeasuresTheWorkedValues) {
  const WorkedCase& c = GetParam();
  const Labeling labeling = Label(c.image);
  ASSERT_EQ(labeling.status, 0);
  ASSERT_EQ(labeling.count, 1);
  const Measurement m = Measure(labeling.label, 1);
  EXPECT_EQ(m.area[0], c.area);
  EXPECT_EQ(Decimals4(m.perimeter[0]), c.perimeter);
  if (c.circularity[0] != '\0') {
    EXPECT_EQ(Decimals4(m.circularity[0]), c.circularity);
  }
  EXPECT_EQ(m.centroidX[0], c.centroidX);
  EXPECT_EQ(m.centroidY[0], c.centroidY);
}

// Around a filled w x h rectangle the path has 2(w - 1) + 2(h - 1) straight steps and four
// diagonal ones. That gives 0 + 5.6569 for the single sample, 8 + 5.6569 for the 3 x 3 square, 36
// + 5.6569 for the 10 x 10 square and 4 + 5.6569 for three in a row.
INSTANTIATE_TEST_SUITE_P(
    Shapes, WorkedValuesTest,
    testing::Values(WorkedCase{"SinglePixel", WithRectangle(GrayImage(5, 5), 2, 2, 1, 1), 1,
                               "5.6569", "0.3927", 2, 2},
                    WorkedCase{"Square3", WithRectangle(GrayImage(7, 7), 2, 2, 3, 3), 9, "13.6569",
                               "0.6064", 3, 3},
                    WorkedCase{"Square10", WithRectangle(GrayImage(14, 14), 2, 2, 10, 10), 100,
                               "41.6569", "0.7242", 6, 6},
                    // The worked decimal is that of the path 4 + 4 sqrt 2.
                    WorkedCase{"ThreeInARow", WithRectangle(GrayImage(7, 5), 2, 2, 3, 1), 3,
                               "9.6569", "", 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins down where things are drawn: the path takes background samples just outside the region, the
// centroid (3, 3) becomes 255, and the other region samples keep their label.
TEST(MeasureRegions, DrawsLabelGrayPathOutsideAndCentroidMark) {
  const GrayImage label = LabelPicture({".......",  //
                                        ".......",  //
                                        "..aaa..",  //
                                        "..aaa..",  //
                                        "..aaa..",  //
                                        ".......",  //
                                        "......."});
  const Measurement m = Measure(label, 1);
  // The path cuts the corners with diagonal steps.
  EXPECT_EQ(m.measured, LabelPicture({".......",  //
                                      "..WWW..",  //
                                      ".WaaaW.",  //
                                      ".WaWaW.",  //
                                      ".WaaaW.",  //
                                      "..WWW..",  //
                                      "......."}));
}

// ---------------------------------------------------------------------------------------------
// Labeling

struct LabelCase {
  const char* name;
  GrayImage in;
  GrayImage expected;
  int count;
};

class LabelRegionsTest : public testing::TestWithParam<LabelCase> {};

// The literal labeling is held to the same expected picture, so a failure tells whether the fast
// version or the expectation and its oracle are at odds.
TEST_P(LabelRegionsTest, NumbersRegionsInRasterOrderOfFirstSamples) {
  const LabelCase& c = GetParam();
  const Labeling labeling = Label(c.in);
  EXPECT_EQ(labeling.status, 0);
  EXPECT_EQ(labeling.count, c.count);
  EXPECT_EQ(labeling.label, c.expected);
  EXPECT_EQ(LiteralLabel(c.in).label, c.expected) << "the oracle disagrees";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LabelRegionsTest,
    testing::Values(
        LabelCase{"NoObject", LabelPicture({"....", ".g..", "...."}),
                  LabelPicture({"....", ".g..", "...."}), 0},
        LabelCase{
            "SquaresTouchingAtACornerAreOneRegion",
            LabelPicture({"........", "..##....", "..##....", "....##..", "....##..", "....##.."}),
            LabelPicture({"........", "..aa....", "..aa....", "....aa..", "....aa..", "....aa.."}),
            1},
        LabelCase{"AntiDiagonalCornerToo",
                  LabelPicture({"......", "....#.", "...#..", "..#...", "......"}),
                  LabelPicture({"......", "....a.", "...a..", "..a...", "......"}), 1},
        // The small region further right starts first in raster order.
        LabelCase{"FirstInRasterOrderIsRegionZero",
                  LabelPicture({"..........", ".......#..", "..........", ".####.....",
                                ".####.....", ".####...#.", ".........."}),
                  LabelPicture({"..........", ".......a..", "..........", ".bbbb.....",
                                ".bbbb.....", ".bbbb...c.", ".........."}),
                  3},
        // A region that extends upward and leftward from its first sample.
        LabelCase{"SpiralGrowsBackwards",
                  LabelPicture({".........", ".#######.", ".#.....#.", ".#.###.#.", ".#.#...#.",
                                ".#.#####.", "........."}),
                  LabelPicture({".........", ".aaaaaaa.", ".a.....a.", ".a.aaa.a.", ".a.a...a.",
                                ".a.aaaaa.", "........."}),
                  1},
        // A sample that already holds 100 grows region 0 when it is labeled, drawing in the
        // object next to it, although that object starts after region 1 in raster order.
        LabelCase{
            "StraySampleWithTheFirstLabelJoinsItsNeighbour",
            LabelPicture({"#.......", "........", "...#....", "........", ".....a#.", "........"}),
            LabelPicture({"a.......", "........", "...b....", "........", ".....aa.", "........"}),
            2}),
    [](const auto& info) { return std::string(info.param.name); });

// 156 single samples, three apart: 13 per row.
GrayImage Dots(int count) {
  // The plane fits 13 columns and 12 rows of dots with two free samples at each edge: the last
  // column is 2 + 3 * 12 = 38 of 0 to 40, the last row 2 + 3 * 11 = 35 of 0 to 37. Two empty
  // samples between dots keep them from joining, so count may go up to 156.
  GrayImage image(41, 38);
  for (int i = 0; i < count; ++i) image.At(2 + 3 * (i % 13), 2 + 3 * (i / 13)) = 255;
  return image;
}

TEST(LabelRegions, LabelsAtMost155Regions) {
  const Labeling most = Label(Dots(155));
  ASSERT_EQ(most.status, 0);
  EXPECT_EQ(most.count, 155);
  // Dots are placed in raster order, so dot i is region i; the last, i = 154, holds 254, the
  // highest label.
  for (int i = 0; i < 155; ++i) {
    EXPECT_EQ(most.label.At(2 + 3 * (i % 13), 2 + 3 * (i / 13)), 100 + i) << "dot " << i;
  }

  // One object too many has to fail as a whole: the status is -1 and the count 0, not 155,
  // although the plane keeps the labels given so far.
  const Labeling tooMany = Label(Dots(156));
  EXPECT_EQ(tooMany.status, -1);
  EXPECT_EQ(tooMany.count, 0);
  // The first 155 are labeled, the last is left as it was.
  GrayImage partial = most.label;
  // This is dot 155: 155 % 13 = 12 and 155 / 13 = 11.
  partial.At(2 + 3 * 12, 2 + 3 * 11) = 255;
  EXPECT_EQ(tooMany.label, partial);
}

// ---------------------------------------------------------------------------------------------
// Centroid marks never take samples out of a region.

TEST(MeasureRegions, DotInsideARingKeepsItsSample) {
  const GrayImage in = LabelPicture({".........",  //
                                     ".........",  //
                                     "..#####..",  //
                                     "..#...#..",  //
                                     "..#.#.#..",  //
                                     "..#...#..",  //
                                     "..#####..",  //
                                     ".........",  //
                                     "........."});
  const Labeling labeling = Label(in);
  ASSERT_EQ(labeling.count, 2);
  // The ring is region 0 because its top row comes first in raster order, so it is measured before
  // the dot. If its mark were set at once, the dot's only sample would be gone and its area 0
  // instead of 1.
  const Measurement m = Measure(labeling.label, 2);
  EXPECT_EQ(m.centroidX[0], 4);  // the ring's centroid is the dot
  EXPECT_EQ(m.centroidY[0], 4);
  EXPECT_EQ(m.area[1], 1.0f);
  EXPECT_EQ(Decimals4(m.perimeter[1]), "5.6569");
  EXPECT_EQ(Decimals4(m.circularity[1]), "0.3927");
  EXPECT_EQ(m.centroidX[1], 4);
  EXPECT_EQ(m.centroidY[1], 4);
  // The dot's path runs through the four samples beside it; both centroid marks lie on the dot.
  EXPECT_EQ(m.measured, LabelPicture({".........",  //
                                      "..WWWWW..",  //
                                      ".WaaaaaW.",  //
                                      ".Wa.W.aW.",  //
                                      ".WaWWWaW.",  //
                                      ".Wa.W.aW.",  //
                                      ".WaaaaaW.",  //
                                      "..WWWWW..",  //
                                      "........."}));
}

TEST(MeasureRegions, BlockInsideARingKeepsItsCentre) {
  // Clearing 5 x 5 samples inside the 7 x 7 block leaves a ring one sample wide. The 3 x 3 block
  // then sits in the middle with one free sample all round, enough to stay a region of its own.
  const GrayImage ring = WithRectangle(WithRectangle(GrayImage(11, 11), 2, 2, 7, 7), 3, 3, 5, 5, 0);
  const Labeling labeling = Label(WithRectangle(ring, 4, 4, 3, 3));
  ASSERT_EQ(labeling.count, 2);
  const Measurement m = Measure(labeling.label, 2);
  EXPECT_EQ(m.centroidX[0], 5);
  EXPECT_EQ(m.centroidY[0], 5);
  // An early mark of the ring at (5, 5) would leave 8 here.
  EXPECT_EQ(m.area[1], 9.0f);
  EXPECT_EQ(Decimals4(m.perimeter[1]), "13.6569");
  EXPECT_EQ(Decimals4(m.circularity[1]), "0.6064");
  EXPECT_EQ(m.centroidX[1], 5);
  EXPECT_EQ(m.centroidY[1], 5);
  EXPECT_EQ(m.measured.At(5, 5), 255);
}

// ---------------------------------------------------------------------------------------------
// The fast labeling and measuring against the literal procedures

// Objects at the given density; with `strays`, a tenth of the samples becomes another value,
// mostly one of the first label values (they join regions and lose samples to earlier paths).
GrayImage RandomBinary(int xsize, int ysize, double density, bool strays, std::mt19937& rng) {
  // The generator is passed by reference and moves on with each call, so the pictures depend on
  // the order in which a test asks for them.
  GrayImage image(xsize, ysize);
  std::bernoulli_distribution object(density);
  std::bernoulli_distribution stray(strays ? 0.1 : 0.0);
  // 100 and 101 are listed twice and so are drawn twice as often as the others. Low labels matter
  // most because even a picture with few regions gets as far as using them.
  const unsigned char grays[] = {100, 100, 101, 101, 102, 103, 104, 106, 1, 77, 99, 128, 200, 254};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(grays) - 1);
  for (unsigned char& sample : image.samples) {
    sample = object(rng) ? 255 : 0;
    // A stray replaces whatever was drawn, so it can punch a hole in an object as well as appear
    // in the background.
    if (stray(rng)) sample = grays[pick(rng)];
  }
  return image;
}

// `count` separate objects: random non-empty 2 x 2 patterns in cells three samples apart, inside
// the cleared frame.
GrayImage CountedObjects(int count, bool strays, std::mt19937& rng) {
  // There are 14 * 12 = 168 cells, the upper limit for count.
  constexpr int kColumns = 14;
  constexpr int kRows = 12;
  GrayImage image(4 + 3 * kColumns, 4 + 3 * kRows);
  std::vector<int> cells(kColumns * kRows);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) cells[i] = i;
  // Taking the first entries of a shuffled list gives distinct cells, so no two objects share one.
  std::shuffle(cells.begin(), cells.end(), rng);
  // Starting at 1 leaves out the empty pattern. Any samples of a 2 x 2 block touch at least at a
  // corner: bits 9 sets upper-left and lower-right, still one region. Without strays the number of
  // regions is therefore exactly count.
  std::uniform_int_distribution<int> pattern(1, 15);
  for (int i = 0; i < count; ++i) {
    const int bits = pattern(rng);
    const int x0 = 2 + 3 * (cells[i] % kColumns);
    const int y0 = 2 + 3 * (cells[i] / kColumns);
    for (int b = 0; b < 4; ++b) {
      if (bits & (1 << b)) image.At(x0 + b % 2, y0 + b / 2) = 255;
    }
  }
  // Strays go only onto empty samples inside the frame, so they never remove an object. They can
  // still lower the number of regions, since one with a label value may join objects on both sides
  // of a gap.
  if (strays) {
    std::uniform_int_distribution<int> x(2, image.xsize - 3);
    std::uniform_int_distribution<int> y(2, image.ysize - 3);
    std::uniform_int_distribution<int> value(100, 254);
    for (int i = 0; i < 12; ++i) {
      unsigned char& sample = image.At(x(rng), y(rng));
      if (sample == 0) sample = static_cast<unsigned char>(value(rng));
    }
  }
  return image;
}

struct NoiseShape {
  int xsize;
  int ysize;
};

class AgainstLiteralTest : public testing::TestWithParam<NoiseShape> {};

TEST_P(AgainstLiteralTest, NoiseGivesIdenticalLabelsAndMeasurements) {
  const NoiseShape shape = GetParam();
  // A seed made from the shape gives each size its own pictures and the same ones on every run, so
  // a failure can be repeated.
  std::mt19937 rng(static_cast<unsigned>(shape.xsize * 1009 + shape.ysize));
  for (const double density : {0.05, 0.3, 0.5, 0.7, 0.95}) {
    for (int trial = 0; trial < 20; ++trial) {
      // Odd trials get strays. Trials 3, 7, 11 and so on also skip the frame clearing below, so
      // objects on the border are met together with strays.
      GrayImage image = RandomBinary(shape.xsize, shape.ysize, density, trial % 2 == 1, rng);
      // Mostly as the dialogs prepare it; every fourth keeps objects on the border.
      if (trial % 4 != 3) ClearTwoPixelFrame(image.data(), image.xsize, image.ysize);
      SCOPED_TRACE("density " + std::to_string(density) + " trial " + std::to_string(trial));
      ExpectSameAsLiteral(image);
      // Ends the test at the first differing picture instead of repeating the failure for the
      // remaining ones.
      if (HasFatalFailure()) return;
    }
  }
}

// Clearing the frame empties every plane up to four samples wide or high, so for the small shapes
// only the unframed trials contain objects.
INSTANTIATE_TEST_SUITE_P(Shapes, AgainstLiteralTest,
                         testing::Values(NoiseShape{1, 1}, NoiseShape{1, 9}, NoiseShape{9, 1},
                                         NoiseShape{4, 4}, NoiseShape{5, 5}, NoiseShape{13, 9},
                                         NoiseShape{17, 31}, NoiseShape{32, 32},
                                         NoiseShape{61, 47}),
                         [](const auto& info) {
                           return std::to_string(info.param.xsize) + "x" +
                                  std::to_string(info.param.ysize);
                         });

TEST(AgainstLiteral, AroundTheLastLabel) {
  std::mt19937 rng(156);
  // Without strays the first two counts fit and the other two run out of labels. In the latter
  // case both versions have to stop with the same partial plane.
  for (const int count : {154, 155, 156, 160}) {
    for (int trial = 0; trial < 4; ++trial) {
      SCOPED_TRACE(std::to_string(count) + " objects, trial " + std::to_string(trial));
      ExpectSameAsLiteral(CountedObjects(count, trial % 2 == 1, rng));
    }
  }
}

// Column sums beyond 2^24 no longer hold every integer: the float sums must round sample by
// sample, in raster order, as the scan rounds them.
TEST(AgainstLiteral, LargeRegionsRoundTheirSumsSampleBySample) {
  std::mt19937 rng(2024);
  GrayImage image = RandomBinary(420, 420, 0.002, false, rng);
  std::bernoulli_distribution hole(0.1);
  for (int y = 10; y < 410; ++y) {
    for (int x = 10; x < 410; ++x) {
      // The disc has about 113,000 samples, of which some 102,000 survive the holes. With a mean
      // column near 210 the sum reaches about 21 million, past 2^24 = 16,777,216, where a float
      // can no longer hold odd integers.
      if ((x - 210) * (x - 210) + (y - 210) * (y - 210) < 190 * 190 && !hole(rng)) {
        image.At(x, y) = 255;
      }
    }
  }
  ClearTwoPixelFrame(image.data(), image.xsize, image.ysize);
  ExpectSameAsLiteral(image);
}

// A float count stops at 2^24: adding 1 gives 2^24 again. The one slow test of this file.
TEST(AgainstLiteral, CountOfARegionBeyondTwoToTheTwentyFourStops) {
  // 4100 * 4100 = 16,810,000 samples, 32,784 more than the float count can reach. The label plane
  // is built directly, which spares this size the whole-plane sweeps of the literal labeling.
  const GrayImage label = WithRectangle(GrayImage(4104, 4104), 2, 2, 4100, 4100, 100);
  const Measurement fast = Measure(label, 1);
  EXPECT_EQ(fast.area[0], 16777216.0f);
  ExpectSameMeasurement(fast, LiteralMeasure(label, 1));
}

// ---------------------------------------------------------------------------------------------
// Awkward planes

struct AwkwardCase {
  const char* name;
  GrayImage image;
};

class AwkwardPlaneTest : public testing::TestWithParam<AwkwardCase> {};

TEST_P(AwkwardPlaneTest, LabelsMeasuresAndExtractsSafely) {
  const AwkwardCase& c = GetParam();
  ExpectSameAsLiteral(c.image);  // objects touching the border: outside counts as background

  // The rest runs the full chain on a framed copy, while the mask further down takes its grays
  // from the unframed image.
  GrayImage framed = c.image;
  ClearTwoPixelFrame(framed.data(), framed.xsize, framed.ysize);
  const Labeling labeling = Label(framed);
  ASSERT_EQ(labeling.status, 0);
  const Measurement m = Measure(labeling.label, labeling.count);
  GrayImage kept(framed.xsize, framed.ysize, 33);
  ExtractRegions(labeling.count, labeling.label.data(), kept.data(), framed.xsize, framed.ysize,
                 m.area.data(), 1.0f, 100.0f);
  GrayImage masked(framed.xsize, framed.ysize, 33);
  MaskWithOriginal(c.image.data(), kept.data(), masked.data(), framed.xsize, framed.ysize);
  // Two lines cleared from each side cover a plane of four or fewer. The outputs were preset to
  // 33, so all-zero planes show that they were written even without a region. For larger planes
  // the extracted and masked samples are not compared.
  if (framed.xsize <= 4 || framed.ysize <= 4) {
    // The cleared frame leaves nothing.
    EXPECT_EQ(labeling.count, 0);
    EXPECT_EQ(m.measured, GrayImage(framed.xsize, framed.ysize));
    EXPECT_EQ(masked, GrayImage(framed.xsize, framed.ysize));
  }
}

// The stray labels in the row and the column join the objects beside them. In the row, the 'a' at
// column 6 belongs to region 0 along with columns 0, 5 and 7, while columns 2 and 3 become region
// 1.
INSTANTIATE_TEST_SUITE_P(Planes, AwkwardPlaneTest,
                         testing::Values(AwkwardCase{"OneSample", GrayImage(1, 1, 255)},
                                         AwkwardCase{"OneRow", LabelPicture({"#.##g#a#"})},
                                         AwkwardCase{"OneColumn",
                                                     LabelPicture({"#", "#", ".", "#", "b", "#"})},
                                         AwkwardCase{"FourByFour", GrayImage(4, 4, 255)},
                                         AwkwardCase{"AllWhite", GrayImage(23, 17, 255)},
                                         AwkwardCase{"AllBlack", GrayImage(23, 17, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureRegions, RegionsWithoutSamplesMeasureZeroAndGetNoMark) {
  GrayImage label = LabelPicture({".....", ".....", "..a..", ".....", "....."});
  // 200 regions claimed: region 0 exists, region 1 has no sample, the rest have no label.
  const Measurement m = Measure(label, 200);
  EXPECT_EQ(m.area[0], 1.0f);
  // These are the edges of the label range: 101 is a free label, 254 the last one, 255 the value
  // of the path just drawn for region 0, and 299 no longer fits a sample. Region 155 must not take
  // that path for its own samples.
  for (const int r : {1, 154, 155, 199}) {
    EXPECT_EQ(m.area[r], 0.0f) << r;
    EXPECT_EQ(m.perimeter[r], 0.0f) << r;
    EXPECT_EQ(m.circularity[r], 0.0f) << r;
    EXPECT_EQ(m.centroidX[r], 0) << r;
    EXPECT_EQ(m.centroidY[r], 0) << r;
  }
  // Empty regions report the centroid (0, 0), so a mark set without looking at the area would
  // appear here.
  EXPECT_EQ(m.measured.At(0, 0), 0);
}

TEST(TracePerimeter, WithoutTheValueReturnsZeroAndLeavesThePlane) {
  GrayImage plane = LabelPicture({".....", ".aa..", ".....", "....."});
  const GrayImage before = plane;
  // The last three values cannot occur in a sample and must not be narrowed before the search: 256
  // would become 0 and match the background.
  for (const int value : {101, -1, 256, 100000}) {
    EXPECT_EQ(TracePerimeter(plane.data(), plane.xsize, plane.ysize, value), 0.0f) << value;
  }
  EXPECT_EQ(plane, before);
}

TEST(ClearTwoPixelFrame, ClearsTwoRowsAndColumnsOnEachSide) {
  GrayImage plane(6, 7, 255);
  ClearTwoPixelFrame(plane.data(), 6, 7);
  EXPECT_EQ(plane,
            LabelPicture({"......", "......", "..##..", "..##..", "..##..", "......", "......"}));
}

// ---------------------------------------------------------------------------------------------
// Extraction and masking

// Regions with areas 1, 9 and 100, as measuring leaves them: with paths and centroid marks.
struct ThreeRegions {
  // All three squares start in row 3, so raster order numbers them from left to right: region 0
  // has area 1, region 1 area 9 and region 2 area 100.
  ThreeRegions() {
    GrayImage in = WithRectangle(GrayImage(30, 20), 3, 3, 1, 1);
    in = WithRectangle(in, 7, 3, 3, 3);
    in = WithRectangle(in, 14, 3, 10, 10);
    labeling = Label(in);
    measurement = Measure(labeling.label, labeling.count);
  }

  GrayImage Extract(const std::vector<float>& feature, float lower, float upper) const {
    GrayImage out(labeling.label.xsize, labeling.label.ysize, 33);
    // Extraction reads the label plane, not the measured one, so paths and centroid marks do not
    // enter into it.
    ExtractRegions(labeling.count, labeling.label.data(), out.data(), out.xsize, out.ysize,
                   feature.data(), lower, upper);
    return out;
  }

  // The label plane with only the given regions.
  GrayImage Only(const std::vector<int>& regions) const {
    GrayImage out = labeling.label;
    for (unsigned char& sample : out.samples) {
      // The difference is an int, so background gives -100, matches no region and stays 0.
      if (std::find(regions.begin(), regions.end(), sample - 100) == regions.end()) sample = 0;
    }
    return out;
  }

  Labeling labeling;
  Measurement measurement;
};

struct BoundsCase {
  const char* name;
  float lower;
  float upper;
  // Region numbers, not label values.
  std::vector<int> kept;
};

class ExtractRegionsTest : public testing::TestWithParam<BoundsCase> {};

TEST_P(ExtractRegionsTest, KeepsTheRegionsWithinTheBounds) {
  const BoundsCase& c = GetParam();
  const ThreeRegions regions;
  ASSERT_EQ(regions.labeling.count, 3);
  EXPECT_EQ(regions.Extract(regions.measurement.area, c.lower, c.upper), regions.Only(c.kept));
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Both bounds are inclusive: 9 to 99 keeps the area 9, and so does 0 to 9. Inverted bounds are not
// swapped and keep nothing. A NaN bound also keeps nothing, because every ordered comparison with
// NaN is false.
INSTANTIATE_TEST_SUITE_P(
    AreaBounds, ExtractRegionsTest,
    testing::Values(BoundsCase{"DefaultsKeepOneToHundred", 1.0f, 100.0f, {0, 1, 2}},
                    BoundsCase{"LowerBoundEqualToAnArea", 9.0f, 99.0f, {1}},
                    BoundsCase{"UpperBoundEqualToAnArea", 0.0f, 9.0f, {0, 1}},
                    BoundsCase{"JustAboveAnArea", 100.001f, 1e30f, {}},
                    BoundsCase{"Inverted", 100.0f, 1.0f, {}},
                    BoundsCase{"Infinite", -kInf, kInf, {0, 1, 2}},
                    BoundsCase{"NaNLower", kNaN, 100.0f, {}},
                    BoundsCase{"NaNUpper", 0.0f, kNaN, {}},
                    BoundsCase{"Huge", -3e38f, 3e38f, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractRegions, ByCircularityAndIgnoringStrayLabels) {
  const ThreeRegions regions;
  // Circularities 0.3927, 0.6064 and 0.7242.
  EXPECT_EQ(regions.Extract(regions.measurement.circularity, 0.5f, 1.0f), regions.Only({1, 2}));

  // A label value beyond the region count is not a region.
  GrayImage label = LabelPicture({"ab.", "c.a"});
  // There is one feature for one region, so labels 101 and 102 have to be rejected before they are
  // used as an index into this array.
  const std::vector<float> feature = {5.0f};
  GrayImage out(3, 2, 33);
  ExtractRegions(1, label.data(), out.data(), 3, 2, feature.data(), 0.0f, 10.0f);
  EXPECT_EQ(out, LabelPicture({"a..", "..a"}));
  // A negative count means no regions: the feature pointer is not needed, yet the plane, still
  // holding the previous result, has to be cleared.
  ExtractRegions(-4, label.data(), out.data(), 3, 2, nullptr, 0.0f, 10.0f);
  EXPECT_EQ(out, GrayImage(3, 2));
}

TEST(MaskWithOriginal, ShowsTheGraysInsideTheKeptRegions) {
  const GrayImage gray = LabelPicture({"gga#", "#g.a"});
  const GrayImage kept = LabelPicture({"a.b.", "cc.a"});
  GrayImage out(4, 2, 33);
  // The kept plane acts only as a switch: any value other than 0 lets the original gray through.
  // At (0, 1) label 102 shows the original 255, not 102.
  MaskWithOriginal(gray.data(), kept.data(), out.data(), 4, 2);
  EXPECT_EQ(out, LabelPicture({"g.a.", "#g.a"}));
}

TEST(RangeOfFeature, LargestAndSmallest) {
  // The NaN stands after the extremes and must affect neither of them. An empty range, tested
  // below with a null pointer, gives 0 for both.
  const std::vector<float> values = {9.0f, 1.0f, 100.0f, kNaN, 1.0f};
  const FeatureRange range = RangeOfFeature(values.data(), 5);
  EXPECT_EQ(range.largest, 100.0f);
  EXPECT_EQ(range.smallest, 1.0f);
  const FeatureRange none = RangeOfFeature(nullptr, 0);
  EXPECT_EQ(none.largest, 0.0f);
  EXPECT_EQ(none.smallest, 0.0f);
}

}  // namespace
}  // namespace quno
