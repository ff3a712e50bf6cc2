// Windows bitmap (BMP) files in memory: decoding of every common variant and encoding of the
// formats QUNO writes. Plain C++, no Qt, so the reader can be fuzzed and tested alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quno::bmp {

struct Image {
  int width = 0;
  int height = 0;
  // Bits per pixel as stored in the file: 1, 4, 8 (palette images), 16, 24 or 32.
  int bitsPerPixel = 0;
  // Palette images: one entry per colour, 0x00RRGGBB, and one palette index per pixel.
  std::vector<std::uint32_t> palette;
  std::vector<unsigned char> indices;
  // 16-, 24- and 32-bit images: three bytes per pixel, R, G, B.
  std::vector<unsigned char> rgb;
  // Pixels are stored top row first, whatever the row order of the file.
  // The file had an alpha channel (a bitfield mask for it), which is not kept.
  bool alpha = false;

  bool operator==(const Image&) const = default;
};

// Decodes a whole file. On failure returns false, leaves out untouched and puts a short Chinese
// sentence saying what is wrong into error (for example "文件被截断。"). Images wider or taller
// than 32767 pixels or with more than 2^26 pixels are refused as too large, the message naming
// the width, the height and the limit; when memory runs short the error is kOutOfMemoryText.
bool Decode(std::span<const unsigned char> file, Image& out, std::string& error);

// Whether Encode can write the image (see there).
bool IsEncodable(const Image& image);

// Palette images are written at their own depth (1, 4 or 8 bits) with their palette; all others
// as 24-bit images. Rows bottom-up, no compression, BITMAPINFOHEADER. Returns an empty vector for
// an image that cannot be written: a size that is not positive or exceeds 32767, buffers that do
// not match the size, an empty or oversized palette, or an index past the palette; and also when
// the memory for the file cannot be had.
std::vector<unsigned char> Encode(const Image& image);

}  // namespace quno::bmp
