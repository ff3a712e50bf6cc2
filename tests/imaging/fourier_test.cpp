#include "imaging/fourier.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "gray_image_support.h"
#include "imaging/working_memory.h"

namespace quno {
namespace {

using test_support::GrayImage;
using test_support::RandomImage;

GrayImage Spectrum(const GrayImage& in) {
  GrayImage out(in.xsize, in.ysize, 77);
  EXPECT_EQ(FourierSpectrum(in.data(), out.data(), in.xsize, in.ysize), 0);
  return out;
}

GrayImage Filtered(const GrayImage& in, int inner, int outer) {
  GrayImage out(in.xsize, in.ysize, 77);
  EXPECT_EQ(FourierBandFilter(in.data(), out.data(), in.xsize, in.ysize, inner, outer), 0);
  return out;
}

GrayImage BandSpectrum(const GrayImage& in, int inner, int outer) {
  GrayImage out(in.xsize, in.ysize, 77);
  EXPECT_EQ(FourierBandSpectrum(in.data(), out.data(), in.xsize, in.ysize, inner, outer), 0);
  return out;
}

struct Size {
  int xsize;
  int ysize;
};

std::string SizeText(Size size) {
  return std::to_string(size.xsize) + "x" + std::to_string(size.ysize);
}

std::string SizeName(const testing::TestParamInfo<Size>& info) {
  return SizeText(info.param);
}

// ---------------------------------------------------------------------------------------------
// Spectrum

struct UniformCase {
  Size size;
  unsigned char level;
};

class UniformSpectrum : public testing::TestWithParam<UniformCase> {};

// All energy sits at the zero frequency; the others have log-magnitude 0. The centre is the
// largest value scaled by 255 / itself after a rounding to float: 255, or 254 when the float lies
// below the double.
TEST_P(UniformSpectrum, IsBlackExceptTheCentre) {
  const auto [size, level] = GetParam();
  const GrayImage out = Spectrum(GrayImage(size.xsize, size.ysize, level));
  for (int y = 0; y < size.ysize; ++y) {
    for (int x = 0; x < size.xsize; ++x) {
      if (x == size.xsize / 2 && y == size.ysize / 2) {
        EXPECT_GE(out.At(x, y), 254);
      } else {
        ASSERT_EQ(out.At(x, y), 0) << "(" << x << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UniformSpectrum,
                         testing::Values(UniformCase{{8, 8}, 1}, UniformCase{{16, 4}, 77},
                                         UniformCase{{64, 64}, 255}, UniformCase{{2, 32}, 130}),
                         [](const auto& info) {
                           return SizeText(info.param.size) + "_level" +
                                  std::to_string(info.param.level);
                         });

// Every magnitude is 0, the largest log-magnitude stays 0 and 0 * 255 / 0 is not a number: black.
// A 1 x 1 image of level 1 has magnitude 1, log 0, and the same black picture.
TEST(FourierSpectrum, ZeroLogMagnitudesGiveABlackPicture) {
  for (const auto& [size, level] : {UniformCase{{32, 16}, 0}, UniformCase{{1, 1}, 0},
                                    UniformCase{{1, 1}, 1}, UniformCase{{4, 1}, 0}}) {
    EXPECT_EQ(Spectrum(GrayImage(size.xsize, size.ysize, level)),
              GrayImage(size.xsize, size.ysize, 0))
        << size.xsize << " x " << size.ysize << " level " << int{level};
  }
}

// The picture against the log-magnitudes of a centred DFT computed directly in long double.
// Levels 0 .. 3 make many magnitudes smaller than 1, whose negative logarithms come out black.
// The single-precision transform may move a value across an integer: one level of tolerance.
TEST(FourierSpectrum, IsTheScaledLogMagnitudeOfTheCentredDft) {
  std::mt19937 random(17);
  const int w = 16, h = 8;
  const GrayImage in = RandomImage(w, h, random, 0, 3);
  std::vector<long double> logMagnitude(w * h);
  long double largest = 0;
  for (int v = 0; v < h; ++v) {
    for (int u = 0; u < w; ++u) {
      std::complex<long double> sum = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const long double phase = -2 * std::numbers::pi_v<long double> *
                                    ((u - w / 2) * x / static_cast<long double>(w) +
                                     (v - h / 2) * y / static_cast<long double>(h));
          sum += static_cast<long double>(in.At(x, y)) * std::polar(1.0L, phase);
        }
      }
      const long double power = std::norm(sum) / (w * h);
      logMagnitude[v * w + u] = power < 1e-12L ? 0 : 0.5L * std::log(power);
      largest = std::max(largest, logMagnitude[v * w + u]);
    }
  }
  const GrayImage out = Spectrum(in);
  int blackFromNegativeLogs = 0;
  for (int k = 0; k < w * h; ++k) {
    const long double scaled = logMagnitude[k] * 255 / largest;
    const int expected = scaled < 0 ? 0 : static_cast<int>(scaled);
    EXPECT_NEAR(out.samples[k], expected, 1) << "u " << k % w << " v " << k / w;
    if (scaled < 0) ++blackFromNegativeLogs;
  }
  EXPECT_GT(blackFromNegativeLogs, 0) << "the image should have magnitudes below 1";
}

// ---------------------------------------------------------------------------------------------
// Band filter and band spectrum

// 128 + 50 cos(pi x / 2) + 25 cos(pi y / 2) + 40 cos(pi x) on 256 x 256: integer samples, with
// frequencies at distance 64 (twice) and 128 from the centre of the spectrum, and the mean at 0.
GrayImage ThreeWaves() {
  GrayImage image(256, 256);
  const int quarterWave[] = {1, 0, -1, 0};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int alternating = x % 2 == 0 ? 1 : -1;
      image.At(x, y) = static_cast<unsigned char>(128 + 50 * quarterWave[x % 4] +
                                                  25 * quarterWave[y % 4] + 40 * alternating);
    }
  }
  return image;
}

// The default band 10 .. 100 keeps the two waves at distance 64 and removes the mean and the wave
// at 128; what is left swings around 0, and its negative half is black. A reconstructed value
// may lie a hair below its integer and truncate to the one below.
TEST(FourierBandFilter, DefaultBandRemovesTheMeanAndWhatLiesBeyondTheOuterRadius) {
  const GrayImage out = Filtered(ThreeWaves(), 10, 100);
  const int quarterWave[] = {1, 0, -1, 0};
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int kept = 50 * quarterWave[x % 4] + 25 * quarterWave[y % 4];
      if (kept <= 0) {
        ASSERT_EQ(out.At(x, y), 0) << "(" << x << ", " << y << ")";
      } else {
        ASSERT_GE(out.At(x, y), kept - 1) << "(" << x << ", " << y << ")";
        ASSERT_LE(out.At(x, y), kept) << "(" << x << ", " << y << ")";
      }
    }
  }
}

