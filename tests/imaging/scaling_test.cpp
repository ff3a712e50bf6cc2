#include "imaging/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometric_test_support.h"
#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::CentredAt;
using test_support::GrayImage;
using Scaling = void (*)(const unsigned char*, unsigned char*, int, int, float, float);

constexpr unsigned char kGarbage = 0x5A;  // what an output plane holds before the call

GrayImage Apply(Scaling op, const GrayImage& input, float magX, float magY) {
  GrayImage output(input.xsize, input.ysize, kGarbage);
  op(input.data(), output.data(), input.xsize, input.ysize, magX, magY);
  return output;
}

// ---------------------------------------------------------------------------------------------
// The three methods as written down, one sample at a time, every coordinate in double precision
// unless a step rounds to a float, truncations with std::trunc and range tests before any
// conversion to int.

bool InsideTruncated(double k, int half) {
  return k >= -half && k < half;
}

GrayImage LiteralScaleNearest(const GrayImage& in, float magX, float magY) {
  const int hx = in.xsize / 2;
  const int hy = in.ysize / 2;
  return test_support::MapCovered(in, [&](int j, int i) -> unsigned char {
    const double u = i / static_cast<double>(magY);
    const double v = j / static_cast<double>(magX);
    const double iy = i > 0 ? std::trunc(u + 0.5) : std::trunc(u - 0.5);
    const double ix = j > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    if (!InsideTruncated(ix, hx) || !InsideTruncated(iy, hy)) return 0;
    return CentredAt(in, static_cast<int>(ix), static_cast<int>(iy));
  });
}

struct Split {
  double k;
  float f;
};

Split SplitForScaling(float w) {
  double k = w > 0 ? std::trunc(static_cast<double>(w)) : std::trunc(w - 1.0);
  float f = test_support::ToFloat(w - k);
  if (f == 1.0f) {
    k = k + 1;
    f = 0.0f;
  }
  return {k, f};
}

GrayImage LiteralScaleLinear(const GrayImage& in, float magX, float magY) {
  const int hx = in.xsize / 2;
  const int hy = in.ysize / 2;
  return test_support::MapCovered(in, [&](int j, int i) -> unsigned char {
    const float yf = test_support::ToFloat(i / static_cast<double>(magY));
    const float xf = test_support::ToFloat(j / static_cast<double>(magX));
    const Split y = SplitForScaling(yf);
    const Split x = SplitForScaling(xf);
    if (!InsideTruncated(x.k, hx) || !InsideTruncated(y.k, hy)) return 0;
    const int ix = static_cast<int>(x.k);
    const int iy = static_cast<int>(y.k);
    // A neighbour beyond the covered image repeats the edge sample.
    const int ix1 = ix + 1 < hx ? ix + 1 : ix;
    const int iy1 = iy + 1 < hy ? iy + 1 : iy;
    const double fx = x.f;
    const double fy = y.f;
    const double value =
        ((1.0 - fx) * CentredAt(in, ix, iy) + fx * CentredAt(in, ix1, iy)) * (1.0 - fy) +
        ((1.0 - fx) * CentredAt(in, ix, iy1) + fx * CentredAt(in, ix1, iy1)) * fy;
    const double truncated = std::trunc(value);
    return static_cast<unsigned char>(truncated < 0 ? 0 : truncated > 255 ? 255 : truncated);
  });
}

GrayImage LiteralScaleForward(const GrayImage& in, float magX, float magY) {
  GrayImage out(in.xsize, in.ysize, 0);
  const int hx = in.xsize / 2;
  const int hy = in.ysize / 2;
  for (int i = -hy; i < hy; ++i) {
    for (int j = -hx; j < hx; ++j) {
      const double oy = std::trunc(i * static_cast<double>(magY));
      const double ox = std::trunc(j * static_cast<double>(magX));
      if (InsideTruncated(ox, hx) && InsideTruncated(oy, hy)) {
        out.At(static_cast<int>(ox) + hx, static_cast<int>(oy) + hy) = CentredAt(in, j, i);
      }
    }
  }
  return out;
}

struct Method {
  const char* name;
  Scaling product;
  GrayImage (*literal)(const GrayImage&, float, float);
};

const Method kMethods[] = {{"Nearest", ScaleNearest, LiteralScaleNearest},
                           {"Linear", ScaleLinear, LiteralScaleLinear},
                           {"Forward", ScaleForward, LiteralScaleForward}};

class ScalingMethodTest : public ::testing::TestWithParam<Method> {};

