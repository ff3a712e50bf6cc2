/*
 * Turns one region of a label plane into unit line segments, testing each sample of the region
 * against its four neighbours and emitting the shared side wherever the neighbour is not in the
 * region.
 */
#include "view/region_results.h"

#include "imaging/regions.h"

namespace quno {

std::vector<QLine> RegionOutline(const RegionMeasurement& regions, int region) {
  std::vector<QLine> lines;
  if (region < 0 || region >= regions.count) return lines;
  const int xsize = regions.xsize;
  const int ysize = regions.ysize;
  const int label = kFirstRegionLabel + region;
  // Coordinates beyond the image count as outside, so a region touching the border is closed
  // there.
  const auto inRegion = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < xsize && y < ysize &&
           regions.label[static_cast<std::size_t>(y) * xsize + x] == label;
  };
  for (int y = 0; y < ysize; ++y) {
    for (int x = 0; x < xsize; ++x) {
      if (!inRegion(x, y)) continue;
      if (!inRegion(x, y - 1)) lines.emplace_back(x, y, x + 1, y);
      if (!inRegion(x, y + 1)) lines.emplace_back(x, y + 1, x + 1, y + 1);
      if (!inRegion(x - 1, y)) lines.emplace_back(x, y, x, y + 1);
      if (!inRegion(x + 1, y)) lines.emplace_back(x + 1, y, x + 1, y + 1);
    }
  }
  return lines;
}

}  // namespace quno
