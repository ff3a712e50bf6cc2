// The image store seen from its callers: gray levels of palette images, samples in and out,
// colour to gray, the 260-byte file name buffer, the display bitmap, and what it does when memory
// runs short, a file is not a regular file, an alpha channel would be lost or a save fails; images
// held outside it and the images its changes replace.
#include "imagestore/imagestore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/bmp_codec.h"
#include "imagestore/file_io.h"
#include "imagestore/held_image.h"
#include "imagestore/store_prompts.h"
#include "operations/planes.h"
#include "tests/imagestore/codec/bmp_test_writer.h"

namespace quno {
namespace {

// The store draws and reports through Qt: one offscreen application for the whole run.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "imagestore_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    InstallStorePrompts();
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
    fw::SetAnswerHook([this](const fw::MessageRequest&) { return answerYes_; });
  }
  void TearDown() override {
    fw::SetMessageHook(nullptr);
    fw::SetAnswerHook(nullptr);
    fw::SetFileHook(nullptr);
    CancelAllocationFailure();
    SimulateWriteError(0);
    SetReplacedImageKeeper(nullptr);
    ResetImageStore();
  }

  QString PathOf(const QString& name) const { return QDir(dir_.path()).filePath(name); }

  QString WriteFile(const QString& name, const std::vector<unsigned char>& bytes) {
    const QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
  }

