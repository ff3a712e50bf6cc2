// Small colour images for the tests of the colour operations: rows of named colours, random
// images, and readable failure output.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <random>
#include <vector>

#include "operations/planes.h"

namespace quno::test_support {

struct Colour {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Colour&) const = default;
};

inline void PrintTo(const Colour& colour, std::ostream* os) {
  *os << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

constexpr Colour kRed{255, 0, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kCyan{0, 255, 255};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kWhite{255, 255, 255};

using quno::IntPlane;
using quno::Plane;

struct ColourImage {
  ColourImage(int width, int height)
      : xsize(width),
        ysize(height),
        r(Count(width, height)),
        g(Count(width, height)),
        b(Count(width, height)) {}

  // One row holding the colours from left to right.
  static ColourImage Row(std::initializer_list<Colour> colours) {
    ColourImage image(static_cast<int>(colours.size()), 1);
    std::size_t i = 0;
    for (const Colour& colour : colours) image.Set(i++, colour);
    return image;
  }

  std::size_t size() const { return r.size(); }
  Colour At(std::size_t i) const { return {r[i], g[i], b[i]}; }
  void Set(std::size_t i, Colour colour) {
    r[i] = static_cast<unsigned char>(colour.r);
    g[i] = static_cast<unsigned char>(colour.g);
    b[i] = static_cast<unsigned char>(colour.b);
  }

  int xsize;
  int ysize;
  Plane r;
  Plane g;
  Plane b;

 private:
  static std::size_t Count(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

inline ColourImage RandomColourImage(int xsize, int ysize, std::mt19937& rng) {
  ColourImage image(xsize, ysize);
  std::uniform_int_distribution<int> level(0, 255);
  for (std::size_t i = 0; i < image.size(); ++i) image.Set(i, {level(rng), level(rng), level(rng)});
  return image;
}

// Shapes that catch indexing faults: a single pixel, a single row, a single column, and a plane
// whose sides are not multiples of anything.
struct Shape {
  int xsize;
  int ysize;
};

inline const std::vector<Shape>& AwkwardShapes() {
  static const std::vector<Shape> shapes = {{1, 1}, {1, 9}, {9, 1}, {31, 17}};
  return shapes;
}

}  // namespace quno::test_support
