// A deliberately literal BMP writer for building test files in memory: every header field is set
// by hand, so tests can write every header kind, depth, row order and compression, and also
// files that lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quno::bmp::testing {

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kV2Header = 52;
constexpr std::uint32_t kV3Header = 56;
constexpr std::uint32_t kV4Header = 108;
constexpr std::uint32_t kV5Header = 124;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;

struct BmpFile {
  std::uint32_t headerSize = kInfoHeader;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative for top-down rows
  std::uint16_t planes = 1;
  std::uint16_t bitsPerPixel = 8;
  std::uint32_t compression = kRgb;
  std::uint32_t sizeImage = 0;
  std::uint32_t colorsUsed = 0;
  // Red, green, blue (and alpha) masks: after a 40-byte header, inside the larger ones.
  std::vector<std::uint32_t> masks;
  std::vector<std::uint32_t> palette;        // 0x00RRGGBB; 3 bytes an entry in the core header
  std::vector<unsigned char> pixels;         // the pixel data exactly as stored
  std::optional<std::uint32_t> pixelOffset;  // bfOffBits; zero bytes fill a gap before pixels
  std::optional<std::uint32_t> fileSize;     // bfSize; the true size when absent
};

class ByteWriter {
 public:
  void U8(std::uint32_t v) { bytes.push_back(static_cast<unsigned char>(v)); }
  void U16(std::uint32_t v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void PadTo(std::size_t size) {
    if (bytes.size() < size) bytes.resize(size, 0);
  }
  std::vector<unsigned char> bytes;
};

inline void PatchU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

inline std::vector<unsigned char> Write(const BmpFile& f) {
  ByteWriter w;
  w.U8('B'), w.U8('M');
  w.U32(0);  // bfSize, patched below
  w.U32(0);
  w.U32(0);  // bfOffBits, patched below
  const std::size_t infoStart = w.bytes.size();
  w.U32(f.headerSize);
  if (f.headerSize == kCoreHeader) {
    w.U16(static_cast<std::uint16_t>(f.width));
    w.U16(static_cast<std::uint16_t>(f.height));
    w.U16(f.planes);
    w.U16(f.bitsPerPixel);
  } else {
    w.U32(static_cast<std::uint32_t>(f.width));
    w.U32(static_cast<std::uint32_t>(f.height));
    w.U16(f.planes);
    w.U16(f.bitsPerPixel);
    w.U32(f.compression);
    w.U32(f.sizeImage);
    w.U32(3780);
    w.U32(3780);
    w.U32(f.colorsUsed);
    w.U32(0);
    if (f.headerSize == kInfoHeader) {
      for (std::uint32_t mask : f.masks) w.U32(mask);
    } else {
      for (std::size_t i = 0; i < f.masks.size() && 40 + 4 * i < f.headerSize; ++i) {
        w.U32(f.masks[i]);
      }
      w.PadTo(infoStart + f.headerSize);
    }
  }
  for (std::uint32_t entry : f.palette) {
    w.U8(entry & 0xFF), w.U8((entry >> 8) & 0xFF), w.U8((entry >> 16) & 0xFF);
    if (f.headerSize != kCoreHeader) w.U8(0);
  }
  const auto natural = static_cast<std::uint32_t>(w.bytes.size());
  const std::uint32_t offset = f.pixelOffset.value_or(natural);
  w.PadTo(offset);
  w.bytes.insert(w.bytes.end(), f.pixels.begin(), f.pixels.end());
  PatchU32(w.bytes, 2, f.fileSize.value_or(static_cast<std::uint32_t>(w.bytes.size())));
  PatchU32(w.bytes, 10, offset);
  return w.bytes;
}

// Stores top-row-first pixel values of `bpp` bits each as BMP rows: packed most significant bits
// first below 8 bits, little-endian bytes from 8 bits up (24-bit 0x00RRGGBB gives B, G, R), each
// row padded to 4 bytes, the bottom row first unless topDown.
inline std::vector<unsigned char> PackRows(const std::vector<std::uint32_t>& values, int width,
                                           int height, int bpp, bool topDown) {
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  std::vector<unsigned char> out(stride * height, 0);
  for (int fileRow = 0; fileRow < height; ++fileRow) {
    const int y = topDown ? fileRow : height - 1 - fileRow;
    unsigned char* row = out.data() + fileRow * stride;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = values[static_cast<std::size_t>(y) * width + x];
      if (bpp < 8) {
        const int bit = x * bpp;
        row[bit / 8] |= static_cast<unsigned char>(v << (8 - bpp - bit % 8));
      } else {
        for (int b = 0; b < bpp / 8; ++b) row[x * bpp / 8 + b] = (v >> (8 * b)) & 0xFF;
      }
    }
  }
  return out;
}

}  // namespace quno::bmp::testing