  // Writes image as a file and makes it the store's current image.
  QString Load(const bmp::Image& image, const QString& name = "image.bmp") {
    const std::vector<unsigned char> bytes = bmp::Encode(image);
    EXPECT_FALSE(bytes.empty());
    const QString path = WriteFile(name, bytes);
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
  bool answerYes_ = false;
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

// Without prompts the store asks and tells nobody: its silent forms give the problem as a value,
// which the program's prompts say in their texts.
TEST_F(ImageStoreTest, WithoutPromptsProblemsComeBackAsValues) {
  const QString good = Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
  const QString missing = PathOf("无.bmp");
  SetStorePrompts(nullptr);
  int asked = 0;
  fw::SetFileHook([&](const fw::FileRequest&) {
    ++asked;
    return good;
  });
  EXPECT_EQ(Load_imagefile_bmp(), 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Load_original_image(missing), 0);
  const StoreProblem problem = LoadImageFile(missing);
  SimulateAllocationFailure();
  const StoreProblem shortage = PutColourImage(Plane(2).data(), Plane(2).data(), Plane(2).data());
  InstallStorePrompts();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(problem,
            (StoreProblem{StoreProblem::Kind::CannotOpen, missing, FileProblem::Missing, {}}));
  EXPECT_EQ(
      StoreProblemText(problem),
      QStringLiteral("无法打开图像文件“%1”：文件不存在。").arg(QDir::toNativeSeparators(missing)));
  EXPECT_EQ(shortage.kind, StoreProblem::Kind::OutOfMemory);
  EXPECT_EQ(StoreProblemText(shortage), QString::fromUtf8(kOutOfMemoryText));
  EXPECT_EQ(ImageFileName(), QFileInfo(good).absoluteFilePath());
  EXPECT_EQ(ReadGray(), (Plane{255, 0}));
}

// Everything a caller can see of the store.
struct Seen {
  int width, height, type;
  QString fileName;
  Plane gray, red, green, blue;
  QImage picture;
  bool operator==(const Seen&) const = default;
};

Seen See() {
  Seen seen{GetXSize(), GetYSize(), GetImageType(), ImageFileName(), {}, {}, {}, {}, {}};
  const std::size_t size = std::size_t(seen.width) * seen.height;
  seen.gray.resize(size);
  seen.red.resize(size), seen.green.resize(size), seen.blue.resize(size);
  ReadImageData(seen.gray.data());
  ReadImageDataRGB(seen.red.data(), seen.green.data(), seen.blue.data());
  if (GetDib()) seen.picture = Drawn(*GetDib(), QSize(seen.width, seen.height));
  return seen;
}

const QString kOutOfMemory = QString::fromUtf8(kOutOfMemoryText);

// Each operation is run with a simulated failure at each of its allocations in turn: every time
// the user is told and the image stays as it was, picture included.
TEST_F(ImageStoreTest, ShortageOfMemoryLeavesTheImageAsItWas) {
  const Plane r = {1, 2, 3, 4, 5, 6}, g = {7, 8, 9, 10, 11, 12}, b = {13, 14, 15, 16, 17, 18};
  const QString other = WriteFile("other.bmp", bmp::Encode(ColourImage(2, 2, Plane(12, 77))));
  struct Operation {
    const char* name;
    bool startColour;
    std::function<void()> run;
  };
  const Operation operations[] = {
      {"load", false, [&] { Load_original_image(other); }},
      {"Disp_image over colour", true, [&] { Disp_image(r.data()); }},
      {"Disp_imageRGB", false, [&] { Disp_imageRGB(r.data(), g.data(), b.data()); }},
      {"Color_to_mono", true, [] { Color_to_mono(); }},
  };
  CreateDispDib(nullptr, 640, 480);
  for (const Operation& operation : operations) {
    int failures = 0;
    for (;; ++failures) {
      SCOPED_TRACE(::testing::Message() << operation.name << ", allocation " << failures);
      if (operation.startColour)
        Load(ColourImage(3, 2, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 50, 250, 1, 1, 1, 255, 0, 0}));
      else
        Load(PaletteImage(3, 2, {Rgb(10, 20, 30), Rgb(200, 0, 100)}, {0, 1, 1, 0, 0, 1}));
      messages_.clear();
      const Seen before = See();
      SimulateAllocationFailure(failures);
      operation.run();
      if (AllocationFailurePending()) break;  // the operation needs fewer allocations
      EXPECT_EQ(messages_, std::vector<QString>{kOutOfMemory});
      EXPECT_EQ(See(), before);
    }
    CancelAllocationFailure();
    EXPECT_GT(failures, 0) << operation.name;
    EXPECT_TRUE(messages_.empty()) << operation.name;
  }
}

// A gray result over a gray image needs no memory: it goes into the image's samples.
TEST_F(ImageStoreTest, GrayResultOverAGrayImageNeedsNoMemory) {
  CreateDispDib(nullptr, 640, 480);
  Load(PaletteImage(2, 1, {Rgb(0, 0, 0), Rgb(255, 255, 255)}, {1, 0}));
  Disp_image(Plane{3, 4}.data());  // now gray with the identity palette
  SimulateAllocationFailure();
  Disp_image(Plane{200, 100}.data());
  EXPECT_TRUE(AllocationFailurePending());
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(ReadGray(), (Plane{200, 100}));
  EXPECT_EQ(Drawn(*GetDib(), QSize(2, 1)).pixel(1, 0), qRgb(100, 100, 100));
}

TEST_F(ImageStoreTest, RestorePointPutsBackWhatALoadReplacedUnlessCommitted) {
  const QString first = Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}), "first.bmp");
  const Seen before = See();
  const QString second = WriteFile("second.bmp", bmp::Encode(ColourImage(1, 1, {1, 2, 3})));
  {
    StoreRestorePoint restore;
    ASSERT_EQ(Load_original_image(second), 1);
    Disp_image(Plane{9}.data());
  }
  EXPECT_EQ(See(), before);
  {
    StoreRestorePoint restore;
    ASSERT_EQ(Load_original_image(second), 1);
    restore.Commit();
  }
  EXPECT_EQ(GetImageType(), 24);
  EXPECT_EQ(ImageFileName(), QFileInfo(second).absoluteFilePath());
}

// Only regular files are read: a device or a FIFO would never end or never begin. Each is refused
// at once, naming the file, and the image stays.
TEST_F(ImageStoreTest, SpecialFilesAreRefusedAtOnce) {
  const QString fifo = PathOf("管道.bmp");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
  const Seen before = See();
  for (const QString& path : {QStringLiteral("/dev/zero"), fifo}) {
    SCOPED_TRACE(path.toStdString());
    messages_.clear();
    EXPECT_EQ(Load_original_image(path), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], QStringLiteral("无法打开图像文件“%1”：不是普通文件。").arg(path));
    EXPECT_EQ(See(), before);
  }
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Strays(const QString& folder, const QStringList& keep) {
  QStringList names =
      QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QString& name : keep) names.removeAll(name);
  return names;
}

