#include "imagestore/image_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <new>
#include <string>

#include "imagestore/allocation.h"
#include "imagestore/image_planes.h"

namespace quno {

namespace {

// A file larger than this is refused before it is read: no image a student opens comes near it.
constexpr std::size_t kLargestFile = std::size_t{1} << 30;

// The sizes the BMP codec accepts hold for every format: at most 32767 pixels a side and 2^26
// pixels in all (what a program keeps of the image then stays within a few hundred megabytes).
constexpr qint64 kLargestSide = 32767;
constexpr qint64 kMostPixels = qint64{1} << 26;

// JPEG is lossy; results of exact operations lose as little as the format allows.
constexpr int kJpegQuality = 95;
// PNG is exact at every level of compression; Qt maps its quality q to zlib's level
// (100 - q) * 9 / 91. Level 4 (q = 50) compresses a 1024 x 1024 photograph about 2.7 times as
// fast as zlib's default level 6, into a file about 2 % larger: saving no longer takes several
// times as long as the operation.
constexpr int kPngQuality = 50;

// One row of the table behind saving. Endings are lower case and without a dot, because EndingOf
// yields that form and the comparison is exact.
struct FormatEndings {
  ImageFileFormat format;
  const char* qtName;   // the name Qt's writer knows the format by
  QStringList endings;  // the first is the usual one
};

const QList<FormatEndings>& Formats() {
  // Built on the first call and kept for the whole run, so references into it stay valid. Order
  // matters: EntryOf falls back to the first row, BMP.
  static const QList<FormatEndings> formats = {
      {ImageFileFormat::Bmp, "bmp", {"bmp"}},
      {ImageFileFormat::Png, "png", {"png"}},
      {ImageFileFormat::Tiff, "tiff", {"tif", "tiff"}},
      {ImageFileFormat::Jpeg, "jpeg", {"jpg", "jpeg"}},
      {ImageFileFormat::Pgm, "pgm", {"pgm"}},
      {ImageFileFormat::Ppm, "ppm", {"ppm"}},
  };
  return formats;
}

// The formats that Qt's readers decode for us, by the names Qt gives them after looking at the
// contents. Qt's plugins know more (icons, TGA, XPM, XBM, WBMP, WebP, MNG, PBM), but those are not
// offered, and their readers are not ours to trust with a file of any name.
bool IsOfferedFormat(const QByteArray& sniffed) {
  static const QList<QByteArray> offered = {"png", "jpeg", "tiff", "gif", "pgm", "ppm"};
  return offered.contains(sniffed);
}

QString OutOfMemoryText() {
  return QString::fromUtf8(kOutOfMemoryText);
}

const FormatEndings& EntryOf(ImageFileFormat format) {
  for (const FormatEndings& entry : Formats())
    if (entry.format == format) return entry;
  return Formats().front();
}

QString EndingOf(const QString& path) {
  // Takes what follows the last dot, so "scan.v2.PNG" gives "png".
  return QFileInfo(path).suffix().toLower();
}

bool IsBitmapFile(std::span<const unsigned char> bytes) {
  // The length test comes first, so that an empty or one-byte file is never indexed.
  return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

QString ReaderProblem(QImageReader::ImageReaderError error) {
  switch (error) {
    case QImageReader::UnsupportedFormatError:
      return QStringLiteral("不是能打开的图像文件（支持 BMP、PNG、TIFF、JPEG、GIF、PGM/PPM）。");
    case QImageReader::InvalidDataError:
      return QStringLiteral("图像数据已损坏或被截断。");
    default:
      return QStringLiteral("读取图像时出错（图像可能太大）。");
  }
}

// Why a decoded picture of this size is refused, or nothing when it may be decoded.
QString SizeProblem(QSize size) {
  const QString prefix =
      QStringLiteral("图像太大：%1 × %2 像素，").arg(size.width()).arg(size.height());
  if (size.width() > kLargestSide || size.height() > kLargestSide)
    return prefix + QStringLiteral("宽和高都不能超过 %1 像素。").arg(kLargestSide);
  // The bound itself is accepted: 8192 × 8192 is exactly 67108864 and passes, while 8193 × 8192 is
  // refused although both sides are within their limit.
  if (qint64{size.width()} * size.height() > kMostPixels)
    return prefix + QStringLiteral("超过了 %1 像素的上限。").arg(kMostPixels);
  return {};
}

// A colour channel of a pixel laid over white with its opacity, rounded.
int OverWhite(int channel, int alpha) {
  // Adding 127 before dividing by 255 rounds to nearest. Channel 101 at opacity 128 gives 12928 +
  // 32385 + 127 = 45440, hence 178, where plain truncation would give 177. Opacity 255 returns the
  // channel unchanged and opacity 0 returns 255.
  return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

// A picture decoded by Qt as the store holds images: gray when every pixel is gray.
bmp::Image ImageOfPicture(const QImage& decoded) {
  // A gray picture (a gray PNG, PGM or TIFF) holds its gray levels already, opaque.
  if (decoded.format() == QImage::Format_Grayscale8) {
    std::vector<unsigned char> gray(static_cast<std::size_t>(decoded.width()) * decoded.height());
    for (int y = 0; y < decoded.height(); ++y)
      std::copy_n(decoded.constScanLine(y), decoded.width(),
                  &gray[static_cast<std::size_t>(y) * decoded.width()]);
    return GrayBitmap(decoded.width(), decoded.height(), std::move(gray));
  }
  const QImage picture = decoded.convertToFormat(QImage::Format_ARGB32);
  const int width = picture.width();
  const int height = picture.height();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  bool allGray = true;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    unsigned char* out = &rgb[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x, out += 3) {
      const int alpha = qAlpha(line[x]);
      out[0] = static_cast<unsigned char>(OverWhite(qRed(line[x]), alpha));
      out[1] = static_cast<unsigned char>(OverWhite(qGreen(line[x]), alpha));
      out[2] = static_cast<unsigned char>(OverWhite(qBlue(line[x]), alpha));
      allGray = allGray && out[0] == out[1] && out[1] == out[2];
    }
  }
  if (allGray) {
    std::vector<unsigned char> gray(rgb.size() / 3);
    for (std::size_t pixel = 0; pixel < gray.size(); ++pixel) gray[pixel] = rgb[pixel * 3];
    return GrayBitmap(width, height, gray.data());
  }
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = kColourImageType;
  image.rgb = std::move(rgb);
  return image;
}

// An image as a QImage for Qt's writers: 8-bit gray when it is a palette image of gray entries.
QImage PictureOfImage(const bmp::Image& image) {
  // The pixel format chosen here also carries the answer EncodeImageFile needs for PGM: Grayscale8
  // means gray. Palette images with coloured entries are expanded to RGB888.
  if (HasGrayPalette(image)) {
    const std::vector<unsigned char> gray = GrayPlaneOf(image);
    QImage picture(image.width, image.height, QImage::Format_Grayscale8);
    // Copied row by row because QImage pads each row to a multiple of four bytes: a gray row 5
    // pixels wide occupies 8.
    for (int y = 0; y < image.height; ++y)
      std::copy_n(&gray[static_cast<std::size_t>(y) * image.width], image.width,
                  picture.scanLine(y));
    return picture;
  }
  const ColourPlanes planes = ColourPlanesOf(image);
  QImage picture(image.width, image.height, QImage::Format_RGB888);
  for (int y = 0; y < image.height; ++y) {
    unsigned char* line = picture.scanLine(y);
    for (int x = 0; x < image.width; ++x) {
      const std::size_t pixel = static_cast<std::size_t>(y) * image.width + x;
      line[x * 3] = planes.red[pixel];
      line[x * 3 + 1] = planes.green[pixel];
      line[x * 3 + 2] = planes.blue[pixel];
    }
  }
  return picture;
}

// Checks that the buffer in use matches the size, since PictureOfImage indexes by width and height
// without further tests.
bool IsWritable(const bmp::Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  if (image.bitsPerPixel <= 8) return image.indices.size() == pixels;
  return image.rgb.size() == pixels * 3;
}

}  // namespace

ImageFileFormat SaveFormatOfName(const QString& path) {
  const QString ending = EndingOf(path);
  for (const FormatEndings& entry : Formats())
    if (entry.endings.contains(ending)) return entry.format;
  // A name with no ending, or one outside the table, is saved as BMP.
  return ImageFileFormat::Bmp;
}

QStringList SavedEndings() {
  QStringList endings;
  for (const FormatEndings& entry : Formats()) endings += entry.endings;
  return endings;
}

QStringList ReadEndings() {
  // GIF can be read but has no row in the table, so it is added to this copy and never offered for
  // saving.
  return SavedEndings() << QStringLiteral("gif");
}

bool HasEnding(const QString& path, const QStringList& endings) {
  return endings.contains(EndingOf(path));
}

QString EndingOfFormat(ImageFileFormat format) {
  return EntryOf(format).endings.front();
}

namespace {

// Decodes a file that is not a bitmap through Qt's reader of its format, looked up by content.
bool DecodeOtherFormat(std::span<const unsigned char> bytes, bmp::Image& out, QString& error) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The format is told by the contents alone (there is no name); a format that is not offered is
  // refused before its reader has seen more than the first bytes.
  const QByteArray format = reader.format();
  if (format.isEmpty()) {
    error = ReaderProblem(QImageReader::UnsupportedFormatError);
    return false;
  }
  if (!IsOfferedFormat(format)) {
    error = QStringLiteral("不支持的图像格式。");
    return false;
  }
  // The header's size is checked before any pixel is decoded, the picture's again after.
  if (const QString problem = SizeProblem(reader.size()); !problem.isEmpty()) {
    error = problem;
    return false;
  }
  QImage picture;
  if (!reader.read(&picture)) {
    error = ReaderProblem(reader.error());
    return false;
  }
  if (picture.isNull()) {
    error = ReaderProblem(QImageReader::InvalidDataError);
    return false;
  }
  if (const QString problem = SizeProblem(picture.size()); !problem.isEmpty()) {
    error = problem;
    return false;
  }
  out = ImageOfPicture(picture);
  // A conversion that could not have its memory gives an empty picture, not an exception.
  if (out.width != picture.width() || out.height != picture.height()) {
    out = bmp::Image();
    error = OutOfMemoryText();
    return false;
  }
  return true;
}

bool EncodeOtherFormat(const bmp::Image& image, ImageFileFormat format, QByteArray& bytes,
                       QString& error) {
  const QImage picture = PictureOfImage(image);
  if (picture.isNull()) {
    error = OutOfMemoryText();
    return false;
  }
  if (format == ImageFileFormat::Pgm && picture.format() != QImage::Format_Grayscale8) {
    error = QStringLiteral("PGM 文件只能保存灰度图像，彩色图像请存为 PPM、PNG 或 BMP。");
    return false;
  }
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, EntryOf(format).qtName);
  if (format == ImageFileFormat::Jpeg) writer.setQuality(kJpegQuality);
  if (format == ImageFileFormat::Png) writer.setQuality(kPngQuality);
  if (!writer.write(picture)) {
    error = QStringLiteral("无法写成 %1 文件。").arg(EndingOfFormat(format).toUpper());
    return false;
  }
  bytes = std::move(encoded);
  return true;
}

}  // namespace

