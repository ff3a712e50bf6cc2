#include "imaging/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "imaging/working_memory.h"

namespace quno {
namespace {

using Floats = std::vector<float>;

struct Complex2D {
  Complex2D(int w, int h) : xsize(w), ysize(h), re(Count(w, h)), im(Count(w, h)) {}
  static std::size_t Count(int w, int h) { return static_cast<std::size_t>(w) * h; }
  std::complex<double> At(int x, int y) const {
    const std::size_t k = static_cast<std::size_t>(y) * xsize + x;
    return {re[k], im[k]};
  }
  int xsize;
  int ysize;
  Floats re;
  Floats im;
};

Complex2D RandomComplex(int w, int h, std::mt19937& random) {
  Complex2D data(w, h);
  std::uniform_real_distribution<float> value(-300.0f, 300.0f);
  for (float& v : data.re) v = value(random);
  for (float& v : data.im) v = value(random);
  return data;
}

bool BitIdentical(const Floats& a, const Floats& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The two-dimensional transform as first written down: FFT1D on one row after the other, the
// columns as rows of transposed copies. The oracle for FFT2D's blocked passes.
void LiteralFFT2D(float* re, float* im, int sign, int w, int h) {
  Floats cosW(w), sinW(w), cosH(h), sinH(h), scratch(std::max(w, h));
  Floats transposedRe(Complex2D::Count(w, h)), transposedIm(Complex2D::Count(w, h));
  MakeTwiddles(cosW.data(), sinW.data(), w, sign);
  MakeTwiddles(cosH.data(), sinH.data(), h, sign);
  for (int y = 0; y < h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * w;
    FFT1D(re + row, im + row, w, FftStageCount(w), cosW.data(), sinW.data(), scratch.data());
  }
  Transpose(re, transposedRe.data(), h, w);
  Transpose(im, transposedIm.data(), h, w);
  for (int x = 0; x < w; ++x) {
    const std::size_t row = static_cast<std::size_t>(x) * h;
    FFT1D(transposedRe.data() + row, transposedIm.data() + row, h, FftStageCount(h), cosH.data(),
          sinH.data(), scratch.data());
  }
  Transpose(transposedRe.data(), re, w, h);
  Transpose(transposedIm.data(), im, w, h);
}

// ---------------------------------------------------------------------------------------------
// Stage count and twiddles

TEST(FftStageCount, IsExactForEveryPowerOfTwoAndFloorsOtherLengths) {
  for (int k = 0; k <= 30; ++k) EXPECT_EQ(FftStageCount(1 << k), k) << "2^" << k;
  struct Case {
    int length;
    int stages;
  };
  for (const Case c : {Case{0, 0}, Case{-8, 0}, Case{3, 1}, Case{5, 2}, Case{6, 2}, Case{7, 2},
                       Case{100, 6}, Case{1023, 9}, Case{1025, 10}, Case{2047, 10}}) {
    EXPECT_EQ(FftStageCount(c.length), c.stages) << "length " << c.length;
  }
}

TEST(MakeTwiddles, AnglesAndValuesAreRoundedToFloats) {
  Floats cosTable(4), sinTable(4);
  MakeTwiddles(cosTable.data(), sinTable.data(), 4, +1);
  // theta = -(2 pi as a float) / 4 = -1.5707963705062866 is a float already; t = 2 gives
  // -3.1415927410125732, a little beyond pi, so its sine is a small positive number.
  EXPECT_EQ(cosTable[0], 1.0f);
  EXPECT_EQ(sinTable[0], 0.0f);
  EXPECT_EQ(cosTable[1], static_cast<float>(std::cos(-1.5707963705062866)));
  EXPECT_EQ(sinTable[1], -1.0f);
  EXPECT_EQ(cosTable[2], -1.0f);
  EXPECT_EQ(sinTable[2], static_cast<float>(std::sin(-3.1415927410125732)));
  EXPECT_GT(sinTable[2], 0.0f);

  Floats cosInverse(4), sinInverse(4);
  MakeTwiddles(cosInverse.data(), sinInverse.data(), 4, -1);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(cosInverse[t], cosTable[t]) << t;
    EXPECT_EQ(sinInverse[t], -sinTable[t]) << t;
  }
}

TEST(MakeTwiddles, AngleIsTheProductRoundedToAFloat) {
  // For N = 1000 the angle theta is not exact, and t * theta has more bits than a float holds.
  const int n = 1000;
  Floats cosTable(n), sinTable(n);
  MakeTwiddles(cosTable.data(), sinTable.data(), n, +1);
  const float theta = static_cast<float>(-6.2831854820251465 / n);
  for (int t : {7, 333, 999}) {
    const float angle = static_cast<float>(t * static_cast<double>(theta));
    EXPECT_EQ(cosTable[t], static_cast<float>(std::cos(static_cast<double>(angle)))) << t;
    EXPECT_EQ(sinTable[t], static_cast<float>(std::sin(static_cast<double>(angle)))) << t;
  }
}

// ---------------------------------------------------------------------------------------------
// FFT1D, known answers

TEST(FFT1D, LengthTwoIsOneStageBetweenTheShifts) {
  Floats re = {3.0f, 1.0f}, im = {0.5f, 0.0f}, cosTable(2), sinTable(2), scratch(2);
  MakeTwiddles(cosTable.data(), sinTable.data(), 2, +1);
  FFT1D(re.data(), im.data(), 2, 1, cosTable.data(), sinTable.data(), scratch.data());
  // (a, b) -> (a - b, -(a + b)) / sqrt 2, with 1 / sqrt 2 = 1 / 1.4142135f.
  const float c = 1.0f / 1.4142135f;
  EXPECT_EQ(re, (Floats{2.0f * c, -4.0f * c}));
  EXPECT_EQ(im, (Floats{0.5f * c, -0.5f * c}));
}

TEST(FFT1D, LengthOneIsTheIdentity) {
  Floats re = {-7.25f}, im = {3.5f}, cosTable(1), sinTable(1), scratch(1);
  MakeTwiddles(cosTable.data(), sinTable.data(), 1, -1);
  FFT1D(re.data(), im.data(), 1, 0, cosTable.data(), sinTable.data(), scratch.data());
  EXPECT_EQ(re[0], -7.25f);
  EXPECT_EQ(im[0], 3.5f);
}

// A length that is not a power of two: floor(log2 N) stages and the bit reversal of the lowest
// bits keep every index inside the row. The row sits between NaN guards: a read outside would
// turn results into NaN, a write outside would change a guard.
TEST(FFT1D, LengthsThatAreNoPowerOfTwoStayInsideTheRow) {
  constexpr int kGuard = 8;
  std::mt19937 random(5);
  for (int length : {3, 5, 6, 7, 12, 100, 1000}) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Floats re(length + 2 * kGuard, nan), im(length + 2 * kGuard, nan);
    Floats cosTable(length), sinTable(length), scratch(length);
    std::uniform_real_distribution<float> value(0.0f, 255.0f);
    for (int k = 0; k < length; ++k) re[kGuard + k] = value(random), im[kGuard + k] = 0.0f;
    MakeTwiddles(cosTable.data(), sinTable.data(), length, +1);
    FFT1D(re.data() + kGuard, im.data() + kGuard, length, FftStageCount(length), cosTable.data(),
          sinTable.data(), scratch.data());
    for (int k = 0; k < static_cast<int>(re.size()); ++k) {
      const bool inside = k >= kGuard && k < kGuard + length;
      ASSERT_EQ(std::isnan(re[k]), !inside) << "length " << length << " index " << k - kGuard;
      ASSERT_EQ(std::isnan(im[k]), !inside) << "length " << length << " index " << k - kGuard;
    }
  }
}

TEST(Transpose, ExchangesRowsAndColumns) {
  const Floats source = {1, 2, 3, 4, 5, 6};  // two rows of three
  Floats destination(6);
  Transpose(source.data(), destination.data(), 2, 3);
  EXPECT_EQ(destination, (Floats{1, 4, 2, 5, 3, 6}));
}

// ---------------------------------------------------------------------------------------------
// FFT2D, known answers

struct Size {
  int xsize;
  int ysize;
};

std::string SizeName(const testing::TestParamInfo<Size>& info) {
  return std::to_string(info.param.xsize) + "x" + std::to_string(info.param.ysize);
}

class FFT2DConstant : public testing::TestWithParam<Size> {};

TEST_P(FFT2DConstant, OnlyTheCentreHoldsTheMean) {
  const auto [w, h] = GetParam();
  const float c = 37.0f;
  Complex2D data(w, h);
  std::fill(data.re.begin(), data.re.end(), c);
  ASSERT_EQ(FFT2D(data.re.data(), data.im.data(), +1, w, h), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x == w / 2 && y == h / 2) continue;
      ASSERT_EQ(data.At(x, y), std::complex<double>(0.0)) << "(" << x << ", " << y << ")";
    }
  }
  // Float rounding of the scale factors and the sums: a few units in the last place.
  const double expected = c * std::sqrt(static_cast<double>(w) * h);
  EXPECT_NEAR(data.At(w / 2, h / 2).real(), expected, expected * 1e-6);
  EXPECT_EQ(data.At(w / 2, h / 2).imag(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FFT2DConstant,
                         testing::Values(Size{4, 4}, Size{8, 4}, Size{4, 32}, Size{64, 16},
                                         Size{256, 256}),
                         SizeName);

// The result is the DFT at frequency (u - W/2, v - H/2) with the sign (-1)^(u+v), scaled by
// 1 / sqrt(W H); computed here directly in double precision.
TEST(FFT2D, ForwardIsTheCentredUnitaryDft) {
  std::mt19937 random(11);
  const int w = 8, h = 4;
  const Complex2D input = RandomComplex(w, h, random);
  Complex2D data = input;
  ASSERT_EQ(FFT2D(data.re.data(), data.im.data(), +1, w, h), 0);
  for (int v = 0; v < h; ++v) {
    for (int u = 0; u < w; ++u) {
      std::complex<double> sum = 0.0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const double phase =
              -2.0 * std::numbers::pi * (static_cast<double>(u * x) / w + double(v * y) / h);
          const double shift = (x + y) % 2 == 0 ? 1.0 : -1.0;
          sum += input.At(x, y) * shift * std::polar(1.0, phase);
        }
      }
      const double sign = (u + v) % 2 == 0 ? 1.0 : -1.0;
      const std::complex<double> expected = sum * sign / std::sqrt(double(w * h));
      // Single precision throughout, values of a few hundred.
      EXPECT_NEAR(data.At(u, v).real(), expected.real(), 1e-3) << u << ", " << v;
      EXPECT_NEAR(data.At(u, v).imag(), expected.imag(), 1e-3) << u << ", " << v;
    }
  }
}

