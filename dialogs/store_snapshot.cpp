#include "dialogs/store_snapshot.h"

#include "framework/invalidate.h"
#include "imagestore/imagestore.h"

namespace quno {

std::size_t PlaneSamples(int xsize, int ysize) {
  if (xsize <= 0 || ysize <= 0) return 0;
  return static_cast<std::size_t>(xsize) * static_cast<std::size_t>(ysize);
}

void TakeGraySnapshot(int& xsize, int& ysize, std::vector<unsigned char>& plane) {
  xsize = GetXSize();
  ysize = GetYSize();
  plane.assign(PlaneSamples(xsize, ysize), 0);
  if (!plane.empty()) ReadImageData(plane.data());
}

bool MatchesStoreSize(int xsize, int ysize) {
  return xsize == GetXSize() && ysize == GetYSize();
}

bool ShowGrayPlane(const std::vector<unsigned char>& plane, int xsize, int ysize, QWidget* view) {
  if (plane.empty() || !MatchesStoreSize(xsize, ysize)) return false;
  Disp_image(plane.data());
  fw::InvalidateWindow(view);
  return true;
}

void FreePlane(std::vector<unsigned char>& plane) {
  std::vector<unsigned char>().swap(plane);
}

}  // namespace quno
