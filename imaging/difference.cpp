/*
 * Compares images plane by plane in two independent steps: one writes a difference plane, the
 * other condenses the difference planes of an image into two figures.
 */
#include "imaging/difference.h"

#include <algorithm>
#include <cstdlib>

#include "imaging/plane.h"

namespace quno {

// Each output sample depends only on the inputs at its own index, so out may be the same plane as
// a or b.
void AbsoluteDifference(const unsigned char* a, const unsigned char* b, unsigned char* out,
                        int xsize, int ysize) {
  const std::size_t samples = PlaneSamples(xsize, ysize);
  for (std::size_t i = 0; i < samples; ++i)
    out[i] = static_cast<unsigned char>(std::abs(int{a[i]} - int{b[i]}));
}

DifferenceSummary SummariseDifference(const std::vector<const unsigned char*>& planes, int xsize,
                                      int ysize) {
  DifferenceSummary summary;
  const std::size_t samples = PlaneSamples(xsize, ysize);
  for (std::size_t i = 0; i < samples; ++i) {
    // Starting at 0 makes an empty plane list yield a summary of zeros. Samples 0, 7 and 3 count
    // as one differing pixel with largest 7.
    int largest = 0;
    for (const unsigned char* plane : planes) largest = std::max<int>(largest, plane[i]);
    if (largest > 0) ++summary.differingPixels;
    summary.largest = std::max(summary.largest, largest);
  }
  return summary;
}

}  // namespace quno