class FullBand : public testing::TestWithParam<Size> {};

// A band from 0 to at least the distance of the corners keeps every coefficient: the filter gives
// the input back up to truncation (99.9999 gives 99), and the band spectrum is the spectrum.
TEST_P(FullBand, ReproducesTheInputAndTheSpectrum) {
  const auto [w, h] = GetParam();
  std::mt19937 random(w * 7 + h);
  const GrayImage in = RandomImage(w, h, random);
  const int corner = static_cast<int>(std::ceil(std::hypot(w / 2, h / 2)));
  const GrayImage out = Filtered(in, 0, corner);
  int lower = 0;
  for (std::size_t k = 0; k < in.samples.size(); ++k) {
    ASSERT_LE(out.samples[k], in.samples[k]) << k;
    ASSERT_GE(out.samples[k] + 1, in.samples[k]) << k;
    if (out.samples[k] < in.samples[k]) ++lower;
  }
  // A 1 x 1 transform is the identity; larger ones land below some integers.
  if (w * h > 1) {
    EXPECT_GT(lower, 0) << "values are truncated, not rounded";
  }
  EXPECT_EQ(BandSpectrum(in, 0, corner), Spectrum(in));
  EXPECT_EQ(BandSpectrum(in, INT_MIN, INT_MAX), Spectrum(in));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullBand,
                         testing::Values(Size{1, 1}, Size{2, 2}, Size{8, 32}, Size{64, 16},
                                         Size{128, 128}),
                         SizeName);

