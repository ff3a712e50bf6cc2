#include "imaging/wavelet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::GrayImage;
using test_support::RandomImage;
using Doubles = std::vector<double>;

struct Bands {
  explicit Bands(int n, double fill = 0.0)
      : m(n / 2),
        ll(Count(), fill),
        right(Count(), fill),
        below(Count(), fill),
        diag(Count(), fill) {}
  std::size_t Count() const { return static_cast<std::size_t>(m) * m; }
  bool operator==(const Bands&) const = default;
  Doubles& Of(WaveletBand which) {
    return const_cast<Doubles&>(static_cast<const Bands&>(*this).Of(which));
  }
  const Doubles& Of(WaveletBand which) const {
    switch (which) {
      case WaveletBand::kLowLow:
        return ll;
      case WaveletBand::kRight:
        return right;
      case WaveletBand::kBelow:
        return below;
      case WaveletBand::kDiagonal:
        return diag;
    }
    return ll;
  }
  int m;
  Doubles ll, right, below, diag;
};

Bands Decompose(const GrayImage& in) {
  Bands bands(in.xsize, std::numeric_limits<double>::quiet_NaN());
  WaveletDecompose(in.data(), in.xsize, in.ysize, bands.ll.data(), bands.right.data(),
                   bands.below.data(), bands.diag.data());
  return bands;
}

void Reconstruct(const Bands& bands, GrayImage& out) {
  WaveletReconstruct(bands.ll.data(), bands.right.data(), bands.below.data(), bands.diag.data(),
                     out.xsize, out.ysize, out.data());
}

void Compose(const Bands& bands, GrayImage& out) {
  ComposeWaveletImage(bands.ll.data(), bands.right.data(), bands.below.data(), bands.diag.data(),
                      out.xsize, out.ysize, out.data());
}

// ---------------------------------------------------------------------------------------------
// The procedure as first written down, the oracle for the row-by-row kernels: the image as
// doubles, every row analysed, the columns analysed as rows of transposed copies; the
// reconstruction through whole column-synthesised arrays. The reconstruction stops before the
// conversion to samples and returns the values.

Doubles TransposeOf(const Doubles& a, int rows, int columns) {
  Doubles t(a.size());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) t[c * rows + r] = a[r * columns + c];
  }
  return t;
}

Bands LiteralDecompose(const GrayImage& in) {
  const int n = in.xsize, m = n / 2;
  const Doubles image(in.samples.begin(), in.samples.end());
  Doubles low(n * m), high(n * m);  // n rows of m
  for (int y = 0; y < n; ++y) {
    WaveletAnalysis1D(&image[y * n], n, &low[y * m], &high[y * m]);
  }
  const Doubles lowColumns = TransposeOf(low, n, m);  // m rows of n
  const Doubles highColumns = TransposeOf(high, n, m);
  Doubles ll(m * m), below(m * m), right(m * m), diag(m * m);  // transposed: column c at c * m
  for (int c = 0; c < m; ++c) {
    WaveletAnalysis1D(&lowColumns[c * n], n, &ll[c * m], &below[c * m]);
    WaveletAnalysis1D(&highColumns[c * n], n, &right[c * m], &diag[c * m]);
  }
  Bands bands(n);
  bands.ll = TransposeOf(ll, m, m);
  bands.right = TransposeOf(right, m, m);
  bands.below = TransposeOf(below, m, m);
  bands.diag = TransposeOf(diag, m, m);
  return bands;
}

