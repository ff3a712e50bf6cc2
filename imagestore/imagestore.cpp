#include "imagestore/imagestore.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "imagestore/allocation.h"
#include "imagestore/bmp_codec.h"
#include "imagestore/file_io.h"
#include "imagestore/held_image.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"
#include "imagestore/store_problem.h"
#include "imaging/plane.h"

namespace quno {

namespace {

// The largest file read: an 8192 x 8192 image at 32 bits a pixel with its headers and palette, and
// room for a gap before the pixels. Anything larger is not a bitmap that can be opened.
constexpr std::size_t kLargestFile = (std::size_t{1} << 28) + (std::size_t{1} << 20);

struct Store {
  bmp::Image image;
  QString fileName;
  // Every view creates and releases the one display bitmap; it lives while any view holds it.
  int dibHolders = 0;
  CDib dib;
  // The display picture: a QImage over the image's own samples (palette indices with the palette
  // as colour table, or R, G, B bytes), so that it costs no memory of its own and shows every
  // change of the samples at once. Rebuilt (cheaply: no pixels move) after the image changed.
  mutable QImage picture;
  mutable bool pictureValid = false;
  // Changes whenever another image takes the current one's place; see GetImageGeneration. Every
  // image gets a number of its own, the last one given out is lastGeneration.
  unsigned generation = 0;
  unsigned lastGeneration = 0;
  int restorePoints = 0;
  // What a load or a result replaced, kept aside while a restore point lives.
  std::optional<HeldImage> replaced;
  ReplacedImageKeeper* keeper = nullptr;

