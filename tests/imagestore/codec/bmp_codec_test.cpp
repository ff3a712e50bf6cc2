/*
 * Checks the BMP decoder and encoder against pixel values worked out inside the tests, so a
 * mistake in the codec cannot confirm itself. A typical decoding test fills a BmpFile, lays out
 * pixels with PackRows, turns the description into bytes with Write and hands them to DecodeBytes,
 * then compares the resulting Image with the expected one. Refusal tests start from a valid file
 * and edit either its description or its finished bytes, expecting an exact message and an
 * untouched output image. Encoder tests go through Encode and back through Decode, with one test
 * fixing the output byte by byte. The sample tests read real files from the directory named by
 * QUNO_SAMPLES and are skipped when it is not set.
 */
#include "imagestore/bmp_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "imagestore/allocation.h"
#include "tests/imagestore/codec/bmp_test_writer.h"

namespace quno::bmp {

// Keeps failure messages short: the pixel vectors of a real image would fill the screen.
void PrintTo(const Image& image, std::ostream* os) {
  *os << image.width << "x" << image.height << " " << image.bitsPerPixel << "-bit, "
      << image.palette.size() << " colours, " << image.indices.size() << " indices, "
      << image.rgb.size() << " rgb bytes";
}

namespace {

using testing::BmpFile;
using testing::PackRows;
using testing::Write;

// The refusal tests compare these texts with the decoder's message in full, so a changed wording
// there has to be repeated here.
constexpr char kNotBmp[] = "不是 BMP 文件。";
constexpr char kTruncated[] = "文件被截断。";
constexpr char kBadHeader[] = "不支持的信息头。";
constexpr char kBadPlanes[] = "位平面数无效。";
constexpr char kBadDepth[] = "不支持的位深度。";
constexpr char kBadCompression[] = "不支持的压缩方式。";
constexpr char kBadSize[] = "图像尺寸无效。";
constexpr char kBadOffset[] = "像素数据位置无效。";
constexpr char kBadMasks[] = "位域掩码无效。";
constexpr char kBadPalette[] = "调色板无效。";
constexpr char kBadRle[] = "压缩数据损坏。";

using Bytes = std::vector<unsigned char>;

// When ok is false, error holds the reason and tests stream it into their assertion. The image
// then says nothing about the file.
struct DecodeResult {
  bool ok = false;
  Image image;
  std::string error;
};

// Each call decodes into a fresh Image, so no state from an earlier file can leak into a
// comparison.
DecodeResult DecodeBytes(const Bytes& file) {
  DecodeResult result;
  result.ok = Decode(file, result.image, result.error);
  return result;
}

// A decoded image must be self-consistent whatever the file said.
void ExpectConsistent(const Image& image) {
  // The cast makes the product a size_t computation. An int product could overflow before the
  // checks on width and height below are reached.
  const std::size_t pixels = std::size_t(image.width) * image.height;
  ASSERT_GT(image.width, 0);
  ASSERT_GT(image.height, 0);
  // Up to 8 bits an image holds one palette index per pixel and no RGB bytes. Above that it holds
  // three bytes per pixel, whatever the depth in the file, and neither indices nor palette.
  if (image.bitsPerPixel <= 8) {
    ASSERT_EQ(image.indices.size(), pixels);
    ASSERT_TRUE(image.rgb.empty());
    ASSERT_FALSE(image.palette.empty());
    // A palette may be shorter than the depth allows, which is why the indices are checked against
    // its real size and not against the depth.
    ASSERT_LE(image.palette.size(), std::size_t{1} << image.bitsPerPixel);
    for (unsigned char index : image.indices) ASSERT_LT(index, image.palette.size());
  } else {
    ASSERT_EQ(image.rgb.size(), pixels * 3);
    ASSERT_TRUE(image.indices.empty() && image.palette.empty());
  }
}

// Unsigned arithmetic lets the product wrap without undefined behaviour, and the mask keeps a
// 0xRRGGBB value. PatternColor(0) is 0x4B3F37, whose three channels differ, so swapped channels
// show up in a comparison.
std::uint32_t PatternColor(int i) {
  return (0x3B1F07u * (i + 1) + 0x102030u) & 0xFFFFFFu;
}

// Entry i depends on i alone, so a shorter pattern palette is a prefix of a longer one.
std::vector<std::uint32_t> PatternPalette(int count) {
  std::vector<std::uint32_t> palette(count);
  for (int i = 0; i < count; ++i) palette[i] = PatternColor(i);
  return palette;
}

// PackRows takes one 32-bit value per pixel at every depth, while decoded indices are bytes.
std::vector<std::uint32_t> Widen(const std::vector<unsigned char>& v) {
  return std::vector<std::uint32_t>(v.begin(), v.end());
}

// ---- Every header kind, depth and row order, uncompressed ----

struct LayoutCase {
  // The size of the info header also tells which kind of header it is.
  std::uint32_t headerSize;
  int bpp;
  bool topDown;
};

// GoogleTest accepts only letters, digits and underscores here and needs the names to be unique,
// so all three fields take part, as in Header40_8bit_TopDown.
std::string LayoutName(const ::testing::TestParamInfo<LayoutCase>& info) {
  return "Header" + std::to_string(info.param.headerSize) + "_" + std::to_string(info.param.bpp) +
         "bit_" + (info.param.topDown ? "TopDown" : "BottomUp");
}

class UncompressedLayout : public ::testing::TestWithParam<LayoutCase> {};

// 13 x 5 leaves a partial byte at 1 and 4 bits and row padding at every depth.
constexpr int kW = 13;
// Rows are padded to four bytes. With 13 pixels a row uses 2 of 4 bytes at 1 bit, 7 of 8 at 4
// bits, 13 of 16 at 8 bits and 39 of 40 at 24 bits.
constexpr int kH = 5;

// Builds the expected image and the raw pixel values side by side, both top row first. The row
// order is then applied in two places that must agree: the sign of the height and the last
// argument of PackRows.
TEST_P(UncompressedLayout, DecodesPixelsTopRowFirst) {
  const LayoutCase c = GetParam();
  BmpFile file;
  file.headerSize = c.headerSize;
  file.width = kW;
  // A negative height marks rows stored from the top down. The decoded height is positive either
  // way.
  file.height = c.topDown ? -kH : kH;
  file.bitsPerPixel = static_cast<std::uint16_t>(c.bpp);

  Image expected;
  expected.width = kW;
  expected.height = kH;
  expected.bitsPerPixel = c.bpp;
  std::vector<std::uint32_t> stored(kW * kH);
  if (c.bpp <= 8) {
    // The core header has no colour count; the others use a short palette at 8 bits.
    const bool shortPalette = c.bpp == 8 && c.headerSize != testing::kCoreHeader;
    const int colors = shortPalette ? 23 : 1 << c.bpp;
    // A count of 0 stands for the full palette of the depth, 1 << bpp entries, which the palette
    // below then has to supply.
    file.colorsUsed = shortPalette ? colors : 0;
    file.palette = expected.palette = PatternPalette(colors);
    for (int i = 0; i < kW * kH; ++i) {
      // The remainder keeps each index inside the palette, as the decoder refuses an index past
      // its end.
      expected.indices.push_back(static_cast<unsigned char>((i * 7 + i / kW) % colors));
    }
    stored = Widen(expected.indices);
  } else {
    for (int i = 0; i < kW * kH; ++i) {
      const std::uint32_t color = PatternColor(i);
      const int r = color >> 16, g = (color >> 8) & 0xFF, b = color & 0xFF;
      if (c.bpp == 16) {
        // Default 5-5-5; the unused top bit is set on odd pixels and must be ignored.
        const int r5 = r >> 3, g5 = g >> 3, b5 = b >> 3;
        // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Pixel 0 is 0x4B3F37,
        // giving 9, 7 and 6 and the stored value 0x24E6.
        stored[i] = (r5 << 10) | (g5 << 5) | b5 | ((i & 1) << 15);
        for (int v : {r5, g5, b5}) {
          // Scales 0..31 to 0..255 with rounding. The 9, 7 and 6 of pixel 0 become 74, 58 and 49,
          // not the 0x4B, 0x3F and 0x37 they were cut from, so the expectation must come from the
          // 5-bit values.
          expected.rgb.push_back(static_cast<unsigned char>(std::lround(v * 255.0 / 31.0)));
        }
      } else {
        // At 32 bits the top byte is alpha or padding and must be ignored.
        stored[i] = color | (c.bpp == 32 ? 0xA5000000u : 0u);
        expected.rgb.insert(expected.rgb.end(),
                            {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                             static_cast<unsigned char>(b)});
      }
    }
  }
  // The values go in top row first. PackRows reorders the rows for a bottom-up file and adds the
  // padding.
  file.pixels = PackRows(stored, kW, kH, c.bpp, c.topDown);

  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image, expected);
}

// Gives 4 cases for the core header and 5 x 6 x 2 = 60 for the others. The core header is left out
// at 16 and 32 bits, which the decoder refuses for it, and out of the top-down cases, because its
// height is an unsigned 16-bit field that cannot be negative.
std::vector<LayoutCase> AllLayouts() {
  std::vector<LayoutCase> cases;
  for (int bpp : {1, 4, 8, 24}) cases.push_back({testing::kCoreHeader, bpp, false});
  for (std::uint32_t header : {testing::kInfoHeader, testing::kV2Header, testing::kV3Header,
                               testing::kV4Header, testing::kV5Header}) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
      for (bool topDown : {false, true}) cases.push_back({header, bpp, topDown});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllHeaders, UncompressedLayout, ::testing::ValuesIn(AllLayouts()),
                         LayoutName);

// The packing conventions pinned with hand-written bytes rather than the test writer.
TEST(BmpDecode, PacksLowDepthsMostSignificantBitsFirst) {
  BmpFile file;
  file.width = 3;
  file.height = 1;
  file.bitsPerPixel = 1;
  file.palette = {0x000000, 0xFFFFFF};
  // Read from the top bit, the first byte gives 1, 0, 1. Its five low bits and the three zero
  // bytes are padding to a four-byte row.
  file.pixels = {0b10100000, 0, 0, 0};
  DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.indices, (Bytes{1, 0, 1}));