// 2m x 2m values.
Doubles LiteralReconstructValues(const Bands& bands) {
  const int m = bands.m;
  const Doubles llColumns = TransposeOf(bands.ll, m, m);
  const Doubles belowColumns = TransposeOf(bands.below, m, m);
  const Doubles rightColumns = TransposeOf(bands.right, m, m);
  const Doubles diagColumns = TransposeOf(bands.diag, m, m);
  Doubles lowT(m * 2 * m), highT(m * 2 * m);  // column c at c * 2m
  for (int c = 0; c < m; ++c) {
    WaveletSynthesis1D(&llColumns[c * m], &belowColumns[c * m], m, &lowT[c * 2 * m]);
    WaveletSynthesis1D(&rightColumns[c * m], &diagColumns[c * m], m, &highT[c * 2 * m]);
  }
  const Doubles low = TransposeOf(lowT, m, 2 * m);  // 2m rows of m
  const Doubles high = TransposeOf(highT, m, 2 * m);
  Doubles image(4 * m * m);
  for (int y = 0; y < 2 * m; ++y) {
    WaveletSynthesis1D(&low[y * m], &high[y * m], m, &image[y * 2 * m]);
  }
  return image;
}

// ---------------------------------------------------------------------------------------------
// One-dimensional filters

TEST(WaveletAnalysis1D, ConstantSequenceHasLowSqrtTwoTimesAndNoDetail) {
  const Doubles x(8, 100.0);
  Doubles low(4), high(4);
  WaveletAnalysis1D(x.data(), 8, low.data(), high.data());
  for (int i = 0; i < 4; ++i) {
    // The low-pass taps sum to 1.414213562374, the high-pass taps to 0, both to twelve decimals.
    EXPECT_NEAR(low[i], 141.4213562374, 1e-9);
    EXPECT_NEAR(high[i], 0.0, 1e-9);
  }
}

TEST(WaveletAnalysis1D, WrapsAroundAtTheEnd) {
  // The last window of length 6 reads x[4], x[5], x[0], x[1]; of length 5, x[2] .. x[4], x[0].
  const Doubles x = {1, 0, 0, 0, 0, 0};
  Doubles low(3), high(3);
  WaveletAnalysis1D(x.data(), 6, low.data(), high.data());
  EXPECT_EQ(low, (Doubles{0.482962913145, 0.0, 0.224143868042}));
  EXPECT_EQ(high, (Doubles{-0.129409522551, 0.0, 0.836516303738}));
  const Doubles odd = {1, 0, 0, 0, 0};
  WaveletAnalysis1D(odd.data(), 5, low.data(), high.data());
  EXPECT_EQ(low[1], -0.129409522551);
  EXPECT_EQ(high[1], -0.482962913145);
}

TEST(WaveletSynthesis1D, InvertsTheAnalysisForEvenLengths) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> value(-300.0, 300.0);
  for (int length : {2, 4, 6, 10, 64}) {
    Doubles x(length), low(length / 2), high(length / 2), back(length);
    for (double& v : x) v = value(random);
    WaveletAnalysis1D(x.data(), length, low.data(), high.data());
    WaveletSynthesis1D(low.data(), high.data(), length / 2, back.data());
    // The filters are orthonormal to twelve decimals.
    for (int k = 0; k < length; ++k) EXPECT_NEAR(back[k], x[k], 1e-8) << length << " " << k;
  }
}

// ---------------------------------------------------------------------------------------------
// Decomposition and reconstruction against the literal procedure

TEST(WaveletAgainstLiteral, DecomposeAndReconstructGiveIdenticalValues) {
  std::mt19937 random(41);
  for (int n : {2, 3, 4, 5, 6, 7, 16, 33, 64, 200}) {
    SCOPED_TRACE("side " + std::to_string(n));
    const GrayImage in = RandomImage(n, n, random);
    const Bands bands = Decompose(in);
    ASSERT_EQ(bands, LiteralDecompose(in));

    // Random bands reach far beyond 0 .. 255 after reconstruction: the clipping is covered too.
    Bands wild(n);
    std::uniform_real_distribution<double> value(-400.0, 400.0);
    for (WaveletBand which :
         {WaveletBand::kLowLow, WaveletBand::kRight, WaveletBand::kBelow, WaveletBand::kDiagonal}) {
      for (double& v : wild.Of(which)) v = value(random);
    }
    for (const Bands* b : {&bands, static_cast<const Bands*>(&wild)}) {
      GrayImage out(n, n, 77);
      Reconstruct(*b, out);
      const Doubles values = LiteralReconstructValues(*b);
      const int side = 2 * (n / 2);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          const double v = std::trunc(values[y * side + x]);
          const int expected = v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
          ASSERT_EQ(out.At(x, y), expected) << "(" << x << ", " << y << ")";
        }
      }
    }
  }
}

