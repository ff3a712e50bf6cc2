#include "imagestore/bmp_codec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "imagestore/allocation.h"

namespace quno::bmp {
namespace {

// Size limits. Every size below is computed in 64 bits after these checks, so nothing overflows.
// - Each side at most 32767: the largest coordinate that the old 16-bit headers, GDI and Qt's
//   raster painter all handle.
// - At most 2^26 pixels (8192 x 8192): the decoded image then takes at most 192 MiB (3 bytes a
//   pixel), and what a program keeps of it (the image, its working planes) stays within a few
//   hundred megabytes. The file size justifies nothing: a few bytes of RLE with deltas and an
//   early end-of-bitmap legally describe a huge image, so a fixed cap bounds what a hostile file
//   can make us allocate.
constexpr std::int64_t kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzzing runs stay fast with a smaller canvas for RLE images; the code paths are the same.
constexpr std::int64_t kMaxRlePixels = std::int64_t{1} << 20;
#else
constexpr std::int64_t kMaxRlePixels = kMaxPixels;
#endif

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV3HeaderSize = 56;

constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;
constexpr std::uint32_t kCompressionAlphaBitfields = 6;

// Written into the resolution fields: 96 dots per inch.
constexpr std::uint32_t kPixelsPerMetre = 3780;

// The messages that Decode reports; the store prefixes them with the file name.
using Error = const char*;
constexpr Error kOk = nullptr;
constexpr Error kNotBmp = "不是 BMP 文件。";
constexpr Error kTruncated = "文件被截断。";
constexpr Error kBadHeader = "不支持的信息头。";
constexpr Error kBadPlanes = "位平面数无效。";
constexpr Error kBadDepth = "不支持的位深度。";
constexpr Error kBadCompression = "不支持的压缩方式。";
constexpr Error kBadSize = "图像尺寸无效。";
// Spelt out with the image's size by Describe.
constexpr Error kTooLarge = "图像太大。";
constexpr Error kSideTooLong = "图像的宽或高太大。";
constexpr Error kBadOffset = "像素数据位置无效。";
constexpr Error kBadMasks = "位域掩码无效。";
constexpr Error kBadPalette = "调色板无效。";
constexpr Error kBadRle = "压缩数据损坏。";
constexpr Error kOutOfMemory = kOutOfMemoryText;

using Bytes = std::span<const unsigned char>;

// Little-endian reads; the caller has checked that the bytes are there.
std::uint16_t U16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(Bytes b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::int32_t I32(Bytes b, std::size_t at) {
  return static_cast<std::int32_t>(U32(b, at));
}

bool IsPaletteDepth(int bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8;
}

// Bytes per stored row: rows are padded to a multiple of 4 bytes.
std::int64_t RowStride(std::int64_t width, int bpp) {
  return (width * bpp + 31) / 32 * 4;
}

// Everything the headers say about the pixels, in checked, widened form.
struct Layout {
  std::uint32_t headerSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive; topDown keeps the sign
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = kCompressionRgb;
  std::uint32_t colorsUsed = 0;
  std::uint64_t pixelOffset = 0;  // bfOffBits
  std::uint64_t headersEnd = 0;   // end of the info header and any masks after it
  std::uint32_t paletteEntrySize = 4;

  bool IsRle() const { return compression == kCompressionRle8 || compression == kCompressionRle4; }
  bool HasBitfields() const {
    return compression == kCompressionBitfields || compression == kCompressionAlphaBitfields;
  }
  // The file stores its rows bottom-up unless the height is negative.
  std::int64_t OutputRow(std::int64_t fileRow) const {
    return topDown ? fileRow : height - 1 - fileRow;
  }
};

// Core, INFO, the V2 and V3 extensions of INFO with masks inside, V4 and V5.
bool IsKnownHeaderSize(std::uint32_t size) {
  return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 ||
         size == kV3HeaderSize || size == 108 || size == 124;
}

Error ReadHeaders(Bytes file, Layout& layout) {
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return kNotBmp;
  if (file.size() < kFileHeaderSize + 4) return kTruncated;
  layout.pixelOffset = U32(file, 10);
  layout.headerSize = U32(file, kFileHeaderSize);
  if (!IsKnownHeaderSize(layout.headerSize)) return kBadHeader;
  if (file.size() < kFileHeaderSize + layout.headerSize) return kTruncated;

  const Bytes info = file.subspan(kFileHeaderSize, layout.headerSize);
  std::uint16_t planes = 0;
  if (layout.headerSize == kCoreHeaderSize) {
    // BITMAPCOREHEADER: unsigned 16-bit sides, always bottom-up, 3-byte palette entries.
    layout.width = U16(info, 4);
    layout.height = U16(info, 6);
    planes = U16(info, 8);
    layout.bpp = U16(info, 10);
    layout.paletteEntrySize = 3;
  } else {
    layout.width = I32(info, 4);
    const std::int32_t height = I32(info, 8);
    // INT_MIN has no positive counterpart; it is rejected with the other invalid heights.
    layout.topDown = height < 0 && height != INT_MIN;
    layout.height = height == INT_MIN ? 0 : (height < 0 ? -std::int64_t{height} : height);
    planes = U16(info, 12);
    layout.bpp = U16(info, 14);
    layout.compression = U32(info, 16);
    layout.colorsUsed = U32(info, 32);
  }
  if (planes != 1) return kBadPlanes;

  // A 40-byte header keeps BI_BITFIELDS masks just after itself; larger ones hold them inside.
  layout.headersEnd = kFileHeaderSize + layout.headerSize;
  if (layout.headerSize == kInfoHeaderSize && layout.HasBitfields()) {
    layout.headersEnd += layout.compression == kCompressionAlphaBitfields ? 16 : 12;
  }
  return kOk;
}

Error CheckFormat(const Layout& layout) {
  const std::uint32_t c = layout.compression;
  if (c != kCompressionRgb && c != kCompressionRle8 && c != kCompressionRle4 &&
      c != kCompressionBitfields && c != kCompressionAlphaBitfields) {
    return kBadCompression;
  }
  const int bpp = layout.bpp;
  const bool core = layout.headerSize == kCoreHeaderSize;
  const bool depthKnown = IsPaletteDepth(bpp) || bpp == 24 || (!core && (bpp == 16 || bpp == 32));
  if (!depthKnown) return kBadDepth;
  if ((c == kCompressionRle8 && bpp != 8) || (c == kCompressionRle4 && bpp != 4)) {
    return kBadCompression;
  }
  if (layout.HasBitfields() && bpp != 16 && bpp != 32) return kBadCompression;
  return kOk;
}

Error CheckDimensions(const Layout& layout) {
  if (layout.width <= 0 || layout.height <= 0) return kBadSize;
  if (layout.width > kMaxSide || layout.height > kMaxSide) return kSideTooLong;
  const std::int64_t pixels = layout.width * layout.height;
  if (pixels > (layout.IsRle() ? kMaxRlePixels : kMaxPixels)) return kTooLarge;
  return kOk;
}

Error CheckPixelOffset(Bytes file, const Layout& layout) {
  if (layout.headersEnd > file.size()) return kTruncated;
  if (layout.pixelOffset < layout.headersEnd) return kBadOffset;
  if (layout.pixelOffset > file.size()) return kTruncated;
  return kOk;
}

// One colour channel of a 16- or 32-bit pixel, described by a contiguous mask.
struct Channel {
  int shift = 0;
  std::uint32_t max = 0;

  unsigned char Extract(std::uint32_t pixel) const {
    const std::uint64_t value = (pixel >> shift) & max;
    // Stretch the channel's range onto 0..255, rounding to nearest.
    return static_cast<unsigned char>((value * 255 + max / 2) / max);
  }
};

Channel MakeChannel(std::uint32_t mask) {
  Channel channel;
  channel.shift = std::countr_zero(mask);
  channel.max = mask >> channel.shift;
  return channel;
}

// Bitfield images with a 56-byte or larger header, and those of BI_ALPHABITFIELDS, carry an alpha
// mask after the three colour masks.
bool HasAlphaMask(const Layout& layout) {
  return layout.HasBitfields() &&
         (layout.headerSize >= kV3HeaderSize || layout.compression == kCompressionAlphaBitfields);
}

std::uint32_t MaskAt(Bytes file, int i) {
  return U32(file, kFileHeaderSize + kInfoHeaderSize + 4 * i);
}

Error ReadMasks(Bytes file, const Layout& layout, Channel (&channels)[3], bool& alpha) {
  std::uint32_t masks[3];
  if (layout.HasBitfields()) {
    for (int i = 0; i < 3; ++i) masks[i] = MaskAt(file, i);
  } else if (layout.bpp == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else {
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }
  const std::uint64_t pixelBits = (std::uint64_t{1} << layout.bpp) - 1;
  std::uint32_t seen = 0;
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t mask = masks[i];
    if (mask == 0 || (mask & seen) != 0 || mask > pixelBits) return kBadMasks;
    channels[i] = MakeChannel(mask);
    // A contiguous mask shifted down is of the form 2^n - 1.
    if ((channels[i].max & (channels[i].max + 1)) != 0) return kBadMasks;
    seen |= mask;
  }
  // Alpha is not decoded; the image only tells that the file had it.
  alpha = HasAlphaMask(layout) && (MaskAt(file, 3) & pixelBits & ~seen) != 0;
  return kOk;
}

// The palette lies between the headers and the pixel data. A palette cut short by the pixel
// offset is read as far as it goes; Decode then rejects any index past its end.
Error ReadPalette(Bytes file, const Layout& layout, std::vector<std::uint32_t>& palette) {
  const std::uint64_t maxColors = std::uint64_t{1} << layout.bpp;
  const std::uint64_t declared = layout.colorsUsed == 0 ? maxColors : layout.colorsUsed;
  if (declared > maxColors) return kBadPalette;
  const std::uint64_t present = (layout.pixelOffset - layout.headersEnd) / layout.paletteEntrySize;
  const std::uint64_t count = std::min(declared, present);
  if (count == 0) return kBadPalette;
  palette.resize(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::size_t at = layout.headersEnd + i * layout.paletteEntrySize;
    // Entries are stored blue, green, red (and a reserved byte in all but the core header).
    palette[i] =
        (std::uint32_t{file[at + 2]} << 16) | (std::uint32_t{file[at + 1]} << 8) | file[at];
  }
  return kOk;
}

// Uncompressed pixel data must be in the file in full, padding of the last row included.
Error CheckPixelDataPresent(Bytes file, const Layout& layout) {
  const std::uint64_t size = RowStride(layout.width, layout.bpp) * layout.height;
  if (layout.pixelOffset + size > file.size()) return kTruncated;
  return kOk;
}

unsigned char IndexAt(const unsigned char* row, std::int64_t x, int bpp) {
  switch (bpp) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    default:
      return row[x];
  }
}

void ReadIndexRows(Bytes file, const Layout& layout, std::vector<unsigned char>& indices) {
  const std::int64_t stride = RowStride(layout.width, layout.bpp);
  for (std::int64_t r = 0; r < layout.height; ++r) {
    const unsigned char* row = file.data() + layout.pixelOffset + r * stride;
    unsigned char* out = indices.data() + layout.OutputRow(r) * layout.width;
    for (std::int64_t x = 0; x < layout.width; ++x) out[x] = IndexAt(row, x, layout.bpp);
  }
}

void ReadColorRows(Bytes file, const Layout& layout, const Channel (&channels)[3],
                   std::vector<unsigned char>& rgb) {
  const std::int64_t stride = RowStride(layout.width, layout.bpp);
  const std::int64_t bytesPerPixel = layout.bpp / 8;
  for (std::int64_t r = 0; r < layout.height; ++r) {
    const std::size_t rowStart = layout.pixelOffset + r * stride;
    unsigned char* out = rgb.data() + layout.OutputRow(r) * layout.width * 3;
    for (std::int64_t x = 0; x < layout.width; ++x, out += 3) {
      const std::size_t at = rowStart + x * bytesPerPixel;
      if (layout.bpp == 24) {
        out[0] = file[at + 2], out[1] = file[at + 1], out[2] = file[at];
        continue;
      }
      const std::uint32_t pixel = layout.bpp == 16 ? U16(file, at) : U32(file, at);
      for (int c = 0; c < 3; ++c) out[c] = channels[c].Extract(pixel);
    }
  }
}

// BI_RLE8 and BI_RLE4: pairs (count, value) are runs; (0, 0) ends a line, (0, 1) the bitmap,
// (0, 2, dx, dy) moves the pen, and (0, n >= 3) starts n literal pixels padded to a 16-bit word.
// A run may not cross the end of its row and nothing may be drawn outside the image.
class RleDecoder {
 public:
  RleDecoder(Bytes stream, const Layout& layout, std::vector<unsigned char>& indices)
      : stream_(stream), layout_(layout), indices_(indices), fourBit_(layout.bpp == 4) {}

