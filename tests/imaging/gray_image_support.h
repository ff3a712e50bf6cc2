// Small gray planes for the tests of the gray-level operations: pictures drawn as text, random
// planes, and readable failure output.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <iomanip>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace quno::test_support {

// Samples are stored row by row without padding, so sample (x, y) lies at y * xsize + x: in a
// plane 4 wide, (1, 2) is sample 9. The constructor makes the vector match the two sides; code
// that later changes one of the public fields must keep them in step.
struct GrayImage {
  GrayImage() = default;
  GrayImage(int width, int height, unsigned char fill = 0)
      : xsize(width),
        ysize(height),
        samples(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  unsigned char& At(int x, int y) { return samples[Index(x, y)]; }
  unsigned char At(int x, int y) const { return samples[Index(x, y)]; }
  unsigned char* data() { return samples.data(); }
  const unsigned char* data() const { return samples.data(); }
  // Compares both sides as well as the samples, so a 2 x 3 and a 3 x 2 plane with the same bytes
  // differ.
  bool operator==(const GrayImage&) const = default;

  int xsize = 0;
  int ysize = 0;
  std::vector<unsigned char> samples;

 private:
  // Both factors are widened before the product, which therefore never overflows an int. Nothing
  // checks the range: a negative coordinate turns into a huge index, so callers must stay inside
  // the plane.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize) +
           static_cast<std::size_t>(x);
  }
};

// Legend of the pictures: '.' 0, '#' 255, '+' 254, 'o' 28, 'g' 77 (a mid gray).
inline unsigned char PictureSample(char c) {
  switch (c) {
    case '.':
      return 0;
    case '#':
      return 255;
    case '+':
      return 254;
    case 'o':
      return 28;
    case 'g':
      return 77;
  }
  throw std::invalid_argument("unknown picture character");
}

// The first row sets the width, so the list must not be empty. A shorter later row makes at()
// throw; extra characters of a longer one are ignored.
inline GrayImage FromPicture(std::initializer_list<std::string_view> rows) {
  GrayImage image(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
  int y = 0;
  for (std::string_view row : rows) {
    for (int x = 0; x < image.xsize; ++x) image.At(x, y) = PictureSample(row.at(x));
    ++y;
  }
  return image;
}

// Both bounds are inclusive and must lie in 0 .. 255, or the cast wraps. The distribution draws
// int because the standard does not allow it a character type.
inline GrayImage RandomImage(int xsize, int ysize, std::mt19937& rng, int low = 0, int high = 255) {
  GrayImage image(xsize, ysize);
  std::uniform_int_distribution<int> level(low, high);
  for (unsigned char& sample : image.samples) sample = static_cast<unsigned char>(level(rng));
  return image;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails. The braces turn each
// sample into an int, which prints as a number and not as a character.
inline void PrintTo(const GrayImage& image, std::ostream* os) {
  *os << image.xsize << " x " << image.ysize;
  for (int y = 0; y < image.ysize; ++y) {
    *os << "\n";
    for (int x = 0; x < image.xsize; ++x) *os << std::setw(4) << int{image.At(x, y)};
  }
}

// Whether the first and last row and column of output still hold the samples of untouched.
inline ::testing::AssertionResult FrameUnchanged(const GrayImage& output,
                                                 const GrayImage& untouched) {
  for (int y = 0; y < output.ysize; ++y) {
    for (int x = 0; x < output.xsize; ++x) {
      // In a plane at most two samples wide or high every sample belongs to the frame.
      const bool frame = x == 0 || y == 0 || x == output.xsize - 1 || y == output.ysize - 1;
      if (frame && output.At(x, y) != untouched.At(x, y))
        return ::testing::AssertionFailure()
               << "frame sample (" << x << ", " << y << ") of " << output.xsize << " x "
               << output.ysize << " was written";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quno::test_support
