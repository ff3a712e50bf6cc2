// The image store seen from its callers: gray levels of palette images, samples in and out,
// colour to gray, the 260-byte file name buffer and the display bitmap.
#include "imagestore/imagestore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "framework/message_box.h"
#include "imagestore/bmp_codec.h"

namespace quno {
namespace {

using Plane = std::vector<unsigned char>;

// The store draws and reports through Qt: one offscreen application for the whole run.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "imagestore_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::uint32_t Rgb(int r, int g, int b) {
  return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

class ImageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageStore();
    fw::SetMessageHook([this](const fw::MessageRequest& r) { messages_.push_back(r.text); });
  }
  void TearDown() override {
    fw::SetMessageHook(nullptr);
    ResetImageStore();
  }

  // Writes image as a file and makes it the store's current image.
  QString Load(const bmp::Image& image, const QString& name = "image.bmp") {
    const std::vector<unsigned char> bytes = bmp::Encode(image);
    EXPECT_FALSE(bytes.empty());
    const QString path = QDir(dir_.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    EXPECT_EQ(Load_original_image(path), 1);
    return path;
  }

  static Plane ReadGray() {
    Plane plane(std::size_t(GetXSize()) * GetYSize());
    ReadImageData(plane.data());
    return plane;
  }

  QTemporaryDir dir_;
  std::vector<QString> messages_;
};

bmp::Image PaletteImage(int width, int height, std::vector<std::uint32_t> palette,
                        std::vector<unsigned char> indices) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 8;
  image.palette = std::move(palette);
  image.indices = std::move(indices);
  return image;
}

bmp::Image ColourImage(int width, int height, std::vector<unsigned char> rgb) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 24;
  image.rgb = std::move(rgb);
  return image;
}

