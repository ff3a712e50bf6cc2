// What the operations work on: planes that own their samples, views of planes held elsewhere, the
// two kinds of image, and the rules by which an image's pixels become the planes an operation
// reads (the gray level of a colour, palette images). Plain C++, no Qt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/plane.h"

namespace quno {

// A plane that owns its samples (layout in imaging/plane.h).
using Plane = std::vector<unsigned char>;
// An integer plane: one int per sample, in the same layout (colour model values).
using IntPlane = std::vector<int>;

struct ColourPlanes {
  Plane red;
  Plane green;
  Plane blue;
  bool operator==(const ColourPlanes&) const = default;
};

// A gray plane held elsewhere.
struct PlaneView {
  const unsigned char* samples = nullptr;
  int xsize = 0;
  int ysize = 0;

  PlaneView() = default;
  PlaneView(const unsigned char* samples, int xsize, int ysize)
      : samples(samples), xsize(xsize), ysize(ysize) {}
  PlaneView(const Plane& plane, int xsize, int ysize) : PlaneView(plane.data(), xsize, ysize) {}
  std::size_t size() const { return PlaneSamples(xsize, ysize); }
};

// Red, green and blue planes held elsewhere.
struct ColourView {
  const unsigned char* red = nullptr;
  const unsigned char* green = nullptr;
  const unsigned char* blue = nullptr;
  int xsize = 0;
  int ysize = 0;

  ColourView() = default;
  ColourView(const unsigned char* red, const unsigned char* green, const unsigned char* blue,
             int xsize, int ysize)
      : red(red), green(green), blue(blue), xsize(xsize), ysize(ysize) {}
  ColourView(const ColourPlanes& planes, int xsize, int ysize)
      : ColourView(planes.red.data(), planes.green.data(), planes.blue.data(), xsize, ysize) {}
  std::size_t size() const { return PlaneSamples(xsize, ysize); }
};

// The two kinds of image the operations take, and their image type codes: the bits per pixel of
// the image. An image of any other type (1, 4, 16 or 32 bits) is of neither kind.
enum class ImageKind { Gray, Colour };
constexpr int kGrayImageType = 8;
constexpr int kColourImageType = 24;

constexpr int ImageTypeOf(ImageKind kind) {
  return kind == ImageKind::Gray ? kGrayImageType : kColourImageType;
}
std::optional<ImageKind> KindOfImageType(int type);

// A whole image held elsewhere: a gray image is its gray plane, a colour image its red, green
// and blue planes; the planes of the other kind are not there.
struct ImageView {
  ImageKind kind = ImageKind::Gray;
  int xsize = 0;
  int ysize = 0;
  const unsigned char* gray = nullptr;
  const unsigned char* red = nullptr;
  const unsigned char* green = nullptr;
  const unsigned char* blue = nullptr;

  static ImageView Gray(const unsigned char* gray, int xsize, int ysize);
  static ImageView Colour(const unsigned char* red, const unsigned char* green,
                          const unsigned char* blue, int xsize, int ysize);
  std::size_t size() const { return PlaneSamples(xsize, ysize); }
  PlaneView grayView() const { return PlaneView(gray, xsize, ysize); }
  ColourView colourView() const { return ColourView(red, green, blue, xsize, ysize); }
};

// A whole image that owns its planes: what an operation makes, and what a front end keeps of the
// image an operation worked on.
struct ImagePlanes {
  ImageKind kind = ImageKind::Gray;
  int xsize = 0;
  int ysize = 0;
  Plane gray;           // a gray image
  ColourPlanes colour;  // a colour image

  ImageView view() const;
  // The memory of the planes.
  std::size_t bytes() const;
  bool operator==(const ImagePlanes&) const = default;
};

// Gray level of a colour: luminance with the usual weights, rounded. A gray r = g = b stays
// itself. Every gray operation on a colour image, and colour to gray, reads it.
unsigned char GrayLevelOf(int r, int g, int b);
unsigned char GrayLevelOf(std::uint32_t colour);  // 0x00RRGGBB

// The palette of the 256 gray levels, entry g = (g, g, g): a gray image's own, so that its
// palette indices are its gray levels.
const std::vector<std::uint32_t>& GrayRamp();
bool IsGrayRamp(std::span<const std::uint32_t> palette);
// Whether every entry is a gray (r = g = b).
bool IsGrayPalette(std::span<const std::uint32_t> palette);

// An image's pixels as a decoder holds them, not owned: a palette image has one index per pixel
// and its palette (an index past the palette is black); any other image three bytes per pixel,
// red, green, blue.
struct ImagePixels {
  std::size_t count = 0;
  const unsigned char* indices = nullptr;  // palette images
  std::span<const std::uint32_t> palette;
  const unsigned char* rgb = nullptr;  // all others
};

// The samples a gray operation reads: the gray level of each pixel's colour (the indices
// themselves over the gray ramp).
void ReadGrayLevels(const ImagePixels& pixels, unsigned char* gray);
// The red, green and blue planes of the pixels.
void ReadColours(const ImagePixels& pixels, unsigned char* red, unsigned char* green,
                 unsigned char* blue);
// The colour of one pixel, 0x00RRGGBB.
std::uint32_t ColourAt(const ImagePixels& pixels, std::size_t pixel);
// The gray level of every pixel of a colour image.
void ReadGrayLevels(ColourView colour, unsigned char* gray);
// Three planes as three bytes per pixel, red, green, blue.
void InterleaveColours(const unsigned char* red, const unsigned char* green,
                       const unsigned char* blue, std::size_t count, unsigned char* rgb);

}  // namespace quno