  // Reuses the 3 x 1 description. Depth, palette and pixels have to change together, since they
  // must agree with each other.
  file.bitsPerPixel = 4;
  file.palette = PatternPalette(16);
  // The high nibble comes first: 0x12 holds pixels 1 and 2, and the high half of 0x30 holds pixel
  // 3.
  file.pixels = {0x12, 0x30, 0, 0};
  result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.indices, (Bytes{1, 2, 3}));
}

TEST(BmpDecode, StoresRowsBottomUpByDefault) {
  BmpFile file;
  file.width = 1;
  file.height = 2;
  file.bitsPerPixel = 24;
  file.pixels = {0x01, 0x02, 0x03, 0, 0x04, 0x05, 0x06, 0};  // B, G, R and padding per row
  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  // Rows and channels are both reversed. The second stored row is the top one, and its bytes 04 05
  // 06 are B, G, R, which gives 06 05 04 in RGB order.
  EXPECT_EQ(result.image.rgb, (Bytes{0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
}

TEST(BmpDecode, IgnoresLyingFileAndImageSizes) {
  BmpFile file;
  file.width = 2;
  file.height = 2;
  file.bitsPerPixel = 8;
  file.palette = PatternPalette(4);
  file.colorsUsed = 4;
  file.pixels = PackRows({0, 1, 2, 3}, 2, 2, 8, false);
  // Both fields claim almost 4 GiB for a file of a few dozen bytes. A decoder that used either as
  // a length would see a truncated file, so the extent has to come from the dimensions, depth and
  // real byte count.
  file.fileSize = 0xFFFFFFFF;
  file.sizeImage = 0xFFFFFFFF;
  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.indices, (Bytes{0, 1, 2, 3}));
}

// The palette ends where the pixel data starts: with pixels at 54 + 4 * 4 = 70 there is room for
// four entries, although 256 are declared. This is accepted as long as no pixel points past the
// fourth; the refusal cases below cover the opposite.
TEST(BmpDecode, ReadsAPaletteCutShortByThePixelDataWhileIndicesStayWithinIt) {
  BmpFile file;
  file.width = 4;
  file.height = 1;
  file.bitsPerPixel = 8;
  file.colorsUsed = 0;  // 256 declared, only 4 in the file
  file.palette = PatternPalette(4);
  file.pixels = {3, 2, 1, 0};
  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.palette, PatternPalette(4));
  EXPECT_EQ(result.image.indices, (Bytes{3, 2, 1, 0}));
}

TEST(BmpDecode, SkipsAGapBeforeThePixelData) {
  BmpFile file;
  file.width = 2;
  file.height = 1;
  file.bitsPerPixel = 24;
  // The headers end at byte 54 and a 24-bit file needs no palette here, so 46 bytes lie between
  // them and the pixels. The decoder must jump to the offset and not read on from the headers.
  file.pixelOffset = 100;
  file.pixels = {1, 2, 3, 4, 5, 6, 0, 0};
  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.rgb, (Bytes{3, 2, 1, 6, 5, 4}));
}

// ---- BI_BITFIELDS ----

struct BitfieldsCase {
  // The masks are listed as red, green, blue and, where there is a fourth, alpha.
  const char* name;
  std::uint32_t headerSize;
  int bpp;
  std::vector<std::uint32_t> masks;
};

class Bitfields : public ::testing::TestWithParam<BitfieldsCase> {};

// For each pixel the test picks a value per channel, shifts it into its mask and computes the
// scaled byte separately. The expected bytes are in R, G, B order wherever the masks lie, so a Bgr
// case proves that the masks decide the order and not the position.
TEST_P(Bitfields, ScalesEachChannelToEightBits) {
  const BitfieldsCase& c = GetParam();
  constexpr int kWidth = 7, kHeight = 3;
  BmpFile file;
  file.headerSize = c.headerSize;
  file.width = kWidth;
  file.height = kHeight;
  file.bitsPerPixel = static_cast<std::uint16_t>(c.bpp);
  file.compression = testing::kBitfields;
  file.masks = c.masks;

  // The shift is done in 64 bits because at 32 bits per pixel shifting a 32-bit one by 32 would be
  // undefined.
  const std::uint64_t allBits = (std::uint64_t{1} << c.bpp) - 1;
  // Just the three colour masks are taken out, so an alpha mask counts as unused here. With
  // 0x7C00, 0x03E0 and 0x001F the result is 0x8000, and setting that bit must not change any
  // colour.
  const std::uint32_t unused =
      static_cast<std::uint32_t>(allBits & ~std::uint64_t{c.masks[0] | c.masks[1] | c.masks[2]});
  std::vector<std::uint32_t> stored;
  Bytes expected;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    std::uint32_t pixel = (i & 1) ? unused : 0;  // bits outside the masks are ignored
    for (int ch = 0; ch < 3; ++ch) {
      const std::uint32_t mask = c.masks[ch];
      // Finds the lowest set bit of the mask. The loop ends because each mask in the cases below
      // is non-zero; a zero mask would keep it running.
      int shift = 0;
      while (!((mask >> shift) & 1)) ++shift;
      // The largest value the channel can hold. For 0x07E0 the shift is 5 and the maximum 63.
      const std::uint32_t max = mask >> shift;
      // Runs through 0, max and values between.
      const std::uint32_t value = i == 0 ? 0 : i == 1 ? max : (i * 37u + ch * 11u) % (max + 1);
      pixel |= value << shift;
      // For a 5-bit red channel pixel 2 holds 74 % 32 = 10, and 10 * 255 / 31 = 82.3 is expected
      // as 82. The pixel at the maximum gives exactly 255 for any width of mask.
      expected.push_back(static_cast<unsigned char>(std::lround(value * 255.0 / max)));
    }
    stored.push_back(pixel);
  }
  // The pixels are packed top row first, and the height is negated only after that to say so in
  // the header. PackRows needs the positive row count.
  file.pixels = PackRows(stored, kWidth, kHeight, c.bpp, true);
  file.height = -kHeight;

  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.bitsPerPixel, c.bpp);
  EXPECT_EQ(result.image.rgb, expected);
}