// Values written down, not computed here: the bands of a 4 x 4 plane in IEEE double arithmetic
// without contraction. A fused multiply-add changes every one of them.
TEST(WaveletDecompose, GivesTheWrittenDownBands) {
  GrayImage in(4, 4);
  const int samples[] = {12, 200, 37, 90, 255, 0, 128, 64, 3, 77, 190, 41, 250, 19, 66, 133};
  for (int i = 0; i < 16; ++i) in.At(i % 4, i / 4) = static_cast<unsigned char>(samples[i]);
  Bands expected(4);
  expected.Of(WaveletBand::kLowLow) = {0x1.9fa5d383081afp+7, 0x1.65a221ee65dfap+7,
                                       0x1.6b1d352838c66p+7, 0x1.ac9ad56661d94p+7};
  expected.Of(WaveletBand::kRight) = {0x1.4665ed2c6b96ep+5, 0x1.f3bdde119df11p+5,
                                      0x1.b68090a881078p+0, 0x1.ac28303cb9682p+5};
  expected.Of(WaveletBand::kBelow) = {-0x1.057f29d41e4b7p+5, -0x1.685fae9373632p+5,
                                      0x1.d3a322549e728p+4, -0x1.4ff95c6161af2p+6};
  expected.Of(WaveletBand::kDiagonal) = {0x1.e6754a37756d1p+6, -0x1.4387b495d1d62p+7,
                                         -0x1.2e6f450194cdp+6, -0x1.a17b4e05220b2p+7};
  EXPECT_EQ(Decompose(in), expected);
}

class WaveletRoundTrip : public testing::TestWithParam<int> {};

// With the twelve-decimal filters every reconstructed value lands a hair above its integer, so
// truncation gives the input back exactly; any even side, not only powers of two.
TEST_P(WaveletRoundTrip, ReconstructsTheInputExactly) {
  const int n = GetParam();
  std::mt19937 random(n);
  const GrayImage in = RandomImage(n, n, random);
  GrayImage out(n, n, 77);
  Reconstruct(Decompose(in), out);
  EXPECT_EQ(out, in);
}

INSTANTIATE_TEST_SUITE_P(Sides, WaveletRoundTrip, testing::Values(2, 4, 6, 10, 200, 256));

// An odd side: the bands and the reconstruction cover rows and columns 0 .. 2m - 1; the last row
// and column of the output keep what they held.
TEST(WaveletReconstruct, OddSideLeavesTheLastRowAndColumn) {
  std::mt19937 random(9);
  for (int n : {3, 5, 15}) {
    const GrayImage in = RandomImage(n, n, random);
    const Bands bands = Decompose(in);
    GrayImage reconstructed(n, n, 77);
    Reconstruct(bands, reconstructed);
    GrayImage picture(n, n, 77);
    Compose(bands, picture);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(reconstructed.At(n - 1, k), 77);
      EXPECT_EQ(reconstructed.At(k, n - 1), 77);
      EXPECT_EQ(picture.At(n - 1, k), 77);
      EXPECT_EQ(picture.At(k, n - 1), 77);
    }
  }
}

// Only square planes are decomposed and reconstructed; other sizes write nothing.
TEST(Wavelet, NonSquareOrTinyPlanesWriteNothing) {
  std::mt19937 random(13);
  struct Size {
    int xsize;
    int ysize;
  };
  for (const Size s : {Size{4, 2}, Size{2, 4}, Size{1, 8}, Size{8, 1}, Size{1, 1}, Size{0, 0}}) {
    const GrayImage in = RandomImage(s.xsize, s.ysize, random);
    Doubles band(16, 5.0);
    WaveletDecompose(in.data(), s.xsize, s.ysize, band.data(), band.data(), band.data(),
                     band.data());
    EXPECT_EQ(band, Doubles(16, 5.0)) << s.xsize << " x " << s.ysize;
    GrayImage out(s.xsize, s.ysize, 77);
    WaveletReconstruct(band.data(), band.data(), band.data(), band.data(), s.xsize, s.ysize,
                       out.data());
    EXPECT_EQ(out, GrayImage(s.xsize, s.ysize, 77)) << s.xsize << " x " << s.ysize;
  }
}