  void changed() {
    picture = QImage();
    pictureValid = false;
  }
  bool loaded() const { return image.width > 0 && image.height > 0; }
  unsigned newGeneration() { return ++lastGeneration; }
  bool keeperWantsReplaced() const { return keeper && keeper->WantsReplacedImage(); }
  std::size_t pixelCount() const {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

// The parts of a held image, for the store only.
struct HeldImageParts {
  static HeldImage Hold(bmp::Image& image, QString& fileName, unsigned generation) {
    HeldImage held;
    held.image_ = std::move(image);
    held.fileName_ = std::move(fileName);
    held.generation_ = generation;
    image = bmp::Image();
    fileName.clear();
    return held;
  }
  // Moves held's image into image and fileName; returns its identity.
  static unsigned Release(HeldImage& held, bmp::Image& image, QString& fileName) {
    image = std::move(held.image_);
    fileName = std::move(held.fileName_);
    held.image_ = bmp::Image();
    held.fileName_.clear();
    held.picture_ = QImage();
    return held.generation_;
  }
};

namespace {

HeldImage HoldCurrent() {
  Store& store = TheStore();
  HeldImage held = HeldImageParts::Hold(store.image, store.fileName, store.generation);
  store.changed();
  return held;
}

void PutCurrent(HeldImage held) {
  Store& store = TheStore();
  const unsigned generation = HeldImageParts::Release(held, store.image, store.fileName);
  store.generation = generation != 0 ? generation : store.newGeneration();
  store.changed();
}

// Makes image current, as another image or as a result of the one it replaces. While a restore
// point lives the first image replaced is kept aside; otherwise the keeper may have it.
void Replace(bmp::Image image, QString fileName, bool anotherImage) {
  Store& store = TheStore();
  HeldImage old = HoldCurrent();
  store.image = std::move(image);
  store.fileName = std::move(fileName);
  store.generation = anotherImage ? store.newGeneration() : store.generation;
  if (store.restorePoints > 0) {
    if (!store.replaced) store.replaced = std::move(old);
  } else if (store.keeperWantsReplaced()) {
    store.keeper->KeepReplacedImage(std::move(old));
  }
}

bool IsPaletteImage(const bmp::Image& image) {
  return image.bitsPerPixel <= 8;
}

bool HasGrayRamp(const bmp::Image& image) {
  return image.bitsPerPixel == kGrayImageType && IsGrayRamp(image.palette);
}

// Asks nobody and tells nobody: the store without prompts.
class NoPrompts final : public StorePrompts {
 public:
  QString FileToOpen(const QString&) override { return QString(); }
  QString FileToSave(const QString&) override { return QString(); }
  bool SaveWithoutAlpha() override { return false; }
  bool SaveLossily(const QString&) override { return false; }
  void Tell(const StoreProblem&) override {}
};

StorePrompts*& InstalledPrompts() {
  static StorePrompts* prompts = nullptr;
  return prompts;
}

StorePrompts& Prompts() {
  static NoPrompts none;
  StorePrompts* prompts = InstalledPrompts();
  return prompts ? *prompts : none;
}

StoreProblem OutOfMemory() {
  return {StoreProblem::Kind::OutOfMemory, {}, FileProblem::None, {}};
}

// The problem told, if any; true when there was none.
bool Told(const StoreProblem& problem) {
  if (!problem) return true;
  Prompts().Tell(problem);
  return false;
}

// Reads and decodes a file into image.
StoreProblem ReadBitmap(const QString& path, bmp::Image& image) {
  std::vector<unsigned char> bytes;
  const FileProblem problem = ReadWholeFile(FileSystemPath(path), kLargestFile, bytes);
  if (problem == FileProblem::OutOfMemory) return OutOfMemory();
  if (problem != FileProblem::None) return {StoreProblem::Kind::CannotOpen, path, problem, {}};
  // Bitmaps go through our own codec, every other format through Qt's readers.
  QString error;
  if (!DecodeImageFile(bytes, image, error)) {
    if (error == QString::fromUtf8(kOutOfMemoryText)) return OutOfMemory();
    return {StoreProblem::Kind::CannotOpen, path, FileProblem::None, error};
  }
  return {};
}

// Writes bytes as a whole new file that replaces the target only when complete.
StoreProblem WriteImageBytes(const QString& path, std::span<const unsigned char> bytes) {
  const FileProblem problem = WriteWholeFile(FileSystemPath(path), bytes);
  if (problem != FileProblem::None) return {StoreProblem::Kind::CannotSave, path, problem, {}};
  return {};
}

// A PNG, TIFF, JPEG or PGM/PPM file, encoded by Qt's writers; a gray image stays gray.
StoreProblem WriteOtherFormat(const QString& path, const bmp::Image& image,
                              ImageFileFormat format) {
  QByteArray bytes;
  QString error;
  if (!EncodeImageFile(image, format, bytes, error))
    return {StoreProblem::Kind::CannotSave, path, FileProblem::None, error};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  return WriteImageBytes(path, {data, static_cast<std::size_t>(bytes.size())});
}

// A Windows bitmap, written by our own codec.
StoreProblem WriteBitmap(const QString& path, const bmp::Image& image) {
  const std::vector<unsigned char> bytes = bmp::Encode(image);
  if (bytes.empty()) {  // never an empty file in place of the old one
    if (bmp::IsEncodable(image)) return OutOfMemory();
    return {StoreProblem::Kind::NotWritableAsBitmap, path, FileProblem::None, {}};
  }
  return WriteImageBytes(path, bytes);
}

// Writes the image in the format its name's ending asks for; any other name is a bitmap.
StoreProblem WriteImage(const QString& path, const bmp::Image& image) {
  const ImageFileFormat format = SaveFormatOfName(path);
  return format == ImageFileFormat::Bmp ? WriteBitmap(path, image)
                                        : WriteOtherFormat(path, image, format);
}

// Saves the current image at path, first asking whether to go on when the file it came from had
// an alpha channel, which is not written. False when the user said no or the save failed (told).
bool SaveCurrentImage(const QString& path) {
  Store& store = TheStore();
  if (store.image.alpha && !Prompts().SaveWithoutAlpha()) return false;
  return Told(SaveImageFile(path));
}

// Where "保存" proposes to save an image whose file cannot hold it: the same folder and base
// name, ending in .png.
QString ExactSavePath(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".png"));
}

// Asks for a name starting at startPath and saves there: a lossy format only when the user
// agrees. The saved file becomes the image's file.
int SaveUnderChosenName(const QString& startPath) {
  Store& store = TheStore();
  const QString path = Prompts().FileToSave(startPath);
  if (path.isEmpty()) return 0;
  if (SaveFormatOfName(path) == ImageFileFormat::Jpeg && !Prompts().SaveLossily(path)) return 0;
  if (!SaveCurrentImage(path)) return 0;
  store.fileName = QFileInfo(path).absoluteFilePath();
  return 1;
}

// The display picture over the image's samples. The QImage does not own them; it is dropped
// whenever the image changes, and pictures handed out are copies.
QImage WrapPicture(const bmp::Image& image) {
  // A gray image is drawn as gray levels, which painting converts three times as fast as palette
  // indices: the same pixels.
  if (HasGrayRamp(image) && image.indices.size() == PlaneSamples(image.width, image.height))
    return QImage(const_cast<unsigned char*>(image.indices.data()), image.width, image.height,
                  image.width, QImage::Format_Grayscale8);
  if (IsPaletteImage(image)) {
    // Not the const-data constructor: a read-only QImage copies its pixels on setColorTable.
    QImage picture(const_cast<unsigned char*>(image.indices.data()), image.width, image.height,
                   image.width, QImage::Format_Indexed8);
    QList<QRgb> colours;
    colours.reserve(static_cast<qsizetype>(image.palette.size()));
    for (std::uint32_t entry : image.palette) colours.append(0xFF000000u | entry);
    picture.setColorTable(colours);
    return picture;
  }
  return QImage(const_cast<unsigned char*>(image.rgb.data()), image.width, image.height,
                static_cast<qsizetype>(image.width) * 3, QImage::Format_RGB888);
}

const QImage& DisplayPicture() {
  const Store& store = TheStore();
  if (!store.pictureValid) {
    store.picture = store.loaded() ? WrapPicture(store.image) : QImage();
    store.pictureValid = true;
  }
  return store.picture;
}

}  // namespace

void SetStorePrompts(StorePrompts* prompts) {
  InstalledPrompts() = prompts;
}

StorePrompts* GetStorePrompts() {
  return InstalledPrompts();
}

StoreRestorePoint::StoreRestorePoint() {
  ++TheStore().restorePoints;
}

StoreRestorePoint::~StoreRestorePoint() {
  Store& store = TheStore();
  --store.restorePoints;
  if (!committed_ && store.replaced) {
    PutCurrent(std::move(*store.replaced));
    store.replaced.reset();
  }
  if (store.restorePoints == 0 && store.replaced) {
    if (store.keeperWantsReplaced()) store.keeper->KeepReplacedImage(std::move(*store.replaced));
    store.replaced.reset();
  }
}

void StoreRestorePoint::Commit() {
  committed_ = true;
}

StoreProblem LoadImageFile(const QString& path) {
  bmp::Image image;
  if (StoreProblem problem = ReadBitmap(path, image)) return problem;
  Replace(std::move(image), QFileInfo(path).absoluteFilePath(), /*anotherImage=*/true);
  return {};
}

int Load_original_image(QString path) {
  return Told(LoadImageFile(path)) ? 1 : 0;
}

int Load_imagefile_bmp() {
  const QString path = Prompts().FileToOpen(QFileInfo(TheStore().fileName).absolutePath());
  if (path.isEmpty()) return 0;
  return Load_original_image(path);
}

void GetImageFileName(char* buffer) {
  constexpr std::size_t kBufferSize = 260;
  const QByteArray path = TheStore().fileName.toUtf8();
  std::size_t length = std::min<std::size_t>(path.size(), kBufferSize - 1);
  // A cut path ends before a whole character, never inside one: back off over continuation bytes.
  while (length > 0 && length < static_cast<std::size_t>(path.size()) &&
         (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80)
    --length;
  std::memcpy(buffer, path.constData(), length);
  buffer[length] = '\0';
}

QString ImageFileName() {
  return TheStore().fileName;
}

void PutImageFileName(QString path) {
  TheStore().fileName = std::move(path);
}

int GetXSize() {
  return TheStore().image.width;
}
int GetYSize() {
  return TheStore().image.height;
}
int GetImageType() {
  return TheStore().image.bitsPerPixel;
}
unsigned GetImageGeneration() {
  return TheStore().generation;
}

void ReadImageData(unsigned char* gray) {
  ReadGrayLevels(PixelsOf(TheStore().image), gray);
}

bool ReadGrayPlane(Plane& gray) {
  const Store& store = TheStore();
  if (HasGrayRamp(store.image) && store.image.indices.size() == store.pixelCount())
    return TryAssign(gray, store.image.indices.data(), store.pixelCount());
  Plane levels;
  if (!TryResize(levels, store.pixelCount())) return false;
  ReadImageData(levels.data());
  gray.swap(levels);
  return true;
}

void ReadImageDataRGB(unsigned char* red, unsigned char* green, unsigned char* blue) {
  ReadColours(PixelsOf(TheStore().image), red, green, blue);
}

bool ReadPixel(int x, int y, PixelValue& value) {
  const Store& store = TheStore();
  const bmp::Image& image = store.image;
  if (!store.loaded() || x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
  const std::uint32_t colour =
      ColourAt(PixelsOf(image), static_cast<std::size_t>(y) * image.width + x);
  value.red = (colour >> 16) & 0xFF;
  value.green = (colour >> 8) & 0xFF;
  value.blue = colour & 0xFF;
  value.gray = GrayLevelOf(colour);
  return true;
}

namespace {

// A gray result over a gray image goes into its samples: no memory is needed and the display
// picture shows it as it is. Not while a restore point may have to bring the old image back, nor
// when the keeper wants the image replaced.
bool ResultGoesIntoSamples() {
  const Store& store = TheStore();
  return store.restorePoints == 0 && !store.keeperWantsReplaced() && HasGrayRamp(store.image) &&
         store.image.indices.size() == store.pixelCount();
}

}  // namespace

StoreProblem PutGrayImage(const unsigned char* gray) {
  Store& store = TheStore();
  bmp::Image& image = store.image;
  if (ResultGoesIntoSamples()) {
    std::copy_n(gray, store.pixelCount(), image.indices.begin());
    image.alpha = false;
    store.changed();
    return {};
  }
  std::vector<unsigned char> samples;
  if (!TryAssign(samples, gray, store.pixelCount())) return OutOfMemory();
  Replace(GrayBitmap(image.width, image.height, std::move(samples)), store.fileName,
          /*anotherImage=*/false);
  return {};
}

bool PutGrayPlane(Plane&& gray) {
  Store& store = TheStore();
  bmp::Image& image = store.image;
  if (gray.size() != store.pixelCount()) return false;
  if (ResultGoesIntoSamples()) {
    image.indices = std::move(gray);
    image.alpha = false;
    store.changed();
    return true;
  }
  Replace(GrayBitmap(image.width, image.height, std::move(gray)), store.fileName,
          /*anotherImage=*/false);
  return true;
}

void Disp_image(const unsigned char* gray) {
  Told(PutGrayImage(gray));
}

StoreProblem PutColourImage(const unsigned char* red, const unsigned char* green,
                            const unsigned char* blue) {
  Store& store = TheStore();
  bmp::Image image;
  image.width = store.image.width;
  image.height = store.image.height;
  image.bitsPerPixel = kColourImageType;
  if (!TryResize(image.rgb, store.pixelCount() * 3)) return OutOfMemory();
  InterleaveColours(red, green, blue, store.pixelCount(), image.rgb.data());
  Replace(std::move(image), store.fileName, /*anotherImage=*/false);
  return {};
}

void Disp_imageRGB(const unsigned char* red, const unsigned char* green,
                   const unsigned char* blue) {
  Told(PutColourImage(red, green, blue));
}

StoreProblem NewGrayImage(int xsize, int ysize, const unsigned char* gray) {
  std::vector<unsigned char> samples;
  if (!TryAssign(samples, gray, PlaneSamples(xsize, ysize))) return OutOfMemory();
  Replace(GrayBitmap(xsize, ysize, std::move(samples)), QString(), /*anotherImage=*/true);
  return {};
}

StoreProblem NewColourImage(int xsize, int ysize, const unsigned char* red,
                            const unsigned char* green, const unsigned char* blue) {
  bmp::Image image;
  image.width = xsize;
  image.height = ysize;
  image.bitsPerPixel = kColourImageType;
  const std::size_t pixels = PlaneSamples(xsize, ysize);
  if (!TryResize(image.rgb, pixels * 3)) return OutOfMemory();
  InterleaveColours(red, green, blue, pixels, image.rgb.data());
  Replace(std::move(image), QString(), /*anotherImage=*/true);
  return {};
}

StoreProblem ConvertToGray() {
  Store& store = TheStore();
  std::vector<unsigned char> gray;
  if (!ReadGrayPlane(gray)) return OutOfMemory();
  Replace(GrayBitmap(store.image.width, store.image.height, std::move(gray)), store.fileName,
          /*anotherImage=*/true);
  return {};
}

void Color_to_mono() {
  Told(ConvertToGray());
}

StoreProblem SaveImageFile(const QString& path) {
  Store& store = TheStore();
  if (StoreProblem problem = WriteImage(path, store.image)) return problem;
  // An alpha channel the file had is gone: the saved file has none either.
  store.image.alpha = false;
  return {};
}

int SaveAs_imagefile_bmp() {
  Store& store = TheStore();
  if (!store.loaded()) return 0;
  return SaveUnderChosenName(store.fileName);
}

int Save_imagefile_bmp() {
  Store& store = TheStore();
  if (!store.loaded()) return 0;
  if (store.fileName.isEmpty()) return SaveAs_imagefile_bmp();
  if (!HoldsImageExactly(store.fileName, store.image)) {
    Prompts().Tell(
        {StoreProblem::Kind::NotExactInItsFormat, store.fileName, FileProblem::None, {}});
    return SaveUnderChosenName(ExactSavePath(store.fileName));
  }
  return SaveCurrentImage(store.fileName) ? 1 : 0;
}

void CDib::UsePalette(QPainter*, bool) const {}

QImage CDib::image() const {
  return DisplayPicture().copy();
}

void CDib::Draw(QPainter* painter, QPoint origin, QSize size) const {
  const QImage& picture = DisplayPicture();
  if (picture.isNull()) return;
  const QRect source(QPoint(0, 0), size.boundedTo(picture.size()));
  painter->drawImage(origin, picture, source);
}

QSize CDib::size() const {
  return QSize(GetXSize(), GetYSize());
}
int CDib::bitCount() const {
  return GetImageType();
}

void CreateDispDib(QWidget*, int, int) {
  ++TheStore().dibHolders;
}
void DeleteDispDib() {
  Store& store = TheStore();
  if (store.dibHolders > 0) --store.dibHolders;
}
CDib* GetDib() {
  Store& store = TheStore();
  return store.dibHolders > 0 ? &store.dib : nullptr;
}

void ResetImageStore() {
  Store& store = TheStore();
  store.image = bmp::Image();
  store.fileName.clear();
  store.dibHolders = 0;
  store.replaced.reset();
  store.generation = store.newGeneration();
  store.changed();
}

HeldImage::HeldImage(HeldImage&& other) noexcept {
  *this = std::move(other);
}

HeldImage& HeldImage::operator=(HeldImage&& other) noexcept {
  if (this == &other) return *this;
  image_ = std::move(other.image_);
  fileName_ = std::move(other.fileName_);
  generation_ = other.generation_;
  picture_ = QImage();
  other.image_ = bmp::Image();
  other.fileName_.clear();
  other.generation_ = 0;
  other.picture_ = QImage();
  return *this;
}

std::size_t HeldImage::bytes() const {
  return image_.indices.size() + image_.rgb.size() + image_.palette.size() * sizeof(std::uint32_t);
}

const QImage& HeldImage::picture() const {
  if (picture_.isNull() && !empty()) picture_ = WrapPicture(image_);
  return picture_;
}

HeldImage TakeCurrentImage() {
  HeldImage held = HoldCurrent();
  TheStore().generation = TheStore().newGeneration();
  return held;
}

void MakeCurrent(HeldImage image) {
  PutCurrent(std::move(image));
}

void SwapCurrentImage(HeldImage& image) {
  HeldImage current = HoldCurrent();
  PutCurrent(std::move(image));
  image = std::move(current);
}

void SetReplacedImageKeeper(ReplacedImageKeeper* keeper) {
  TheStore().keeper = keeper;
}

ReplacedImageKeeper* GetReplacedImageKeeper() {
  return TheStore().keeper;
}

}  // namespace quno