// Distances are truncated: (9, 4) from the centre lies at 9.85 and counts as 9; both radii are
// inclusive.
TEST(FourierBandSpectrum, KeepsTheRingWithTruncatedDistancesAndInclusiveRadii) {
  std::mt19937 random(23);
  const GrayImage in = RandomImage(32, 32, random);
  const GrayImage spectrum = Spectrum(in);
  const GrayImage band = BandSpectrum(in, 10, 12);
  struct Offset {
    int dx;
    int dy;
    bool inside;
  };
  for (const Offset o :
       {Offset{10, 0, true}, Offset{0, -10, true}, Offset{9, 4, false}, Offset{12, 1, true},
        Offset{-12, 3, true}, Offset{13, 0, false}, Offset{9, 0, false}, Offset{0, 0, false}}) {
    const int x = 16 + o.dx, y = 16 + o.dy;
    ASSERT_GT(spectrum.At(x, y), 0) << "pick an offset where the spectrum is not black";
    EXPECT_EQ(band.At(x, y), o.inside ? spectrum.At(x, y) : 0) << o.dx << ", " << o.dy;
  }
}

struct Radii {
  int inner;
  int outer;
};

class EmptyBand : public testing::TestWithParam<Radii> {};

TEST_P(EmptyBand, GivesBlackPictures) {
  const auto [inner, outer] = GetParam();
  std::mt19937 random(5);
  const GrayImage in = RandomImage(32, 16, random);
  EXPECT_EQ(Filtered(in, inner, outer), GrayImage(32, 16, 0));
  EXPECT_EQ(BandSpectrum(in, inner, outer), GrayImage(32, 16, 0));
}

INSTANTIATE_TEST_SUITE_P(Radii, EmptyBand,
                         testing::Values(Radii{20, 10}, Radii{1, 0}, Radii{-5, -1},
                                         Radii{INT_MAX, INT_MIN}, Radii{40, INT_MAX}));

// ---------------------------------------------------------------------------------------------
// Awkward sizes and radii: a defined picture, the input unchanged, nothing touched outside the
// planes (the sanitizer build checks the last).

TEST(FourierPictures, AwkwardSizesAndRadiiAreSafe) {
  std::mt19937 random(29);
  const Size sizes[] = {{1, 1}, {1, 64}, {64, 1}, {1, 7}, {3, 5}, {100, 60}, {15, 15}, {33, 2}};
  const Radii radii[] = {{10, 100}, {-5, 3}, {0, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}};
  for (const Size size : sizes) {
    const GrayImage in = RandomImage(size.xsize, size.ysize, random);
    const GrayImage original = in;
    const GrayImage spectrum = Spectrum(in);
    for (const Radii r : radii) {
      SCOPED_TRACE(SizeText(size) + " radii " + std::to_string(r.inner) + ".." +
                   std::to_string(r.outer));
      Filtered(in, r.inner, r.outer);
      const GrayImage band = BandSpectrum(in, r.inner, r.outer);
      for (std::size_t k = 0; k < band.samples.size(); ++k) {
        ASSERT_TRUE(band.samples[k] == 0 || band.samples[k] == spectrum.samples[k]) << k;
      }
    }
    EXPECT_EQ(in, original);
  }
}

// ---------------------------------------------------------------------------------------------
// Working memory

using Picture = int (*)(const GrayImage& in, GrayImage& out);

// Each request for working memory fails in turn: -1 and the output untouched, until the
// computation needs no more requests than were allowed. The memory kept between calls is given
// back first and then again, so both a fresh start and a kept one are covered.
TEST(FourierPictures, ReportAFailureToObtainWorkingMemoryAndLeaveTheOutput) {
  std::mt19937 random(31);
  const GrayImage in = RandomImage(16, 8, random);
  const Picture pictures[] = {
      [](const GrayImage& i, GrayImage& o) {
        return FourierSpectrum(i.data(), o.data(), i.xsize, i.ysize);
      },
      [](const GrayImage& i, GrayImage& o) {
        return FourierBandFilter(i.data(), o.data(), i.xsize, i.ysize, 2, 5);
      },
      [](const GrayImage& i, GrayImage& o) {
        return FourierBandSpectrum(i.data(), o.data(), i.xsize, i.ysize, 2, 5);
      }};
  for (const Picture picture : pictures) {
    for (const bool released : {true, false}) {
      if (released) ReleaseFourierWorkingMemory();
      for (int failing = 0;; ++failing) {
        GrayImage out(16, 8, 77);
        int result;
        {
          detail::ScopedAllocationFailure failure(failing);
          result = picture(in, out);
        }
        if (result == 0) {
          EXPECT_GT(failing, 0);
          break;
        }
        ASSERT_EQ(result, -1);
        ASSERT_EQ(out, GrayImage(16, 8, 77)) << "request " << failing;
      }
    }
  }
}

}  // namespace
}  // namespace quno