  Error Run() {
    for (;;) {
      if (Remaining() < 2) return kTruncated;
      const unsigned char count = stream_[pos_];
      const unsigned char value = stream_[pos_ + 1];
      pos_ += 2;
      if (count > 0) {
        if (Error e = EncodedRun(count, value)) return e;
        continue;
      }
      switch (value) {
        case 0:
          if (y_ >= layout_.height) return kBadRle;
          x_ = 0, ++y_;
          break;
        case 1:
          return kOk;
        case 2:
          if (Error e = Delta()) return e;
          break;
        default:
          if (Error e = AbsoluteRun(value)) return e;
      }
    }
  }

 private:
  std::size_t Remaining() const { return stream_.size() - pos_; }

  bool Fits(int count) const { return y_ < layout_.height && x_ + count <= layout_.width; }

  void Put(unsigned char index) {
    indices_[layout_.OutputRow(y_) * layout_.width + x_] = index;
    ++x_;
  }

  // In RLE4 a byte holds two pixels, the high nibble first.
  unsigned char Nibble(unsigned char byte, int i) const {
    return (i & 1) ? (byte & 0x0F) : (byte >> 4);
  }

  Error EncodedRun(int count, unsigned char value) {
    if (!Fits(count)) return kBadRle;
    for (int i = 0; i < count; ++i) Put(fourBit_ ? Nibble(value, i) : value);
    return kOk;
  }