// Saving replaces only a regular file: a FIFO (or a device) stays what it is.
TEST_F(ImageStoreTest, SavingOntoAFifoIsRefused) {
  Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
  const QString fifo = PathOf("fifo.bmp");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  fw::SetFileHook([&](const fw::FileRequest&) { return fifo; });
  EXPECT_EQ(SaveAs_imagefile_bmp(), 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], QStringLiteral("无法保存图像文件“%1”：不是普通文件。").arg(fifo));
  EXPECT_TRUE(QFileInfo(fifo).isSymLink() || !QFileInfo(fifo).isFile());
  struct stat info;
  ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(ImageFileName(), PathOf("image.bmp"));
  EXPECT_EQ(Strays(dir_.path(), {"image.bmp", "fifo.bmp"}), QStringList{});
}

// A 2 x 1 32-bit file with an alpha mask: red half transparent, green transparent.
std::vector<unsigned char> AlphaFile() {
  bmp::testing::BmpFile file;
  file.headerSize = bmp::testing::kV5Header;
  file.width = 2;
  file.height = 1;
  file.bitsPerPixel = 32;
  file.compression = bmp::testing::kBitfields;
  file.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  file.pixels = bmp::testing::PackRows({0x80FF0000, 0x0000FF00}, 2, 1, 32, false);
  return bmp::testing::Write(file);
}

// The alpha channel is not written: the user is asked first, and only a yes saves. Once saved,
// the image has no alpha left to lose.
TEST_F(ImageStoreTest, SavingAnImageWithAlphaAsksFirst) {
  const QString question = QStringLiteral("该图像的透明通道不会被保存。是否继续？");
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    const std::vector<unsigned char> original = AlphaFile();
    const QString path = WriteFile("alpha.bmp", original);
    ASSERT_EQ(Load_original_image(path), 1);
    answerYes_ = yes;
    messages_.clear();
    EXPECT_EQ(Save_imagefile_bmp(), yes ? 1 : 0);
    EXPECT_EQ(messages_, std::vector<QString>{question});
    const QByteArray written = Contents(path);
    std::vector<unsigned char> bytes(written.begin(), written.end());
    if (!yes) {
      EXPECT_EQ(bytes, original);
      continue;
    }
    bmp::Image saved;
    std::string error;
    ASSERT_TRUE(bmp::Decode(bytes, saved, error)) << error;
    EXPECT_EQ(saved.bitsPerPixel, 24);
    EXPECT_EQ(saved.rgb, (Plane{255, 0, 0, 0, 255, 0}));
    messages_.clear();
    EXPECT_EQ(Save_imagefile_bmp(), 1);
    EXPECT_TRUE(messages_.empty());
  }
}

// The reason a save failed comes from the system's error; the old file stays as it was and
// nothing is left next to it.
TEST_F(ImageStoreTest, SaveErrorsSayWhy) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> arrange;
    const char* reason;
  };
  const Case cases[] = {
      {"read-only file",
       [](const QString& path) {
         ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
       },
       "没有写入权限。"},
      {"full disk", [](const QString&) { SimulateWriteError(ENOSPC); }, "磁盘空间不足。"},
      {"quota exceeded", [](const QString&) { SimulateWriteError(EDQUOT); }, "磁盘空间不足。"},
      {"input/output error", [](const QString&) { SimulateWriteError(EIO); }, "写入文件时出错。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
    ::chmod(QFile::encodeName(path).constData(), 0644);
    const QByteArray before = Contents(path);
    Disp_image(Plane{1, 2}.data());
    c.arrange(path);
    messages_.clear();
    EXPECT_EQ(Save_imagefile_bmp(), 0);
    EXPECT_EQ(messages_,
              std::vector<QString>{QStringLiteral("无法保存图像文件“%1”：%2").arg(path, c.reason)});
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(Strays(dir_.path(), {"image.bmp"}), QStringList{});
    SimulateWriteError(0);
    ::chmod(QFile::encodeName(path).constData(), 0644);
  }
}

TEST_F(ImageStoreTest, SaveWithoutMemoryKeepsTheFile) {
  const QString path = Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
  const QByteArray before = Contents(path);
  Disp_image(Plane{1, 2}.data());
  SimulateAllocationFailure();
  EXPECT_EQ(Save_imagefile_bmp(), 0);
  EXPECT_EQ(messages_, std::vector<QString>{kOutOfMemory});
  EXPECT_EQ(Contents(path), before);
}