bool DecodeImageFile(std::span<const unsigned char> bytes, bmp::Image& out, QString& error) {
  if (IsBitmapFile(bytes)) {
    std::string reason;
    if (bmp::Decode(bytes, out, reason)) return true;
    error = QString::fromStdString(reason);
    return false;
  }
  // Qt's readers and the conversion after them allocate as they go; a file that asks for more
  // memory than there is must not end the program.
  try {
    return DecodeOtherFormat(bytes, out, error);
  } catch (const std::bad_alloc&) {
    error = OutOfMemoryText();
  } catch (const std::length_error&) {
    error = OutOfMemoryText();
  }
  return false;
}

bool EncodeImageFile(const bmp::Image& image, ImageFileFormat format, QByteArray& bytes,
                     QString& error) {
  if (!IsWritable(image)) {
    error = QStringLiteral("该图像无法写成图像文件。");
    return false;
  }
  try {
    if (format != ImageFileFormat::Bmp) return EncodeOtherFormat(image, format, bytes, error);
    const std::vector<unsigned char> encoded = bmp::Encode(image);
    if (encoded.empty()) {
      error =
          bmp::IsEncodable(image) ? OutOfMemoryText() : QStringLiteral("该图像无法写成位图文件。");
      return false;
    }
    bytes = QByteArray(reinterpret_cast<const char*>(encoded.data()),
                       static_cast<qsizetype>(encoded.size()));
    return true;
  } catch (const std::bad_alloc&) {
    error = OutOfMemoryText();
  }
  return false;
}

