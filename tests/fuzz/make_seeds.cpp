// Writes the seed corpus of the BMP fuzz target: small crops of the sample images and small
// generated files of every header kind, depth, row order and compression.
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

void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The top-left corner of an image, small enough for quick fuzzing runs.
quno::bmp::Image Crop(const quno::bmp::Image& image, int width, int height) {
  quno::bmp::Image crop = image;
  crop.width = std::min(width, image.width);
  crop.height = std::min(height, image.height);
  const bool indexed = image.bitsPerPixel <= 8;
  const int channels = indexed ? 1 : 3;
  Bytes& pixels = indexed ? crop.indices : crop.rgb;
  const Bytes& source = indexed ? image.indices : image.rgb;
  pixels.clear();
  for (int y = 0; y < crop.height; ++y) {
    const auto row = source.begin() + std::size_t(y) * image.width * channels;
    pixels.insert(pixels.end(), row, row + crop.width * channels);
  }
  return crop;
}

void WriteSampleCrops(const std::string& samples, const std::string& out) {
  for (const char* name : {"camera", "horse", "astronaut", "chelsea"}) {
    std::ifstream in(samples + "/" + name + ".bmp", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>{});
    quno::bmp::Image image;
    std::string error;
    if (!quno::bmp::Decode(file, image, error)) {
      std::fprintf(stderr, "skipping %s: %s\n", name, error.c_str());
      continue;
    }
    Save(out + "/sample_" + name + ".bmp", quno::bmp::Encode(Crop(image, 24, 16)));
  }
}

std::uint32_t Color(int i) {
  return (0x3B1F07u * (i + 1) + 0x102030u) & 0xFFFFFFu;
}

void WriteUncompressed(const std::string& out) {
  for (std::uint32_t header :
       {t::kCoreHeader, t::kInfoHeader, t::kV3Header, t::kV4Header, t::kV5Header}) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
      if (header == t::kCoreHeader && (bpp == 16 || bpp == 32)) continue;
      for (bool topDown : {false, true}) {
        if (header == t::kCoreHeader && topDown) continue;
        t::BmpFile file;
        file.headerSize = header;
        file.width = 5;
        file.height = topDown ? -3 : 3;
        file.bitsPerPixel = static_cast<std::uint16_t>(bpp);
        const int colors = bpp <= 8 ? (1 << bpp) : 0;
        for (int i = 0; i < colors; ++i) file.palette.push_back(Color(i));
        std::vector<std::uint32_t> values(15);
        for (int i = 0; i < 15; ++i) values[i] = bpp <= 8 ? i % colors : Color(i);
        file.pixels = t::PackRows(values, 5, 3, bpp, topDown);
        Save(out + "/h" + std::to_string(header) + "_" + std::to_string(bpp) +
                 (topDown ? "_td" : "_bu") + ".bmp",
             t::Write(file));
      }
    }
  }
}

void WriteBitfields(const std::string& out) {
  const std::vector<std::uint32_t> masks16 = {0xF800, 0x07E0, 0x001F};
  const std::vector<std::uint32_t> masks32 = {0x3FF00000, 0x000FFC00, 0x000003FF};
  for (std::uint32_t header : {t::kInfoHeader, t::kV5Header}) {
    for (int bpp : {16, 32}) {
      t::BmpFile file;
      file.headerSize = header;
      file.width = 3;
      file.height = 2;
      file.bitsPerPixel = static_cast<std::uint16_t>(bpp);
      file.compression = t::kBitfields;
      file.masks = bpp == 16 ? masks16 : masks32;
      std::vector<std::uint32_t> values(6);
      for (int i = 0; i < 6; ++i) values[i] = Color(i) * 97u;
      file.pixels = t::PackRows(values, 3, 2, bpp, false);
      Save(out + "/bitfields_h" + std::to_string(header) + "_" + std::to_string(bpp) + ".bmp",
           t::Write(file));
    }
  }
}

void WriteRle(const std::string& out) {
  // clang-format off
  const Bytes rle8 = {
      0x03, 0x05, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x01, 0x02, 0x07,
      0x00, 0x00, 0x00, 0x04, 0x09, 0x08, 0x07, 0x06, 0x00, 0x01,
  };
  const Bytes rle4 = {
      0x05, 0x12, 0x02, 0x34, 0x00, 0x00, 0x00, 0x03, 0x56, 0x70, 0x00, 0x02, 0x01, 0x00, 0x03, 0x89,
      0x00, 0x00, 0x00, 0x05, 0xAB, 0xCD, 0xE0, 0x00, 0x00, 0x01,
  };
  // clang-format on
  for (bool fourBit : {false, true}) {
    t::BmpFile file;
    file.width = fourBit ? 7 : 6;
    file.height = fourBit ? 3 : 4;
    file.bitsPerPixel = fourBit ? 4 : 8;
    file.compression = fourBit ? t::kRle4 : t::kRle8;
    file.colorsUsed = 16;
    for (int i = 0; i < 16; ++i) file.palette.push_back(Color(i));
    file.pixels = fourBit ? rle4 : rle8;
    Save(out + (fourBit ? "/rle4.bmp" : "/rle8.bmp"), t::Write(file));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SAMPLES_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  WriteSampleCrops(argv[1], argv[2]);
  WriteUncompressed(argv[2]);
  WriteBitfields(argv[2]);
  WriteRle(argv[2]);
  return 0;
}
