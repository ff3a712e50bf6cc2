#include "imagestore/imagestore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <optional>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/bmp_codec.h"

namespace quno {

namespace {

// A file larger than this is refused before it is read: no bitmap a student opens comes near it.
constexpr qint64 kLargestFile = qint64{1} << 30;

const char* const kBmpFilter = "位图文件 (*.bmp);;所有文件 (*)";

struct Store {
  bmp::Image image;
  QString fileName;
  // Every view creates and releases the one display bitmap; it lives while any view holds it.
  int dibHolders = 0;
  CDib dib;
  // The display picture, rebuilt when the image has changed since it was made.
  mutable QImage picture;
  mutable bool pictureValid = false;
  unsigned generation = 0;

  void changed() { pictureValid = false; }
  // Another image takes the current one's place.
  void replaced() {
    ++generation;
    changed();
  }
  bool loaded() const { return image.width > 0 && image.height > 0; }
  std::size_t pixelCount() const {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

// Gray level of a colour: luminance with the usual weights, rounded. A gray r = g = b stays itself.
unsigned char GrayOf(int r, int g, int b) {
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

unsigned char GrayOf(std::uint32_t colour) {
  return GrayOf((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

bool IsPaletteImage(const bmp::Image& image) {
  return image.bitsPerPixel <= 8;
}

std::uint32_t PaletteColour(const bmp::Image& image, std::size_t pixel) {
  const unsigned index = image.indices[pixel];
  return index < image.palette.size() ? image.palette[index] : 0u;
}

QWidget* MessageParent() {
  return QApplication::activeWindow();
}

void Complain(const QString& format, const QString& path, const QString& reason) {
  fw::MessageBox(MessageParent(), format.arg(QDir::toNativeSeparators(path), reason),
                 fw::MessageIcon::Warning);
}

QString ReadErrorText(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
      return QStringLiteral("文件不存在或没有读取权限。");
    default:
      return QStringLiteral("读取文件时出错。");
  }
}

QString WriteErrorText(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
      return QStringLiteral("没有写入权限。");
    case QFileDevice::ResourceError:
      return QStringLiteral("磁盘空间不足。");
    default:
      return QStringLiteral("写入文件时出错。");
  }
}

// Why a file could not be opened: what the file system shows says more than the error code.
QString ReadProblem(const QString& path, QFileDevice::FileError error) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("文件不存在。");
  if (info.isDir()) return QStringLiteral("这是一个文件夹，不是图像文件。");
  return ReadErrorText(error);
}

QString WriteProblem(const QString& path, QFileDevice::FileError error) {
  const QFileInfo info(path);
  if (info.isDir()) return QStringLiteral("已有同名的文件夹。");
  if (!info.absoluteDir().exists()) return QStringLiteral("文件夹不存在。");
  return WriteErrorText(error);
}

// Reads and decodes a file; on failure tells the user and returns nothing.
std::optional<bmp::Image> ReadBitmap(const QString& path) {
  const QString cannotOpen = QStringLiteral("无法打开图像文件“%1”：%2");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Complain(cannotOpen, path, ReadProblem(path, file.error()));
    return std::nullopt;
  }
  if (file.size() > kLargestFile) {
    Complain(cannotOpen, path, QStringLiteral("文件过大。"));
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Complain(cannotOpen, path, ReadErrorText(file.error()));
    return std::nullopt;
  }
  bmp::Image image;
  std::string error;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (!bmp::Decode({data, static_cast<std::size_t>(bytes.size())}, image, error)) {
    Complain(cannotOpen, path, QString::fromStdString(error));
    return std::nullopt;
  }
  return image;
}

// Writes through a temporary file in the same folder that replaces the target only when complete.
bool WriteBitmap(const QString& path, const bmp::Image& image) {
  const QString cannotSave = QStringLiteral("无法保存图像文件“%1”：%2");
  const std::vector<unsigned char> bytes = bmp::Encode(image);
  if (bytes.empty()) {  // never an empty file in place of the old one
    Complain(cannotSave, path, QStringLiteral("该图像无法写成位图文件。"));
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    Complain(cannotSave, path, WriteProblem(path, file.error()));
    return false;
  }
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.commit()) {
    Complain(cannotSave, path, WriteProblem(path, file.error()));
    return false;
  }
  return true;
}

bmp::Image GrayImage(int width, int height, const unsigned char* gray) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 8;
  image.palette.resize(256);
  for (std::uint32_t level = 0; level < 256; ++level)
    image.palette[level] = (level << 16) | (level << 8) | level;
  image.indices.assign(gray, gray + static_cast<std::size_t>(width) * height);
  return image;
}

QImage MakePicture(const bmp::Image& image) {
  QImage picture(image.width, image.height, QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const std::size_t row = static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) {
      const std::size_t pixel = row + x;
      if (IsPaletteImage(image)) {
        line[x] = 0xFF000000u | PaletteColour(image, pixel);
      } else {
        const unsigned char* rgb = &image.rgb[pixel * 3];
        line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
      }
    }
  }
  return picture;
}

}  // namespace

