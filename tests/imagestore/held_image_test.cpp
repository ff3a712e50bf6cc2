// Images held outside the store: taken out and made current again whole, with their file name and
// identity, and the images that changes replace handed to the keeper instead of being dropped.
#include "imagestore/held_image.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "imagestore/imagestore.h"

namespace quno {
namespace {

using Plane = std::vector<unsigned char>;

// Takes every image it is offered.
class KeepAll : public ReplacedImageKeeper {
 public:
  bool WantsReplacedImage() const override { return wants; }
  void KeepReplacedImage(HeldImage image) override { kept.push_back(std::move(image)); }
  bool wants = true;
  std::vector<HeldImage> kept;
};

Plane GrayOf(const HeldImage& held) {
  Plane gray;
  const QImage& picture = held.picture();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      gray.push_back(static_cast<unsigned char>(qGray(picture.pixel(x, y))));
  return gray;
}

Plane StoreGray() {
  Plane gray(static_cast<std::size_t>(GetXSize()) * GetYSize());
  ReadImageData(gray.data());
  return gray;
}

class HeldImageTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetImageStore(); }
  void TearDown() override {
    SetReplacedImageKeeper(nullptr);
    ResetImageStore();
  }

  // Writes a gray 8-bit file of width x height with the given samples and loads it.
  QString LoadGray(const QString& name, int width, int height, const Plane& samples) {
    bmp::Image image;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = 8;
    for (std::uint32_t level = 0; level < 256; ++level)
      image.palette.push_back((level << 16) | (level << 8) | level);
    image.indices = samples;
    const std::vector<unsigned char> bytes = bmp::Encode(image);
    const QString path = QDir(dir_.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    EXPECT_EQ(Load_original_image(path), 1);
    return path;
  }

  QTemporaryDir dir_;
};

// Taken out, the image leaves an empty store behind; made current again, it is the same image:
// samples, file name and identity, so that a snapshot of it is current again.
TEST_F(HeldImageTest, TakenAndMadeCurrentWhole) {
  const QString path = LoadGray("a.bmp", 3, 2, {0, 10, 20, 30, 40, 50});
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
  LoadGray("b.bmp", 2, 1, {1, 2});
  Disp_image(Plane{3, 4}.data());
  EXPECT_EQ(GrayOf(held), (Plane{9, 8, 7, 6, 5, 4}));

  HeldImage other = TakeCurrentImage();
  MakeCurrent(std::move(held));
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(StoreGray(), (Plane{9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(ImageFileName(), path);
  EXPECT_EQ(GetImageGeneration(), identity);

  SwapCurrentImage(other);
  EXPECT_EQ(StoreGray(), (Plane{3, 4}));
  EXPECT_EQ(GrayOf(other), (Plane{9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(other.fileName(), path);
}

// Every change of the current image hands the image it replaces to the keeper, a gray result over
// a gray image included; a keeper that does not want it gets nothing.
TEST_F(HeldImageTest, ChangesHandTheReplacedImageToTheKeeper) {
  const QString path = LoadGray("a.bmp", 2, 1, {100, 200});
  KeepAll keeper;
  SetReplacedImageKeeper(&keeper);
  Disp_image(Plane{1, 2}.data());
  Disp_imageRGB(Plane{1, 2}.data(), Plane{3, 4}.data(), Plane{5, 6}.data());
  Color_to_mono();
  ASSERT_EQ(keeper.kept.size(), 3u);
  EXPECT_EQ(GrayOf(keeper.kept[0]), (Plane{100, 200}));
  EXPECT_EQ(GrayOf(keeper.kept[1]), (Plane{1, 2}));
  EXPECT_EQ(keeper.kept[2].type(), kColourImageType);
  EXPECT_EQ(keeper.kept[2].fileName(), path);

  keeper.wants = false;
  Disp_image(Plane{7, 7}.data());
  EXPECT_EQ(keeper.kept.size(), 3u);
  EXPECT_EQ(StoreGray(), (Plane{7, 7}));
}

// A load inside a restore point hands over the image it replaced once it is committed; rolled
// back, the keeper gets nothing and the old image is current again with its identity.
TEST_F(HeldImageTest, LoadsHandOverWhenCommitted) {
  const QString a = LoadGray("a.bmp", 2, 1, {100, 200});
  const QString b = LoadGray("b.bmp", 1, 1, {50});
  ASSERT_EQ(Load_original_image(a), 1);
  const unsigned identity = GetImageGeneration();
  KeepAll keeper;
  SetReplacedImageKeeper(&keeper);
  {
    StoreRestorePoint restore;
    ASSERT_EQ(Load_original_image(b), 1);
  }
  EXPECT_TRUE(keeper.kept.empty());
  EXPECT_EQ(StoreGray(), (Plane{100, 200}));
  EXPECT_EQ(GetImageGeneration(), identity);
  {
    StoreRestorePoint restore;
    ASSERT_EQ(Load_original_image(b), 1);
    EXPECT_TRUE(keeper.kept.empty());
    restore.Commit();
  }
  ASSERT_EQ(keeper.kept.size(), 1u);
  EXPECT_EQ(keeper.kept[0].fileName(), a);
  EXPECT_EQ(StoreGray(), (Plane{50}));
}

}  // namespace
}  // namespace quno