// ---------------------------------------------------------------------------------------------
// Bands picture

// Hand-worked stretches: LL 0 .. 400 (minimum 0, maximum 400); Right -10 .. 5; Below 600 .. 900,
// whose minimum stays at the search's start of 500; Diag constant, 0 / 0, black.
TEST(ComposeWaveletImage, StretchesEachBandBetweenItsOwnExtremes) {
  Bands bands(4);
  bands.ll = {0, 100, 200, 400};
  bands.right = {-10, -5, 0, 5};
  bands.below = {600, 700, 800, 900};
  bands.diag = {3, 3, 3, 3};
  GrayImage out(4, 4, 77);
  Compose(bands, out);
  const GrayImage expected = [] {
    GrayImage e(4, 4);
    const int rows[4][4] = {
        {0, 63, 0, 85}, {127, 255, 170, 255}, {63, 127, 0, 0}, {191, 255, 0, 0}};
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) e.At(x, y) = static_cast<unsigned char>(rows[y][x]);
    }
    return e;
  }();
  EXPECT_EQ(out, expected);
}

// A uniform image: every band is constant and the detail bands show black. LL holds a little more
// than twice the gray: below 250 its minimum equals its maximum (black); from 250 up the minimum
// stays at 500 and the quadrant is white.
TEST(ComposeWaveletImage, UniformImageShowsLowBandWhiteFromGray250) {
  for (int level : {0, 1, 100, 249, 250, 251, 255}) {
    const GrayImage in(8, 8, static_cast<unsigned char>(level));
    GrayImage out(8, 8, 77);
    Compose(Decompose(in), out);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool lowLow = x < 4 && y < 4;
        ASSERT_EQ(out.At(x, y), lowLow && level >= 250 ? 255 : 0)
            << "gray " << level << " (" << x << ", " << y << ")";
      }
    }
  }
}

// Decomposing again restores every band, whatever the arrays held.
TEST(WaveletDecompose, WritesEveryBandSample) {
  std::mt19937 random(19);
  const GrayImage in = RandomImage(10, 10, random);
  Bands bands = Decompose(in);  // from arrays full of NaN
  SuppressWaveletBand(bands.ll.data(), GrayImage(10, 10).data(), 10, 10, WaveletBand::kLowLow);
  WaveletDecompose(in.data(), 10, 10, bands.ll.data(), bands.right.data(), bands.below.data(),
                   bands.diag.data());
  EXPECT_EQ(bands, LiteralDecompose(in));
}

// ---------------------------------------------------------------------------------------------
// Suppressing bands

class Suppression : public testing::TestWithParam<WaveletBand> {};

// The band becomes 0 and exactly its quadrant of the display black, whatever the display shows;
// on an odd side the quadrants end before the last row and column.
TEST_P(Suppression, ZeroesTheBandAndBlackensItsQuadrant) {
  const WaveletBand which = GetParam();
  std::mt19937 random(static_cast<unsigned>(which) + 1);
  for (int n : {8, 9}) {
    const int m = n / 2;
    Bands bands = Decompose(RandomImage(n, n, random));
    const Bands before = bands;
    const GrayImage shown = RandomImage(n, n, random, 1, 255);
    GrayImage display = shown;
    SuppressWaveletBand(bands.Of(which).data(), display.data(), n, n, which);

    EXPECT_EQ(bands.Of(which), Doubles(bands.Count(), 0.0));
    for (WaveletBand other :
         {WaveletBand::kLowLow, WaveletBand::kRight, WaveletBand::kBelow, WaveletBand::kDiagonal}) {
      if (other != which) {
        EXPECT_EQ(bands.Of(other), before.Of(other));
      }
    }
    const bool right = which == WaveletBand::kRight || which == WaveletBand::kDiagonal;
    const bool lower = which == WaveletBand::kBelow || which == WaveletBand::kDiagonal;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const bool inside = x >= (right ? m : 0) && x < (right ? 2 * m : m) &&
                            y >= (lower ? m : 0) && y < (lower ? 2 * m : m);
        ASSERT_EQ(display.At(x, y), inside ? 0 : shown.At(x, y)) << "(" << x << ", " << y << ")";
      }
    }
  }
}