// The channels range from 1 to 10 bits, so the scaling has to work upwards and downwards: a
// one-bit channel gives 0 or 255, and 1023 in ten bits gives 255. The masks follow a 40-byte
// header but are part of the larger ones.
INSTANTIATE_TEST_SUITE_P(
    Masks, Bitfields,
    ::testing::Values(
        BitfieldsCase{"Rgb565AfterInfoHeader", testing::kInfoHeader, 16, {0xF800, 0x07E0, 0x001F}},
        BitfieldsCase{"Rgb555InV3Header", testing::kV3Header, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
        BitfieldsCase{"Rgb444InV4Header", testing::kV4Header, 16, {0x0F00, 0x00F0, 0x000F}},
        BitfieldsCase{"Bgr565InV5Header", testing::kV5Header, 16, {0x001F, 0x07E0, 0xF800}},
        BitfieldsCase{"Xrgb8888InV2Header", testing::kV2Header, 32, {0xFF0000, 0xFF00, 0xFF}},
        BitfieldsCase{
            "Xbgr8888AfterInfoHeader", testing::kInfoHeader, 32, {0xFF, 0xFF00, 0xFF0000}},
        BitfieldsCase{"Rgb101010InV5Header",
                      testing::kV5Header,
                      32,
                      {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
        BitfieldsCase{"OneBitChannels", testing::kInfoHeader, 16, {0x4, 0x2, 0x1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The alpha channel is not decoded; the image tells whether the file had one, so that saving
// (always without alpha) can ask first.
struct AlphaCase {
  const char* name;
  std::uint32_t headerSize;
  std::uint32_t compression;
  std::vector<std::uint32_t> masks;
  bool alpha;
};

class AlphaMask : public ::testing::TestWithParam<AlphaCase> {};

// The two pixels carry alpha bytes 0x80 and 0x00, yet full red and full green are expected in
// every case. The colours must be neither blended nor scaled by alpha, even where the file really
// has an alpha channel.
TEST_P(AlphaMask, IsReportedWhenTheFileHasOne) {
  const AlphaCase& c = GetParam();
  BmpFile file;
  file.headerSize = c.headerSize;
  file.width = 2;
  file.height = 1;
  file.bitsPerPixel = 32;
  file.compression = c.compression;
  file.masks = c.masks;
  file.pixels = PackRows({0x80FF0000, 0x0000FF00}, 2, 1, 32, false);
  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.alpha, c.alpha);
  EXPECT_EQ(result.image.rgb, (Bytes{255, 0, 0, 0, 255, 0}));
}

// With this value four masks follow a 40-byte header, while BI_BITFIELDS puts three there.
constexpr std::uint32_t kAlphaBitfields = 6;
// In the order red, green, blue, alpha.
const std::vector<std::uint32_t> kArgb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// An alpha channel is reported when three things come together: the compression uses masks, the
// header layout has a place for a fourth one, and that mask is not zero. Each case expecting false
// lacks one of them.
INSTANTIATE_TEST_SUITE_P(
    Headers, AlphaMask,
    ::testing::Values(
        AlphaCase{"V5Bitfields", testing::kV5Header, testing::kBitfields, kArgb, true},
        AlphaCase{"V3Bitfields", testing::kV3Header, testing::kBitfields, kArgb, true},
        AlphaCase{"InfoAlphaBitfields", testing::kInfoHeader, kAlphaBitfields, kArgb, true},
        AlphaCase{"V5MaskZero",
                  testing::kV5Header,
                  testing::kBitfields,
                  {0xFF0000, 0xFF00, 0xFF, 0},
                  false},
        // A 52-byte header and BI_BITFIELDS after a 40-byte one have no place for an alpha mask.
        AlphaCase{"V2Bitfields", testing::kV2Header, testing::kBitfields, kArgb, false},
        AlphaCase{"InfoBitfields",
                  testing::kInfoHeader,
                  testing::kBitfields,
                  {0xFF0000, 0xFF00, 0xFF},
                  false},
        // Without bitfields the masks in the header are not used.
        AlphaCase{"V5Rgb", testing::kV5Header, testing::kRgb, kArgb, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpDecode, ExpandsFiveBitChannelsByRounding) {
  // 31 -> 255, 16 -> 131.6 -> 132, 1 -> 8.2 -> 8: a shift alone would give 248, 128 and 8.
  BmpFile file;
  file.width = 3;
  file.height = 1;
  file.bitsPerPixel = 16;
  // The same 5-bit value is repeated in all three channels: 0x4210 is 16 << 10 | 16 << 5 | 16, and
  // 0x0421 is 1 in each.
  file.pixels = PackRows({0x7FFF, 0x4210, 0x0421}, 3, 1, 16, false);
  const DecodeResult result = DecodeBytes(Write(file));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.rgb, (Bytes{255, 255, 255, 132, 132, 132, 8, 8, 8}));
}

// ---- RLE ----

BmpFile RleFile(std::uint32_t compression, int width, int height, int colors, Bytes stream) {
  // The stream goes into the file as it stands, so a test can give malformed or cut data. A
  // negative height makes the file top-down.
  BmpFile file;
  file.width = width;
  file.height = height;
  // The depth follows from the compression, because the decoder refuses RLE4 at 8 bits and RLE8 at
  // 4 bits.
  file.bitsPerPixel = compression == testing::kRle4 ? 4 : 8;
  file.compression = compression;
  file.colorsUsed = static_cast<std::uint32_t>(colors);
  file.palette = PatternPalette(colors);
  // The size must be taken before the stream is moved into the file on the next line.
  file.sizeImage = static_cast<std::uint32_t>(stream.size());
  file.pixels = std::move(stream);
  return file;
}

// Rows in file order (bottom row first for a positive height).
const Bytes kRle8Stream = {
    0x03, 0x05,                          // run: 5 5 5
    0x00, 0x03, 0x01, 0x02, 0x03, 0x00,  // absolute: 1 2 3, padded to a word
    0x00, 0x00,                          // end of line
    0x00, 0x02, 0x02, 0x01,              // delta: skip a row and two pixels
    0x02, 0x07,                          // run: 7 7
    0x00, 0x00,                          // end of line
    0x00, 0x04, 0x09, 0x08, 0x07, 0x06,  // absolute: 9 8 7 6, even, no padding
    0x00, 0x01,                          // end of bitmap: the rest stays 0
};
// The first row is filled by the run of three and the three absolute pixels. After the end of line
// the position is column 0 of row 1, and the delta of 2 right and 1 up in the file moves it to
// column 2 of row 2. Pixels that are jumped over, or cut off by an end of line or end of bitmap,
// are 0.
const Bytes kRle8FileRows = {
    5, 5, 5, 1, 2, 3,  //
    0, 0, 0, 0, 0, 0,  //
    0, 0, 7, 7, 0, 0,  //
    9, 8, 7, 6, 0, 0,  //
};

// The count of a run or an absolute block is in pixels, not bytes. A run alternates between the
// high and the low nibble of its second byte, starting with the high one.
const Bytes kRle4Stream = {
    0x05, 0x12,                    // run of alternating nibbles: 1 2 1 2 1
    0x02, 0x34,                    // run: 3 4
    0x00, 0x00,                    // end of line
    0x00, 0x03, 0x56, 0x70,        // absolute: 5 6 7 in two bytes, no padding
    0x00, 0x02, 0x01, 0x00,        // delta: one pixel right
    0x03, 0x89,                    // run: 8 9 8
    0x00, 0x00,                    // end of line
    0x00, 0x05, 0xAB, 0xCD, 0xE0,  // absolute: A B C D E in three bytes...
    0x00,                          // ...padded to a word
    0x00, 0x01,                    // end of bitmap
};
// In the second row the delta skips column 3, which stays 0, and the run 8 9 8 then fills columns
// 4 to 6. The third row ends after five pixels, so its last two are 0.
const Bytes kRle4FileRows = {
    1,  2,  1,  2,  1,  3, 4,  //
    5,  6,  7,  0,  8,  9, 8,  //
    10, 11, 12, 13, 14, 0, 0,  //
};

// Copies whole rows starting from the last one. The size of rows must be a multiple of width, or
// the iterator would step past the beginning without ever being equal to it.
Bytes FlipRows(const Bytes& rows, int width) {
  Bytes flipped;
  for (auto row = rows.end(); row != rows.begin(); row -= width) {
    flipped.insert(flipped.end(), row - width, row);
  }
  return flipped;
}

struct RleCase {
  const char* name;
  std::uint32_t compression;
  int width;
  int height;  // negative: top-down
  // The pointers refer to the vectors above, which live as long as the program, so both directions
  // share one stream and one expected result.
  const Bytes* stream;
  const Bytes* fileRows;
};

class RleDecoding : public ::testing::TestWithParam<RleCase> {};

// The same stream is decoded with a positive and a negative height. Row order in the stream does
// not change; the sign decides whether its first row becomes the bottom or the top one. All
// indices in the streams are below 16, the size of the palette.
TEST_P(RleDecoding, FollowsEveryEscape) {
  const RleCase& c = GetParam();
  const DecodeResult result =
      DecodeBytes(Write(RleFile(c.compression, c.width, c.height, 16, *c.stream)));
  ASSERT_TRUE(result.ok) << result.error;
  const int height = std::abs(c.height);
  EXPECT_EQ(result.image.width, c.width);
  EXPECT_EQ(result.image.height, height);
  EXPECT_EQ(result.image.bitsPerPixel, c.compression == testing::kRle4 ? 4 : 8);
  EXPECT_EQ(result.image.palette, PatternPalette(16));
  EXPECT_EQ(result.image.indices, c.height < 0 ? *c.fileRows : FlipRows(*c.fileRows, c.width));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RleDecoding,
    ::testing::Values(RleCase{"Rle8BottomUp", testing::kRle8, 6, 4, &kRle8Stream, &kRle8FileRows},
                      RleCase{"Rle8TopDown", testing::kRle8, 6, -4, &kRle8Stream, &kRle8FileRows},
                      RleCase{"Rle4BottomUp", testing::kRle4, 7, 3, &kRle4Stream, &kRle4FileRows},
                      RleCase{"Rle4TopDown", testing::kRle4, 7, -3, &kRle4Stream, &kRle4FileRows}),
    [](const auto& info) { return std::string(info.param.name); });

// 8192 x 8192 is the largest image: a few bytes of RLE may claim it (8193 x 8192 is refused).
TEST(BmpDecode, DecodesATinyRleFileAtThePixelLimit) {
  // The stream is a run of two pixels of colour 1, a delta of no columns and one row, and the end
  // of bitmap. Eight bytes therefore stand for 67108864 pixels, and the decoder cannot judge an
  // RLE image by the amount of data behind it.
  const DecodeResult result = DecodeBytes(Write(
      RleFile(testing::kRle8, 8192, -8192, 2, {0x02, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01})));
  ASSERT_TRUE(result.ok) << result.error;
  // Stops the test on a wrong size, since the lines below index into the vector.
  ASSERT_EQ(result.image.indices.size(), std::size_t{1} << 26);
  // The height is negative, so the first stream row is also the first decoded row. Element 8192 is
  // the start of the second row, reached by the delta but never written.
  EXPECT_EQ(result.image.indices[0], 1);
  EXPECT_EQ(result.image.indices[1], 1);
  EXPECT_EQ(result.image.indices[2], 0);
  EXPECT_EQ(result.image.indices[8192], 0);
}

// The end of line moves the position to row 1 of a one-row image. That is allowed as long as the
// end of bitmap follows; a second end of line or a run from there is refused in the cases below.
TEST(BmpDecode, AcceptsAnEndOfLineAfterTheLastRow) {
  const DecodeResult result =
      DecodeBytes(Write(RleFile(testing::kRle8, 2, 1, 2, {0x02, 0x01, 0x00, 0x00, 0x00, 0x01})));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.image.indices, (Bytes{1, 1}));
}

// ---- Files that must be refused ----

struct BadCase {
  // The edits run at different stages: editFile changes the description before Write, editBytes
  // the finished bytes. Either may be null. The bytes are the place for cuts and for offsets or
  // header sizes that should not affect how the rest is laid out.
  const char* name;
  std::function<void(BmpFile&)> editFile;
  std::function<void(Bytes&)> editBytes;
  const char* error;
};

// A valid 8-bit 4 x 2 image with a 4-colour palette; each case breaks one thing.
BmpFile SmallPaletteFile() {
  // Written out, this is 78 bytes: 54 for the headers, 16 for the palette and 8 for two rows that
  // need no padding. The offsets and cuts in the case table count on this layout.
  BmpFile file;
  file.width = 4;
  file.height = 2;
  file.bitsPerPixel = 8;
  file.colorsUsed = 4;
  file.palette = PatternPalette(4);
  file.pixels = PackRows({0, 1, 2, 3, 3, 2, 1, 0}, 4, 2, 8, false);
  return file;
}

// Makes the small file a 2 x 1 BI_BITFIELDS 16-bit image with the given masks.
std::function<void(BmpFile&)> WithMasks(std::vector<std::uint32_t> masks, int bpp = 16) {
  // The masks are captured by value because the returned function is called long after the
  // arguments are gone.
  return [masks, bpp](BmpFile& f) {
    f.width = 2;
    f.height = 1;
    f.bitsPerPixel = static_cast<std::uint16_t>(bpp);
    f.compression = testing::kBitfields;
    f.colorsUsed = 0;
    f.palette.clear();
    f.masks = masks;
    // Two pixels take 4 bytes at 16 bits and 8 at 32 bits. At 24 bits they take 6, padded to 8.
    // The pixel data is thus complete and cannot be the cause of a refusal.
    f.pixels.assign(bpp == 16 ? 4 : 8, 0x55);
  };
}

std::function<void(BmpFile&)> WithRle(std::uint32_t compression, int width, int height,
                                      Bytes stream) {
  // Replaces the whole description, not just the compression, with a file that has a 4-colour
  // palette. Index 4 is therefore the first one past its end.
  return [=](BmpFile& f) { f = RleFile(compression, width, height, 4, stream); };
}

std::function<void(BmpFile&)> WithSize(std::int32_t width, std::int32_t height) {
  // Changes just what the header claims. The pixel data stays that of the 4 x 2 image, which is
  // how a file can claim a huge image without carrying it.
  return [=](BmpFile& f) { f.width = width, f.height = height; };
}

std::function<void(BmpFile&)> WithDepth(std::uint16_t bpp) {
  return [=](BmpFile& f) { f.bitsPerPixel = bpp; };
}

std::function<void(BmpFile&)> WithCompression(std::uint32_t compression) {
  return [=](BmpFile& f) { f.compression = compression; };
}

// The offset counts from the start of the file: the pixel data offset is at 10 and the size of the
// info header at 14.
std::function<void(Bytes&)> PatchU32At(std::size_t at, std::uint32_t value) {
  return [=](Bytes& b) { testing::PatchU32(b, at, value); };
}

// The sizes used with it are smaller than the file. A larger one would append zero bytes instead
// of cutting.
std::function<void(Bytes&)> CutTo(std::size_t size) {
  return [=](Bytes& b) { b.resize(size); };
}

class BadFile : public ::testing::TestWithParam<BadCase> {};

// The output starts with values no decoder would produce here, and it must still hold them after
// the refusal. A caller can thus keep showing its old image when a new file fails to load.
TEST_P(BadFile, IsRefusedWithItsReasonAndLeavesTheImageAlone) {
  const BadCase& c = GetParam();
  BmpFile file = SmallPaletteFile();
  // A null entry in the table becomes an empty std::function, which tests false; calling it would
  // throw.
  if (c.editFile) c.editFile(file);
  Bytes bytes = Write(file);
  if (c.editBytes) c.editBytes(bytes);

  Image out;
  out.width = 99;
  out.palette = {42};
  const Image before = out;
  std::string error;
  EXPECT_FALSE(Decode(bytes, out, error));
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(out, before);
}

// Each case names one exact reason, so the table also fixes which check wins when several could
// apply: a side past 32767 is reported before the pixel count. The limit of 67108864 pixels is met
// by 8192 x 8192 and nearly by 32767 x 2048 = 67106816, which fail merely for lack of data, while
// 8193 x 8192 = 67117056 and 32767 x 2049 = 67139583 are too large. In the patched offsets, 53 is
// the last byte of the info header and 54 + 8 lies inside the three masks.
const BadCase kBadCases[] = {
    // Signature and headers
    {"Empty", nullptr, CutTo(0), kNotBmp},
    {"OneByte", nullptr, CutTo(1), kNotBmp},
    {"WrongSignature", nullptr, [](Bytes& b) { b[0] = 'P', b[1] = 'K'; }, kNotBmp},
    {"FileHeaderCut", nullptr, CutTo(12), kTruncated},
    {"HeaderSizeZero", nullptr, PatchU32At(14, 0), kBadHeader},
    {"HeaderSizeOs2", nullptr, PatchU32At(14, 64), kBadHeader},
    {"HeaderSizeHuge", nullptr, PatchU32At(14, 0xFFFFFFFF), kBadHeader},
    {"V5HeaderCut", [](BmpFile& f) { f.headerSize = testing::kV5Header; }, CutTo(14 + 100),
     kTruncated},
    {"NoPlanes", [](BmpFile& f) { f.planes = 0; }, nullptr, kBadPlanes},
    {"TwoPlanes", [](BmpFile& f) { f.planes = 2; }, nullptr, kBadPlanes},
    // Depth and compression
    {"Depth0", WithDepth(0), nullptr, kBadDepth},
    {"Depth2", WithDepth(2), nullptr, kBadDepth},
    {"Depth7", WithDepth(7), nullptr, kBadDepth},
    {"Depth64", WithDepth(64), nullptr, kBadDepth},
    {"CoreHeader16Bit",
     [](BmpFile& f) { f.headerSize = testing::kCoreHeader, f.bitsPerPixel = 16; }, nullptr,
     kBadDepth},
    {"CoreHeader32Bit",
     [](BmpFile& f) { f.headerSize = testing::kCoreHeader, f.bitsPerPixel = 32; }, nullptr,
     kBadDepth},
    {"Jpeg", WithCompression(4), nullptr, kBadCompression},
    {"Png", WithCompression(5), nullptr, kBadCompression},
    {"Compression7", WithCompression(7), nullptr, kBadCompression},
    {"CompressionHuge", WithCompression(0xFFFFFFFF), nullptr, kBadCompression},
    {"Rle8At4Bits", [](BmpFile& f) { f.compression = testing::kRle8, f.bitsPerPixel = 4; }, nullptr,
     kBadCompression},
    {"Rle4At8Bits", WithCompression(testing::kRle4), nullptr, kBadCompression},
    {"Rle8At24Bits", [](BmpFile& f) { f.compression = testing::kRle8, f.bitsPerPixel = 24; },
     nullptr, kBadCompression},
    {"BitfieldsAt8Bits", WithCompression(testing::kBitfields), nullptr, kBadCompression},
    {"BitfieldsAt24Bits", WithMasks({0xFF0000, 0xFF00, 0xFF}, 24), nullptr, kBadCompression},
    // Dimensions
    {"WidthZero", WithSize(0, 2), nullptr, kBadSize},
    {"WidthNegative", WithSize(-4, 2), nullptr, kBadSize},
    {"WidthIntMin", WithSize(INT_MIN, 2), nullptr, kBadSize},
    {"HeightZero", WithSize(4, 0), nullptr, kBadSize},
    {"HeightIntMin", WithSize(4, INT_MIN), nullptr, kBadSize},
    {"CoreWidthZero", [](BmpFile& f) { f.headerSize = testing::kCoreHeader, f.width = 0; }, nullptr,
     kBadSize},
    // Too large: the message names the size and the limit it breaks.
    {"WidthPastSideLimit", WithSize(32768, 2), nullptr,
     "图像太大：32768 × 2 像素，宽和高都不能超过 32767 像素。"},
    {"TopDownHeightPastSideLimit", WithSize(4, -32768), nullptr,
     "图像太大：4 × 32768 像素，宽和高都不能超过 32767 像素。"},
    {"WidthIntMax", WithSize(INT_MAX, INT_MAX), nullptr,
     "图像太大：2147483647 × 2147483647 像素，宽和高都不能超过 32767 像素。"},
    {"CoreSidesHuge",
     [](BmpFile& f) { f.headerSize = testing::kCoreHeader, f.width = f.height = 65535; }, nullptr,
     "图像太大：65535 × 65535 像素，宽和高都不能超过 32767 像素。"},
    {"PixelCountPastLimit", WithSize(8193, 8192), nullptr,
     "图像太大：8193 × 8192 像素，超过了 67108864 像素的上限。"},
    {"PixelCountPastLimitOneBit",
     [](BmpFile& f) { f.width = f.height = 16384, f.bitsPerPixel = 1, f.colorsUsed = 2; }, nullptr,
     "图像太大：16384 × 16384 像素，超过了 67108864 像素的上限。"},
    {"RlePixelCountPastLimit", WithRle(testing::kRle8, 32767, 2049, {0, 1}), nullptr,
     "图像太大：32767 × 2049 像素，超过了 67108864 像素的上限。"},
    // At the limits, but the pixel data is not in the file: refused before allocating it.
    {"HugeImageWithoutPixelData", WithSize(8192, 8192), nullptr, kTruncated},
    {"HugeTopDownImageWithoutPixelData", WithSize(32767, -2048), nullptr, kTruncated},
    // Pixel data offset
    {"OffsetZero", nullptr, PatchU32At(10, 0), kBadOffset},
    {"OffsetInFileHeader", nullptr, PatchU32At(10, 14), kBadOffset},
    {"OffsetInInfoHeader", nullptr, PatchU32At(10, 53), kBadOffset},
    {"OffsetInMasks", WithMasks({0xF800, 0x07E0, 0x001F}), PatchU32At(10, 54 + 8), kBadOffset},
    {"OffsetPastEnd", nullptr, [](Bytes& b) { testing::PatchU32(b, 10, b.size() + 1); },
     kTruncated},
    {"OffsetHuge", nullptr, PatchU32At(10, 0xFFFFFFFF), kTruncated},
    {"PixelDataOneByteShort", nullptr, [](Bytes& b) { b.pop_back(); }, kTruncated},
    {"PixelDataMissing", nullptr, CutTo(54 + 16), kTruncated},
    // Palette
    {"MoreColorsThanTheDepthAllows", [](BmpFile& f) { f.colorsUsed = 257; }, nullptr, kBadPalette},
    {"ThreeColorsAtOneBit",
     [](BmpFile& f) {
       // The pixels are packed again at one bit so that they match the new depth. What remains
       // wrong is the count of 3 where one bit allows 2.
       f.bitsPerPixel = 1, f.colorsUsed = 3,
       f.pixels = PackRows(std::vector<std::uint32_t>(8, 0), 4, 2, 1, false);
     },
     nullptr, kBadPalette},
    {"ColorCountHuge", [](BmpFile& f) { f.colorsUsed = 0xFFFFFFFF; }, nullptr, kBadPalette},
    {"NoPaletteInFile", [](BmpFile& f) { f.palette.clear(); }, nullptr, kBadPalette},
    {"IndexPastPalette", [](BmpFile& f) { f.pixels[0] = 4; }, nullptr, kBadPalette},
    {"IndexPastShortPaletteInFile", [](BmpFile& f) { f.colorsUsed = 0, f.pixels[5] = 200; },
     nullptr, kBadPalette},
    {"IndexPastCorePalette",
     [](BmpFile& f) {
       f.headerSize = testing::kCoreHeader;  // 256 declared, 4 present
       // Four entries have the indices 0 to 3, so 4 is the smallest index that must be refused.
       f.pixels[0] = 4;
     },
     nullptr, kBadPalette},
    // Bitfield masks
    {"RedMaskZero", WithMasks({0, 0x07E0, 0x001F}), nullptr, kBadMasks},
    {"BlueMaskZero", WithMasks({0xF800, 0x07E0, 0}), nullptr, kBadMasks},
    {"MasksOverlap", WithMasks({0xF800, 0x0FE0, 0x001F}), nullptr, kBadMasks},
    {"MasksEqual", WithMasks({0xFF, 0xFF, 0xFF}, 32), nullptr, kBadMasks},
    {"MaskNotContiguous", WithMasks({0xF801, 0x07E0, 0x001E}), nullptr, kBadMasks},
    {"MaskPastSixteenBits", WithMasks({0x1F0000, 0x07E0, 0x001F}), nullptr, kBadMasks},
    // RLE streams
    {"Rle8RunPastRow", WithRle(testing::kRle8, 4, 1, {0x05, 0x01, 0x00, 0x01}), nullptr, kBadRle},
    {"Rle8AbsolutePastRow",
     WithRle(testing::kRle8, 4, 1, {0x00, 0x05, 1, 2, 3, 0, 1, 0x00, 0x00, 0x01}), nullptr,
     kBadRle},
    {"Rle8DeltaPastWidth", WithRle(testing::kRle8, 4, 2, {0x00, 0x02, 0x05, 0x00, 0x00, 0x01}),
     nullptr, kBadRle},
    {"Rle8DeltaPastHeight", WithRle(testing::kRle8, 4, 2, {0x00, 0x02, 0x00, 0x03, 0x00, 0x01}),
     nullptr, kBadRle},
    {"Rle8EndOfLinePastImage", WithRle(testing::kRle8, 4, 1, {0x00, 0x00, 0x00, 0x00, 0x00, 0x01}),
     nullptr, kBadRle},
    {"Rle8RunAfterLastRow", WithRle(testing::kRle8, 2, 1, {0x00, 0x00, 0x01, 0x01, 0x00, 0x01}),
     nullptr, kBadRle},
    {"Rle8DeltaThenRunPastImage",
     WithRle(testing::kRle8, 2, 2, {0x00, 0x02, 0x00, 0x02, 0x01, 0x01, 0x00, 0x01}), nullptr,
     kBadRle},
    {"Rle8NoEndOfBitmap", WithRle(testing::kRle8, 4, 1, {0x02, 0x01}), nullptr, kTruncated},
    {"Rle8EmptyStream", WithRle(testing::kRle8, 4, 1, {}), nullptr, kTruncated},
    {"Rle8AbsoluteRunCut", WithRle(testing::kRle8, 4, 1, {0x00, 0x04, 1, 2}), nullptr, kTruncated},
    {"Rle8DeltaCut", WithRle(testing::kRle8, 4, 1, {0x00, 0x02, 0x01}), nullptr, kTruncated},
    {"Rle8IndexPastPalette", WithRle(testing::kRle8, 4, 1, {0x02, 0x05, 0x00, 0x01}), nullptr,
     kBadPalette},
    {"Rle4RunPastRow", WithRle(testing::kRle4, 3, 1, {0x04, 0x11, 0x00, 0x01}), nullptr, kBadRle},
    {"Rle4AbsolutePastRow", WithRle(testing::kRle4, 3, 1, {0x00, 0x04, 0x12, 0x30, 0x00, 0x01}),
     nullptr, kBadRle},
    {"Rle4AbsoluteRunCut", WithRle(testing::kRle4, 8, 1, {0x00, 0x05, 0x12, 0x30}), nullptr,
     kTruncated},
    {"Rle4IndexPastPalette", WithRle(testing::kRle4, 4, 1, {0x02, 0x1F, 0x00, 0x01}), nullptr,
     kBadPalette},
};

INSTANTIATE_TEST_SUITE_P(Hostile, BadFile, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the memory for the pixels cannot be had, the reader says so and the image stays as it was;
// the writer gives nothing, for an image that it could otherwise write.
TEST(BmpMemory, ShortageIsReportedNotFatal) {
  // The file is built before the failure is requested, so that the request is still waiting when
  // Decode needs memory.
  const Bytes file = Write(SmallPaletteFile());
  Image out;
  out.width = 99;
  const Image before = out;
  std::string error;
  SimulateAllocationFailure();
  EXPECT_FALSE(Decode(file, out, error));
  EXPECT_EQ(error, kOutOfMemoryText);
  EXPECT_EQ(out, before);

  // This decode succeeds without any reset in between, so one request makes one allocation fail.
  // It also gives out a real image for the encoder part.
  ASSERT_TRUE(Decode(file, out, error)) << error;
  SimulateAllocationFailure();
  // An empty result could also mean an image that cannot be written. IsEncodable rules that out,
  // and the check that no failure is pending shows that the request was used up. The last call
  // then succeeds with the same image.
  EXPECT_TRUE(Encode(out).empty());
  EXPECT_TRUE(IsEncodable(out));
  EXPECT_FALSE(AllocationFailurePending());
  EXPECT_FALSE(Encode(out).empty());
}

// ---- Truncations and corruptions of small valid files ----

std::vector<std::pair<std::string, Bytes>> SmallValidFiles() {
  // Each file is paired with a name, which the tests put into their failure messages.
  std::vector<std::pair<std::string, Bytes>> files;
  for (std::uint32_t header : {testing::kCoreHeader, testing::kInfoHeader, testing::kV5Header}) {
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
      // The core header is refused at these depths, so such files would not be valid.
      if (header == testing::kCoreHeader && (bpp == 16 || bpp == 32)) continue;
      BmpFile file;
      file.headerSize = header;
      file.width = 5;
      file.height = 3;
      file.bitsPerPixel = static_cast<std::uint16_t>(bpp);
      if (bpp <= 8) {
        // The core header has no field for the colour count and needs all 1 << bpp entries. The
        // other headers declare two colours and store two, which keeps the files short.
        const int colors = header == testing::kCoreHeader ? 1 << bpp : 2;
        file.colorsUsed = header == testing::kCoreHeader ? 0 : colors;
        file.palette = PatternPalette(colors);
      }
      std::vector<std::uint32_t> values(15);
      // Alternating 0 and 1 fits the smallest palette, at one bit as well as at eight.
      for (int i = 0; i < 15; ++i) values[i] = bpp <= 8 ? i % 2 : PatternColor(i);
      file.pixels = PackRows(values, 5, 3, bpp, false);
      files.emplace_back("header" + std::to_string(header) + "_" + std::to_string(bpp),
                         Write(file));
    }
  }
  BmpFile masks;
  // WithMasks returns an edit function, here applied at once to a default description.
  WithMasks({0xF800, 0x07E0, 0x001F})(masks);
  files.emplace_back("bitfields16", Write(masks));
  files.emplace_back("rle8", Write(RleFile(testing::kRle8, 6, 4, 16, kRle8Stream)));
  files.emplace_back("rle4", Write(RleFile(testing::kRle4, 7, 3, 16, kRle4Stream)));
  return files;
}

TEST(BmpDecode, RefusesEveryTruncationOfASmallValidFile) {
  for (const auto& [name, bytes] : SmallValidFiles()) {
    SCOPED_TRACE(name);
    // Without this check a file that was never valid would pass the loop below for the wrong
    // reason.
    ASSERT_TRUE(DecodeBytes(bytes).ok);
    // Every byte of these files is needed, the last being pixel padding or the end of bitmap.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      const Bytes prefix(bytes.begin(), bytes.begin() + size);
      const DecodeResult result = DecodeBytes(prefix);
      EXPECT_FALSE(result.ok) << "prefix of " << size << " bytes";
      EXPECT_FALSE(result.error.empty());
    }
  }
}

// There is no single right answer for a changed byte: in pixel data it may give another valid
// image, in a header it may be refused. The test therefore asks for either a consistent image or a
// reason.
TEST(BmpDecode, SurvivesEveryOneByteCorruptionOfASmallValidFile) {
  for (const auto& [name, bytes] : SmallValidFiles()) {
    SCOPED_TRACE(name);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      // The values are the extremes, small numbers, and the neighbours of the sign bit. In the
      // high byte of a 32-bit size they make it negative or huge.
      for (unsigned char value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF}) {
        // Starts again from the valid bytes, so exactly one position differs at a time.
        Bytes corrupt = bytes;
        corrupt[at] = value;
        const DecodeResult result = DecodeBytes(corrupt);
        if (result.ok) {
          ExpectConsistent(result.image);
        } else {
          EXPECT_FALSE(result.error.empty());
        }
      }
    }
  }
}

// ---- Encoding ----

Image RandomImage(int width, int height, int bpp, int colors, std::mt19937& rng) {
  // At 8 bits and below, colors must be at least 1, because the indices are drawn from 0 to colors
  // - 1. Above 8 bits it is not used. The generator is passed by reference, so successive images
  // differ.
  Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = bpp;
  std::uniform_int_distribution<int> byte(0, 255);
  const std::size_t pixels = std::size_t(width) * height;
  if (bpp <= 8) {
    // The mask leaves 0xRRGGBB with a zero top byte. The file has no colour for that byte, so a
    // value there would be lost on the way back.
    for (int i = 0; i < colors; ++i) image.palette.push_back(rng() & 0xFFFFFF);
    std::uniform_int_distribution<int> index(0, colors - 1);
    for (std::size_t i = 0; i < pixels; ++i) image.indices.push_back(index(rng));
  } else {
    for (std::size_t i = 0; i < pixels * 3; ++i) image.rgb.push_back(byte(rng));
  }
  return image;
}

struct RoundTripCase {
  int bpp;
  int colors;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodeOfEncodeGivesTheImageBack) {
  const RoundTripCase c = GetParam();
  // The seed depends on the case alone, so a failure comes back with the same images on the next
  // run.
  std::mt19937 rng(c.bpp * 1000 + c.colors);
  // The widths lie on both sides of byte and row boundaries. At one bit 32 pixels fill 4 bytes
  // exactly and 33 need 8; at 24 bits a width of 1 leaves one byte of padding, and 17 pixels take
  // 51 bytes of 52.
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 7},  {7, 1},  {3, 5},
                                       {8, 2}, {17, 3}, {33, 2}, {32, 4}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    const Image image = RandomImage(width, height, c.bpp, c.colors, rng);
    const Bytes file = Encode(image);
    ASSERT_FALSE(file.empty());
    const DecodeResult result = DecodeBytes(file);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image, image);
  }
}

