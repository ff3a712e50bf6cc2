// Shared by the tests of the scaling and geometric mapping operations: centred access to small
// planes, the awkward sizes and parameter values of the safety sweeps, and random parameters.
#pragma once

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gray_image_support.h"

namespace quno::test_support {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Rounds to a float through a volatile variable, so that the literal rules round exactly where
// they say: GCC 12 drops a float rounding that sits between double steps when its basic-block
// vectoriser packs two of them together.
inline float ToFloat(double value) {
  volatile float rounded = static_cast<float>(value);
  return rounded;
}

// Sample at centred coordinates (x, y) of an image, hx = xsize / 2 and hy = ysize / 2.
inline unsigned char CentredAt(const GrayImage& image, int x, int y) {
  return image.At(x + image.xsize / 2, y + image.ysize / 2);
}

// A black image of in's size whose covered samples (-hx <= j < hx, -hy <= i < hy) are
// sampleAt(j, i), visited in the loop order of the geometric operations.
template <typename SampleFn>
GrayImage MapCovered(const GrayImage& in, SampleFn sampleAt) {
  GrayImage out(in.xsize, in.ysize, 0);
  const int hx = in.xsize / 2;
  const int hy = in.ysize / 2;
  for (int i = -hy; i < hy; ++i) {
    for (int j = -hx; j < hx; ++j) out.At(j + hx, i + hy) = sampleAt(j, i);
  }
  return out;
}

// Whether every sample of the last column (odd width) and the last row (odd height) is 0.
inline bool UncoveredAreBlack(const GrayImage& image) {
  for (int y = 0; y < image.ysize; ++y) {
    for (int x = 0; x < image.xsize; ++x) {
      const bool uncovered = x >= image.xsize / 2 * 2 || y >= image.ysize / 2 * 2;
      if (uncovered && image.At(x, y) != 0) return false;
    }
  }
  return true;
}

// Sizes with no covered sample, a single covered one, odd and even sides, and one wide and tall
// enough for several runs of 512 columns and tiles of 32 rows in the fast mappings.
inline const std::vector<std::pair<int, int>>& AwkwardSizes() {
  static const std::vector<std::pair<int, int>> sizes = {
      {1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 3}, {2, 9}, {9, 2}, {5, 4}, {4, 5}, {17, 33}, {1100, 70}};
  return sizes;
}

// Parameter values that must still give a defined picture: not a number, infinities, zeros of
// both signs, values that overflow an int or a float product, and subnormal ones.
inline const std::vector<float>& SpecialValues() {
  static const std::vector<float> values = {kNaN,  kInf, -kInf, 0.0f,  -0.0f,  1e-42f,  -1e-30f,
                                            1e-8f, 3e9f, -3e9f, 1e30f, -1e30f, 3.4e38f, -3.4e38f};
  return values;
}

// A value of either sign within range, with a fractional part; one time in five a special value.
inline float RandomParameter(std::mt19937& rng, float range) {
  if (std::uniform_int_distribution<int>(0, 4)(rng) == 0) {
    const auto& special = SpecialValues();
    return special[std::uniform_int_distribution<std::size_t>(0, special.size() - 1)(rng)];
  }
  return std::uniform_real_distribution<float>(-range, range)(rng);
}

// Equality of two images, reported by size and by the first differing sample rather than by
// printing planes of thousands of samples.
inline ::testing::AssertionResult SameImage(const GrayImage& actual, const GrayImage& expected) {
  if (actual.xsize != expected.xsize || actual.ysize != expected.ysize) {
    return ::testing::AssertionFailure()
           << "size " << actual.xsize << " x " << actual.ysize << ", expected " << expected.xsize
           << " x " << expected.ysize;
  }
  for (int y = 0; y < actual.ysize; ++y) {
    for (int x = 0; x < actual.xsize; ++x) {
      if (actual.At(x, y) != expected.At(x, y)) {
        return ::testing::AssertionFailure()
               << "sample (" << x << ", " << y << ") of " << actual.xsize << " x " << actual.ysize
               << " is " << int{actual.At(x, y)} << ", expected " << int{expected.At(x, y)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline std::string SizeName(int xsize, int ysize) {
  return std::to_string(xsize) + "x" + std::to_string(ysize);
}

}  // namespace quno::test_support
