/*
 * Checks the clustering of image regions into classes, from the feature matrix through to the gray
 * levels painted on screen. The matrix is built from per-region arrays, the clustering fills
 * caller-owned records with a centre and a member list, and painting reads those records back. The
 * nearest-class and centre-update steps are also driven directly with records set by hand. Two
 * conventions run through the expectations: a tie goes to the lower class number, and a NaN centre
 * marks a class that has dropped out.
 */
#include "imaging/recognition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::GrayImage;

using Members = std::vector<std::vector<int>>;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Serves both as a bad sample value and as the centre of a dropped class.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Clamps only the size of the record vector, because a negative count cast to size_t would ask for
// a huge allocation. The count itself is passed on unclamped, so the tests still exercise negative
// values.
std::vector<ClassRecord> Classify(int classCount, const std::vector<double>& matrix,
                                  int sampleCount, int dimension) {
  std::vector<ClassRecord> records(static_cast<std::size_t>(std::max(classCount, 0)));
  ClassifyRegions(classCount, matrix.data(), sampleCount, dimension, records.data());
  return records;
}

// Only the first memberCount entries of a list are meaningful, so records are compared through
// this copy and not through their full arrays.
Members MembersOf(const std::vector<ClassRecord>& records) {
  Members members;
  for (const ClassRecord& record : records) {
    members.emplace_back(record.members, record.members + record.memberCount);
  }
  return members;
}

TEST(ClassifyRegions, SplitsSmallAndLargeAreas) {
  // The first samples are the starting centres, 10 and 12. At first 12, 100 and 104 all go to
  // class 1, whose mean becomes 72. Now 12 is nearer to 10 than to 72 and changes class, which
  // leaves the centres at 11 and 102.
  const std::vector<ClassRecord> records = Classify(2, {10, 12, 100, 104}, 4, 1);
  EXPECT_EQ(MembersOf(records), (Members{{0, 1}, {2, 3}}));
  EXPECT_EQ(records[0].centre[0], 11.0);
  EXPECT_EQ(records[1].centre[0], 102.0);
}

// Classes 0 and 1 start at equal centres; ties go to class 0, so class 1 never gets a member.
TEST(ClassifyRegions, EqualStartingCentresLetTheHigherClassDropOut) {
  const std::vector<ClassRecord> records = Classify(2, {10, 10, 50}, 3, 1);
  EXPECT_EQ(MembersOf(records), (Members{{0, 1, 2}, {}}));
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(records[1].centre[0]));
}

TEST(ClassifyRegions, ByCentroidGroupsNearbyRegions) {
  // One region of each group first: they are the starting centres.
  const std::vector<int> x = {10, 100, 11, 12, 98};
  const std::vector<int> y = {10, 90, 200, 11, 95};
  const std::vector<float> unused(x.size());
  const RegionFeatureArrays features{5,        unused.data(), unused.data(), unused.data(),
                                     x.data(), y.data()};
  const std::vector<double> matrix = BuildFeatureMatrix(features, kByCentroid);
  // The matrix is stored component by component: all x values, then all y values. Component d of
  // sample i is at d * sampleCount + i.
  EXPECT_EQ(matrix, (std::vector<double>{10, 100, 11, 12, 98, 10, 90, 200, 11, 95}));
  ASSERT_EQ(FeatureDimension(kByCentroid), 2);
  // Region 2 has nearly the same x as region 0 but y is 200, so it stays alone only if both
  // components count towards the distance.
  EXPECT_EQ(MembersOf(Classify(3, matrix, 5, 2)), (Members{{0, 3}, {1, 4}, {2}}));
}