  Error Delta() {
    if (Remaining() < 2) return kTruncated;
    x_ += stream_[pos_];
    y_ += stream_[pos_ + 1];
    pos_ += 2;
    if (x_ > layout_.width || y_ > layout_.height) return kBadRle;
    return kOk;
  }

  Error AbsoluteRun(int count) {
    const std::size_t bytes = fourBit_ ? (count + 1) / 2 : count;
    if (Remaining() < bytes) return kTruncated;
    if (!Fits(count)) return kBadRle;
    for (int i = 0; i < count; ++i) {
      Put(fourBit_ ? Nibble(stream_[pos_ + i / 2], i) : stream_[pos_ + i]);
    }
    // A missing pad byte at the very end shows up as a truncated next code.
    pos_ = std::min(pos_ + bytes + (bytes & 1), stream_.size());
    return kOk;
  }

  Bytes stream_;
  const Layout& layout_;
  std::vector<unsigned char>& indices_;
  const bool fourBit_;
  std::size_t pos_ = 0;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;  // row in file order
};

bool IndicesWithinPalette(const Image& image) {
  const std::size_t colors = image.palette.size();
  return std::all_of(image.indices.begin(), image.indices.end(),
                     [colors](unsigned char index) { return index < colors; });
}

Error DecodePaletteImage(Bytes file, const Layout& layout, Image& image) {
  if (Error e = ReadPalette(file, layout, image.palette)) return e;
  if (!layout.IsRle()) {
    if (Error e = CheckPixelDataPresent(file, layout)) return e;
  }
  // Pixels that an RLE stream never reaches keep index 0.
  if (!TryResize(image.indices, layout.width * layout.height)) return kOutOfMemory;
  if (layout.IsRle()) {
    RleDecoder decoder(file.subspan(layout.pixelOffset), layout, image.indices);
    if (Error e = decoder.Run()) return e;
  } else {
    ReadIndexRows(file, layout, image.indices);
  }
  return IndicesWithinPalette(image) ? kOk : kBadPalette;
}

Error DecodeColorImage(Bytes file, const Layout& layout, Image& image) {
  Channel channels[3];
  if (layout.bpp != 24) {
    if (Error e = ReadMasks(file, layout, channels, image.alpha)) return e;
  }
  if (Error e = CheckPixelDataPresent(file, layout)) return e;
  if (!TryResize(image.rgb, layout.width * layout.height * 3)) return kOutOfMemory;
  ReadColorRows(file, layout, channels, image.rgb);
  return kOk;
}

Error DecodeImage(Bytes file, Layout& layout, Image& image) {
  if (Error e = ReadHeaders(file, layout)) return e;
  if (Error e = CheckFormat(layout)) return e;
  if (Error e = CheckDimensions(layout)) return e;
  if (Error e = CheckPixelOffset(file, layout)) return e;
  image.width = static_cast<int>(layout.width);
  image.height = static_cast<int>(layout.height);
  image.bitsPerPixel = layout.bpp;
  return IsPaletteDepth(layout.bpp) ? DecodePaletteImage(file, layout, image)
                                    : DecodeColorImage(file, layout, image);
}

// The message for an error; a size refused as too large is named with the limit it breaks.
std::string Describe(Error error, const Layout& layout) {
  const std::string size = "图像太大：" + std::to_string(layout.width) + " × " +
                           std::to_string(layout.height) + " 像素，";
  if (error == kSideTooLong)
    return size + "宽和高都不能超过 " + std::to_string(kMaxSide) + " 像素。";
  if (error == kTooLarge)
    return size + "超过了 " + std::to_string(layout.IsRle() ? kMaxRlePixels : kMaxPixels) +
           " 像素的上限。";
  return error;
}

// ---- Encoding ----

}  // namespace

bool IsEncodable(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  if (image.width > kMaxSide || image.height > kMaxSide) return false;
  const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
  if (!IsPaletteDepth(image.bitsPerPixel)) return image.rgb.size() == pixels * 3;
  const std::size_t maxColors = std::size_t{1} << image.bitsPerPixel;
  return !image.palette.empty() && image.palette.size() <= maxColors &&
         image.indices.size() == pixels && IndicesWithinPalette(image);
}

namespace {

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::vector<unsigned char>& out) : out_(out) {}
  void U8(unsigned v) { out_.push_back(static_cast<unsigned char>(v)); }
  void U16(std::uint32_t v) { U8(v & 0xFF), U8((v >> 8) & 0xFF); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }

 private:
  std::vector<unsigned char>& out_;
};

void WritePaletteRows(const Image& image, std::int64_t stride, std::vector<unsigned char>& out) {
  const int bpp = image.bitsPerPixel;
  const int perByte = 8 / bpp;
  for (std::int64_t y = image.height - 1; y >= 0; --y) {
    const unsigned char* row = image.indices.data() + y * image.width;
    const std::size_t start = out.size();
    out.resize(start + stride, 0);
    for (std::int64_t x = 0; x < image.width; ++x) {
      const int shift = bpp * (perByte - 1 - static_cast<int>(x % perByte));
      out[start + x / perByte] |= static_cast<unsigned char>(row[x] << shift);
    }
  }
}

void WriteRgbRows(const Image& image, std::int64_t stride, std::vector<unsigned char>& out) {
  for (std::int64_t y = image.height - 1; y >= 0; --y) {
    const unsigned char* row = image.rgb.data() + y * image.width * 3;
    const std::size_t start = out.size();
    out.resize(start + stride, 0);
    for (std::int64_t x = 0; x < image.width; ++x) {
      out[start + 3 * x] = row[3 * x + 2];
      out[start + 3 * x + 1] = row[3 * x + 1];
      out[start + 3 * x + 2] = row[3 * x];
    }
  }
}

}  // namespace