// An 8-bit file whose palette is not the identity gray ramp: samples are the gray levels of the
// entries, not the indices. Pure colours give their ITU-R BT.601 luma, rounded.
TEST_F(ImageStoreTest, GrayPlaneOfAPaletteImageHoldsTheEntriesGrayLevels) {
  const std::vector<std::uint32_t> palette = {Rgb(200, 200, 200), Rgb(7, 7, 7),
                                              Rgb(255, 0, 0),     Rgb(0, 255, 0),
                                              Rgb(0, 0, 255),     Rgb(255, 255, 255)};
  Load(PaletteImage(3, 2, palette, {0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(GetImageType(), 8);
  EXPECT_EQ(ReadGray(), (Plane{200, 7, 76, 150, 29, 255}));
}

TEST_F(ImageStoreTest, ColourPlanesOfAPaletteImageAreTheEntries) {
  Load(PaletteImage(2, 1, {Rgb(1, 2, 3), Rgb(40, 50, 60)}, {1, 0}));
  Plane r(2), g(2), b(2);
  ReadImageDataRGB(r.data(), g.data(), b.data());
  EXPECT_EQ(r, (Plane{40, 1}));
  EXPECT_EQ(g, (Plane{50, 2}));
  EXPECT_EQ(b, (Plane{60, 3}));
}

TEST_F(ImageStoreTest, DispImageThenReadImageDataGivesTheSamplesBack) {
  Load(ColourImage(3, 2, Plane(18, 90)));
  const Plane written = {0, 1, 127, 128, 254, 255};
  Disp_image(written.data());
  EXPECT_EQ(GetImageType(), 8);
  EXPECT_EQ(GetXSize(), 3);
  EXPECT_EQ(GetYSize(), 2);
  EXPECT_EQ(ReadGray(), written);
  // A gray image's colour planes are three copies of it.
  Plane r(6), g(6), b(6);
  ReadImageDataRGB(r.data(), g.data(), b.data());
  EXPECT_EQ(r, written);
  EXPECT_EQ(g, written);
  EXPECT_EQ(b, written);
}

TEST_F(ImageStoreTest, DispImageRGBThenReadImageDataRGBGivesTheSamplesBack) {
  Load(PaletteImage(2, 2, {0, Rgb(255, 255, 255)}, {0, 1, 1, 0}));
  const Plane r = {1, 2, 3, 4}, g = {10, 20, 30, 40}, b = {255, 0, 128, 7};
  Disp_imageRGB(r.data(), g.data(), b.data());
  EXPECT_EQ(GetImageType(), 24);
  Plane r2(4), g2(4), b2(4);
  ReadImageDataRGB(r2.data(), g2.data(), b2.data());
  EXPECT_EQ(r2, r);
  EXPECT_EQ(g2, g);
  EXPECT_EQ(b2, b);
}

TEST_F(ImageStoreTest, ColorToMonoTurnsTheImageIntoItsGrayPlane) {
  // Gray pixels stay themselves; pure colours become their luma.
  const Plane rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 255, 255};
  Load(ColourImage(3, 2, rgb));
  const Plane before = ReadGray();
  Color_to_mono();
  EXPECT_EQ(GetImageType(), 8);
  EXPECT_EQ(GetXSize(), 3);
  EXPECT_EQ(GetYSize(), 2);
  EXPECT_EQ(ReadGray(), (Plane{76, 150, 29, 9, 0, 255}));
  EXPECT_EQ(ReadGray(), before);
}

TEST_F(ImageStoreTest, ColorToMonoOfAGrayImageChangesNothing) {
  Load(PaletteImage(2, 1, {Rgb(3, 3, 3), Rgb(250, 250, 250)}, {1, 0}));
  Color_to_mono();
  EXPECT_EQ(GetImageType(), 8);
  EXPECT_EQ(ReadGray(), (Plane{250, 3}));
}

// The generation tells a dialog whether the store still holds the image its snapshot came from:
// it changes whenever another image takes the current one's place, and never for a result put in.
TEST_F(ImageStoreTest, GenerationChangesWithEveryNewImageAndOnlyThen) {
  const bmp::Image gray = PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0});
  const QString path = Load(gray);
  const Plane result = {7, 8};
  const QString missing = QDir(dir_.path()).filePath("missing.bmp");
  struct Step {
    const char* name;
    std::function<void()> action;
    bool newImage;
  };
  const Step steps[] = {
      {"Disp_image", [&] { Disp_image(result.data()); }, false},
      {"Disp_imageRGB", [&] { Disp_imageRGB(result.data(), result.data(), result.data()); }, false},
      {"PutImageFileName", [] { PutImageFileName("elsewhere.bmp"); }, false},
      {"Color_to_mono", [] { Color_to_mono(); }, true},
      {"the same file again", [&] { Load_original_image(path); }, true},
      {"another file of the same size", [&] { Load(gray, "other.bmp"); }, true},
      {"a failed load", [&] { Load_original_image(missing); }, false},
      {"ResetImageStore", [] { ResetImageStore(); }, true},
  };
  for (const Step& step : steps) {
    const unsigned before = GetImageGeneration();
    step.action();
    EXPECT_EQ(GetImageGeneration() != before, step.newImage) << step.name;
  }
}

TEST_F(ImageStoreTest, LoadingRecordsTheFullPathAndPutImageFileNameReplacesIt) {
  const QString path = Load(PaletteImage(1, 1, {0}, {0}));
  char buffer[260];
  GetImageFileName(buffer);
  EXPECT_EQ(QString::fromUtf8(buffer), QDir(dir_.path()).absoluteFilePath("image.bmp"));
  PutImageFileName("/somewhere/else.bmp");
  GetImageFileName(buffer);
  EXPECT_STREQ(buffer, "/somewhere/else.bmp");
}

