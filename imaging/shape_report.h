// The shape dialogs' reports as text: the feature table, the feature list and the class report.
#pragma once

#include <string>

#include "imaging/recognition.h"
#include "imaging/regions.h"

namespace quno {

// The texts that the shape dialogs show in message boxes, formatted by the C library: the decimal
// point is that of the current C locale (LC_NUMERIC).

// A header line, then per region: its number, area (truncated), perimeter, circularity and
// centroid.
std::string FormatFeatureTable(const RegionFeatureArrays& features);

// A header line naming the chosen feature, then per region its number and that feature (the
// area truncated, the centroid as "(x, y)").
std::string FormatFeatureList(const RegionFeatureArrays& features, int choice);

// Per class a line "分类j", then per member its region number and the chosen feature (the area
// with four decimals, the centroid as "(x, y)"). Members that are not regions are left out.
std::string FormatClassReport(const ClassRecord* records, int classCount,
                              const RegionFeatureArrays& features, int choice);

}  // namespace quno