bool Decode(std::span<const unsigned char> file, Image& out, std::string& error) {
  Image image;
  Layout layout;
  if (Error e = DecodeImage(file, layout, image)) {
    error = Describe(e, layout);
    return false;
  }
  out = std::move(image);
  return true;
}

std::vector<unsigned char> Encode(const Image& image) {
  if (!IsEncodable(image)) return {};
  const bool indexed = IsPaletteDepth(image.bitsPerPixel);
  const int bpp = indexed ? image.bitsPerPixel : 24;
  const std::uint32_t colors = indexed ? static_cast<std::uint32_t>(image.palette.size()) : 0;
  const std::int64_t stride = RowStride(image.width, bpp);
  const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * colors;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * image.height);

  std::vector<unsigned char> out;
  // The rows below grow the file within this room, without allocating again.
  if (!TryReserve(out, std::size_t{pixelOffset} + pixelBytes)) return {};
  LittleEndianWriter w(out);
  // BITMAPFILEHEADER
  w.U8('B'), w.U8('M');
  w.U32(pixelOffset + pixelBytes);
  w.U32(0);
  w.U32(pixelOffset);
  // BITMAPINFOHEADER: bottom-up, uncompressed; every colour of the palette is "important".
  w.U32(kInfoHeaderSize);
  w.U32(static_cast<std::uint32_t>(image.width));
  w.U32(static_cast<std::uint32_t>(image.height));
  w.U16(1);
  w.U16(static_cast<std::uint32_t>(bpp));
  w.U32(kCompressionRgb);
  w.U32(pixelBytes);
  w.U32(kPixelsPerMetre);
  w.U32(kPixelsPerMetre);
  w.U32(colors);
  w.U32(colors);
  if (indexed) {
    for (std::uint32_t entry : image.palette) w.U32(entry & 0x00FFFFFF);  // B, G, R, 0
    WritePaletteRows(image, stride, out);
  } else {
    WriteRgbRows(image, stride, out);
  }
  return out;
}

}  // namespace quno::bmp
