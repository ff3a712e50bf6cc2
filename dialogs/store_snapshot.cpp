#include "dialogs/store_snapshot.h"

#include <QString>

#include "framework/invalidate.h"
#include "framework/message_box.h"
#include "imagestore/imagestore.h"

namespace quno {

namespace {

int ImageTypeOf(ImageKind kind) {
  return kind == ImageKind::Gray ? kGrayImageType : kColourImageType;
}

void FreePlane(Plane& plane) {
  Plane().swap(plane);
}

}  // namespace

StoreSnapshot::StoreSnapshot(ImageKind kind, const char* wrongKindMessage,
                             std::initializer_list<Plane*> resultPlanes)
    : kind_(kind), wrongKindMessage_(wrongKindMessage), resultPlanes_(resultPlanes) {}

void StoreSnapshot::Take() {
  taken_ = true;
  generation_ = GetImageGeneration();
  xsize_ = GetXSize();
  ysize_ = GetYSize();
  const std::size_t count = samples();
  if (kind_ == ImageKind::Gray) {
    gray_.assign(count, 0);
    if (count) ReadImageData(gray_.data());
  } else {
    red_.assign(count, 0);
    green_.assign(count, 0);
    blue_.assign(count, 0);
    if (count) ReadImageDataRGB(red_.data(), green_.data(), blue_.data());
  }
  for (Plane* plane : resultPlanes_) plane->assign(count, 0);
}

bool StoreSnapshot::IsCurrent() const {
  return taken_ && generation_ == GetImageGeneration();
}

bool StoreSnapshot::EnsureCurrent(QWidget* messageParent) {
  if (GetImageType() != ImageTypeOf(kind_)) {
    fw::MessageBox(messageParent, QString::fromUtf8(wrongKindMessage_));
    return false;
  }
  if (!IsCurrent()) Take();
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
  for (Plane* plane : {&gray_, &red_, &green_, &blue_}) FreePlane(*plane);
  for (Plane* plane : resultPlanes_) FreePlane(*plane);
}

}  // namespace quno
