// The image store: one process-wide current image (pixels, size, type, file name) and its
// display bitmap, with image files read and written under the user's control: Windows bitmaps
// through our own codec; PNG, JPEG, TIFF, PGM/PPM and GIF through Qt's readers and writers
// (imagestore/image_files.h), an image whose pixels are all gray becoming an 8-bit gray image.
// Operations read their input from it and put results back; the view draws it.
//
// The store shows nothing itself: the functions that ask the user (a file to open, a name to save
// under) or tell them of a problem do so through the prompts installed with SetStorePrompts
// (imagestore/store_problem.h), and each has a silent form that returns the problem instead.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "imagestore/image_types.h"
#include "imagestore/store_problem.h"
#include "operations/planes.h"

class QPainter;
class QWidget;

namespace quno {

// Asks the user for an image file and makes it current: nonzero on success, 0 when cancelled or
// when the file cannot be read (which the user is told about; the current image stays). Only
// regular files are read; images of more than 2^26 pixels are refused.
int Load_imagefile_bmp();
// Loads the named file as the current image without asking; nonzero on success.
int Load_original_image(QString path);
// The same, silent: the problem, or none when the file's image is current.
StoreProblem LoadImageFile(const QString& path);

// Copies the current full path, zero-terminated and cut to the 260 bytes of the buffer.
void GetImageFileName(char* buffer);
// The current full path, however long.
QString ImageFileName();
void PutImageFileName(QString path);

int GetXSize();
int GetYSize();
// Bits per pixel of the current image: 8 gray, 24 colour; other values are shown but are neither.
int GetImageType();

// The identity of the current image: a number that changes whenever another image takes its
// place (a file opened or loaded again, colour converted to gray, another window's image made
// current, the store reset), and stays while operations put their results into it with Disp_image
// or Disp_imageRGB. An image that was held aside (held_image.h) comes back with its number. A
// dialog's snapshot is of the current image as long as the generation it was taken at is current.
unsigned GetImageGeneration();

// Planes of GetXSize() * GetYSize() samples. Disp_image, Disp_imageRGB and Color_to_mono tell the
// user when memory runs short and then leave the image as it was.
void ReadImageData(unsigned char* gray);
void ReadImageDataRGB(unsigned char* red, unsigned char* green, unsigned char* blue);
void Disp_image(const unsigned char* gray);
void Disp_imageRGB(const unsigned char* red, const unsigned char* green, const unsigned char* blue);
void Color_to_mono();
// The gray levels of the current image into gray, sized to GetXSize() * GetYSize(): the samples
// of a gray image copied straight into the plane. False, gray as it was, when memory runs short.
bool ReadGrayPlane(Plane& gray);
// Takes gray, a plane of GetXSize() * GetYSize() samples, as the current gray image: its samples
// are moved into the store, not copied: no image-sized memory is needed. A plane
// of another size leaves the image and the plane as they were (false).
bool PutGrayPlane(Plane&& gray);
// Their silent forms: the problem (memory short), the image then as it was.
StoreProblem PutGrayImage(const unsigned char* gray);
StoreProblem PutColourImage(const unsigned char* red, const unsigned char* green,
                            const unsigned char* blue);
StoreProblem ConvertToGray();

// Make a new image without a file current, another image with an identity of its own (a crop, a
// comparison's picture): gray from one plane of xsize * ysize samples, or colour from three. The
// problem (memory short), the current image then as it was.
StoreProblem NewGrayImage(int xsize, int ysize, const unsigned char* gray);
StoreProblem NewColourImage(int xsize, int ysize, const unsigned char* red,
                            const unsigned char* green, const unsigned char* blue);

// One pixel of the current image: its colour as shown, and the gray level a gray operation reads
// there. False, value untouched, outside the image.
struct PixelValue {
  unsigned char gray = 0;
  unsigned char red = 0, green = 0, blue = 0;
};
bool ReadPixel(int x, int y, PixelValue& value);

// Write the current image, in the format the file name's ending asks for (.png, .tif/.tiff,
// .jpg/.jpeg, .pgm/.ppm; a bitmap for every other name); nonzero on success. A failure is told to
// the user and leaves any existing file as it was. Only a regular file or a new name is written.
// When the image's file had an alpha channel, the user is asked first whether to save without it.
//
// "保存" writes exactly what is shown. When the image's file is in a format that cannot hold it
// exactly (HoldsImageExactly: JPEG, GIF or any other ending not written, PGM for colour), the
// user is told why (StoreProblem::Kind::NotExactInItsFormat) and "保存" goes on as "另存为",
// proposing the file's folder and base name with the ending .png. "另存为" to a JPEG name asks
// first (SaveLossily).
int Save_imagefile_bmp();
int SaveAs_imagefile_bmp();
// Writes the current image at path without asking anything: an alpha channel its file had is not
// written. The problem, or none.
StoreProblem SaveImageFile(const QString& path);

// The display bitmap: what the view draws, always showing the current image.
class CDib {
 public:
  // Colour tables are realised by the display itself here; kept for the drawing protocol.
  void UsePalette(QPainter* painter, bool background) const;
  void Draw(QPainter* painter, QPoint origin, QSize size) const;
  // Header of the current image: its size and bits per pixel.
  QSize size() const;
  int bitCount() const;
  // A copy of the display picture, for tests. The picture itself shares the current image's
  // samples: at most 3 bytes a pixel, and nothing to allocate when the image changes.
  QImage image() const;
};

void CreateDispDib(QWidget* view, int width, int height);
void DeleteDispDib();
// The display bitmap, or null while none has been created.
CDib* GetDib();

// Forgets the current image and the display bitmap (start-up state).
void ResetImageStore();

// Makes a command that loads an image all or nothing: while a restore point lives, the image that
// a load (or a result) replaces is kept aside (moved, not copied), and it becomes current again
// when the restore point ends without Commit(), with its file name.
class StoreRestorePoint {
 public:
  StoreRestorePoint();
  ~StoreRestorePoint();
  StoreRestorePoint(const StoreRestorePoint&) = delete;
  StoreRestorePoint& operator=(const StoreRestorePoint&) = delete;
  void Commit();

 private:
  bool committed_ = false;
};

}  // namespace quno