// Saving over a file writes a new one in its place: it keeps the old one's permissions, and a
// symbolic link to it stays a link.
TEST_F(ImageStoreTest, SaveKeepsPermissionsAndLinks) {
  const QString path = Load(PaletteImage(2, 1, {0, Rgb(255, 255, 255)}, {1, 0}));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  const QString link = PathOf("link.bmp");
  ASSERT_TRUE(QFile::link(path, link));
  ASSERT_EQ(Load_original_image(link), 1);
  Disp_image(Plane{1, 2}.data());
  EXPECT_EQ(Save_imagefile_bmp(), 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  struct stat info;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  ASSERT_EQ(Load_original_image(path), 1);
  EXPECT_EQ(ReadGray(), (Plane{1, 2}));
}

// ---- Images held outside the store ----------------------------------------------------------

// Takes every image it is offered while it wants them.
class KeepAll : public ReplacedImageKeeper {
 public:
  bool WantsReplacedImage() const override { return wants; }
  void KeepReplacedImage(HeldImage image) override { kept.push_back(std::move(image)); }
  bool wants = true;
  std::vector<HeldImage> kept;
};

// The gray levels of a held image as drawn.
Plane GrayOf(const HeldImage& held) {
  Plane gray;
  const QImage& picture = held.picture();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      gray.push_back(static_cast<unsigned char>(qGray(picture.pixel(x, y))));
  return gray;
}

const std::vector<std::uint32_t> kBlackWhite = {0, 0xFFFFFF};

// Taken out, the image leaves an empty store behind; made current again, it is the same image:
// samples, file name and identity, so that a snapshot of it is current again.
TEST_F(ImageStoreTest, HeldImagesComeBackWhole) {
  const QString path = Load(PaletteImage(3, 2, kBlackWhite, {0, 1, 1, 0, 0, 1}), "a.bmp");
  Disp_image(Plane{9, 8, 7, 6, 5, 4}.data());
  const unsigned identity = GetImageGeneration();

  HeldImage held = TakeCurrentImage();
  EXPECT_EQ(GetXSize(), 0);
  EXPECT_EQ(ImageFileName(), QString());
  EXPECT_NE(GetImageGeneration(), identity);
  EXPECT_EQ(held.width(), 3);
  EXPECT_EQ(held.height(), 2);
  EXPECT_EQ(held.type(), kGrayImageType);
  EXPECT_EQ(held.fileName(), path);
  EXPECT_EQ(GrayOf(held), (Plane{9, 8, 7, 6, 5, 4}));

  // Another image current meanwhile does not touch the held one.
  Load(PaletteImage(2, 1, kBlackWhite, {1, 0}), "b.bmp");
  Disp_image(Plane{3, 4}.data());
  EXPECT_EQ(GrayOf(held), (Plane{9, 8, 7, 6, 5, 4}));

  HeldImage other = TakeCurrentImage();
  MakeCurrent(std::move(held));
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(ReadGray(), (Plane{9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(ImageFileName(), path);
  EXPECT_EQ(GetImageGeneration(), identity);

  SwapCurrentImage(other);
  EXPECT_EQ(ReadGray(), (Plane{3, 4}));
  EXPECT_EQ(GrayOf(other), (Plane{9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(other.fileName(), path);
}

// Every change of the current image hands the image it replaces to the keeper, a gray result over
// a gray image included; a keeper that does not want it gets nothing.
TEST_F(ImageStoreTest, ChangesHandTheReplacedImageToTheKeeper) {
  const QString path = Load(PaletteImage(2, 1, kBlackWhite, {0, 1}));
  KeepAll keeper;
  SetReplacedImageKeeper(&keeper);
  Disp_image(Plane{1, 2}.data());
  Disp_imageRGB(Plane{1, 2}.data(), Plane{3, 4}.data(), Plane{5, 6}.data());
  Color_to_mono();
  ASSERT_EQ(keeper.kept.size(), 3u);
  EXPECT_EQ(GrayOf(keeper.kept[0]), (Plane{0, 255}));
  EXPECT_EQ(GrayOf(keeper.kept[1]), (Plane{1, 2}));
  EXPECT_EQ(keeper.kept[2].type(), kColourImageType);
  EXPECT_EQ(keeper.kept[2].fileName(), path);

  keeper.wants = false;
  Disp_image(Plane{7, 7}.data());
  EXPECT_EQ(keeper.kept.size(), 3u);
  EXPECT_EQ(ReadGray(), (Plane{7, 7}));
}

// A plane moved into the store is the image as a copied one would be: the keeper gets the image it
// replaces, or the samples take its place; a plane of another size changes nothing.
TEST_F(ImageStoreTest, GrayPlanesMoveInWhole) {
  CreateDispDib(nullptr, 640, 480);
  const QString path = Load(PaletteImage(2, 1, kBlackWhite, {0, 1}));
  const unsigned identity = GetImageGeneration();
  KeepAll keeper;
  SetReplacedImageKeeper(&keeper);
  EXPECT_TRUE(PutGrayPlane(Plane{5, 6}));
  ASSERT_EQ(keeper.kept.size(), 1u);
  EXPECT_EQ(GrayOf(keeper.kept[0]), (Plane{0, 255}));
  EXPECT_EQ(ReadGray(), (Plane{5, 6}));
  EXPECT_EQ(GetImageType(), kGrayImageType);
  EXPECT_EQ(ImageFileName(), path);
  EXPECT_EQ(GetImageGeneration(), identity);

  keeper.wants = false;
  EXPECT_TRUE(PutGrayPlane(Plane{7, 200}));
  EXPECT_EQ(keeper.kept.size(), 1u);
  EXPECT_EQ(ReadGray(), (Plane{7, 200}));
  EXPECT_EQ(Drawn(*GetDib(), QSize(2, 1)).pixel(1, 0), qRgb(200, 200, 200));

  const Seen before = See();
  Plane wrongSize{1, 2, 3};
  EXPECT_FALSE(PutGrayPlane(std::move(wrongSize)));
  EXPECT_EQ(wrongSize.size(), 3u);
  EXPECT_EQ(See(), before);
}

// ReadGrayPlane reads what ReadImageData reads, of gray, palette and colour images alike; short of
// memory it leaves the plane as it was.
TEST_F(ImageStoreTest, GrayPlanesReadAsTheGrayLevels) {
  const bmp::Image images[] = {
      PaletteImage(3, 1, kBlackWhite, {1, 0, 1}),
      PaletteImage(3, 1, {Rgb(10, 20, 30), Rgb(200, 0, 100)}, {0, 1, 1}),
      ColourImage(3, 1, {9, 8, 7, 6, 5, 4, 250, 1, 1}),
  };
  for (const bmp::Image& image : images) {
    for (const bool asResult : {false, true}) {
      Load(image);
      if (asResult) Disp_image(ReadGray().data());  // a gray image over the gray ramp
      Plane plane{42};
      EXPECT_TRUE(ReadGrayPlane(plane));
      EXPECT_EQ(plane, ReadGray());
      plane = Plane{42};
      SimulateAllocationFailure();
      EXPECT_FALSE(ReadGrayPlane(plane));
      EXPECT_EQ(plane, Plane{42});
    }
  }
}

// A load inside a restore point hands over the image it replaced once it is committed; rolled
// back, the keeper gets nothing and the old image is current again with its identity.
TEST_F(ImageStoreTest, LoadsHandTheReplacedImageOverWhenCommitted) {
  const QString b = Load(PaletteImage(1, 1, kBlackWhite, {1}), "b.bmp");
  const QString a = Load(PaletteImage(2, 1, kBlackWhite, {0, 1}), "a.bmp");
  const unsigned identity = GetImageGeneration();
  KeepAll keeper;
  SetReplacedImageKeeper(&keeper);
  {
    StoreRestorePoint restore;
    ASSERT_EQ(Load_original_image(b), 1);
  }
  EXPECT_TRUE(keeper.kept.empty());
  EXPECT_EQ(ReadGray(), (Plane{0, 255}));
  EXPECT_EQ(GetImageGeneration(), identity);
  {
    StoreRestorePoint restore;
    ASSERT_EQ(Load_original_image(b), 1);
    EXPECT_TRUE(keeper.kept.empty());
    restore.Commit();
  }
  ASSERT_EQ(keeper.kept.size(), 1u);
  EXPECT_EQ(keeper.kept[0].fileName(), a);
  EXPECT_EQ(ReadGray(), (Plane{255}));
}

}  // namespace
}  // namespace quno