class FFT2DRoundTrip : public testing::TestWithParam<Size> {};

TEST_P(FFT2DRoundTrip, InverseUndoesForward) {
  const auto [w, h] = GetParam();
  std::mt19937 random(w * 131 + h);
  const Complex2D input = RandomComplex(w, h, random);
  Complex2D data = input;
  ASSERT_EQ(FFT2D(data.re.data(), data.im.data(), +1, w, h), 0);
  ASSERT_EQ(FFT2D(data.re.data(), data.im.data(), -1, w, h), 0);
  // Values up to 300, a few float roundings per stage.
  for (std::size_t k = 0; k < input.re.size(); ++k) {
    ASSERT_NEAR(data.re[k], input.re[k], 2e-3) << k;
    ASSERT_NEAR(data.im[k], input.im[k], 2e-3) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FFT2DRoundTrip,
                         testing::Values(Size{1, 1}, Size{2, 2}, Size{1, 8}, Size{16, 1},
                                         Size{2, 64}, Size{128, 4}, Size{32, 256}, Size{512, 128}),
                         SizeName);

// ---------------------------------------------------------------------------------------------
// FFT2D against the row-by-row transform

void ExpectSameAsLiteral(int w, int h, int sign, std::mt19937& random) {
  const Complex2D input = RandomComplex(w, h, random);
  Complex2D fast = input;
  Complex2D literal = input;
  ASSERT_EQ(FFT2D(fast.re.data(), fast.im.data(), sign, w, h), 0);
  LiteralFFT2D(literal.re.data(), literal.im.data(), sign, w, h);
  ASSERT_TRUE(BitIdentical(fast.re, literal.re) && BitIdentical(fast.im, literal.im))
      << w << " x " << h << " sign " << sign;
}

// Every pair of different power-of-two sizes from 1 to 1024, both directions. This is the slow
// test of the suite (about three million elements each way).
TEST(FFT2DAgainstLiteral, EveryPairOfPowerOfTwoSizes) {
  std::mt19937 random(2024);
  for (int w = 1; w <= 1024; w *= 2) {
    for (int h = 1; h <= 1024; h *= 2) {
      if (w == h) continue;
      for (int sign : {+1, -1}) ExpectSameAsLiteral(w, h, sign, random);
    }
  }
}

// Square sizes, and lengths that are no power of two (the blocks then hold partial lane groups).
TEST(FFT2DAgainstLiteral, SquareAndOtherSizes) {
  std::mt19937 random(7);
  for (const Size size : {Size{1, 1}, Size{2, 2}, Size{64, 64}, Size{3, 5}, Size{17, 6},
                          Size{100, 12}, Size{33, 31}, Size{1, 23}, Size{45, 1}}) {
    for (int sign : {+1, -1}) ExpectSameAsLiteral(size.xsize, size.ysize, sign, random);
  }
}

// ---------------------------------------------------------------------------------------------
// Failure and degenerate sizes

TEST(FFT2D, LeavesTheDataUntouchedWhenWorkingMemoryFails) {
  std::mt19937 random(3);
  const Complex2D input = RandomComplex(16, 8, random);
  // Fail each allocation in turn until the transform needs no more than were allowed.
  for (int failing = 0;; ++failing) {
    Complex2D data = input;
    int result;
    {
      detail::ScopedAllocationFailure failure(failing);
      result = FFT2D(data.re.data(), data.im.data(), +1, 16, 8);
    }
    if (result == 0) {
      EXPECT_GT(failing, 0);
      break;
    }
    ASSERT_EQ(result, -1);
    ASSERT_TRUE(BitIdentical(data.re, input.re) && BitIdentical(data.im, input.im))
        << "allocation " << failing;
  }
}

TEST(FFT2D, EmptyOrNegativeSizesTouchNothing) {
  float re = 1.0f, im = 2.0f;
  for (const Size size : {Size{0, 0}, Size{0, 8}, Size{8, 0}, Size{-4, 4}, Size{4, -1}}) {
    EXPECT_EQ(FFT2D(&re, &im, +1, size.xsize, size.ysize), 0);
  }
  EXPECT_EQ(re, 1.0f);
  EXPECT_EQ(im, 2.0f);
}

}  // namespace
}  // namespace quno
