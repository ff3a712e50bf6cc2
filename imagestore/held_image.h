// An image taken out of the store: what an image window keeps of its own image while another
// window's image is current, and what a window's history keeps of the images it showed. It owns
// its samples; they move between the store and their holder and are never copied on the way.
#pragma once

#include <QImage>
#include <QString>
#include <cstddef>

#include "imagestore/bmp_codec.h"

namespace quno {

class HeldImage {
 public:
  HeldImage() = default;
  HeldImage(HeldImage&& other) noexcept;
  HeldImage& operator=(HeldImage&& other) noexcept;
  HeldImage(const HeldImage&) = delete;
  HeldImage& operator=(const HeldImage&) = delete;

  bool empty() const { return image_.width <= 0 || image_.height <= 0; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  // Bits per pixel, as GetImageType reports it once the image is current.
  int type() const { return image_.bitsPerPixel; }
  const QString& fileName() const { return fileName_; }
  // The memory of the samples and the palette.
  std::size_t bytes() const;
  // The image as the view draws it, over the samples themselves (null when empty).
  const QImage& picture() const;
  // Its pixels as the store holds them.
  const bmp::Image& image() const { return image_; }

 private:
  friend struct HeldImageParts;
  bmp::Image image_;
  QString fileName_;
  // The image's identity in the store (GetImageGeneration), kept while it is held, so that a
  // dialog's snapshot of it is current again when it comes back.
  unsigned generation_ = 0;
  mutable QImage picture_;
};

// Moves the current image out of the store, which is then empty (no image, no file name).
HeldImage TakeCurrentImage();
// Makes image the current one, with its file name and identity; the store's image goes.
void MakeCurrent(HeldImage image);
// Exchanges the current image with image.
void SwapCurrentImage(HeldImage& image);

// What a window's history needs of the store: the image that a change of the current image
// replaces. Disp_image, Disp_imageRGB, Color_to_mono and Load_original_image ask the keeper before
// they change the image and, when it wants it, hand over the image they replace (moved, not
// copied; a load inside a restore point hands it over when the restore point is committed).
class ReplacedImageKeeper {
 public:
  virtual bool WantsReplacedImage() const = 0;
  virtual void KeepReplacedImage(HeldImage image) = 0;

 protected:
  ~ReplacedImageKeeper() = default;
};
// One keeper at a time (null for none).
void SetReplacedImageKeeper(ReplacedImageKeeper* keeper);
ReplacedImageKeeper* GetReplacedImageKeeper();

}  // namespace quno
