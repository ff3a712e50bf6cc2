// The image store: one process-wide current image (pixels, size, type, file name) and its
// display bitmap, with BMP files read and written under the user's control. Operations read their
// input from it and put results back; the view draws it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace quno {

// Asks the user for a bitmap file and makes it current: nonzero on success, 0 when cancelled or
// when the file cannot be read (which the user is told about; the current image stays).
int Load_imagefile_bmp();
// Loads the named file as the current image without asking; nonzero on success.
int Load_original_image(QString path);

// Copies the current full path, zero-terminated and cut to the 260 bytes of the buffer.
void GetImageFileName(char* buffer);
// The current full path, however long.
QString ImageFileName();
void PutImageFileName(QString path);

int GetXSize();
int GetYSize();
// Bits per pixel of the current image: 8 gray, 24 colour; other values are shown but are neither.
int GetImageType();
constexpr int kGrayImageType = 8;
constexpr int kColourImageType = 24;

// The identity of the current image: a number that changes whenever another image takes its
// place (a file opened or loaded again, colour converted to gray, the store reset), and stays
// while operations put their results into it with Disp_image or Disp_imageRGB. A dialog's
// snapshot is of the current image as long as the generation it was taken at is current.
unsigned GetImageGeneration();

// Planes of GetXSize() * GetYSize() samples.
void ReadImageData(unsigned char* gray);
void ReadImageDataRGB(unsigned char* red, unsigned char* green, unsigned char* blue);
void Disp_image(const unsigned char* gray);
void Disp_imageRGB(const unsigned char* red, const unsigned char* green, const unsigned char* blue);
void Color_to_mono();

// Write the current image; nonzero on success. A failure is told to the user and leaves any
// existing file as it was.
int Save_imagefile_bmp();
int SaveAs_imagefile_bmp();

// The display bitmap: what the view draws, always showing the current image.
class CDib {
 public:
  // Colour tables are realised by the display itself here; kept for the drawing protocol.
  void UsePalette(QPainter* painter, bool background) const;
  void Draw(QPainter* painter, QPoint origin, QSize size) const;
  // Header of the current image: its size and bits per pixel.
  QSize size() const;
  int bitCount() const;
  // The current image as a picture, for printing and tests.
  QImage image() const;
};

void CreateDispDib(QWidget* view, int width, int height);
void DeleteDispDib();
// The display bitmap, or null while none has been created.
CDib* GetDib();

// Forgets the current image and the display bitmap (start-up state).
void ResetImageStore();

}  // namespace quno