// The pairs 1/1, 4/5 and 8/100 have fewer colours than the depth allows, so the palette size
// itself has to survive. Depths 16 and 32 are missing because they come back as 24 and would not
// compare equal.
INSTANTIATE_TEST_SUITE_P(Depths, RoundTrip,
                         ::testing::Values(RoundTripCase{1, 2}, RoundTripCase{1, 1},
                                           RoundTripCase{4, 16}, RoundTripCase{4, 5},
                                           RoundTripCase{8, 256}, RoundTripCase{8, 100},
                                           RoundTripCase{24, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.bpp) + "bit_" +
                                  std::to_string(info.param.colors) + "colors";
                         });

// The decoded RGB bytes are the same kind at 16, 24 and 32 bits, so writing 24 bits loses no
// colour. Only the depth changes on the way back.
TEST(BmpEncode, WritesSixteenAndThirtyTwoBitImagesAsTwentyFourBit) {
  std::mt19937 rng(7);
  for (int bpp : {16, 32}) {
    const Image image = RandomImage(5, 3, bpp, 0, rng);
    const DecodeResult result = DecodeBytes(Encode(image));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image.bitsPerPixel, 24);
    EXPECT_EQ(result.image.rgb, image.rgb);
  }
}

// Reads little-endian. The top byte is widened to unsigned before the shift, since a value of 0x80
// or more would otherwise be moved into the sign bit of an int. The caller must make sure that at
// + 3 is inside the vector.
std::uint32_t ReadU32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Fixes the layout without going through Decode, so an error made the same way in both directions
// cannot pass.
TEST(BmpEncode, WritesAnUncompressedBottomUpInfoHeaderFile) {
  Image image;
  image.width = 3;
  image.height = 2;
  image.bitsPerPixel = 1;
  image.palette = {0x112233, 0xAABBCC};
  image.indices = {1, 0, 1,   // top row
                   0, 1, 1};  // bottom row
  const Bytes file = Encode(image);
  // The pixels start at 14 + 40 + 2 * 4 = 62, and two rows of 4 bytes bring the size to 70. The
  // bytes 0xC4 0x0E are 0x0EC4 = 3780. The bottom row 0 1 1 comes first, as the top three bits of
  // 0b01100000.
  const Bytes expected = {
      'B',
      'M',
      70,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      62,
      0,
      0,
      0,  // size 70, pixels at 62
      40,
      0,
      0,
      0,
      3,
      0,
      0,
      0,
      2,
      0,
      0,
      0,  // header size, width, height >
          // 0
      1,
      0,
      1,
      0,
      0,
      0,
      0,
      0,
      8,
      0,
      0,
      0,  // planes, depth, BI_RGB, image
          // size
      0xC4,
      0x0E,
      0,
      0,
      0xC4,
      0x0E,
      0,
      0,  // 3780 pixels per metre
      2,
      0,
      0,
      0,
      2,
      0,
      0,
      0,  // colours used and important
      0x33,
      0x22,
      0x11,
      0,
      0xCC,
      0xBB,
      0xAA,
      0,  // palette B, G, R, 0
      0b01100000,
      0,
      0,
      0,  // bottom row first, padded
      0b10100000,
      0,
      0,
      0,
  };
  EXPECT_EQ(file, expected);
  EXPECT_EQ(ReadU32(file, 2), file.size());
}