// The table-driven product equals the literal rule on random pictures, every awkward size and
// any magnification, the last column and row of odd sizes included; under the sanitizers this is
// also the sweep for reads outside the plane and undefined conversions.
TEST_P(ScalingMethodTest, MatchesTheLiteralRule) {
  const Method& method = GetParam();
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> side(1, 40);
  for (int trial = 0; trial < 400; ++trial) {
    const auto& awkward = test_support::AwkwardSizes();
    const auto [xsize, ysize] =
        trial < static_cast<int>(awkward.size()) ? awkward[trial] : std::pair{side(rng), side(rng)};
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng);
    const float magX = test_support::RandomParameter(rng, 4.0f);
    const float magY = trial % 3 == 0 ? magX : test_support::RandomParameter(rng, 4.0f);
    ASSERT_TRUE(test_support::SameImage(Apply(method.product, input, magX, magY),
                                        method.literal(input, magX, magY)))
        << test_support::SizeName(xsize, ysize) << " magnifications " << magX << ", " << magY;
  }
}

TEST_P(ScalingMethodTest, SpecialMagnificationsGiveTheLiteralPicture) {
  const Method& method = GetParam();
  std::mt19937 rng(3);
  for (const auto& [xsize, ysize] : test_support::AwkwardSizes()) {
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng);
    for (const float magX : test_support::SpecialValues()) {
      for (const float magY : {magX, 1.0f, -0.7f}) {
        ASSERT_TRUE(test_support::SameImage(Apply(method.product, input, magX, magY),
                                            method.literal(input, magX, magY)))
            << test_support::SizeName(xsize, ysize) << " magnifications " << magX << ", " << magY;
      }
    }
  }
}

TEST_P(ScalingMethodTest, MagnificationOneReproducesTheCoveredImage) {
  std::mt19937 rng(8);
  for (const auto& [xsize, ysize] : {std::pair{4, 4}, {5, 3}, {6, 7}, {2, 2}}) {
    const GrayImage input = test_support::RandomImage(xsize, ysize, rng, 1, 255);
    GrayImage expected = input;
    for (int y = 0; y < ysize; ++y) {
      for (int x = 0; x < xsize; ++x) {
        if (x >= xsize / 2 * 2 || y >= ysize / 2 * 2) expected.At(x, y) = 0;
      }
    }
    EXPECT_TRUE(test_support::SameImage(Apply(GetParam().product, input, 1.0f, 1.0f), expected))
        << test_support::SizeName(xsize, ysize);
  }
}

TEST_P(ScalingMethodTest, EnlargingKeepsTheCentreSample) {
  std::mt19937 rng(9);
  const GrayImage input = test_support::RandomImage(9, 6, rng);
  for (const float mag : {1.0f, 1.2f, 2.0f, 3.7f, 1e6f}) {
    EXPECT_EQ(CentredAt(Apply(GetParam().product, input, mag, mag), 0, 0), CentredAt(input, 0, 0))
        << "magnification " << mag;
  }
}

