/*
 * Lays out region measurements and classes as tables whose cells exist twice, as text and as
 * numbers. RegionTable and ClassTable set the headers and then append through a TableBuilder,
 * which keeps cells and values in the same shape. Csv joins only the text, under the csvHeader
 * names. A feature number outside the known ones falls back to circularity in name, title and
 * values alike.
 */
#include "operations/result_table.h"

#include "imaging/truncation.h"
#include "operations/parameters.h"
#include "operations/table_text.h"

namespace quno {

namespace {

// Row must come before the first Add, since Add writes to the last row and an empty table has
// none. Each Add pushes to both cells and values, so one row and column index serves both.
class TableBuilder {
 public:
  explicit TableBuilder(ResultTable& table) : table_(table) {}
  TableBuilder& Row() {
    table_.cells.emplace_back();
    table_.values.emplace_back();
    return *this;
  }
  template <class Number>
  TableBuilder& Add(Number value) {
    table_.cells.back().push_back(Cell(value));
    table_.values.back().push_back(static_cast<double>(value));
    return *this;
  }

 private:
  ResultTable& table_;
};

// The feature's name as quno-cli's option writes it (the choices of "classes --feature").
std::string FeatureName(int feature) {
  const OperationDescription* classes = FindOperation("classes");
  const Parameter* parameter = classes ? classes->Find("feature") : nullptr;
  // The feature number is used as an index into the choices, so their order must follow the kBy
  // constants.
  if (!parameter || feature < 0 || feature >= static_cast<int>(parameter->choices.size()))
    return "circularity";
  return parameter->choices[static_cast<std::size_t>(feature)];
}

const char* FeatureTitle(int feature) {
  switch (feature) {
    case kByArea:
      return "面积";
    case kByPerimeter:
      return "周长";
    default:
      return "圆形度";
  }
}

}  // namespace

std::string ResultTable::Csv() const {
  TableText text(csvHeader);
  for (const std::vector<std::string>& row : cells) text.AddRow(row);
  return text.text();
}

ResultTable RegionTable(const RegionMeasurement& regions) {
  ResultTable table;
  table.header = {"编号", "面积", "周长", "圆形度", "重心 x", "重心 y"};
  table.csvHeader = {"number", "area", "perimeter", "circularity", "centroid_x", "centroid_y"};
  TableBuilder rows(table);
  for (int r = 0; r < regions.count; ++r) {
    const auto i = static_cast<std::size_t>(r);
    // The area is a count of samples; the feature table shows it as an integer too.
    rows.Row()
        .Add(r)
        .Add(detail::TruncateToInt(regions.area[i]))
        .Add(regions.perimeter[i])
        .Add(regions.circularity[i])
        .Add(regions.centroidX[i])
        .Add(regions.centroidY[i]);
  }
  return table;
}

ResultTable ClassTable(const RegionMeasurement& regions, const Classification& classification) {
  ResultTable table;
  // The class number takes column 0 here, so the region number moves to column 1.
  table.regionColumn = 1;
  const int feature = classification.feature;
  if (feature == kByCentroid) {
    table.header = {"分类", "区域", "重心 x", "重心 y"};
    table.csvHeader = {"class", "region", "centroid_x", "centroid_y"};
  } else {
    table.header = {"分类", "区域", FeatureTitle(feature)};
    table.csvHeader = {"class", "region", FeatureName(feature)};
  }
  // For the centroid this binds to circularity but is not read; the row loop takes the two
  // centroid arrays instead.
  const std::vector<float>& values = feature == kByArea        ? regions.area
                                     : feature == kByPerimeter ? regions.perimeter
                                                               : regions.circularity;
  TableBuilder rows(table);
  for (int k = 0; k < classification.classCount; ++k) {
    const ClassRecord& record = classification.classes[static_cast<std::size_t>(k)];
    // Stops at kMaxClassMembers even when memberCount is larger.
    for (int m = 0; m < record.memberCount && m < kMaxClassMembers; ++m) {
      const int r = record.members[m];
      // A region number outside the measurement gives no row rather than a read past the arrays.
      if (r < 0 || r >= regions.count) continue;
      const auto i = static_cast<std::size_t>(r);
      rows.Row().Add(k).Add(r);
      if (feature == kByCentroid)
        rows.Add(regions.centroidX[i]).Add(regions.centroidY[i]);
      else
        rows.Add(values[i]);
    }
  }
  return table;
}

}  // namespace quno