// The buffer is 260 bytes: a longer path is cut to 259 bytes and a terminating zero, never
// writing past the buffer, and never in the middle of a character.
TEST_F(ImageStoreTest, GetImageFileNameCutsAt260Bytes) {
  struct Case {
    QString path;
    std::size_t expectedBytes;
  };
  const Case cases[] = {
      {QString(259, 'a'), 259},
      {QString(260, 'a'), 259},
      {QString(400, 'b'), 259},
      // "图" is three bytes in UTF-8: 86 of them take 258 bytes, the 87th would end at 261.
      {QString(100, QChar(0x56FE)), 258},
      {"/x" + QString(100, QChar(0x56FE)), 257},
  };
  for (const Case& c : cases) {
    PutImageFileName(c.path);
    char buffer[300];
    std::memset(buffer, 0x7F, sizeof buffer);
    GetImageFileName(buffer);
    EXPECT_EQ(std::strlen(buffer), c.expectedBytes) << c.path.size();
    for (std::size_t i = 260; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x7F) << i;
    const QString read = QString::fromUtf8(buffer);
    EXPECT_TRUE(c.path.startsWith(read));
    EXPECT_FALSE(read.contains(QChar::ReplacementCharacter));
  }
}

QImage Drawn(const CDib& dib, QSize canvas) {
  QImage target(canvas, QImage::Format_RGB32);
  target.fill(Qt::magenta);
  QPainter painter(&target);
  dib.UsePalette(&painter, false);
  dib.Draw(&painter, QPoint(0, 0), QSize(GetXSize(), GetYSize()));
  return target;
}

TEST_F(ImageStoreTest, DisplayBitmapExistsWhileCreatedAndShowsTheCurrentImage) {
  EXPECT_EQ(GetDib(), nullptr);
  CreateDispDib(nullptr, 640, 480);
  ASSERT_NE(GetDib(), nullptr);

  Load(ColourImage(2, 1, {10, 20, 30, 200, 100, 0}));
  QImage shown = Drawn(*GetDib(), QSize(3, 2));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(1, 0), qRgb(200, 100, 0));
  // Nothing is drawn outside the image.
  EXPECT_EQ(shown.pixel(2, 0), QColor(Qt::magenta).rgb());
  EXPECT_EQ(shown.pixel(0, 1), QColor(Qt::magenta).rgb());
  EXPECT_EQ(GetDib()->size(), QSize(2, 1));
  EXPECT_EQ(GetDib()->bitCount(), 24);

  // A result put into the store is what the next paint shows.
  const Plane result = {5, 250};
  Disp_image(result.data());
  shown = Drawn(*GetDib(), QSize(2, 1));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(5, 5, 5));
  EXPECT_EQ(shown.pixel(1, 0), qRgb(250, 250, 250));
  EXPECT_EQ(GetDib()->bitCount(), 8);

  // Each image loaded replaces the picture, whatever its size.
  Load(PaletteImage(1, 2, {Rgb(0, 0, 255), Rgb(0, 255, 0)}, {1, 0}), "other.bmp");
  EXPECT_EQ(GetDib()->image().size(), QSize(1, 2));
  EXPECT_EQ(GetDib()->image().pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(GetDib()->image().pixel(0, 1), qRgb(0, 0, 255));

  DeleteDispDib();
  EXPECT_EQ(GetDib(), nullptr);
}

TEST_F(ImageStoreTest, DisplayBitmapLivesWhileAnyViewHoldsIt) {
  CreateDispDib(nullptr, 640, 480);
  CreateDispDib(nullptr, 640, 480);
  DeleteDispDib();
  EXPECT_NE(GetDib(), nullptr);
  DeleteDispDib();
  EXPECT_EQ(GetDib(), nullptr);
  DeleteDispDib();  // one release too many is harmless
  EXPECT_EQ(GetDib(), nullptr);
}

TEST_F(ImageStoreTest, AFailedLoadKeepsTheCurrentImageAndNamesTheFile) {
  const QString good = Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
  const QString bad = QDir(dir_.path()).filePath("坏.bmp");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("BM not really");
  file.close();
  EXPECT_EQ(Load_original_image(bad), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].contains("无法打开图像文件"));
  EXPECT_TRUE(messages_[0].contains("坏.bmp"));
  EXPECT_EQ(ImageFileName(), QDir(dir_.path()).absoluteFilePath("image.bmp"));
  EXPECT_EQ(ReadGray(), (Plane{255, 0}));
}

}  // namespace
}  // namespace quno