TEST(BmpEncode, RefusesInconsistentImages) {
  std::mt19937 rng(3);
  // The palette has 10 colours and the indices run from 0 to 9, so the edit that stores 10 goes
  // just one past the end.
  const Image valid = RandomImage(4, 2, 8, 10, rng);
  ASSERT_FALSE(Encode(valid).empty());
  // Each edit has one fault in view. The one with width 32768 also enlarges the indices to match,
  // so that the side limit is what it breaks and not the pixel count.
  const std::function<void(Image&)> breaks[] = {
      [](Image& i) { i.width = 0; },
      [](Image& i) { i.height = -2; },
      [](Image& i) { i.width = 32768, i.indices.resize(32768 * 2); },
      [](Image& i) { i.indices.pop_back(); },
      [](Image& i) { i.indices[3] = 10; },  // past the palette
      [](Image& i) { i.palette.clear(); },
      [](Image& i) { i.palette.resize(257); },
      [](Image& i) { i.bitsPerPixel = 1; },   // 10 colours do not fit
      [](Image& i) { i.bitsPerPixel = 24; },  // no RGB bytes
  };
  for (std::size_t k = 0; k < std::size(breaks); ++k) {
    // Every edit gets its own copy of the valid image, so faults do not add up.
    Image image = valid;
    breaks[k](image);
    EXPECT_TRUE(Encode(image).empty()) << "case " << k;
  }
}

