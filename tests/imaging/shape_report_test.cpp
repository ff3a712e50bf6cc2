/*
 * Pins the exact text, spacing included, that the feature table, the feature list and the class
 * report give for one fixed pair of regions. The expected strings are written out in full, so a
 * change of column width, decimals or heading fails a comparison. The class report joins two
 * inputs: the records name regions by index, and the feature arrays supply the value printed
 * beside each index.
 */
#include "imaging/shape_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quno {
namespace {

// Two regions as measuring leaves them: a single sample and a 10 x 10 square.
struct TwoRegions {
  std::vector<float> area = {1.0f, 100.0f};
  std::vector<float> perimeter = {5.65685415f, 41.6568527f};
  // 4 pi area / perimeter squared: 12.566 / 32 = 0.3927 for the single sample, 1256.6 / 1735.3 =
  // 0.7242 for the square.
  std::vector<float> circularity = {0.392699093f, 0.724158168f};
  std::vector<int> centroidX = {2, 10};
  std::vector<int> centroidY = {2, 15};

  // The result points into this object's vectors, so the object must outlive it, and the count 2
  // must match their lengths.
  RegionFeatureArrays Arrays() const {
    return {
        2, area.data(), perimeter.data(), circularity.data(), centroidX.data(), centroidY.data()};
  }
};

TEST(FormatFeatureTable, HeaderThenOneLinePerRegion) {
  const TwoRegions regions;
  EXPECT_EQ(FormatFeatureTable(regions.Arrays()),
            "序号    面积    周长       圆形度      重心 \n"
            "  0         1    5.6569    0.3927  (2, 2)\n"
            "  1       100   41.6569    0.7242  (10, 15)\n");
  EXPECT_EQ(FormatFeatureTable({}), "序号    面积    周长       圆形度      重心 \n");
}

struct ListCase {
  int choice;
  const char* text;
};

class FormatFeatureListTest : public testing::TestWithParam<ListCase> {};

TEST_P(FormatFeatureListTest, ListsTheChosenFeature) {
  const TwoRegions regions;
  EXPECT_EQ(FormatFeatureList(regions.Arrays(), GetParam().choice), GetParam().text);
}

// The last case expects a choice of -1 to give the circularity list.
INSTANTIATE_TEST_SUITE_P(Choices, FormatFeatureListTest,
                         testing::Values(ListCase{kByCircularity,
                                                  "序号    圆形度 \n"
                                                  "  0    0.3927\n"
                                                  "  1    0.7242\n"},
                                         ListCase{kByArea,
                                                  "序号    面积 \n"
                                                  "  0         1\n"
                                                  "  1       100\n"},
                                         ListCase{kByPerimeter,
                                                  "序号    周长 \n"
                                                  "  0    5.6569\n"
                                                  "  1   41.6569\n"},
                                         ListCase{kByCentroid,
                                                  "序号    重心 \n"
                                                  "  0  (2, 2)\n"
                                                  "  1  (10, 15)\n"},
                                         ListCase{-1,
                                                  "序号    圆形度 \n"
                                                  "  0    0.3927\n"
                                                  "  1    0.7242\n"}));

// Members are stored by index without growing the record, so the list must fit into it.
ClassRecord WithMembers(std::vector<int> members) {
  ClassRecord record{};
  for (int i = 0; i < static_cast<int>(members.size()); ++i) record.members[i] = members[i];
  record.memberCount = static_cast<int>(members.size());
  return record;
}

TEST(FormatClassReport, ClassLinesThenMembersAreasWithDecimals) {
  const TwoRegions regions;
  const std::vector<ClassRecord> records = {WithMembers({1}), WithMembers({}),
                                            WithMembers({0, 7, -1})};
  // Members 7 and -1 match neither region index, 0 or 1, so class 2 lists region 0 alone; class 1
  // has no members and shows only its heading.
  EXPECT_EQ(FormatClassReport(records.data(), 3, regions.Arrays(), kByArea),
            "分类0\n"
            "  1  100.0000\n"
            "分类1\n"
            "分类2\n"
            "  0    1.0000\n");
  // The count passed in, not the vector's size, limits the report: 1 stops after the first of
  // three records, and 0 gives an empty string.
  EXPECT_EQ(FormatClassReport(records.data(), 1, regions.Arrays(), kByCentroid),
            "分类0\n"
            "  1  (10, 15)\n");
  EXPECT_EQ(FormatClassReport(records.data(), 0, regions.Arrays(), kByArea), "");
}

}  // namespace
}  // namespace quno
