#include "dialogs/store_snapshot.h"

#include <QString>

#include "framework/invalidate.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"

namespace quno {

namespace {

void FreePlane(Plane& plane) {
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
  if (!AllocatePlanes(PlaneSamples(xsize, ysize))) {
    Release();
    fw::MessageBox(messageParent, QString::fromUtf8(kOutOfMemoryText));
    return false;
  }
  taken_ = true;
  generation_ = GetImageGeneration();
  xsize_ = xsize;
  ysize_ = ysize;
  if (samples() == 0) return true;
  if (kind_ == ImageKind::Gray)
    ReadImageData(gray_.data());
  else
    ReadImageDataRGB(red_.data(), green_.data(), blue_.data());
  return true;
}

bool StoreSnapshot::AllocatePlanes(std::size_t count) {
  std::vector<Plane*> planes(resultPlanes_);
  if (kind_ == ImageKind::Gray)
    planes.push_back(&gray_);
  else
    planes.insert(planes.end(), {&red_, &green_, &blue_});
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
  if (!taken_ || GetXSize() != xsize_ || GetYSize() != ysize_) {
    generation_ = 0;
    taken_ = false;
    return false;
  }
  generation_ = GetImageGeneration();
  return true;
}

bool StoreSnapshot::CanShow(const Plane& plane) const {
  return IsCurrent() && !plane.empty() && plane.size() == samples();
}

bool StoreSnapshot::ShowGray(const Plane& gray, QWidget* view) const {
  if (!CanShow(gray)) return false;
  Disp_image(gray.data());
  fw::InvalidateWindow(view);
  return true;
}

bool StoreSnapshot::ShowColour(const Plane& red, const Plane& green, const Plane& blue,
                               QWidget* view) const {
  if (!CanShow(red) || !CanShow(green) || !CanShow(blue)) return false;
  Disp_imageRGB(red.data(), green.data(), blue.data());
  fw::InvalidateWindow(view);
  return true;
}

void StoreSnapshot::Release() {
  taken_ = false;
  xsize_ = 0;
  ysize_ = 0;
  for (Plane* plane : {&gray_, &red_, &green_, &blue_}) FreePlane(*plane);
  for (Plane* plane : resultPlanes_) FreePlane(*plane);
}

}  // namespace quno