int Load_original_image(QString path) {
  std::optional<bmp::Image> image = ReadBitmap(path);
  if (!image) return 0;
  Store& store = TheStore();
  store.image = std::move(*image);
  store.fileName = QFileInfo(path).absoluteFilePath();
  store.replaced();
  return 1;
}

int Load_imagefile_bmp() {
  fw::FileRequest request;
  request.choice = fw::FileChoice::Open;
  request.caption = QStringLiteral("打开图像文件");
  request.filter = QString::fromUtf8(kBmpFilter);
  request.startPath = QFileInfo(TheStore().fileName).absolutePath();
  const QString path = fw::ChooseFile(MessageParent(), request);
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
  const Store& store = TheStore();
  const bmp::Image& image = store.image;
  for (std::size_t pixel = 0; pixel < store.pixelCount(); ++pixel) {
    if (IsPaletteImage(image)) {
      gray[pixel] = GrayOf(PaletteColour(image, pixel));
    } else {
      const unsigned char* rgb = &image.rgb[pixel * 3];
      gray[pixel] = GrayOf(rgb[0], rgb[1], rgb[2]);
    }
  }
}

void ReadImageDataRGB(unsigned char* red, unsigned char* green, unsigned char* blue) {
  const Store& store = TheStore();
  const bmp::Image& image = store.image;
  for (std::size_t pixel = 0; pixel < store.pixelCount(); ++pixel) {
    if (IsPaletteImage(image)) {
      const std::uint32_t colour = PaletteColour(image, pixel);
      red[pixel] = (colour >> 16) & 0xFF;
      green[pixel] = (colour >> 8) & 0xFF;
      blue[pixel] = colour & 0xFF;
    } else {
      red[pixel] = image.rgb[pixel * 3];
      green[pixel] = image.rgb[pixel * 3 + 1];
      blue[pixel] = image.rgb[pixel * 3 + 2];
    }
  }
}

void Disp_image(const unsigned char* gray) {
  Store& store = TheStore();
  store.image = GrayImage(store.image.width, store.image.height, gray);
  store.changed();
}

void Disp_imageRGB(const unsigned char* red, const unsigned char* green,
                   const unsigned char* blue) {
  Store& store = TheStore();
  bmp::Image image;
  image.width = store.image.width;
  image.height = store.image.height;
  image.bitsPerPixel = 24;
  image.rgb.resize(store.pixelCount() * 3);
  for (std::size_t pixel = 0; pixel < store.pixelCount(); ++pixel) {
    image.rgb[pixel * 3] = red[pixel];
    image.rgb[pixel * 3 + 1] = green[pixel];
    image.rgb[pixel * 3 + 2] = blue[pixel];
  }
  store.image = std::move(image);
  store.changed();
}

void Color_to_mono() {
  Store& store = TheStore();
  std::vector<unsigned char> gray(store.pixelCount());
  ReadImageData(gray.data());
  Disp_image(gray.data());
  store.replaced();
}

int SaveAs_imagefile_bmp() {
  Store& store = TheStore();
  if (!store.loaded()) return 0;
  fw::FileRequest request;
  request.choice = fw::FileChoice::Save;
  request.caption = QStringLiteral("保存图像文件");
  request.filter = QString::fromUtf8(kBmpFilter);
  request.defaultSuffix = QStringLiteral("bmp");
  request.startPath = store.fileName;
  const QString path = fw::ChooseFile(MessageParent(), request);
  if (path.isEmpty() || !WriteBitmap(path, store.image)) return 0;
  store.fileName = QFileInfo(path).absoluteFilePath();
  return 1;
}

int Save_imagefile_bmp() {
  Store& store = TheStore();
  if (!store.loaded()) return 0;
  if (store.fileName.isEmpty()) return SaveAs_imagefile_bmp();
  return WriteBitmap(store.fileName, store.image) ? 1 : 0;
}

void CDib::UsePalette(QPainter*, bool) const {}

QImage CDib::image() const {
  const Store& store = TheStore();
  if (!store.pictureValid) {
    store.picture = store.loaded() ? MakePicture(store.image) : QImage();
    store.pictureValid = true;
  }
  return store.picture;
}

void CDib::Draw(QPainter* painter, QPoint origin, QSize size) const {
  const QImage picture = image();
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
  store.replaced();
}

}  // namespace quno
