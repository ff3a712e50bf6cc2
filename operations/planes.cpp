/*
 * Turns decoded pixels into the planes that operations read and planes back into interleaved
 * bytes, with one shared rule for the gray level of a colour. Pixels come as palette indices or as
 * red, green, blue triples, and the readers choose by whether indices is set. The plane readers
 * first widen a palette to 256 entries, so that any index byte can be looked up unchecked. Views
 * borrow their samples, and the caller sizes the output buffers.
 */
#include "operations/planes.h"

#include <algorithm>

namespace quno {

namespace {

// Repeats the level in all three bytes: 0x80 gives 0x808080. A level above 255 would spill into
// the neighbouring byte.
std::uint32_t Gray(std::uint32_t level) {
  return (level << 16) | (level << 8) | level;
}

// The colour of every possible index; indices past the palette black.
std::array<std::uint32_t, 256> PaletteTable(std::span<const std::uint32_t> palette) {
  std::array<std::uint32_t, 256> table{};
  // The cap at 256 ignores surplus entries; a palette of 16 colours fills entries 0 to 15 and
  // leaves the zeroed rest black.
  std::copy_n(palette.begin(), std::min<std::size_t>(palette.size(), table.size()), table.begin());
  return table;
}

}  // namespace

std::optional<ImageKind> KindOfImageType(int type) {
  if (type == kGrayImageType) return ImageKind::Gray;
  if (type == kColourImageType) return ImageKind::Colour;
  return std::nullopt;
}

ImageView ImageView::Gray(const unsigned char* gray, int xsize, int ysize) {
  ImageView image;
  image.kind = ImageKind::Gray;
  image.xsize = xsize;
  image.ysize = ysize;
  image.gray = gray;
  return image;
}

ImageView ImageView::Colour(const unsigned char* red, const unsigned char* green,
                            const unsigned char* blue, int xsize, int ysize) {
  ImageView image;
  image.kind = ImageKind::Colour;
  image.xsize = xsize;
  image.ysize = ysize;
  image.red = red;
  image.green = green;
  image.blue = blue;
  return image;
}

// The view borrows the plane pointers, so it holds only while this object lives and its planes are
// not resized.
ImageView ImagePlanes::view() const {
  if (kind == ImageKind::Gray) return ImageView::Gray(gray.data(), xsize, ysize);
  return ImageView::Colour(colour.red.data(), colour.green.data(), colour.blue.data(), xsize,
                           ysize);
}

std::size_t ImagePlanes::bytes() const {
  return gray.size() + colour.red.size() + colour.green.size() + colour.blue.size();
}

unsigned char GrayLevelOf(int r, int g, int b) {
  // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 + 500) / 1000
  // = 76, and r = g = b = 90 gives 90500 / 1000 = 90.
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

unsigned char GrayLevelOf(std::uint32_t colour) {
  return GrayLevelOf((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

const std::vector<std::uint32_t>& GrayRamp() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<std::uint32_t> ramp = [] {
    std::vector<std::uint32_t> entries(256);
    for (std::uint32_t level = 0; level < entries.size(); ++level) entries[level] = Gray(level);
    return entries;
  }();
  return ramp;
}

bool IsGrayRamp(std::span<const std::uint32_t> palette) {
  // Lengths must agree too: a 16-entry palette of grays is not the ramp, though IsGrayPalette
  // accepts it.
  return std::ranges::equal(palette, GrayRamp());
}

bool IsGrayPalette(std::span<const std::uint32_t> palette) {
  return std::ranges::all_of(palette, [](std::uint32_t colour) {
    const std::uint32_t red = (colour >> 16) & 0xFF;
    return ((colour >> 8) & 0xFF) == red && (colour & 0xFF) == red;
  });
}

void ReadGrayLevels(const ImagePixels& pixels, unsigned char* gray) {
  if (pixels.indices) {
    // The usual case, a gray image: its indices are its gray levels.
    if (IsGrayRamp(pixels.palette)) {
      std::copy_n(pixels.indices, pixels.count, gray);
      return;
    }
    // Each palette entry is weighted once here, which leaves the pixel loop a plain lookup.
    const std::array<std::uint32_t, 256> colours = PaletteTable(pixels.palette);
    std::array<unsigned char, 256> levels;
    std::ranges::transform(colours, levels.begin(),
                           [](std::uint32_t colour) { return GrayLevelOf(colour); });
    for (std::size_t pixel = 0; pixel < pixels.count; ++pixel)
      gray[pixel] = levels[pixels.indices[pixel]];
    return;
  }
  for (std::size_t pixel = 0; pixel < pixels.count; ++pixel) {
    const unsigned char* rgb = &pixels.rgb[pixel * 3];
    gray[pixel] = GrayLevelOf(rgb[0], rgb[1], rgb[2]);
  }
}

void ReadColours(const ImagePixels& pixels, unsigned char* red, unsigned char* green,
                 unsigned char* blue) {
  if (pixels.indices) {
    const std::array<std::uint32_t, 256> colours = PaletteTable(pixels.palette);
    for (std::size_t pixel = 0; pixel < pixels.count; ++pixel) {
      const std::uint32_t colour = colours[pixels.indices[pixel]];
      red[pixel] = (colour >> 16) & 0xFF;
      green[pixel] = (colour >> 8) & 0xFF;
      blue[pixel] = colour & 0xFF;
    }
    return;
  }
  const unsigned char* rgb = pixels.rgb;
  for (std::size_t pixel = 0; pixel < pixels.count; ++pixel, rgb += 3) {
    red[pixel] = rgb[0];
    green[pixel] = rgb[1];
    blue[pixel] = rgb[2];
  }
}

std::uint32_t ColourAt(const ImagePixels& pixels, std::size_t pixel) {
  if (pixels.indices) {
    // One bounds check gives the same black past the palette as PaletteTable, without filling a
    // table for a single pixel.
    const std::size_t index = pixels.indices[pixel];
    return index < pixels.palette.size() ? pixels.palette[index] : 0;
  }
  const unsigned char* rgb = &pixels.rgb[pixel * 3];
  return (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
}

void ReadGrayLevels(ColourView colour, unsigned char* gray) {
  for (std::size_t pixel = 0; pixel < colour.size(); ++pixel)
    gray[pixel] = GrayLevelOf(colour.red[pixel], colour.green[pixel], colour.blue[pixel]);
}

// rgb must have room for 3 * count bytes; pixel 2 lands at bytes 6 to 8.
void InterleaveColours(const unsigned char* red, const unsigned char* green,
                       const unsigned char* blue, std::size_t count, unsigned char* rgb) {
  for (std::size_t pixel = 0; pixel < count; ++pixel, rgb += 3) {
    rgb[0] = red[pixel];
    rgb[1] = green[pixel];
    rgb[2] = blue[pixel];
  }
}

}  // namespace quno
