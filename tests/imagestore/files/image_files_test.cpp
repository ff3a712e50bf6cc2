// The image file library: which images open as gray and which as colour, the store's plane rules,
// formats that are not offered and readers short of memory, and saving in every format by the
// name's ending without ever leaving a partial file.
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "gtest/gtest.h"
#include "imagestore/allocation.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"

// Allocations through operator new of at least refusedFrom bytes throw while a test asks for it:
// Qt's readers and the conversion of what they read allocate so.
namespace {
std::atomic<std::size_t> refusedFrom{0};
}  // namespace

void* operator new(std::size_t size) {
  const std::size_t limit = refusedFrom.load();
  if (limit != 0 && size >= limit) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace quno {
namespace {

// While it lives, allocations of at least bytes through operator new throw std::bad_alloc.
class RefusedAllocations {
 public:
  explicit RefusedAllocations(std::size_t bytes) { refusedFrom = bytes; }
  ~RefusedAllocations() { refusedFrom = 0; }
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};

// Encodes through an in-memory buffer, so the format has to be named: there is no file name from
// which the writer could infer it. A failed write is reported with the format, but does not stop
// the test; the caller then gets whatever bytes were written.
QByteArray Encoded(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  EXPECT_TRUE(writer.write(picture)) << format;
  return bytes;
}

// Passes the array's own memory on as a pointer and a size, without copying, so `bytes` must stay
// alive and unchanged during the call. Tests that expect a refusal call this directly and look at
// `error`.
bool Decode(const QByteArray& bytes, bmp::Image& image, QString& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  return DecodeImageFile({data, static_cast<std::size_t>(bytes.size())}, image, error);
}

// For contents that have to open. The check is not fatal: after a failure the caller goes on with
// the image as the decoder left it, so later mismatches may only follow from the first one.
bmp::Image Decoded(const QByteArray& bytes) {
  bmp::Image image;
  QString error;
  EXPECT_TRUE(Decode(bytes, image, error)) << error.toStdString();
  return image;
}

// A 3 x 2 picture filled pixel by pixel in raster order.
QImage Picture(QImage::Format format, const std::vector<QRgb>& pixels) {
  // Painted as ARGB32 first because setPixel takes a colour there, while on an indexed image it
  // takes a palette index. Only the finished picture is converted to the wanted format.
  QImage picture(3, 2, QImage::Format_ARGB32);
  // Index 4, for example, lands at x = 4 % 3 = 1, y = 4 / 3 = 1. `pixels` must hold at least six
  // entries.
  for (int i = 0; i < 6; ++i) picture.setPixel(i % 3, i / 3, pixels[static_cast<std::size_t>(i)]);
  if (format == QImage::Format_Indexed8)  // the pixels' own colours as the palette
    return picture.convertToFormat(format, QList<QRgb>(pixels.begin(), pixels.end()));
  return picture.convertToFormat(format);
}

// Both ends of the range, their neighbours and the two middle levels, where an error of one in
// rounding or scaling would show. Six entries, as Picture needs.
const std::vector<QRgb> kGrays = {qRgb(0, 0, 0),       qRgb(1, 1, 1),       qRgb(127, 127, 127),
                                  qRgb(128, 128, 128), qRgb(254, 254, 254), qRgb(255, 255, 255)};
// The levels of kGrays in the same order; the two lists must be changed together.
const std::vector<unsigned char> kGrayLevels = {0, 1, 127, 128, 254, 255};

// Gives the samples interleaved as red, green, blue for each pixel, the layout of bmp::Image::rgb.
// Alpha is dropped: qRgb(200, 100, 50) becomes 200, 100, 50.
std::vector<unsigned char> ColourBytes(const std::vector<QRgb>& pixels) {
  std::vector<unsigned char> rgb;
  for (QRgb pixel : pixels)
    rgb.insert(rgb.end(),
               {static_cast<unsigned char>(qRed(pixel)), static_cast<unsigned char>(qGreen(pixel)),
                static_cast<unsigned char>(qBlue(pixel))});
  return rgb;
}

// ---- Opening ----------------------------------------------------------------------------------

struct GrayCase {
  // Becomes the end of the generated test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  QImage::Format format;
  const char* fileFormat;
};

class OpensAsGray : public ::testing::TestWithParam<GrayCase> {};

// Gray is a property of the pixels, not of how the file stores them.
TEST_P(OpensAsGray, EveryPixelGrayGivesAn8BitGrayImage) {
  const bmp::Image image =
      Decoded(Encoded(Picture(GetParam().format, kGrays), GetParam().fileFormat));
  EXPECT_EQ(image.bitsPerPixel, kGrayImageType);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(GrayPlaneOf(image), kGrayLevels);
  // Checked besides the levels because GrayPlaneOf reads through the palette: a coloured entry can
  // give the right level and still not be gray.
  EXPECT_TRUE(HasGrayPalette(image));
}

INSTANTIATE_TEST_SUITE_P(Formats, OpensAsGray,
                         ::testing::Values(GrayCase{"GrayPng", QImage::Format_Grayscale8, "png"},
                                           GrayCase{"RgbPngOfGrays", QImage::Format_RGB888, "png"},
                                           GrayCase{"IndexedPng", QImage::Format_Indexed8, "png"},
                                           GrayCase{"Pgm", QImage::Format_Grayscale8, "pgm"},
                                           GrayCase{"RgbTiff", QImage::Format_RGB32, "tiff"},
                                           GrayCase{"GrayTiff", QImage::Format_Grayscale8, "tiff"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpensAsColour, OneColouredPixelMakesA24BitImageWithExactSamples) {
  std::vector<QRgb> pixels = kGrays;
  // Replaces the pixel at x = 1, y = 1 and leaves the other five gray, so one coloured pixel has
  // to decide for the whole image.
  pixels[4] = qRgb(200, 100, 50);
  for (const char* format : {"png", "tiff", "ppm"}) {
    const bmp::Image image = Decoded(Encoded(Picture(QImage::Format_RGB888, pixels), format));
    EXPECT_EQ(image.bitsPerPixel, kColourImageType) << format;
    EXPECT_EQ(image.rgb, ColourBytes(pixels)) << format;
  }
}

TEST(OpensAsGray, SixteenBitSamplesAreReducedToEight) {
  QImage picture(2, 1, QImage::Format_Grayscale16);
  // 257 is 65535 / 255. So 10 * 257 = 2570 gives 10 whether the reduction divides by 257 or keeps
  // the high byte, 2570 >> 8.
  const quint16 samples[] = {10 * 257, 200 * 257};  // exactly 10 and 200 in 8 bits
  // Copied raw, since a QRgb colour has only 8 bits a channel. The single row is exactly these 4
  // bytes.
  std::memcpy(picture.scanLine(0), samples, sizeof samples);
  const bmp::Image image = Decoded(Encoded(picture, "png"));
  EXPECT_EQ(image.bitsPerPixel, kGrayImageType);
  EXPECT_EQ(GrayPlaneOf(image), (std::vector<unsigned char>{10, 200}));
}

TEST(OpensAsColour, TransparencyIsLaidOverWhite) {
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(255, 0, 0, 128));  // half red over white
  picture.setPixel(1, 0, qRgba(0, 0, 255, 0));    // invisible: white
  picture.setPixel(2, 0, qRgba(10, 20, 30, 255));
  const bmp::Image image = Decoded(Encoded(picture, "png"));
  EXPECT_EQ(image.bitsPerPixel, kColourImageType);
  // 0 * 128 + 255 * 127 = 32385, rounded / 255 = 127.
  EXPECT_EQ(image.rgb, (std::vector<unsigned char>{255, 127, 127, 255, 255, 255, 10, 20, 30}));
}

TEST(OpensAsGray, AFullyTransparentPictureIsWhiteAndGray) {
  QImage picture(2, 2, QImage::Format_ARGB32);
  // The hidden colour is not gray, so the choice between gray and colour must follow the blending
  // with white: 0 parts of the colour and 255 of white leave 255 in each channel.
  picture.fill(qRgba(40, 80, 120, 0));
  const bmp::Image image = Decoded(Encoded(picture, "png"));
  EXPECT_EQ(image.bitsPerPixel, kGrayImageType);
  EXPECT_EQ(GrayPlaneOf(image), (std::vector<unsigned char>(4, 255)));
}

// A bitmap keeps its depth, so that the store's types hold: a 4-bit image is neither gray nor
// colour, and an 8-bit image with coloured palette entries is gray, read through the luminance.
TEST(OpensBitmap, KeepsItsOwnDepthAndPalette) {
  bmp::Image fourBit;
  fourBit.width = 2;
  fourBit.height = 1;
  fourBit.bitsPerPixel = 4;
  // Every entry is the same gray, so all pixels are gray and still the image must not be turned
  // into an 8-bit one.
  fourBit.palette = std::vector<std::uint32_t>(16, 0x808080);
  fourBit.indices = {0, 1};
  const std::vector<unsigned char> fourBitFile = bmp::Encode(fourBit);
  bmp::Image image;
  QString error;
  ASSERT_TRUE(DecodeImageFile(fourBitFile, image, error));
  EXPECT_EQ(image.bitsPerPixel, 4);

  // The temporary vector lives until the end of this statement, long enough for the pointer to be
  // read.
  bmp::Image colourPalette = GrayBitmap(2, 1, std::vector<unsigned char>{0, 1}.data());
  // Only the second pixel, index 1, is affected. The gray plane gives its luminance 76, while the
  // red plane gives the entry's own 255.
  colourPalette.palette[1] = 0xFF0000;  // red: luminance (299 * 255 + 500) / 1000 = 76
  ASSERT_TRUE(DecodeImageFile(bmp::Encode(colourPalette), image, error));
  EXPECT_EQ(image.bitsPerPixel, kGrayImageType);
  EXPECT_EQ(GrayPlaneOf(image), (std::vector<unsigned char>{0, 76}));
  EXPECT_EQ(ColourPlanesOf(image).red, (std::vector<unsigned char>{0, 255}));
}

TEST(OpensNothing, ContentsThatAreNoImageSayWhy) {
  bmp::Image image;
  // A mark that shows whether a failed decode wrote to the image.
  image.width = 7;
  QString error;
  EXPECT_FALSE(Decode(QByteArray("plain text, not an image"), image, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(image.width, 7);  // untouched
  QByteArray png = Encoded(Picture(QImage::Format_RGB888, kGrays), "png");
  // The signature at the start survives, so the contents still look like a PNG but end too early.
  png.truncate(png.size() / 2);
  // Cleared before each attempt, or the previous message would satisfy the check that follows.
  error.clear();
  EXPECT_FALSE(Decode(png, image, error));
  EXPECT_FALSE(error.isEmpty());
  error.clear();
  EXPECT_FALSE(Decode(QByteArray("BM\x01\x02"), image, error));  // a bitmap's own complaint
  EXPECT_FALSE(error.isEmpty());
}

// Qt's plugins read more formats than are offered; their readers never see a file, whatever its
// name: the contents are refused as a format that is not supported.
TEST(OpensNothing, FormatsThatAreNotOfferedAreRefused) {
  const QImage picture = Picture(QImage::Format_RGB888, kGrays);
  for (const char* format : {"icns", "ico", "cur", "xpm", "xbm", "wbmp", "webp", "pbm"}) {
    SCOPED_TRACE(format);
    bmp::Image image;
    QString error;
    EXPECT_FALSE(Decode(Encoded(picture, format), image, error));
    EXPECT_EQ(error, QStringLiteral("不支持的图像格式。"));
    EXPECT_EQ(image.width, 0);
  }
}

// An allocation that throws while a file is decoded (as a reader asking for gigabytes does) is a
// file that cannot be opened for want of memory, not the end of the program.
TEST(OpensNothing, AReaderShortOfMemoryIsToldSo) {
  const QByteArray png = Encoded(Picture(QImage::Format_RGB888, kGrays).scaled(64, 64), "png");
  bmp::Image image;
  QString error;
  {
    const RefusedAllocations refused(4096);
    EXPECT_FALSE(Decode(png, image, error));
  }
  EXPECT_EQ(error, QString::fromUtf8(kOutOfMemoryText));
  EXPECT_EQ(image.width, 0);
  EXPECT_TRUE(Decode(png, image, error)) << error.toStdString();
}

// ---- Files ------------------------------------------------------------------------------------

class ImageFiles : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Hidden files are listed too, so that a leftover temporary file with a leading dot is noticed.
  // Folders are not listed.
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir_;
};

TEST_F(ImageFiles, ReadingSaysWhyAFileCannotBeOpened) {
  bmp::Image image;
  QString error;
  EXPECT_FALSE(ReadImageFile(Path("missing.bmp"), image, error));
  EXPECT_EQ(error, QStringLiteral("文件不存在。"));
  EXPECT_FALSE(ReadImageFile(dir_.path(), image, error));
  EXPECT_EQ(error, QStringLiteral("这是一个文件夹，不是图像文件。"));
  // A FIFO without a writer would block a reader that opened it.
  ASSERT_EQ(::mkfifo(Path("fifo.bmp").toLocal8Bit().constData(), 0600), 0);
  EXPECT_FALSE(ReadImageFile(Path("fifo.bmp"), image, error));
  EXPECT_EQ(error, QStringLiteral("不是普通文件。"));
}

TEST_F(ImageFiles, TheNamesEndingChoosesTheFormat) {
  EXPECT_EQ(SaveFormatOfName("a.PNG"), ImageFileFormat::Png);
  // Only the ending of the last path component counts; the dot in the folder's name must not.
  EXPECT_EQ(SaveFormatOfName("dir.x/a.tif"), ImageFileFormat::Tiff);
  EXPECT_EQ(SaveFormatOfName("a.TIFF"), ImageFileFormat::Tiff);
  EXPECT_EQ(SaveFormatOfName("a.jpeg"), ImageFileFormat::Jpeg);
  EXPECT_EQ(SaveFormatOfName("a.pgm"), ImageFileFormat::Pgm);
  EXPECT_EQ(SaveFormatOfName("a.ppm"), ImageFileFormat::Ppm);
  EXPECT_EQ(SaveFormatOfName("a.bmp"), ImageFileFormat::Bmp);
  // A name without an ending falls back to BMP.
  EXPECT_EQ(SaveFormatOfName("no_ending"), ImageFileFormat::Bmp);
}

// Every format written is read back as it was written: gray stays 8-bit gray, colour stays
// colour, both with their samples (JPEG, being lossy, only keeps the kind).
TEST_F(ImageFiles, SavedImagesOpenAsTheyWereSaved) {
  const std::vector<unsigned char> levels = {0, 30, 60, 90, 120, 150, 180, 210, 240};
  const bmp::Image gray = GrayBitmap(3, 3, levels.data());
  // The first three pixels are pure red, green and blue, so swapped channels cannot go unnoticed.
  // A width of 3 also makes bitmap rows need padding: 9 bytes of colour are stored as 12.
  const std::vector<unsigned char> red = {255, 0, 0, 10, 20, 30, 40, 50, 60};
  const std::vector<unsigned char> green = {0, 255, 0, 70, 80, 90, 100, 110, 120};
  const std::vector<unsigned char> blue = {0, 0, 255, 130, 140, 150, 160, 170, 180};
  const bmp::Image colour = ColourBitmap(3, 3, red.data(), green.data(), blue.data());
  for (const QString& ending : SavedEndings()) {
    // Gray is saved first and colour then goes to the same path, so the second save also has to
    // replace an existing file.
    for (const bmp::Image* saved : {&gray, &colour}) {
      const bool isGray = saved == &gray;
      // PGM cannot hold the colour image, so that save would be refused.
      if (ending == "pgm" && !isGray) continue;
      const QString path = Path(QStringLiteral("image.") + ending);
      QString error;
      ASSERT_TRUE(WriteImageFile(path, *saved, error)) << ending.toStdString();
      bmp::Image read;
      ASSERT_TRUE(ReadImageFile(path, read, error)) << ending.toStdString();
      const int kind = isGray ? kGrayImageType : kColourImageType;
      EXPECT_EQ(read.bitsPerPixel, kind) << ending.toStdString();
      // The kind has been checked by now; lossy samples cannot be compared exactly.
      if (ending == "jpg" || ending == "jpeg") continue;
      if (isGray)
        EXPECT_EQ(GrayPlaneOf(read), levels) << ending.toStdString();
      else
        EXPECT_EQ(read.rgb, colour.rgb) << ending.toStdString();
    }
  }
  QByteArray bitmap;
  QString error;
  ASSERT_TRUE(EncodeImageFile(gray, ImageFileFormat::Bmp, bitmap, error));
  // 14 + 40 + 1024 + 12 = 1090 bytes: file header, info header, 256 palette entries of 4 bytes,
  // and three rows of 3 pixels padded to 4.
  EXPECT_EQ(bitmap.size(), 14 + 40 + 256 * 4 + 3 * 4);  // 8 bits a pixel, rows of 4 bytes
}

// A failed save leaves the old file as it was, and no temporary file behind.
TEST_F(ImageFiles, AFailedSaveLeavesTheOldFileAndNothingElse) {
  const std::vector<unsigned char> levels = {1, 2, 3, 4};
  const QString path = Path("kept.pgm");
  QString error;
  ASSERT_TRUE(WriteImageFile(path, GrayBitmap(2, 2, levels.data()), error));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  // Closed before the next save, so that opening it again below reads whatever file then has this
  // name.
  file.close();

  const bmp::Image colour = ColourBitmap(2, 2, levels.data(), levels.data(), levels.data() + 1);
  error.clear();
  EXPECT_FALSE(WriteImageFile(path, colour, error));  // PGM holds gray images only
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_EQ(Entries(), QStringList{"kept.pgm"});

  EXPECT_FALSE(WriteImageFile(Path("no/such/folder/x.bmp"), colour, error));
  EXPECT_EQ(error, QStringLiteral("文件夹不存在。"));
  // A folder now occupies the target name, and saving must refuse it instead of replacing it.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.bmp"));
  EXPECT_FALSE(WriteImageFile(Path("taken.bmp"), colour, error));
  EXPECT_EQ(error, QStringLiteral("已有同名的文件夹。"));
  // The folder made above is not counted, because Entries lists files only; anything beyond
  // kept.pgm would be a leftover of the refused saves.
  EXPECT_EQ(Entries(), QStringList{"kept.pgm"});
}

}  // namespace
}  // namespace quno