// ---- Sample images ----

struct SampleCase {
  const char* file;
  int width;
  int height;
  int bpp;
};

// GoogleTest finds this through the type's namespace. Without it, a failing parameter would be
// printed as raw bytes, including the pointer.
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.file;
}

class Sample : public ::testing::TestWithParam<SampleCase> {};

// Empty when QUNO_SAMPLES is not set, so that the binary also runs outside CTest.
Bytes ReadSample(const char* name) {
  const char* dir = std::getenv("QUNO_SAMPLES");
  if (dir == nullptr) return {};
  std::ifstream in(std::string(dir) + "/" + name, std::ios::binary);
  // The braces of the second iterator keep this from being read as a function declaration.
  Bytes bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  // EXPECT is used because ASSERT needs a function returning void. An unreadable file also gives
  // an empty result, which the caller takes for a skip, but the failure recorded here still fails
  // the test.
  EXPECT_FALSE(bytes.empty()) << "cannot read " << dir << "/" << name;
  return bytes;
}

TEST_P(Sample, DecodesAndIsWrittenBackUnchanged) {
  const SampleCase& c = GetParam();
  const Bytes original = ReadSample(c.file);
  if (original.empty()) GTEST_SKIP() << "QUNO_SAMPLES is not set";

  const DecodeResult decoded = DecodeBytes(original);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.image.width, c.width);
  EXPECT_EQ(decoded.image.height, c.height);
  EXPECT_EQ(decoded.image.bitsPerPixel, c.bpp);
  if (c.bpp == 8) {
    // The gray samples carry the identity gray ramp.
    ASSERT_EQ(decoded.image.palette.size(), 256u);
    // Entry i is the gray with all three channels equal to i, as 0x020202 for 2, so an index is
    // also its gray level.
    for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(decoded.image.palette[i], i * 0x010101u);
  }

  const Bytes written = Encode(decoded.image);
  // Comparing the images first separates a wrong pixel from a mere difference in layout, which the
  // byte comparison at the end would not tell apart.
  const DecodeResult again = DecodeBytes(written);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.image, decoded.image);
  // The samples use the plain layout that Encode writes, so the bytes come back too, except the
  // reserved byte of each palette entry: the gray samples repeat the level there, we write 0.
  Bytes expected = original;
  // The palette starts at 54 and each entry is B, G, R and the reserved byte, so that of entry 0
  // is at 57. For 24-bit samples the palette is empty and nothing is changed.
  for (std::size_t i = 0; i < decoded.image.palette.size(); ++i) expected[54 + 4 * i + 3] = 0;
  // The header has to match too, including the resolution and the colour counts, so a new sample
  // must use the values that Encode writes.
  EXPECT_TRUE(written == expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Sample,
                         ::testing::Values(SampleCase{"camera.bmp", 512, 512, 8},
                                           SampleCase{"coins.bmp", 384, 303, 8},
                                           SampleCase{"text.bmp", 448, 172, 8},
                                           SampleCase{"horse.bmp", 400, 328, 8},
                                           SampleCase{"astronaut.bmp", 512, 512, 24},
                                           SampleCase{"chelsea.bmp", 451, 300, 24},
                                           SampleCase{"bluescreen_fore.bmp", 400, 328, 24},
                                           SampleCase{"bluescreen_back.bmp", 400, 328, 24}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           // A dot is not allowed in a test name, so camera.bmp becomes camera.
                           // Each file name in the list needs a dot: without one, find returns
                           // npos and resize would throw.
                           name.resize(name.find('.'));
                           return name;
                         });

TEST(BmpSample, HorseIsBinary) {
  const Bytes original = ReadSample("horse.bmp");
  if (original.empty()) GTEST_SKIP() << "QUNO_SAMPLES is not set";
  const DecodeResult decoded = DecodeBytes(original);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  int white = 0;
  // Reads the indices as gray levels, which holds because the sample test checks the identity
  // palette of this file.
  for (unsigned char v : decoded.image.indices) {
    ASSERT_TRUE(v == 0 || v == 255);
    white += v == 255;
  }
  // A silhouette: neither empty nor the whole frame.
  EXPECT_GT(white, 0);
  EXPECT_LT(white, 400 * 328);
}

}  // namespace
}  // namespace quno::bmp
