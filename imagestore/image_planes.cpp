/*
 * Converts between stored images, which hold palette indices or interleaved RGB, and separate gray
 * or colour planes. Reading goes through PixelsOf, whose result the gray and colour readers turn
 * into freshly allocated planes. Building goes the other way, ending in an 8-bit image over the
 * gray ramp or an interleaved colour image.
 */
#include "imagestore/image_planes.h"

namespace quno {

namespace {

std::size_t PixelCount(const bmp::Image& image) {
  return PlaneSamples(image.width, image.height);
}

}  // namespace

// The sample pointers lead into the image's own buffers, so the image must outlive the result and
// keep those buffers unresized. Depths up to 8 set the indices, deeper ones the RGB samples.
ImagePixels PixelsOf(const bmp::Image& image) {
  ImagePixels pixels;
  pixels.count = PixelCount(image);
  if (image.bitsPerPixel <= 8) {
    pixels.indices = image.indices.data();
    pixels.palette = image.palette;
  } else {
    pixels.rgb = image.rgb.data();
  }
  return pixels;
}

std::vector<unsigned char> GrayPlaneOf(const bmp::Image& image) {
  std::vector<unsigned char> gray(PixelCount(image));
  ReadGrayLevels(PixelsOf(image), gray.data());
  return gray;
}

ColourPlanes ColourPlanesOf(const bmp::Image& image) {
  const std::size_t count = PixelCount(image);
  ColourPlanes planes{Plane(count), Plane(count), Plane(count)};
  ReadColours(PixelsOf(image), planes.red.data(), planes.green.data(), planes.blue.data());
  return planes;
}

ImagePlanes ImagePlanesOf(const bmp::Image& image) {
  ImagePlanes planes;
  planes.xsize = image.width;
  planes.ysize = image.height;
  if (image.bitsPerPixel == kColourImageType) {
    planes.kind = ImageKind::Colour;
    planes.colour = ColourPlanesOf(image);
  } else {
    // Every other depth lands here, so a 16- or 32-bit image is reduced to gray levels even if its
    // pixels are coloured.
    planes.kind = ImageKind::Gray;
    planes.gray = GrayPlaneOf(image);
  }
  return planes;
}

// Gray samples are moved out of planes; colour samples are copied, since they must be interleaved.
bmp::Image BitmapOf(ImagePlanes&& planes) {
  if (planes.kind == ImageKind::Gray)
    return GrayBitmap(planes.xsize, planes.ysize, std::move(planes.gray));
  const ColourPlanes& colour = planes.colour;
  return ColourBitmap(planes.xsize, planes.ysize, colour.red.data(), colour.green.data(),
                      colour.blue.data());
}

// Takes over the samples without checking their number, which must match xsize and ysize.
bmp::Image GrayBitmap(int xsize, int ysize, std::vector<unsigned char> gray) {
  bmp::Image image;
  image.width = xsize;
  image.height = ysize;
  image.bitsPerPixel = kGrayImageType;
  image.palette = GrayRamp();
  image.indices = std::move(gray);
  return image;
}

bmp::Image GrayBitmap(int xsize, int ysize, const unsigned char* gray) {
  return GrayBitmap(xsize, ysize,
                    std::vector<unsigned char>(gray, gray + PlaneSamples(xsize, ysize)));
}

bmp::Image ColourBitmap(int xsize, int ysize, const unsigned char* red, const unsigned char* green,
                        const unsigned char* blue) {
  bmp::Image image;
  image.width = xsize;
  image.height = ysize;
  image.bitsPerPixel = kColourImageType;
  // Counts from the image's size, so width and height must be set first.
  const std::size_t count = PixelCount(image);
  image.rgb.resize(count * 3);
  InterleaveColours(red, green, blue, count, image.rgb.data());
  return image;
}

// A 1- or 4-bit image gives false even when its palette entries are all gray.
bool HasGrayPalette(const bmp::Image& image) {
  return image.bitsPerPixel == kGrayImageType && IsGrayPalette(image.palette);
}

}  // namespace quno
