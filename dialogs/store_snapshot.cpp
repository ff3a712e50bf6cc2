/*
 * Copies the store's image into planes of the dialog's own and lets pictures back into the store
 * only while the two still belong together. Take() records the store's generation number beside
 * the copied planes; IsCurrent() compares it with the store's present one, and both Show functions
 * write nothing when they differ. EnsureCurrent() then takes a new snapshot, while Adopt() keeps
 * the old planes and accepts the store's present generation for them.
 */
#include "dialogs/store_snapshot.h"

#include <QString>

#include "dialogs/origin_report.h"
#include "framework/invalidate.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"

namespace quno {

namespace {

void FreePlane(Plane& plane) {
  // The swap hands the buffer to a temporary that frees it at the end of the statement; clear()
  // would keep the capacity.
  Plane().swap(plane);
}

}  // namespace

StoreSnapshot::StoreSnapshot(ImageKind kind, const char* wrongKindMessage,
                             std::initializer_list<Plane*> resultPlanes)
    : kind_(kind), wrongKindMessage_(wrongKindMessage), resultPlanes_(resultPlanes) {}

bool StoreSnapshot::Take(QWidget* messageParent) {
  // The old snapshot goes first: its memory may be just what the new one needs.
  Release();
  const int xsize = GetXSize();
  const int ysize = GetYSize();
  auto image = std::make_shared<ImagePlanes>();
  if (!AllocatePlanes(*image, PlaneSamples(xsize, ysize))) {
    // Allocation stops at the first plane that fails, so result planes already resized are emptied
    // again here.
    Release();
    fw::MessageBox(messageParent, QString::fromUtf8(kOutOfMemoryText));
    return false;
  }
  taken_ = true;
  generation_ = GetImageGeneration();
  xsize_ = xsize;
  ysize_ = ysize;
  image->kind = kind_;
  image->xsize = xsize;
  image->ysize = ysize;
  image_ = std::move(image);
  if (samples() == 0) return true;
  if (kind_ == ImageKind::Gray)
    ReadImageData(image_->gray.data());
  else
    ReadImageDataRGB(image_->colour.red.data(), image_->colour.green.data(),
                     image_->colour.blue.data());
  return true;
}

bool StoreSnapshot::AllocatePlanes(ImagePlanes& image, std::size_t count) {
  std::vector<Plane*> planes(resultPlanes_);
  if (kind_ == ImageKind::Gray)
    planes.push_back(&image.gray);
  else
    planes.insert(planes.end(), {&image.colour.red, &image.colour.green, &image.colour.blue});
  for (Plane* plane : planes)
    if (!TryResize(*plane, count)) return false;
  return true;
}

bool StoreSnapshot::IsCurrent() const {
  return taken_ && generation_ == GetImageGeneration();
}

// The kind is asked of another image only: a colour dialog's gray picture in the store is still
// the image its snapshot came from.
bool StoreSnapshot::EnsureCurrent(QWidget* messageParent) {
  if (IsCurrent()) return true;
  if (GetImageType() != ImageTypeOf(kind_)) {
    fw::MessageBox(messageParent, QString::fromUtf8(wrongKindMessage_));
    return false;
  }
  return Take(messageParent);
}

bool StoreSnapshot::Adopt() {
  // Both sides must agree, not just the sample count: 200 by 100 and 100 by 200 both give 20000
  // samples, but their rows differ.
  if (!taken_ || GetXSize() != xsize_ || GetYSize() != ysize_) {
    generation_ = 0;
    taken_ = false;
    return false;
  }
  generation_ = GetImageGeneration();
  return true;
}

bool StoreSnapshot::CanShow(const Plane& plane) const {
  // Without the empty test, a snapshot of zero size would accept an empty plane, as 0 equals 0.
  return IsCurrent() && !plane.empty() && plane.size() == samples();
}

bool StoreSnapshot::ShowGray(const Plane& gray, QWidget* view, ImageOrigin origin) const {
  if (!CanShow(gray)) return false;
  Disp_image(gray.data());
  ReportOrigin(std::move(origin));
  fw::InvalidateWindow(view);
  return true;
}

bool StoreSnapshot::ShowColour(const Plane& red, const Plane& green, const Plane& blue,
                               QWidget* view, ImageOrigin origin) const {
  if (!CanShow(red) || !CanShow(green) || !CanShow(blue)) return false;
  Disp_imageRGB(red.data(), green.data(), blue.data());
  ReportOrigin(std::move(origin));
  fw::InvalidateWindow(view);
  return true;
}

ImageOrigin StoreSnapshot::MadeBy(Invocation invocation) const {
  // The origin shares the planes, so they outlive Release(); a later Take() fills a new
  // ImagePlanes and leaves these unchanged.
  return {std::move(invocation), image_, {}};
}

ImageOrigin StoreSnapshot::Itself() const {
  return {std::nullopt, image_, {}};
}

void StoreSnapshot::Release() {
  taken_ = false;
  xsize_ = 0;
  ysize_ = 0;
  // The planes go with the last step that keeps them.
  image_.reset();
  for (Plane* plane : resultPlanes_) FreePlane(*plane);
}

}  // namespace quno
