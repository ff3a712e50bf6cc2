/*
 * Converts between a decoded image and planes of one byte per pixel, in both directions. Images of
 * up to 8 bits per pixel are read by looking each index up in a 256-entry colour table, deeper
 * ones straight from their interleaved R, G, B bytes. Results are new buffers in the same pixel
 * order as the input, and no state is kept between calls.
 */
#include "imagestore/image_planes.h"

#include <array>

namespace quno {

namespace {

bool IsPaletteImage(const bmp::Image& image) {
  return image.bitsPerPixel <= 8;
}

std::size_t PixelCount(const bmp::Image& image) {
  // An empty or negative size counts as no pixels, so the loops do nothing. Widening before the
  // multiplication below keeps large sizes from overflowing int.
  if (image.width <= 0 || image.height <= 0) return 0;
  return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

// The colour of every possible index; indices past the palette black.
std::array<std::uint32_t, 256> PaletteTable(const bmp::Image& image) {
  // Zero-filled and always 256 long, so a one-byte index can never read outside it, however short
  // the palette is.
  std::array<std::uint32_t, 256> table{};
  for (std::size_t index = 0; index < table.size() && index < image.palette.size(); ++index)
    table[index] = image.palette[index];
  return table;
}

}  // namespace

unsigned char GrayLevelOf(int r, int g, int b) {
  // The weights add up to 1000 and 500 rounds to nearest: pure red gives (76245 + 500) / 1000 =
  // 76, and white stays 255.
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

unsigned char GrayLevelOf(std::uint32_t colour) {
  return GrayLevelOf((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

std::vector<unsigned char> GrayPlaneOf(const bmp::Image& image) {
  std::vector<unsigned char> gray(PixelCount(image));
  if (IsPaletteImage(image)) {
    // Weighting each palette entry once leaves a single lookup per pixel.
    std::array<unsigned char, 256> levels;
    const std::array<std::uint32_t, 256> colours = PaletteTable(image);
    for (std::size_t index = 0; index < levels.size(); ++index)
      levels[index] = GrayLevelOf(colours[index]);
    for (std::size_t pixel = 0; pixel < gray.size(); ++pixel)
      gray[pixel] = levels[image.indices[pixel]];
    return gray;
  }
  for (std::size_t pixel = 0; pixel < gray.size(); ++pixel) {
    const unsigned char* rgb = &image.rgb[pixel * 3];
    gray[pixel] = GrayLevelOf(rgb[0], rgb[1], rgb[2]);
  }
  return gray;
}

ColourPlanes ColourPlanesOf(const bmp::Image& image) {
  const std::size_t count = PixelCount(image);
  ColourPlanes planes{std::vector<unsigned char>(count), std::vector<unsigned char>(count),
                      std::vector<unsigned char>(count)};
  const std::array<std::uint32_t, 256> colours = PaletteTable(image);
  for (std::size_t pixel = 0; pixel < count; ++pixel) {
    if (IsPaletteImage(image)) {
      const std::uint32_t colour = colours[image.indices[pixel]];
      planes.red[pixel] = (colour >> 16) & 0xFF;
      planes.green[pixel] = (colour >> 8) & 0xFF;
      planes.blue[pixel] = colour & 0xFF;
    } else {
      planes.red[pixel] = image.rgb[pixel * 3];
      planes.green[pixel] = image.rgb[pixel * 3 + 1];
      planes.blue[pixel] = image.rgb[pixel * 3 + 2];
    }
  }
  return planes;
}

bmp::Image GrayBitmap(int xsize, int ysize, const unsigned char* gray) {
  bmp::Image image;
  image.width = xsize;
  image.height = ysize;
  image.bitsPerPixel = kGrayImageType;
  image.palette.resize(256);
  // Level 128 becomes 0x808080, so GrayPlaneOf gives back the same samples.
  for (std::uint32_t level = 0; level < 256; ++level)
    image.palette[level] = (level << 16) | (level << 8) | level;
  // PixelCount reads the width and height set above; gray must hold that many samples.
  image.indices.assign(gray, gray + PixelCount(image));
  return image;
}

bmp::Image ColourBitmap(int xsize, int ysize, const unsigned char* red, const unsigned char* green,
                        const unsigned char* blue) {
  bmp::Image image;
  image.width = xsize;
  image.height = ysize;
  image.bitsPerPixel = kColourImageType;
  const std::size_t count = PixelCount(image);
  image.rgb.resize(count * 3);
  for (std::size_t pixel = 0; pixel < count; ++pixel) {
    image.rgb[pixel * 3] = red[pixel];
    image.rgb[pixel * 3 + 1] = green[pixel];
    image.rgb[pixel * 3 + 2] = blue[pixel];
  }
  return image;
}

bool HasGrayPalette(const bmp::Image& image) {
  if (image.bitsPerPixel != kGrayImageType) return false;
  // Entries may come in any order, and an empty palette passes, which agrees with PaletteTable
  // making absent entries black.
  for (const std::uint32_t colour : image.palette) {
    const std::uint32_t red = (colour >> 16) & 0xFF;
    if (((colour >> 8) & 0xFF) != red || (colour & 0xFF) != red) return false;
  }
  return true;
}

}  // namespace quno
