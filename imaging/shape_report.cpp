/*
 * Turns measured region features into the plain text of three reports: a table of all features, a
 * list of one feature, and one feature grouped by class. Each public function builds a string line
 * by line through AppendFormatted. The list and the class report first normalise the choice and
 * then share AppendFeature, so they differ only in how they print an area. Nothing is kept between
 * calls, and the feature arrays are only read.
 */
#include "imaging/floating_point.h"

#include "imaging/shape_report.h"

#include <algorithm>
#include <cstdio>

#include "imaging/truncation.h"

namespace quno {
namespace {

constexpr const char* kTableHeader = "序号    面积    周长       圆形度      重心 \n";
constexpr const char* kTableLine = "%3d  %8d  %8.4f  %8.4f  (%d, %d)\n";
// Indexed directly by the choice, so the order (circularity, area, perimeter, centroid) must match
// the values of the kBy constants.
constexpr const char* kListHeaders[] = {"序号    圆形度 \n", "序号    面积 \n", "序号    周长 \n",
                                        "序号    重心 \n"};
constexpr const char* kNumberAndDecimal = "%3d  %8.4f\n";
constexpr const char* kNumberAndInteger = "%3d  %8d\n";
constexpr const char* kNumberAndPosition = "%3d  (%d, %d)\n";
constexpr const char* kClassLine = "分类%d\n";

// The values must match the conversions in format by type and number, since they pass through C
// variadic arguments.
template <typename... Values>
void AppendFormatted(std::string& text, const char* format, Values... values) {
  char line[512];  // wider than any line of three numbers and two floats
  const int length = std::snprintf(line, sizeof line, format, values...);
  // snprintf returns the untruncated length, so it is capped at the 511 characters that line can
  // hold; a negative result (an error) appends nothing.
  if (length > 0) text.append(line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
}

// Any unknown choice becomes circularity, which also keeps the index into kListHeaders in range.
int ValidChoice(int choice) {
  return choice == kByArea || choice == kByPerimeter || choice == kByCentroid ? choice
                                                                              : kByCircularity;
}

double FeatureValue(const RegionFeatureArrays& features, int choice, int region) {
  switch (choice) {
    case kByArea:
      return features.area[region];
    case kByPerimeter:
      return features.perimeter[region];
    default:
      return features.circularity[region];
  }
}

// One line of the list or the report: the region number and its feature.
void AppendFeature(std::string& text, const RegionFeatureArrays& features, int choice, int region,
                   bool areaAsInteger) {
  if (choice == kByCentroid) {
    AppendFormatted(text, kNumberAndPosition, region, features.centroidX[region],
                    features.centroidY[region]);
  } else if (choice == kByArea && areaAsInteger) {
    // An area of 12 prints as "12" here, but as "12.0000" in the class report, which takes the
    // branch below.
    AppendFormatted(text, kNumberAndInteger, region, detail::TruncateToInt(features.area[region]));
  } else {
    AppendFormatted(text, kNumberAndDecimal, region, FeatureValue(features, choice, region));
  }
}

}  // namespace

std::string FormatFeatureTable(const RegionFeatureArrays& features) {
  std::string text = kTableHeader;
  for (int r = 0; r < features.count; ++r) {
    AppendFormatted(text, kTableLine, r, detail::TruncateToInt(features.area[r]),
                    static_cast<double>(features.perimeter[r]),
                    static_cast<double>(features.circularity[r]), features.centroidX[r],
                    features.centroidY[r]);
  }
  return text;
}

std::string FormatFeatureList(const RegionFeatureArrays& features, int choice) {
  choice = ValidChoice(choice);
  std::string text = kListHeaders[choice];
  for (int r = 0; r < features.count; ++r) AppendFeature(text, features, choice, r, true);
  return text;
}

std::string FormatClassReport(const ClassRecord* records, int classCount,
                              const RegionFeatureArrays& features, int choice) {
  choice = ValidChoice(choice);
  std::string text;
  for (int j = 0; j < classCount; ++j) {
    AppendFormatted(text, kClassLine, j);
    // Keeps the loop inside the members array even if the stored count is negative or too large.
    const int members = std::clamp(records[j].memberCount, 0, kMaxClassMembers);
    for (int m = 0; m < members; ++m) {
      const int region = records[j].members[m];
      if (region >= 0 && region < features.count)
        AppendFeature(text, features, choice, region, false);
    }
  }
  return text;
}

}  // namespace quno
