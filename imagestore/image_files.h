// Image files in every format QUNO opens and saves, as the image store holds images (bmp::Image):
// Windows bitmaps through QUNO's own codec, PNG, TIFF, JPEG, GIF and PGM/PPM through Qt's image
// readers and writers. Needs Qt's GUI module for QImage, never Widgets, and no display.
//
// Reading. A file whose contents start with "BM" is a Windows bitmap and keeps its own depth, so
// that the store's types hold: 8 bits per pixel are a gray image (its samples are the gray levels
// of its palette entries), 24 bits a colour image, any other depth neither. Any other file is
// decoded by Qt, whatever its name: an image whose pixels are all gray opens as an 8-bit gray
// image over the palette of the 256 levels, anything else as a 24-bit colour image. 16-bit
// samples are reduced to 8 bits, transparent pixels are laid over white, and a photo's recorded
// orientation is applied.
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

#include "imagestore/bmp_codec.h"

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

// Reads and decodes a regular file (devices, FIFOs and folders are refused before anything is
// read, files above 1 GiB as too large).
bool ReadImageFile(const QString& path, bmp::Image& out, QString& error);

// Encodes the image in the format its name asks for and writes it atomically.
bool WriteImageFile(const QString& path, const bmp::Image& image, QString& error);

// Writes the bytes through a temporary file in the same folder that replaces the target only
// when it is complete: on failure an existing file stays as it was and no partial file is left.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error);

}  // namespace quno
