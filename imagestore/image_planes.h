// The image store's images (bmp::Image) and the planes the operations work on, by the rules of
// operations/planes.h: the samples a gray operation reads from an image of any type, the colour
// planes, and the images that a gray or a colour result becomes.
#pragma once

#include <cstdint>
#include <vector>

#include "imagestore/bmp_codec.h"
#include "operations/planes.h"

namespace quno {

// The pixels of an image as the rules read them.
ImagePixels PixelsOf(const bmp::Image& image);

// The samples a gray operation reads from an image of any type: the gray level of each pixel's
// colour (for a palette image, of its palette entry; an index past the palette is black).
std::vector<unsigned char> GrayPlaneOf(const bmp::Image& image);
ColourPlanes ColourPlanesOf(const bmp::Image& image);

// A gray result as an image: 8 bits per pixel over the palette of the 256 gray levels.
bmp::Image GrayBitmap(int xsize, int ysize, const unsigned char* gray);
bmp::Image GrayBitmap(int xsize, int ysize, std::vector<unsigned char> gray);

// A colour result as an image of 24 bits per pixel.
bmp::Image ColourBitmap(int xsize, int ysize, const unsigned char* red, const unsigned char* green,
                        const unsigned char* blue);

// An image as the operations take it: a colour image (24 bits) its colour planes, every other its
// gray levels as a gray image.
ImagePlanes ImagePlanesOf(const bmp::Image& image);
// A result as an image: a gray one over the gray ramp, a colour one of 24 bits; the planes are
// moved into it.
bmp::Image BitmapOf(ImagePlanes&& planes);

// Whether every palette entry of an 8-bit palette image is a gray (r = g = b): its indices then
// read as gray levels through its palette.
bool HasGrayPalette(const bmp::Image& image);

}  // namespace quno