// Pictures whose detail lies in one band: a vertical edge (horizontal detail, band Right), a
// horizontal edge (band Below) and a checkerboard of 100 +- 20 (band Diag). Suppressing a band
// that holds none of the detail gives the input back; suppressing the one that does changes it,
// and the checkerboard without its diagonal band is flat.
GrayImage VerticalEdge() {
  GrayImage image(16, 16, 40);
  for (int y = 0; y < 16; ++y) {
    for (int x = 5; x < 12; ++x) image.At(x, y) = 200;
  }
  return image;
}

GrayImage HorizontalEdge() {
  GrayImage image(16, 16, 40);
  for (int y = 5; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) image.At(x, y) = 200;
  }
  return image;
}

GrayImage Checkerboard() {
  GrayImage image(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) image.At(x, y) = (x + y) % 2 == 0 ? 120 : 80;
  }
  return image;
}

GrayImage ReconstructWithout(const GrayImage& in, WaveletBand which) {
  Bands bands = Decompose(in);
  GrayImage display(in.xsize, in.ysize);
  SuppressWaveletBand(bands.Of(which).data(), display.data(), in.xsize, in.ysize, which);
  GrayImage out(in.xsize, in.ysize, 77);
  Reconstruct(bands, out);
  return out;
}

TEST(WaveletSuppression, RemovesTheDetailOfItsBandOnly) {
  EXPECT_EQ(ReconstructWithout(VerticalEdge(), WaveletBand::kBelow), VerticalEdge());
  EXPECT_EQ(ReconstructWithout(VerticalEdge(), WaveletBand::kDiagonal), VerticalEdge());
  EXPECT_NE(ReconstructWithout(VerticalEdge(), WaveletBand::kRight), VerticalEdge());

  EXPECT_EQ(ReconstructWithout(HorizontalEdge(), WaveletBand::kRight), HorizontalEdge());
  EXPECT_EQ(ReconstructWithout(HorizontalEdge(), WaveletBand::kDiagonal), HorizontalEdge());
  EXPECT_NE(ReconstructWithout(HorizontalEdge(), WaveletBand::kBelow), HorizontalEdge());

  EXPECT_EQ(ReconstructWithout(Checkerboard(), WaveletBand::kRight), Checkerboard());
  EXPECT_EQ(ReconstructWithout(Checkerboard(), WaveletBand::kBelow), Checkerboard());
  const GrayImage flat = ReconstructWithout(Checkerboard(), WaveletBand::kDiagonal);
  for (unsigned char sample : flat.samples) {
    // The mean 100, reconstructed a hair above or below.
    ASSERT_TRUE(sample == 100 || sample == 99) << int{sample};
  }
}

// Without the low band the image keeps only its detail, which swings around 0: negative values
// are black, not wrapped round to bright noise. 100 + 20 (-1)^x has all its detail in band Right.
TEST(WaveletSuppression, NegativeValuesWithoutTheLowBandAreBlack) {
  GrayImage in(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) in.At(x, y) = x % 2 == 0 ? 120 : 80;
  }
  const GrayImage out = ReconstructWithout(in, WaveletBand::kLowLow);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (x % 2 == 0) {
        ASSERT_TRUE(out.At(x, y) == 20 || out.At(x, y) == 19) << "(" << x << ", " << y << ")";
      } else {
        ASSERT_EQ(out.At(x, y), 0) << "(" << x << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, Suppression,
                         testing::Values(WaveletBand::kLowLow, WaveletBand::kRight,
                                         WaveletBand::kBelow, WaveletBand::kDiagonal));

}  // namespace
}  // namespace quno
