// The regions an image window measured last, kept for its results window: the measurement with
// its label plane, the classes when they were classified, the table they give, and the outline of
// a region as it is drawn over the image.
#pragma once

#include <QLine>
#include <optional>
#include <vector>

#include "operations/regions.h"
#include "operations/result_table.h"

namespace quno {

struct RegionResults {
  RegionMeasurement regions;
  std::optional<Classification> classes;
  ResultTable table;  // the classes' table when classified, else the regions'
};

// The edges between the samples of region r and the samples around it, in image pixels: each
// line runs along one side of a sample (from corner to corner), so that drawn over the image it
// outlines the region's samples exactly.
std::vector<QLine> RegionOutline(const RegionMeasurement& regions, int region);

}  // namespace quno