TEST(BuildFeatureMatrix, TakesTheChosenFeature) {
  const std::vector<float> area = {1, 9};
  const std::vector<float> perimeter = {5.5f, 13.25f};
  const std::vector<float> circularity = {0.25f, 0.5f};
  const std::vector<int> centre = {0, 0};
  const RegionFeatureArrays features{
      2, area.data(), perimeter.data(), circularity.data(), centre.data(), centre.data()};
  // The feature values are exact in binary, so the conversion from float to double allows
  // comparison without a tolerance.
  EXPECT_EQ(BuildFeatureMatrix(features, kByCircularity), (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(BuildFeatureMatrix(features, kByArea), (std::vector<double>{1, 9}));
  EXPECT_EQ(BuildFeatureMatrix(features, kByPerimeter), (std::vector<double>{5.5, 13.25}));
  // An unknown feature number falls back to circularity.
  EXPECT_EQ(BuildFeatureMatrix(features, 7), (std::vector<double>{0.25, 0.5}));
  EXPECT_EQ(FeatureDimension(kByArea), 1);
}

TEST(NearestClass, TiesGoLowDroppedClassesNeverWin) {
  const std::vector<double> matrix = {5, 20};
  std::vector<ClassRecord> records(3);
  records[0].centre[0] = 3;
  records[1].centre[0] = 7;
  records[2].centre[0] = kNaN;
  EXPECT_EQ(NearestClass(0, matrix.data(), 2, 3, records.data(), 1), 0);  // 2 against 2
  // Sample 20 is 17 away from centre 3 and 13 away from centre 7.
  EXPECT_EQ(NearestClass(1, matrix.data(), 2, 3, records.data(), 1), 1);
  records[0].centre[0] = kNaN;
  records[1].centre[0] = kNaN;
  EXPECT_EQ(NearestClass(1, matrix.data(), 2, 3, records.data(), 1), -1);
  EXPECT_EQ(NearestClass(2, matrix.data(), 2, 3, records.data(), 1), -1);  // no such sample
  EXPECT_EQ(NearestClass(-1, matrix.data(), 2, 3, records.data(), 1), -1);
}

TEST(UpdateCentres, ConvergedWhenNoCentreMoves) {
  const std::vector<double> matrix = {2, 4, 9};
  std::vector<ClassRecord> records(2);
  records[0].centre[0] = 3;
  records[0].members[0] = 0;
  records[0].members[1] = 1;
  records[0].memberCount = 2;
  records[1].centre[0] = 8;  // no member: drops out, which does not count as moving
  // The mean of samples 0 and 1 is (2 + 4) / 2 = 3, equal to the stored centre, so the result is 1
  // for converged.
  EXPECT_EQ(UpdateCentres(records.data(), 1, matrix.data(), 3, 2), 1);
  EXPECT_TRUE(std::isnan(records[1].centre[0]));
  // Members 0 and 2 now give (2 + 9) / 2 = 5.5, so the centre moves from 3 and the result is 0.
  records[0].members[1] = 2;
  EXPECT_EQ(UpdateCentres(records.data(), 1, matrix.data(), 3, 2), 0);
  EXPECT_EQ(records[0].centre[0], 5.5);
}

struct ClassCountCase {
  const char* name;
  int classCount;
  std::vector<double> matrix;
  int sampleCount;
  int dimension;
  Members expected;
};

class ClassifySafetyTest : public testing::TestWithParam<ClassCountCase> {};

TEST_P(ClassifySafetyTest, GivesADefinedResult) {
  const ClassCountCase& c = GetParam();
  EXPECT_EQ(MembersOf(Classify(c.classCount, c.matrix, c.sampleCount, c.dimension)), c.expected);
}

std::vector<double> Ramp(int count) {
  std::vector<double> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values[i] = i;
  return values;
}

std::vector<int> FirstNumbers(int count) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[i] = i;
  return numbers;
}

// In NaNSampleStops, sample 0 joins class 0, then sample 1 finds no class, so sample 2 is never
// assigned and class 1 stays empty. InfiniteSampleStops ends the same way, although 12 lies close
// to centre 10. In the last case regions 256 to 299 are left out of the full list.
INSTANTIATE_TEST_SUITE_P(
    Counts, ClassifySafetyTest,
    testing::Values(
        ClassCountCase{"NoClasses", 0, {1, 2, 3}, 3, 1, {}},
        ClassCountCase{"NegativeClassCount", -5, {1, 2, 3}, 3, 1, {}},
        // Classes beyond the last sample have no centre from the start.
        ClassCountCase{"MoreClassesThanSamples", 5, {10, 12, 100}, 3, 1, {{0}, {1}, {2}, {}, {}}},
        ClassCountCase{"NoSamples", 2, {}, 0, 1, {{}, {}}},
        ClassCountCase{"NegativeSampleCount", 2, {}, -4, 1, {{}, {}}},
        // A sample no nearer than 9.9e99 to any live centre stops the clustering at once.
        ClassCountCase{"NaNSampleStops", 2, {10, kNaN, 100}, 3, 1, {{0}, {}}},
        ClassCountCase{"InfiniteSampleStops", 2, {10, kInf, 12}, 3, 1, {{0}, {}}},
        ClassCountCase{"HugeValues", 2, {1e200, 1, 2}, 3, 1, {{0}, {1, 2}}},
        // Without components every distance is 0 and the lowest class takes everything.
        ClassCountCase{"NoDimension", 2, {1, 2, 3}, 3, 0, {{0, 1, 2}, {}}},
        ClassCountCase{"NegativeDimension", 2, {1, 2, 3}, 3, -3, {{0, 1, 2}, {}}},
        // A member list holds 256 region numbers.
        ClassCountCase{"MoreSamplesThanAListHolds", 1, Ramp(300), 300, 1, {FirstNumbers(256)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The index into grays is the class number. The list may be shorter than classCount, in which case
// only the leading classes are checked.
struct GrayCase {
  int classCount;
  std::vector<int> grays;
};

class ClassGrayTest : public testing::TestWithParam<GrayCase> {};

TEST_P(ClassGrayTest, LastClassIs155) {
  const GrayCase& c = GetParam();
  for (int j = 0; j < static_cast<int>(c.grays.size()); ++j) {
    EXPECT_EQ(ClassGray(j, c.classCount), c.grays[j]) << "class " << j;
  }
}

// The expected levels equal 255 - (j + 1) * 100 / classCount in integer division. For class 1 of 3
// that is 255 - 66 = 189.
INSTANTIATE_TEST_SUITE_P(Counts, ClassGrayTest,
                         testing::Values(GrayCase{1, {155}}, GrayCase{2, {205, 155}},
                                         GrayCase{3, {222, 189, 155}},
                                         GrayCase{12, {247, 239, 230, 222}}));

TEST(ClassGray, StaysWithinTheLevelsForAnyCount) {
  // Here (j + 1) * 100 would not fit in an int, so this case guards against overflow in the
  // scaling.
  EXPECT_EQ(ClassGray(INT_MAX - 1, INT_MAX), 155);
  EXPECT_EQ(ClassGray(0, INT_MAX), 255);
  EXPECT_EQ(ClassGray(0, 0), 255);
  EXPECT_EQ(ClassGray(0, -3), 255);
}

// Regions 0 .. 3 (areas 10, 12, 100, 104) on a measurement image: paths and a centroid mark.
TEST(PaintClasses, PaintsMemberRegionsAndKeepsEverythingElse) {
  GrayImage labels(6, 2);
  // A region's samples hold 100 plus its number. The values 0, 77 and 255 belong to none of the
  // four regions and must survive.
  const unsigned char regionOf[2][6] = {{100, 100, 0, 101, 0, 102}, {0, 103, 0, 103, 77, 255}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) labels.At(x, y) = regionOf[y][x];
  }
  GrayImage display = labels;
  // Painting looks up the region in labels, not in display, so this mark is painted over with 205
  // while the path sample, whose label is 0, keeps its 255.
  display.At(1, 0) = 255;  // a centroid mark inside region 0
  display.At(2, 0) = 255;  // a path sample
  const std::vector<ClassRecord> records = Classify(2, {10, 12, 100, 104}, 4, 1);
  PaintClasses(labels.data(), display.data(), 6, 2, records.data(), 2);
  const unsigned char expected[2][6] = {{205, 205, 255, 205, 0, 155}, {0, 155, 0, 155, 77, 255}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(display.At(x, y), expected[y][x]) << "(" << x << ", " << y << ")";
    }
  }

  // No class, or a class that dropped out, paints nothing.
  const GrayImage before = display;
  PaintClasses(labels.data(), display.data(), 6, 2, records.data(), 0);
  const std::vector<ClassRecord> dropped = Classify(2, {10, 10, 50}, 3, 1);
  // The offset passes the empty second record as if it were a list of one class.
  PaintClasses(labels.data(), display.data(), 6, 2, dropped.data() + 1, 1);
  EXPECT_EQ(display, before);
}

}  // namespace
}  // namespace quno