bool HoldsImageExactly(const QString& path, const bmp::Image& image) {
  if (!HasEnding(path, SavedEndings())) return false;
  switch (SaveFormatOfName(path)) {
    case ImageFileFormat::Jpeg:
      return false;
    case ImageFileFormat::Pgm:
      return HasGrayPalette(image);
    default:
      return true;
  }
}

std::string FileSystemPath(const QString& path) {
#ifdef _WIN32
  return path.toStdString();  // UTF-8, which the Win32 side turns into the system's UTF-16
#else
  return QFile::encodeName(path).toStdString();
#endif
}

bool ReadImageFile(const QString& path, bmp::Image& out, QString& error) {
  // Only regular files: a FIFO would block, a device could fill the memory.
  std::vector<unsigned char> bytes;
  const FileProblem problem = ReadWholeFile(FileSystemPath(path), kLargestFile, bytes);
  if (problem != FileProblem::None) {
    error = problem == FileProblem::OutOfMemory ? OutOfMemoryText() : ReadProblemText(problem);
    return false;
  }
  return DecodeImageFile(bytes, out, error);
}

bool WriteImageFile(const QString& path, const bmp::Image& image, QString& error) {
  QByteArray bytes;
  // Encoding comes first and the && stops there on failure, so an image that cannot be encoded
  // leaves an existing file untouched.
  return EncodeImageFile(image, SaveFormatOfName(path), bytes, error) &&
         WriteFileAtomically(path, bytes, error);
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const FileProblem problem =
      WriteWholeFile(FileSystemPath(path), {data, static_cast<std::size_t>(bytes.size())});
  if (problem == FileProblem::None) return true;
  error = WriteProblemText(problem);
  return false;
}

QString ReadProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::Missing:
      return QStringLiteral("文件不存在。");
    case FileProblem::Folder:
      return QStringLiteral("这是一个文件夹，不是图像文件。");
    case FileProblem::NotRegular:
      return QStringLiteral("不是普通文件。");
    case FileProblem::NoPermission:
      return QStringLiteral("没有读取权限。");
    case FileProblem::TooLarge:
      return QStringLiteral("文件过大。");
    case FileProblem::OutOfMemory:
      return OutOfMemoryText();
    default:
      return QStringLiteral("读取文件时出错。");
  }
}

QString WriteProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::Folder:
      return QStringLiteral("已有同名的文件夹。");
    case FileProblem::NotRegular:
      return QStringLiteral("不是普通文件。");
    case FileProblem::NoFolder:
      return QStringLiteral("文件夹不存在。");
    case FileProblem::NoPermission:
      return QStringLiteral("没有写入权限。");
    case FileProblem::FolderNoPermission:
      return QStringLiteral("文件夹没有写入权限。");
    case FileProblem::DiskFull:
      return QStringLiteral("磁盘空间不足。");
    default:
      return QStringLiteral("写入文件时出错。");
  }
}

}  // namespace quno
