// Writes the seed corpus of the BMP fuzz target (committed in tests/fuzz/seeds): small crops of
// the sample images and small generated files of every header kind, depth, row order and
// compression, bitfields with and without alpha, and RLE streams with deltas, early ends and
// top-down rows.
// Usage: make_seeds SAMPLES_DIR OUTPUT_DIR
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imagestore/bmp_codec.h"
#include "tests/imagestore/codec/bmp_test_writer.h"

namespace {

namespace t = quno::bmp::testing;
using Bytes = std::vector<unsigned char>;

// The stream is a temporary, so the file is flushed and closed when this statement ends. Binary
// mode keeps bytes equal to a newline from being translated on Windows.
void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The top-left corner of an image, small enough for quick fuzzing runs.
quno::bmp::Image Crop(const quno::bmp::Image& image, int width, int height) {
  // Copying the whole image first carries over the depth and palette, so the cropped indices still
  // refer to the same colours. Only the size and the samples are replaced below.
  quno::bmp::Image crop = image;
  crop.width = std::min(width, image.width);
  crop.height = std::min(height, image.height);
  const bool indexed = image.bitsPerPixel <= 8;
  const int channels = indexed ? 1 : 3;
  Bytes& pixels = indexed ? crop.indices : crop.rgb;
  // Samples are read from the original, not from the copy, which is cleared before the loop.
  const Bytes& source = indexed ? image.indices : image.rgb;
  pixels.clear();
  for (int y = 0; y < crop.height; ++y) {
    // Rows in memory have no padding, so row y starts at y * image.width * channels. The cast
    // makes the product std::size_t from the start. A 24-pixel row of an RGB image copies 72
    // bytes.
    const auto row = source.begin() + std::size_t(y) * image.width * channels;
    pixels.insert(pixels.end(), row, row + crop.width * channels);
  }
  return crop;
}

void WriteSampleCrops(const std::string& samples, const std::string& out) {
  for (const char* name : {"camera", "horse", "astronaut", "chelsea"}) {
    std::ifstream in(samples + "/" + name + ".bmp", std::ios::binary);
    // Stream buffer iterators deliver every raw byte, whereas formatted extraction would skip
    // whitespace.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>{});
    quno::bmp::Image image;
    std::string error;
    // A sample that does not decode costs only its own seed; the loop goes on with the next name.
    if (!quno::bmp::Decode(file, image, error)) {
      std::fprintf(stderr, "skipping %s: %s\n", name, error.c_str());
      continue;
    }
    Save(out + "/sample_" + name + ".bmp", quno::bmp::Encode(Crop(image, 24, 16)));
  }
}

std::uint32_t Color(int i) {
  // The multiplier is odd, so different i below 2^24 give different 24-bit colours, the same on
  // every run. Color(0) is 0x4B3F37; for i = 4 the sum 0x137BB53 is masked to 0x37BB53.
  return (0x3B1F07u * (i + 1) + 0x102030u) & 0xFFFFFFu;
}

void WriteUncompressed(const std::string& out) {
  for (std::uint32_t header :
       {t::kCoreHeader, t::kInfoHeader, t::kV2Header, t::kV3Header, t::kV4Header, t::kV5Header}) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
      // The core header format has no 16-bit or 32-bit depth.
      if (header == t::kCoreHeader && (bpp == 16 || bpp == 32)) continue;
      for (bool topDown : {false, true}) {
        // The core header stores its height as an unsigned number, so it cannot mark top-down rows
        // with a negative one.
        if (header == t::kCoreHeader && topDown) continue;
        t::BmpFile file;
        file.headerSize = header;
        file.width = 5;
        // A negative height marks top-down rows. PackRows takes the positive count and the flag
        // instead, so both must agree.
        file.height = topDown ? -3 : 3;
        file.bitsPerPixel = static_cast<std::uint16_t>(bpp);
        const int colors = bpp <= 8 ? (1 << bpp) : 0;
        for (int i = 0; i < colors; ++i) file.palette.push_back(Color(i));
        std::vector<std::uint32_t> values(15);
        // Indices wrap at the palette size: 0, 1, 0, 1 at one bit, 0 to 14 at eight. Five samples
        // make rows that need padding at every depth but 32; at 24 bits, 15 bytes become 16.
        for (int i = 0; i < 15; ++i) values[i] = bpp <= 8 ? i % colors : Color(i);
        file.pixels = t::PackRows(values, 5, 3, bpp, topDown);
        Save(out + "/h" + std::to_string(header) + "_" + std::to_string(bpp) +
                 (topDown ? "_td" : "_bu") + ".bmp",
             t::Write(file));
      }
    }
  }
}

constexpr std::uint32_t kAlphaBitfields = 6;

void WriteBitfieldsFile(const std::string& path, std::uint32_t header, std::uint32_t compression,
                        int bpp, const std::vector<std::uint32_t>& masks) {
  t::BmpFile file;
  file.headerSize = header;
  file.width = 3;
  file.height = 2;
  file.bitsPerPixel = static_cast<std::uint16_t>(bpp);
  file.compression = compression;
  file.masks = masks;
  std::vector<std::uint32_t> values(6);
  // Color stays below 2^24, so the factor carries bits into the top byte, where a 32-bit alpha
  // mask lies: value 0 becomes 0x1C82F3D7. The product stays below 2^31 and cannot wrap.
  for (int i = 0; i < 6; ++i) values[i] = Color(i) * 97u;
  file.pixels = t::PackRows(values, 3, 2, bpp, false);
  Save(path, t::Write(file));
}

