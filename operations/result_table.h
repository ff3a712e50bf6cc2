// The tables of the shape operations as the results window lists them and quno-cli writes them:
// one row per region (number, area, perimeter, circularity, centroid), or one row per member of a
// class (class, region, the feature classified by). Every cell is held as the number it is, for
// sorting, and as it is written: a 32-bit float in the shortest form that reads back as the same
// float, in the C locale. No Qt.
#pragma once

#include <string>
#include <vector>

#include "operations/regions.h"

namespace quno {

struct ResultTable {
  std::vector<std::string> header;     // as the results window names the columns
  std::vector<std::string> csvHeader;  // as quno-cli names them
  std::vector<std::vector<std::string>> cells;
  std::vector<std::vector<double>> values;
  int regionColumn = 0;  // the column that holds the region number

  // The header quno-cli writes, then the rows, fields separated by commas.
  std::string Csv() const;
};

// The regions in their order, numbered from 0; the area as a whole number of samples.
ResultTable RegionTable(const RegionMeasurement& regions);
// The members of each class in class order and member order, with the feature classified by (the
// centroid in two columns).
ResultTable ClassTable(const RegionMeasurement& regions, const Classification& classification);

}  // namespace quno
