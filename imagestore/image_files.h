// Image files in every format QUNO opens and saves, as the image store holds images (bmp::Image):
// Windows bitmaps through QUNO's own codec, PNG, TIFF, JPEG, GIF and PGM/PPM through Qt's image
// readers and writers. Needs Qt's GUI module for QImage, never Widgets, and no display.
//
// Reading. A file whose contents start with "BM" is a Windows bitmap and keeps its own depth, so
// that the store's types hold: 8 bits per pixel are a gray image (its samples are the gray levels
// of its palette entries), 24 bits a colour image, any other depth neither. Any other file is
// decoded by Qt when its contents are PNG, JPEG, TIFF, GIF, PGM or PPM, whatever its name; the
// other formats Qt's plugins know (icons, TGA, XPM, WebP, ...) are refused before any of their
// readers runs. An image whose pixels are all gray opens as an 8-bit gray image over the palette
// of the 256 levels, anything else as a 24-bit colour image. 16-bit samples are reduced to 8
// bits, transparent pixels are laid over white, and a photo's recorded orientation is applied.
// A reader short of memory is told as such (kOutOfMemoryText), never let through as an
// exception.
//
// Saving. The file name's ending chooses the format: .png, .tif or .tiff, .jpg or .jpeg, .pgm or
// .ppm; every other name is written as a Windows bitmap. A gray image stays an 8-bit gray image
// in every format (PPM, which has only colour, holds it as three equal channels); PGM takes gray
// images only.
//
// Errors are short Chinese sentences for the user, as the BMP codec's are.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>
#include <string>

#include "imagestore/bmp_codec.h"
#include "imagestore/file_io.h"

namespace quno {

enum class ImageFileFormat { Bmp, Png, Tiff, Jpeg, Pgm, Ppm };

// The format a file of this name is saved in.
ImageFileFormat SaveFormatOfName(const QString& path);

// The endings (lower case, without the dot) of the files that are saved in each format, and of
// the files that are read: every saved format and GIF.
QStringList SavedEndings();
QStringList ReadEndings();
bool HasEnding(const QString& path, const QStringList& endings);

// The usual ending of a format: "bmp", "png", "tif", "jpg", "pgm", "ppm".
QString EndingOfFormat(ImageFileFormat format);

// A whole file's contents decoded into out; false with the reason in error, out untouched.
bool DecodeImageFile(std::span<const unsigned char> bytes, bmp::Image& out, QString& error);

// An image encoded as a file of the format; false with the reason in error.
bool EncodeImageFile(const bmp::Image& image, ImageFileFormat format, QByteArray& bytes,
                     QString& error);

// The format of the file at path could hold the image exactly if it were saved there by its
// name: BMP, PNG, TIFF and PPM hold every image, PGM gray ones; JPEG is lossy, and a name with
// any other ending (GIF among them) names a format that is not written.
bool HoldsImageExactly(const QString& path, const bmp::Image& image);

// The path as the whole-file reads and writes take it: in the file system's encoding, UTF-8 on
// Windows.
std::string FileSystemPath(const QString& path);

// Reads and decodes a regular file (devices, FIFOs and folders are refused before anything is
// read, files above 1 GiB as too large).
bool ReadImageFile(const QString& path, bmp::Image& out, QString& error);

// Encodes the image in the format its name asks for and writes it atomically.
bool WriteImageFile(const QString& path, const bmp::Image& image, QString& error);

// Writes the bytes through a temporary file in the same folder that replaces the target only
// when every byte is written and flushed to the disk (WriteWholeFile): on failure an existing
// file stays as it was and no partial file is left.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error);

// Why a file could not be read or written, as a sentence for the user.
QString ReadProblemText(FileProblem problem);
QString WriteProblemText(FileProblem problem);

}  // namespace quno