TEST_P(ScalingMethodTest, SingleSampleImageBecomesBlack) {
  const GrayImage input(1, 1, 200);
  for (const float mag : {1.0f, 0.0f, 2.0f}) {
    EXPECT_EQ(Apply(GetParam().product, input, mag, mag), GrayImage(1, 1, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, ScalingMethodTest, ::testing::ValuesIn(kMethods),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Worked pictures: 8 x 2 rows of distinct samples, hx = 4 and hy = 1.

GrayImage EightByTwo() {
  GrayImage image(8, 2);
  for (int x = 0; x < 8; ++x) {
    image.At(x, 0) = static_cast<unsigned char>(10 * (x + 1));
    image.At(x, 1) = static_cast<unsigned char>(110 + 10 * x);
  }
  return image;
}

GrayImage Rows(std::vector<unsigned char> top, std::vector<unsigned char> bottom) {
  GrayImage image(static_cast<int>(top.size()), 2);
  for (int x = 0; x < image.xsize; ++x) {
    image.At(x, 0) = top[x];
    image.At(x, 1) = bottom[x];
  }
  return image;
}

struct WorkedCase {
  const char* name;
  Scaling op;
  GrayImage input;
  float magX;
  float magY;
  GrayImage expected;
};

class ScalingWorkedTest : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(ScalingWorkedTest, GivesTheWorkedPicture) {
  const WorkedCase& c = GetParam();
  EXPECT_EQ(Apply(c.op, c.input, c.magX, c.magY), c.expected);
}

// Ramp 10 20 30 40 in the lower row of a 4 x 2 plane (hx = 2).
const GrayImage kRamp = Rows({0, 0, 0, 0}, {10, 20, 30, 40});

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScalingWorkedTest,
    ::testing::Values(
        // Source columns j / 2 rounded half away from zero: -2 -2 -1 -1 0 1 1 2.
        WorkedCase{
            "NearestTwice", ScaleNearest, EightByTwo(), 2.0f, 2.0f,
            Rows({30, 30, 40, 40, 50, 60, 60, 70}, {130, 130, 140, 140, 150, 160, 160, 170})},
        // Half-way columns and the upper output row half-way between the two input rows.
        WorkedCase{
            "LinearTwice", ScaleLinear, EightByTwo(), 2.0f, 2.0f,
            Rows({80, 85, 90, 95, 100, 105, 110, 115}, {130, 135, 140, 145, 150, 155, 160, 165})},
        // Only even centred positions are reached; input row -1 lands outside at row -2.
        WorkedCase{"ForwardTwiceLeavesGaps", ScaleForward, EightByTwo(), 2.0f, 2.0f,
                   Rows({0, 0, 0, 0, 0, 0, 0, 0}, {130, 0, 140, 0, 150, 0, 160, 0})},
        // Half size: centred columns -2 .. 1 show input columns -4, -2, 0, 2.
        WorkedCase{"NearestHalf", ScaleNearest, EightByTwo(), 0.5f, 1.0f,
                   Rows({0, 0, 10, 30, 50, 70, 0, 0}, {0, 0, 110, 130, 150, 170, 0, 0})},
        WorkedCase{"LinearHalf", ScaleLinear, EightByTwo(), 0.5f, 1.0f,
                   Rows({0, 0, 10, 30, 50, 70, 0, 0}, {0, 0, 110, 130, 150, 170, 0, 0})},
        // Input columns -4 | -3 -2 | -1 0 1 | 2 3 truncate onto -2 | -1 | 0 | 1: the last wins.
        WorkedCase{"ForwardHalfTakesTheLastInput", ScaleForward, EightByTwo(), 0.5f, 1.0f,
                   Rows({0, 0, 10, 30, 60, 80, 0, 0}, {0, 0, 110, 130, 160, 180, 0, 0})},
        // Rounding by the sign of the output column, not of the quotient: column j = 1 gives
        // -0.5 + 0.5, truncated 0, not -1.
        WorkedCase{
            "NearestMirroredRoundsBySignOfOutput", ScaleNearest, EightByTwo(), -2.0f, 1.0f,
            Rows({60, 60, 50, 50, 50, 50, 50, 40}, {160, 160, 150, 150, 150, 150, 150, 140})},
        // Column j = 1 comes from 1.5, between the last covered column and the one beyond it,
        // which repeats the edge: 40, not a darker 20.
        WorkedCase{"LinearEdgeRepeatsLastColumn", ScaleLinear, kRamp, 2.0f / 3.0f, 1.0f,
                   Rows({0, 0, 0, 0}, {0, 15, 30, 40})},
        // Magnification 0: no position is finite for nearest and linear; forward carries every
        // input sample to the centre, where the last one in raster order stays.
        WorkedCase{"NearestZero", ScaleNearest, EightByTwo(), 0.0f, 0.0f, GrayImage(8, 2, 0)},
        WorkedCase{"LinearZero", ScaleLinear, EightByTwo(), 0.0f, 0.0f, GrayImage(8, 2, 0)},
        WorkedCase{"ForwardZeroKeepsTheLastSampleAtTheCentre", ScaleForward, EightByTwo(), 0.0f,
                   0.0f, Rows({0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 180, 0, 0, 0})},
        WorkedCase{"ForwardZeroOddSizes", ScaleForward,
                   test_support::FromPicture({"ooo", "ggg", "###"}), 0.0f, 0.0f,
                   test_support::FromPicture({"...", ".g.", "..."})}),
    [](const auto& info) { return std::string(info.param.name); });

// Shrinking by half: the picture in the middle of a black frame, and at the centre the forward
// mapping shows the input at centred (1, 1), the last of the samples that truncate onto (0, 0).
TEST(ScaleForwardTest, HalfSizeCentreTakesTheSampleBelowRightOfTheCentre) {
  std::mt19937 rng(21);
  const GrayImage input = test_support::RandomImage(10, 8, rng, 1, 255);
  const GrayImage output = Apply(ScaleForward, input, 0.5f, 0.5f);
  EXPECT_EQ(CentredAt(output, 0, 0), CentredAt(input, 1, 1));
  for (int y = 0; y < output.ysize; ++y) {
    for (int x = 0; x < output.xsize; ++x) {
      // Input columns -5 .. 4 truncate onto -2 .. 2 and rows -4 .. 3 onto -2 .. 1 (hx 5, hy 4).
      const bool picture = x >= 3 && x <= 7 && y >= 2 && y <= 5;
      EXPECT_EQ(output.At(x, y) != 0, picture) << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace quno