void WriteBitfields(const std::string& out) {
  const std::vector<std::uint32_t> masks16 = {0xF800, 0x07E0, 0x001F};
  // Ten bits per channel, wider than the eight of a decoded sample, with the top two bits in no
  // mask.
  const std::vector<std::uint32_t> masks32 = {0x3FF00000, 0x000FFC00, 0x000003FF};
  for (std::uint32_t header : {t::kInfoHeader, t::kV2Header, t::kV3Header, t::kV5Header}) {
    for (int bpp : {16, 32}) {
      WriteBitfieldsFile(
          out + "/bitfields_h" + std::to_string(header) + "_" + std::to_string(bpp) + ".bmp",
          header, t::kBitfields, bpp, bpp == 16 ? masks16 : masks32);
    }
  }
  // An alpha mask: after a 40-byte header with BI_ALPHABITFIELDS, inside the 56-byte and V5 ones.
  const std::vector<std::uint32_t> argb16 = {0x7C00, 0x03E0, 0x001F, 0x8000};
  const std::vector<std::uint32_t> argb32 = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  for (int bpp : {16, 32}) {
    const std::vector<std::uint32_t>& masks = bpp == 16 ? argb16 : argb32;
    const std::string depth = std::to_string(bpp);
    WriteBitfieldsFile(out + "/alphabitfields_h40_" + depth + ".bmp", t::kInfoHeader,
                       kAlphaBitfields, bpp, masks);
    // The V2 header is absent here because it has room for three masks only.
    for (std::uint32_t header : {t::kV3Header, t::kV5Header}) {
      WriteBitfieldsFile(out + "/alpha_h" + std::to_string(header) + "_" + depth + ".bmp", header,
                         t::kBitfields, bpp, masks);
    }
  }
}

void WriteRleFile(const std::string& path, bool fourBit, int width, int height,
                  const Bytes& stream) {
  t::BmpFile file;
  file.width = width;
  file.height = height;
  file.bitsPerPixel = fourBit ? 4 : 8;
  file.compression = fourBit ? t::kRle4 : t::kRle8;
  // Both depths get 16 colours, so each index in an 8-bit stream must stay below 16.
  file.colorsUsed = 16;
  for (int i = 0; i < 16; ++i) file.palette.push_back(Color(i));
  file.pixels = stream;
  Save(path, t::Write(file));
}

void WriteRle(const std::string& out) {
  // clang-format off
  const Bytes rle8 = {
      0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x01, 0x02, 0x07,
      0x00, 0x00, 0x00, 0x04, 0x09, 0x08, 0x07, 0x06, 0x00, 0x01,
  };
  // For 7 x 3: a run alternates its two nibbles, so 05 12 gives 1 2 1 2 1. The five absolute
  // samples take three bytes and one of padding.
  const Bytes rle4 = {
      0x05, 0x12, 0x02, 0x34, 0x00, 0x00, 0x00, 0x03, 0x56, 0x70, 0x00, 0x02, 0x01, 0x00, 0x03, 0x89,
      0x00, 0x00, 0x00, 0x05, 0xAB, 0xCD, 0xE0, 0x00, 0x00, 0x01,
  };
  // Deltas along a row and across rows, an absolute run after a delta, then an end of bitmap with
  // rows left unwritten.
  const Bytes rle8Deltas = {
      0x02, 0x03, 0x00, 0x02, 0x01, 0x02, 0x01, 0x09, 0x00, 0x02, 0x00, 0x01, 0x00, 0x03, 0x04, 0x05,
      0x06, 0x00, 0x00, 0x00, 0x00, 0x01,
  };
  const Bytes rle4Deltas = {
      0x03, 0x21, 0x00, 0x02, 0x02, 0x01, 0x02, 0x43, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03,
      0x12, 0x30, 0x00, 0x01,
  };
  // clang-format on
  for (bool topDown : {false, true}) {
    const std::string rows = topDown ? "_td" : "";
    const int sign = topDown ? -1 : 1;
    // Sizes belong to the streams: a smaller width or height would put runs or deltas outside the
    // image.
    WriteRleFile(out + "/rle8" + rows + ".bmp", false, 6, 4 * sign, rle8);
    WriteRleFile(out + "/rle4" + rows + ".bmp", true, 7, 3 * sign, rle4);
    WriteRleFile(out + "/rle8_deltas" + rows + ".bmp", false, 8, 6 * sign, rle8Deltas);
    WriteRleFile(out + "/rle4_deltas" + rows + ".bmp", true, 9, 6 * sign, rle4Deltas);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SAMPLES_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  // The writers use distinct name prefixes and share no state, so their order is free. The output
  // directory must exist, since opening a file does not create it.
  WriteSampleCrops(argv[1], argv[2]);
  WriteUncompressed(argv[2]);
  WriteBitfields(argv[2]);
  WriteRle(argv[2]);
  return 0;
}
