// Planes: row-major arrays of xsize * ysize unsigned 8-bit samples, sample (x, y) at index
// y * xsize + x, rows back to back.
#pragma once

#include <cstddef>

namespace quno {

// Number of samples of an xsize x ysize plane; 0 for empty or negative sizes.
inline std::size_t PlaneSamples(int xsize, int ysize) {
  if (xsize <= 0 || ysize <= 0) return 0;
  return static_cast<std::size_t>(xsize) * static_cast<std::size_t>(ysize);
}

}  // namespace quno
