// The image store's rules between a decoded image and the planes the operations work on: which
// images are gray and which are colour, the samples a gray operation reads from any image, and the
// images that a gray or a colour result becomes. Plain C++.
#pragma once

#include <cstdint>
#include <vector>

#include "imagestore/bmp_codec.h"
#include "imagestore/image_types.h"

namespace quno {

// Gray level of a colour: luminance with the usual weights, rounded. A gray r = g = b stays
// itself. Colour to gray converts with it.
unsigned char GrayLevelOf(int r, int g, int b);
unsigned char GrayLevelOf(std::uint32_t colour);  // 0x00RRGGBB

// The samples a gray operation reads from an image of any type: the gray level of each pixel's
// colour (for a palette image, of its palette entry; an index past the palette is black).
std::vector<unsigned char> GrayPlaneOf(const bmp::Image& image);

// The red, green and blue planes of an image of any type.
struct ColourPlanes {
  std::vector<unsigned char> red;
  std::vector<unsigned char> green;
  std::vector<unsigned char> blue;
};
ColourPlanes ColourPlanesOf(const bmp::Image& image);

// A gray result as an image: 8 bits per pixel over the palette of the 256 gray levels.
bmp::Image GrayBitmap(int xsize, int ysize, const unsigned char* gray);

// A colour result as an image of 24 bits per pixel.
bmp::Image ColourBitmap(int xsize, int ysize, const unsigned char* red, const unsigned char* green,
                        const unsigned char* blue);

// Whether every palette entry of an 8-bit palette image is a gray (r = g = b): its indices then
// read as gray levels through its palette.
bool HasGrayPalette(const bmp::Image& image);

}  // namespace quno
