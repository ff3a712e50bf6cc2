#include "imaging/geometric_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometric_test_support.h"
#include "gray_image_support.h"
#include "imaging/scaling.h"

namespace quno {
namespace {

using test_support::CentredAt;
using test_support::GrayImage;
using test_support::kInf;
using test_support::kNaN;

constexpr unsigned char kGarbage = 0x5A;  // what an output plane holds before the call

// ---------------------------------------------------------------------------------------------
// The mappings as written down: for every output position in loop order the source position by
// the formula of the operation, then the bilinear sampling rule, one sample at a time. Every
// coordinate is in double precision unless a step rounds to a float; truncations use std::trunc
// and the range is tested before any conversion to int.

unsigned char LiteralSample(const GrayImage& in, float xs, float ys) {
  const int hx = in.xsize / 2;
  const int hy = in.ysize / 2;
  const double kx = xs > 0 ? std::trunc(static_cast<double>(xs)) : std::trunc(xs - 1.0);
  const double ky = ys > 0 ? std::trunc(static_cast<double>(ys)) : std::trunc(ys - 1.0);
  if (!(kx >= -hx && kx < hx && ky >= -hy && ky < hy)) return 0;
  const double fx = test_support::ToFloat(xs - kx);
  const double fy = test_support::ToFloat(ys - ky);
  const int ix = static_cast<int>(kx);
  const int iy = static_cast<int>(ky);
  // A neighbour beyond the covered image repeats the edge sample.
  const int ix1 = ix + 1 < hx ? ix + 1 : ix;
  const int iy1 = iy + 1 < hy ? iy + 1 : iy;
  const double value =
      ((1.0 - fx) * CentredAt(in, ix, iy) + fx * CentredAt(in, ix1, iy)) * (1.0 - fy) +
      ((1.0 - fx) * CentredAt(in, ix, iy1) + fx * CentredAt(in, ix1, iy1)) * fy;
  const double truncated = std::trunc(value);
  return static_cast<unsigned char>(truncated < 0 ? 0 : truncated > 255 ? 255 : truncated);
}

using SourceOf = std::function<std::pair<float, float>(int j, int i)>;

GrayImage LiteralMap(const GrayImage& in, const SourceOf& sourceOf) {
  return test_support::MapCovered(in, [&](int j, int i) {
    const auto [xs, ys] = sourceOf(j, i);
    return LiteralSample(in, xs, ys);
  });
}

struct Turn {
  float c;
  float s;
};

Turn LiteralTurn(float degrees) {
  const double radians = static_cast<double>(degrees) * 3.1415927410125732 / 180.0;
  return {test_support::ToFloat(std::cos(radians)), test_support::ToFloat(std::sin(radians))};
}

GrayImage LiteralTranslate(const GrayImage& in, float sx, float sy) {
  return LiteralMap(in, [=](int j, int i) {
    return std::pair{test_support::ToFloat(j - static_cast<double>(sx)),
                     test_support::ToFloat(i - static_cast<double>(sy))};
  });
}

GrayImage LiteralRotate(const GrayImage& in, float angle) {
  const Turn t = LiteralTurn(angle);
  return LiteralMap(in, [=](int j, int i) {
    const float ys =
        test_support::ToFloat(static_cast<double>(t.c) * i + static_cast<double>(t.s) * j);
    const float xs =
        test_support::ToFloat(static_cast<double>(t.c) * j - static_cast<double>(t.s) * i);
    return std::pair{xs, ys};
  });
}

GrayImage LiteralAffine(const GrayImage& in, float angle, float magX, float magY, float sx,
                        float sy) {
  const Turn t = LiteralTurn(angle);
  return LiteralMap(in, [=](int j, int i) {
    const float di = test_support::ToFloat(i - static_cast<double>(sy));
    const float dj = test_support::ToFloat(j - static_cast<double>(sx));
    const float ys = test_support::ToFloat(
        (static_cast<double>(t.s) * dj + static_cast<double>(t.c) * di + sy) / magY);
    const float xs = test_support::ToFloat(
        (static_cast<double>(t.c) * dj - static_cast<double>(t.s) * di + sx) / magX);
    return std::pair{xs, ys};
  });
}

struct PerspectiveParameters {
  float magX = 1.0f;
  float magY = 1.0f;
  float shiftX = 0.0f;
  float shiftY = 0.0f;
  float shiftZ = 0.0f;
  float angleZ = 0.0f;
  float angleX = 0.0f;
  float angleY = 0.0f;
  float viewpoint = 10.0f;
  float screen = 10.0f;
};

std::array<float, 9> MatrixOf(int xsize, const PerspectiveParameters& p) {
  return PerspectiveMatrix(xsize, p.magX, p.magY, p.shiftX, p.shiftY, p.shiftZ, p.angleZ, p.angleX,
                           p.angleY, p.viewpoint, p.screen);
}

GrayImage LiteralPerspective(const GrayImage& in, const PerspectiveParameters& p) {
  const std::array<float, 9> m = MatrixOf(in.xsize, p);
  const auto at = [&m](int k) { return static_cast<double>(m[k]); };
  return LiteralMap(in, [=](int j, int i) {
    const float w = test_support::ToFloat(at(0) * j + at(1) * i + at(2));
    const float u = test_support::ToFloat(at(3) * j + at(4) * i + at(5));
    const float v = test_support::ToFloat(at(6) * j + at(7) * i + at(8));
    return std::pair{test_support::ToFloat(static_cast<double>(u) / static_cast<double>(w)),
                     test_support::ToFloat(static_cast<double>(v) / static_cast<double>(w))};
  });
}

// The product's operations on an image, the output holding garbage before the call.
GrayImage Translated(const GrayImage& in, float sx, float sy) {
  GrayImage out(in.xsize, in.ysize, kGarbage);
  Translate(in.data(), out.data(), in.xsize, in.ysize, sx, sy);
  return out;
}

GrayImage Rotated(const GrayImage& in, float angle) {
  GrayImage out(in.xsize, in.ysize, kGarbage);
  Rotate(in.data(), out.data(), in.xsize, in.ysize, angle);
  return out;
}

GrayImage Affine(const GrayImage& in, float angle, float magX, float magY, float sx, float sy) {
  GrayImage out(in.xsize, in.ysize, kGarbage);
  AffineTransform(in.data(), out.data(), in.xsize, in.ysize, angle, magX, magY, sx, sy);
  return out;
}

GrayImage Perspective(const GrayImage& in, const PerspectiveParameters& p) {
  GrayImage out(in.xsize, in.ysize, kGarbage);
  PerspectiveTransform(in.data(), out.data(), in.xsize, in.ysize, p.magX, p.magY, p.shiftX,
                       p.shiftY, p.shiftZ, p.angleZ, p.angleX, p.angleY, p.viewpoint, p.screen);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The run-wise product against the literal rule: random pictures on every awkward size and then
// random sizes, random parameters of which one in five is NaN, an infinity, a zero or a huge
// value. Under the sanitizers this is also the sweep for reads outside the plane and undefined
// conversions.

template <typename CheckFn>
void ForRandomPictures(unsigned seed, CheckFn check) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> side(1, 48);
  const auto& awkward = test_support::AwkwardSizes();
  for (int trial = 0; trial < 300; ++trial) {
    const auto [xsize, ysize] =
        trial < static_cast<int>(awkward.size()) ? awkward[trial] : std::pair{side(rng), side(rng)};
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng);
    SCOPED_TRACE(test_support::SizeName(xsize, ysize) + " trial " + std::to_string(trial));
    check(input, rng);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(GeometricMappingTest, TranslateMatchesTheLiteralRule) {
  ForRandomPictures(1, [](const GrayImage& input, std::mt19937& rng) {
    const float sx = test_support::RandomParameter(rng, 30.0f);
    const float sy = test_support::RandomParameter(rng, 30.0f);
    ASSERT_TRUE(test_support::SameImage(Translated(input, sx, sy), LiteralTranslate(input, sx, sy)))
        << sx << ", " << sy;
  });
}

TEST(GeometricMappingTest, RotateMatchesTheLiteralRule) {
  ForRandomPictures(2, [](const GrayImage& input, std::mt19937& rng) {
    const float angle = test_support::RandomParameter(rng, 720.0f);
    ASSERT_TRUE(test_support::SameImage(Rotated(input, angle), LiteralRotate(input, angle)))
        << angle;
  });
}

TEST(GeometricMappingTest, AffineTransformMatchesTheLiteralRule) {
  ForRandomPictures(3, [](const GrayImage& input, std::mt19937& rng) {
    const float angle = test_support::RandomParameter(rng, 360.0f);
    const float magX = test_support::RandomParameter(rng, 3.0f);
    const float magY = test_support::RandomParameter(rng, 3.0f);
    const float sx = test_support::RandomParameter(rng, 20.0f);
    const float sy = test_support::RandomParameter(rng, 20.0f);
    ASSERT_TRUE(test_support::SameImage(Affine(input, angle, magX, magY, sx, sy),
                                        LiteralAffine(input, angle, magX, magY, sx, sy)))
        << angle << " " << magX << " " << magY << " " << sx << " " << sy;
  });
}

TEST(GeometricMappingTest, PerspectiveTransformMatchesTheLiteralRule) {
  ForRandomPictures(4, [](const GrayImage& input, std::mt19937& rng) {
    PerspectiveParameters p;
    for (float* value : {&p.magX, &p.magY}) *value = test_support::RandomParameter(rng, 3.0f);
    for (float* value : {&p.shiftX, &p.shiftY, &p.shiftZ})
      *value = test_support::RandomParameter(rng, 2.0f);
    for (float* value : {&p.angleZ, &p.angleX, &p.angleY})
      *value = test_support::RandomParameter(rng, 180.0f);
    for (float* value : {&p.viewpoint, &p.screen})
      *value = test_support::RandomParameter(rng, 60.0f);
    ASSERT_TRUE(test_support::SameImage(Perspective(input, p), LiteralPerspective(input, p)))
        << p.magX << " " << p.magY << " " << p.shiftX << " " << p.shiftY << " " << p.shiftZ << " "
        << p.angleZ << " " << p.angleX << " " << p.angleY << " " << p.viewpoint << " " << p.screen;
  });
}

// ---------------------------------------------------------------------------------------------
// SampleBilinear on a 4 x 4 plane (hx = hy = 2), centred (0, 0) at column 2, row 2.

const GrayImage kFourByFour = [] {
  GrayImage image(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) image.At(x, y) = static_cast<unsigned char>(10 * (4 * y + x + 1));
  }
  return image;
}();

struct SampleCase {
  const char* name;
  float xs;
  float ys;
  int expected;
};

class SampleBilinearTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleBilinearTest, GivesTheWorkedValue) {
  const SampleCase& c = GetParam();
  EXPECT_EQ(SampleBilinear(kFourByFour.data(), 4, 4, c.xs, c.ys), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, SampleBilinearTest,
    ::testing::Values(
        // An integer <= 0 splits into k = w - 1 with fraction 1: all weight on the sample at w.
        SampleCase{"CentreFromTheNextSample", 0.0f, 0.0f, 110},
        SampleCase{"PositiveIntegers", 1.0f, 1.0f, 160},
        SampleCase{"NegativeInteger", -1.0f, 0.0f, 100},
        SampleCase{"FirstColumnCountsAsOutside", -2.0f, 0.0f, 0},
        SampleCase{"FirstRowCountsAsOutside", 0.0f, -2.0f, 0},
        SampleCase{"JustInsideTheFirstColumn", -1.99999988f, 0.0f, 90},
        SampleCase{"TinyNegativeTakesTheSampleAtZero", -1e-30f, 0.0f, 110},
        // (10 + 20 + 50 + 60) / 4
        SampleCase{"HalfWayBetweenFour", -1.5f, -1.5f, 35},
        // (0.75 * 70 + 0.25 * 80) * 0.75 + (0.75 * 110 + 0.25 * 120) * 0.25 = 82.5
        SampleCase{"QuarterWeights", 0.25f, -0.75f, 82},
        // Between the last covered column or row and the one beyond: the edge sample repeats.
        SampleCase{"BeyondTheLastColumnRepeatsIt", 1.5f, 0.0f, 120},
        SampleCase{"BeyondTheLastRowRepeatsIt", 0.0f, 1.5f, 150},
        SampleCase{"PastTheLastColumn", 2.0f, 0.0f, 0}, SampleCase{"NaN", kNaN, 0.0f, 0},
        SampleCase{"PositiveInfinity", 0.0f, kInf, 0}, SampleCase{"NegativeInfinity", -kInf, 0, 0},
        SampleCase{"HugePositive", 1e30f, 0.0f, 0}, SampleCase{"BelowTheIntRange", -3e9f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleBilinearTest, PlanesWithoutCoveredSamplesGiveZero) {
  const GrayImage wide(5, 1, 200);
  const GrayImage tall(1, 5, 200);
  for (const float position : {-1.0f, -0.5f, 0.0f, 0.5f}) {
    EXPECT_EQ(SampleBilinear(wide.data(), 5, 1, position, 0.0f), 0);
    EXPECT_EQ(SampleBilinear(tall.data(), 1, 5, 0.0f, position), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Worked pictures

// The input with its first row and column, and the uncovered last ones of odd sizes, black.
GrayImage WithoutFirstRowAndColumn(const GrayImage& input) {
  GrayImage expected = input;
  for (int y = 0; y < input.ysize; ++y) {
    for (int x = 0; x < input.xsize; ++x) {
      const bool uncovered = x >= input.xsize / 2 * 2 || y >= input.ysize / 2 * 2;
      if (x == 0 || y == 0 || uncovered) expected.At(x, y) = 0;
    }
  }
  return expected;
}

TEST(GeometricMappingTest, NeutralMappingsLoseOnlyTheFirstRowAndColumn) {
  std::mt19937 rng(6);
  for (const auto& [xsize, ysize] : {std::pair{4, 4}, {5, 5}, {7, 4}, {2, 2}, {40, 30}}) {
    SCOPED_TRACE(test_support::SizeName(xsize, ysize));
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng, 1, 255);
    const GrayImage expected = WithoutFirstRowAndColumn(input);
    EXPECT_TRUE(test_support::SameImage(Translated(input, 0.0f, 0.0f), expected));
    EXPECT_TRUE(test_support::SameImage(Rotated(input, 0.0f), expected));
    EXPECT_TRUE(test_support::SameImage(Affine(input, 0.0f, 1.0f, 1.0f, 3.0f, -2.0f), expected));
    // Viewpoint equal to the screen: the homogeneous weight is 1.
    for (const float distance : {1.0f, 10.0f, 50.0f}) {
      PerspectiveParameters p;
      p.viewpoint = p.screen = distance;
      EXPECT_TRUE(test_support::SameImage(Perspective(input, p), expected))
          << "viewpoint = screen = " << distance;
    }
  }
}

// Rows: 4 x 2 plane whose lower row is the ramp 10 20 30 40 (hx = 2, hy = 1); the upper row is
// the first row, which every shift leaves black.
GrayImage LowerRow(std::vector<unsigned char> lower) {
  GrayImage image(static_cast<int>(lower.size()), 2);
  for (int x = 0; x < image.xsize; ++x) image.At(x, 1) = lower[x];
  return image;
}

struct ShiftCase {
  const char* name;
  float sx;
  std::vector<unsigned char> expectedLowerRow;
};

class TranslateRampTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(TranslateRampTest, GivesTheWorkedRow) {
  const ShiftCase& c = GetParam();
  EXPECT_EQ(Translated(LowerRow({10, 20, 30, 40}), c.sx, 0.0f), LowerRow(c.expectedLowerRow));
}

INSTANTIATE_TEST_SUITE_P(
    Ramp, TranslateRampTest,
    ::testing::Values(ShiftCase{"Whole", 1.0f, {0, 0, 20, 30}},
                      ShiftCase{"HalfRightInterpolates", 0.5f, {0, 15, 25, 35}},
                      // The last output column comes from 1.5: the edge sample repeats.
                      ShiftCase{"HalfLeftRepeatsTheEdge", -0.5f, {15, 25, 35, 40}},
                      ShiftCase{"WholeLeft", -1.0f, {20, 30, 40, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeometricMappingTest, TranslateByOneOneDropsTheInputsFirstRowAndColumn) {
  std::mt19937 rng(7);
  const GrayImage input = test_support::RandomImage(8, 6, rng, 1, 255);
  const GrayImage output = Translated(input, 1.0f, 1.0f);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int expected = x >= 2 && y >= 2 ? input.At(x - 1, y - 1) : 0;
      EXPECT_EQ(output.At(x, y), expected) << "(" << x << ", " << y << ")";
    }
  }
}

// A bright bar right of the centre on a 32 x 32 black plane.
GrayImage BarRightOfCentre() {
  GrayImage image(32, 32, 0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = 4; x <= 9; ++x) image.At(x + 16, y + 16) = 200;
  }
  return image;
}

// A quarter turn counterclockwise on the screen: what was right of the centre is above it.
TEST(GeometricMappingTest, QuarterTurnBringsTheRightSideUp) {
  PerspectiveParameters turnZ;
  turnZ.angleZ = 90.0f;
  const GrayImage input = BarRightOfCentre();
  for (const GrayImage& output :
       {Rotated(input, 90.0f), Affine(input, 90.0f, 1, 1, 0, 0), Perspective(input, turnZ)}) {
    EXPECT_GT(CentredAt(output, 0, -6), 150) << "above";
    EXPECT_EQ(CentredAt(output, 6, 0), 0) << "right";
    EXPECT_EQ(CentredAt(output, 0, 6), 0) << "below";
    EXPECT_EQ(CentredAt(output, -6, 0), 0) << "left";
  }
}

// With angle 0 the pivot has no effect and the affine transform is the bilinear scaling (for
// magnifications above 1, where no source position falls exactly on the first row or column).
TEST(GeometricMappingTest, AffineWithoutTurnEqualsBilinearScaling) {
  std::mt19937 rng(8);
  const std::pair<float, float> kMagnifications[] = {{1.2f, 1.2f}, {1.5f, 2.0f}, {3.0f, 1.7f}};
  const std::pair<float, float> kPivots[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {-3.5f, 2.25f}, {90, -40}};
  for (const auto& [xsize, ysize] : {std::pair{40, 30}, {17, 9}, {2, 2}}) {
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng);
    for (const auto& [magX, magY] : kMagnifications) {
      GrayImage scaled(xsize, ysize);
      ScaleLinear(input.data(), scaled.data(), xsize, ysize, magX, magY);
      for (const auto& [sx, sy] : kPivots) {
        EXPECT_TRUE(test_support::SameImage(Affine(input, 0.0f, magX, magY, sx, sy), scaled))
            << test_support::SizeName(xsize, ysize) << " magnifications " << magX << ", " << magY
            << " pivot " << sx << ", " << sy;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Perspective: positions in half image widths; hx = hy = 20 on a 40 x 40 plane.

struct PerspectiveCase {
  const char* name;
  PerspectiveParameters parameters;
  // The input position output (j, i) shows, where that is a whole sample.
  std::function<std::optional<std::pair<int, int>>(int, int)> sourceOf;
};

class PerspectivePictureTest : public ::testing::TestWithParam<PerspectiveCase> {};

TEST_P(PerspectivePictureTest, ShowsTheInputWhereItLands) {
  const PerspectiveCase& c = GetParam();
  std::mt19937 rng(9);
  const GrayImage input = test_support::RandomImage(40, 40, rng, 1, 255);
  const GrayImage output = Perspective(input, c.parameters);
  for (int i = -20; i < 20; ++i) {
    for (int j = -20; j < 20; ++j) {
      const auto source = c.sourceOf(j, i);
      if (!source) continue;
      const auto [x, y] = *source;
      const bool inside = x > -20 && x < 20 && y > -20 && y < 20;
      EXPECT_EQ(CentredAt(output, j, i), inside ? CentredAt(input, x, y) : 0)
          << "output (" << j << ", " << i << ") from (" << x << ", " << y << ")";
    }
  }
}

PerspectiveParameters With(std::function<void(PerspectiveParameters&)> change) {
  PerspectiveParameters p;
  change(p);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PerspectivePictureTest,
    ::testing::Values(
        // Five times as far away as the screen: one fifth of the size, black around it.
        PerspectiveCase{"ViewpointFiftyScreenTenShrinksToOneFifth",
                        With([](auto& p) { p.viewpoint = 50.0f; }),
                        [](int j, int i) {
                          return std::optional{std::pair{5 * j, 5 * i}};
                        }},
        PerspectiveCase{"ShiftXMovesRightByHalfTheWidth", With([](auto& p) { p.shiftX = 1.0f; }),
                        [](int j, int i) {
                          return std::optional{std::pair{j - 20, i}};
                        }},
        PerspectiveCase{"ShiftYMovesUpByHalfTheWidth", With([](auto& p) { p.shiftY = 1.0f; }),
                        [](int j, int i) {
                          return std::optional{std::pair{j, i + 20}};
                        }},
        // Half the distance to the viewpoint: twice the size (the even positions).
        PerspectiveCase{"ShiftZFiveDoublesTheSize", With([](auto& p) { p.shiftZ = 5.0f; }),
                        [](int j, int i) -> std::optional<std::pair<int, int>> {
                          if (j % 2 != 0 || i % 2 != 0) return std::nullopt;
                          return std::pair{j / 2, i / 2};
                        }},
        PerspectiveCase{"MagnificationTwoInX", With([](auto& p) { p.magX = 2.0f; }),
                        [](int j, int i) -> std::optional<std::pair<int, int>> {
                          if (j % 2 != 0) return std::nullopt;
                          return std::pair{j / 2, i};
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// The odd columns of a picture doubled in width lie half-way between their two neighbours.
TEST(PerspectiveTransformTest, DoubledPictureInterpolatesBetweenItsSamples) {
  std::mt19937 rng(10);
  const GrayImage input = test_support::RandomImage(40, 40, rng);
  const GrayImage output = Perspective(input, With([](auto& p) { p.magX = 2.0f; }));
  for (int i = -19; i < 20; ++i) {
    for (int j = -19; j < 19; j += 2) {
      const int left = CentredAt(input, (j - 1) / 2, i);
      const int right = CentredAt(input, (j + 1) / 2, i);
      EXPECT_EQ(CentredAt(output, j, i), (left + right) / 2) << "(" << j << ", " << i << ")";
    }
  }
}

int CountBright(const GrayImage& image, bool alongRow, int index) {
  int count = 0;
  const int length = alongRow ? image.xsize : image.ysize;
  for (int k = 0; k < length; ++k) {
    count += (alongRow ? image.At(k, index) : image.At(index, k)) > 100;
  }
  return count;
}

// The first and last output row (or column) that show any of the picture.
std::pair<int, int> PictureExtent(const GrayImage& image, bool rows) {
  const int length = rows ? image.ysize : image.xsize;
  int first = -1;
  int last = -1;
  for (int k = 0; k < length; ++k) {
    if (CountBright(image, rows, k) == 0) continue;
    if (first < 0) first = k;
    last = k;
  }
  return {first, last};
}

struct TiltCase {
  const char* name;
  float angleX;
  float angleY;
  bool rows;           // compare the upper and lower edge (else the left and right one)
  bool firstIsLonger;  // the upper (left) edge is drawn longer than the lower (right) one
};

class PerspectiveTiltTest : public ::testing::TestWithParam<TiltCase> {};

// A positive angle X brings the upper edge toward the viewer, a positive angle Y the right edge:
// the nearer edge is drawn longer.
TEST_P(PerspectiveTiltTest, NearerEdgeIsLonger) {
  const TiltCase& c = GetParam();
  const GrayImage white(64, 64, 200);
  PerspectiveParameters p;
  p.magX = p.magY = 0.5f;
  p.viewpoint = p.screen = 3.0f;  // close, so that the difference is several samples
  p.angleX = c.angleX;
  p.angleY = c.angleY;
  const GrayImage output = Perspective(white, p);
  const auto [first, last] = PictureExtent(output, c.rows);
  ASSERT_GE(first, 0);
  const int firstLength = CountBright(output, c.rows, first);
  const int lastLength = CountBright(output, c.rows, last);
  if (c.firstIsLonger) {
    EXPECT_GT(firstLength, lastLength + 2);
  } else {
    EXPECT_GT(lastLength, firstLength + 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signs, PerspectiveTiltTest,
    ::testing::Values(TiltCase{"PositiveXUpperEdgeNearer", 40, 0, true, true},
                      TiltCase{"NegativeXLowerEdgeNearer", -40, 0, true, false},
                      TiltCase{"PositiveYRightEdgeNearer", 0, 40, false, false},
                      TiltCase{"NegativeYLeftEdgeNearer", 0, -40, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog's defaults (magnification 1.2, shifts 1, angles 10, viewpoint 50, screen 10): the
// picture at about a quarter of its size, above and to the right of the centre.
TEST(PerspectiveTransformTest, DialogDefaultsShowAQuarterSizePictureUpperRight) {
  const GrayImage white(200, 200, 200);
  const PerspectiveParameters p{1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 10.0f, 10.0f, 10.0f, 50.0f, 10.0f};
  const GrayImage output = Perspective(white, p);
  long long count = 0;
  long long sumX = 0;
  long long sumY = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (output.At(x, y) <= 100) continue;
      ++count;
      sumX += x;
      sumY += y;
    }
  }
  ASSERT_GT(count, 0);
  // A quarter of the size is a sixteenth of the area.
  EXPECT_GT(count, 200 * 200 / 32);
  EXPECT_LT(count, 200 * 200 / 8);
  EXPECT_GT(sumX / count, 100) << "right of the centre";
  EXPECT_LT(sumY / count, 100) << "above the centre";
}

TEST(PerspectiveTransformTest, ScreenAtZeroGivesBlack) {
  const GrayImage white(30, 21, 200);
  for (const float viewpoint : {50.0f, 10.0f, 0.0f, -5.0f}) {
    PerspectiveParameters p;
    p.viewpoint = viewpoint;
    p.screen = 0.0f;
    EXPECT_TRUE(test_support::SameImage(Perspective(white, p), GrayImage(30, 21, 0)))
        << "viewpoint " << viewpoint;
  }
}

// ---------------------------------------------------------------------------------------------
// The perspective matrix: worked inverse mappings for a 40-sample-wide plane (hx = 20).

struct MatrixCase {
  const char* name;
  PerspectiveParameters parameters;
  std::array<float, 9> expected;
};

class PerspectiveMatrixTest : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(PerspectiveMatrixTest, GivesTheWorkedAdjugate) {
  const MatrixCase& c = GetParam();
  EXPECT_EQ(MatrixOf(40, c.parameters), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, PerspectiveMatrixTest,
    ::testing::Values(
        MatrixCase{"Identity", {}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},
        // w = 1, u = 5 j, v = 5 i
        MatrixCase{"ViewpointFiftyScreenTen",
                   With([](auto& p) { p.viewpoint = 50.0f; }),
                   {0, 0, 1, 5, 0, 0, 0, 5, 0}},
        // u = j - hx
        MatrixCase{"ShiftX", With([](auto& p) { p.shiftX = 1.0f; }), {0, 0, 1, 1, 0, -20, 0, 1, 0}},
        // v = i + hx: the row axis points down, the shift up
        MatrixCase{"ShiftY", With([](auto& p) { p.shiftY = 1.0f; }), {0, 0, 1, 1, 0, 0, 0, 1, 20}},
        MatrixCase{
            "ShiftZ", With([](auto& p) { p.shiftZ = 5.0f; }), {0, 0, 1, 0.5f, 0, 0, 0, 0.5f, 0}},
        // w = 2, u = j, v = 2 i: the source is (j / 2, i)
        MatrixCase{
            "MagnificationX", With([](auto& p) { p.magX = 2.0f; }), {0, 0, 2, 1, 0, 0, 0, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The matrix chain written out, with the product checked on its own below.
std::array<float, 9> LiteralPerspectiveMatrix(int xsize, const PerspectiveParameters& p) {
  using M = Matrix4;
  const double hx = xsize / 2;
  const double pi = 3.1415927410125732;
  const double rz = p.angleZ * pi / 180.0;
  const double rx = p.angleX * pi / 180.0;
  const double ry = p.angleY * pi / 180.0;
  const M n = {{{1 / hx, 0, 0, 0}, {0, -1 / hx, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const M s = {{{p.magX, 0, 0, 0}, {0, p.magY, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  const M t = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {p.shiftX, p.shiftY, p.shiftZ, 1}}};
  const M z = {{{std::cos(rz), std::sin(rz), 0, 0},
                {-std::sin(rz), std::cos(rz), 0, 0},
                {0, 0, 1, 0},
                {0, 0, 0, 1}}};
  const M x = {{{1, 0, 0, 0},
                {0, std::cos(rx), std::sin(rx), 0},
                {0, -std::sin(rx), std::cos(rx), 0},
                {0, 0, 0, 1}}};
  const M y = {{{std::cos(ry), 0, std::sin(ry), 0},
                {0, 1, 0, 0},
                {-std::sin(ry), 0, std::cos(ry), 0},
                {0, 0, 0, 1}}};
  const M v = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, p.viewpoint, 1}}};
  const M pr = {{{1, 0, 0, 0},
                 {0, 1, 0, 0},
                 {0, 0, 1 / static_cast<double>(p.screen), 1 / static_cast<double>(p.screen)},
                 {0, 0, -1, 0}}};
  const M d = {{{hx, 0, 0, 0}, {0, -hx, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  M f = n;
  for (const M* next : {&s, &t, &z, &x, &y, &v, &pr, &d}) f = MatrixProduct4(f, *next);
  const auto a = [&f](int r, int c) { return static_cast<double>(test_support::ToFloat(f[r][c])); };
  const double a00 = a(0, 0), a01 = a(0, 1), a03 = a(0, 3);
  const double a10 = a(1, 0), a11 = a(1, 1), a13 = a(1, 3);
  const double a30 = a(3, 0), a31 = a(3, 1), a33 = a(3, 3);
  return {static_cast<float>(a01 * a13 - a03 * a11), static_cast<float>(a10 * a03 - a00 * a13),
          static_cast<float>(a00 * a11 - a01 * a10), static_cast<float>(a11 * a33 - a13 * a31),
          static_cast<float>(a13 * a30 - a10 * a33), static_cast<float>(a10 * a31 - a11 * a30),
          static_cast<float>(a03 * a31 - a01 * a33), static_cast<float>(a00 * a33 - a03 * a30),
          static_cast<float>(a01 * a30 - a00 * a31)};
}

TEST(PerspectiveMatrixTest, MatchesTheMatrixChainForAnyParameters) {
  std::mt19937 rng(12);
  for (int trial = 0; trial < 500; ++trial) {
    PerspectiveParameters p;
    for (float* value : {&p.magX, &p.magY, &p.shiftX, &p.shiftY, &p.shiftZ})
      *value = std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng);
    for (float* value : {&p.angleZ, &p.angleX, &p.angleY})
      *value = std::uniform_real_distribution<float>(-180.0f, 180.0f)(rng);
    for (float* value : {&p.viewpoint, &p.screen})
      *value = std::uniform_real_distribution<float>(-60.0f, 60.0f)(rng);
    const int xsize = std::uniform_int_distribution<int>(2, 3000)(rng);
    const std::array<float, 9> expected = LiteralPerspectiveMatrix(xsize, p);
    const std::array<float, 9> actual = MatrixOf(xsize, p);
    for (int k = 0; k < 9; ++k) {
      // Bit for bit; compared as bits so that a NaN entry also matches itself.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(actual[k]), std::bit_cast<std::uint32_t>(expected[k]))
          << "m" << k << " trial " << trial << ": " << actual[k] << " vs " << expected[k];
    }
  }
}

TEST(MatrixProduct4Test, PointPassesThroughTheLeftFactorFirst) {
  const Matrix4 shift = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, 4, 0, 1}}};
  const Matrix4 scale = {{{2, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  // Shifted, then scaled: (2 (x + 3), 5 (y + 4)).
  EXPECT_EQ(MatrixProduct4(shift, scale),
            (Matrix4{{{2, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 1, 0}, {6, 20, 0, 1}}}));
  EXPECT_EQ(MatrixProduct4(scale, shift),
            (Matrix4{{{2, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 1, 0}, {3, 4, 0, 1}}}));
}

TEST(MatrixProduct4Test, SumsRowTimesColumn) {
  const Matrix4 a = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
  const Matrix4 b = {{{16, 15, 14, 13}, {12, 11, 10, 9}, {8, 7, 6, 5}, {4, 3, 2, 1}}};
  EXPECT_EQ(
      MatrixProduct4(a, b),
      (Matrix4{
          {{80, 70, 60, 50}, {240, 214, 188, 162}, {400, 358, 316, 274}, {560, 502, 444, 386}}}));
}

}  // namespace
}  // namespace quno
