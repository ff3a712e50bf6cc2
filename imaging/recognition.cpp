// k-means clustering of regions on one feature (Lloyd's algorithm): class k starts at sample k,
// then every sample goes to its nearest live centre and every centre moves to the mean of its
// members, until the centres stay put.
#include "imaging/floating_point.h"

#include "imaging/recognition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "imaging/plane_window.h"

namespace quno {
namespace {

constexpr double kNoClassNearer = 9.9e99;
constexpr double kCentreTolerance = 1e-9;
constexpr double kNoCentre = std::numeric_limits<double>::quiet_NaN();
// Lloyd's algorithm settles within a few dozen passes; the bound only guarantees an end should
// rounding ever make two partitions alternate.
constexpr int kPassLimit = 10000;

int UsableDimension(int dimension) {
  return std::clamp(dimension, 0, kMaxCentreDimension);
}

int UsableMemberCount(const ClassRecord& record) {
  return std::clamp(record.memberCount, 0, kMaxClassMembers);
}

// Component d of sample i: the matrix holds all first components, then all second components.
double Component(const double* features, int sampleCount, int d, int sample) {
  return features[static_cast<std::size_t>(d) * static_cast<std::size_t>(sampleCount) +
                  static_cast<std::size_t>(sample)];
}

void StartClasses(int classCount, const double* features, int sampleCount, int dimension,
                  ClassRecord* records) {
  for (int k = 0; k < classCount; ++k) {
    ClassRecord& record = records[k];
    record = ClassRecord{};
    for (int d = 0; d < dimension; ++d) {
      record.centre[d] = k < sampleCount ? Component(features, sampleCount, d, k) : kNoCentre;
    }
  }
}

// Appends every sample to its nearest class; false when a sample has none.
bool AssignSamples(int classCount, const double* features, int sampleCount, int usedSamples,
                   int dimension, ClassRecord* records) {
  for (int k = 0; k < classCount; ++k) records[k].memberCount = 0;
  for (int i = 0; i < usedSamples; ++i) {
    const int nearest = NearestClass(i, features, sampleCount, classCount, records, dimension);
    if (nearest < 0) return false;
    ClassRecord& record = records[nearest];
    record.members[record.memberCount++] = i;
  }
  return true;
}

// The mean of component d over the members (sum in double precision); NaN without members.
double MeanOfMembers(const ClassRecord& record, int d, const double* features, int sampleCount) {
  double sum = 0.0;
  int members = 0;
  for (int m = 0; m < UsableMemberCount(record); ++m) {
    const int sample = record.members[m];
    if (sample < 0 || sample >= sampleCount) continue;
    sum += Component(features, sampleCount, d, sample);
    ++members;
  }
  return members == 0 ? kNoCentre : sum / members;
}

}  // namespace

int FeatureDimension(int choice) {
  return choice == kByCentroid ? 2 : 1;
}

std::vector<double> BuildFeatureMatrix(const RegionFeatureArrays& features, int choice) {
  const int count = std::max(features.count, 0);
  if (choice == kByCentroid) {
    std::vector<double> matrix(static_cast<std::size_t>(count) * 2);
    for (int r = 0; r < count; ++r) {
      matrix[r] = features.centroidX[r];
      matrix[static_cast<std::size_t>(count) + r] = features.centroidY[r];
    }
    return matrix;
  }
  const float* values = choice == kByArea        ? features.area
                        : choice == kByPerimeter ? features.perimeter
                                                 : features.circularity;
  return std::vector<double>(values, values + count);
}

void ClassifyRegions(int classCount, const double* features, int sampleCount, int dimension,
                     ClassRecord* records) {
  if (classCount <= 0) return;
  sampleCount = std::max(sampleCount, 0);
  // A member list holds 256 region numbers.
  const int usedSamples = std::min(sampleCount, kMaxClassMembers);
  StartClasses(classCount, features, sampleCount, UsableDimension(dimension), records);
  for (int pass = 0; pass < kPassLimit; ++pass) {
    if (!AssignSamples(classCount, features, sampleCount, usedSamples, dimension, records)) return;
    if (UpdateCentres(records, dimension, features, sampleCount, classCount) == 1) return;
  }
}

int NearestClass(int sample, const double* features, int sampleCount, int classCount,
                 const ClassRecord* records, int dimension) {
  if (sample < 0 || sample >= sampleCount) return -1;
  const int components = UsableDimension(dimension);
  double best = kNoClassNearer;
  int nearest = -1;
  for (int k = 0; k < classCount; ++k) {
    double sumOfSquares = 0.0;
    for (int d = 0; d < components; ++d) {
      const double difference = records[k].centre[d] - Component(features, sampleCount, d, sample);
      sumOfSquares += difference * difference;
    }
    // A dropped-out class has a NaN distance, which is never smaller.
    const double distance = std::sqrt(sumOfSquares);
    if (distance < best) {
      best = distance;
      nearest = k;
    }
  }
  return nearest;
}

int UpdateCentres(ClassRecord* records, int dimension, const double* features, int sampleCount,
                  int classCount) {
  const int components = UsableDimension(dimension);
  int converged = 1;
  for (int k = 0; k < classCount; ++k) {
    ClassRecord& record = records[k];
    for (int d = 0; d < components; ++d) {
      const double centre = MeanOfMembers(record, d, features, sampleCount);
      // Comparisons with NaN are false: a dropped-out class never counts against convergence.
      if (std::fabs(centre - record.centre[d]) > kCentreTolerance) converged = 0;
      record.centre[d] = centre;
    }
  }
  return converged;
}

int ClassGray(int classIndex, int classCount) {
  if (classCount <= 0) return 255;
  const long long shade = (static_cast<long long>(classIndex) + 1) * 100 / classCount;
  return static_cast<int>(std::clamp(255 - shade, 10LL, 255LL));
}

void PaintClasses(const unsigned char* label, unsigned char* display, int xsize, int ysize,
                  const ClassRecord* records, int classCount) {
  constexpr int kUnpainted = -1;
  std::array<int, 256> grayOfLabel;
  grayOfLabel.fill(kUnpainted);
  for (int j = 0; j < classCount; ++j) {
    const int gray = ClassGray(j, classCount);
    for (int m = 0; m < UsableMemberCount(records[j]); ++m) {
      const int region = records[j].members[m];
      if (region < 0 || region > 255 - kFirstRegionLabel) continue;
      int& target = grayOfLabel[kFirstRegionLabel + region];
      if (target == kUnpainted) target = gray;
    }
  }
  const std::size_t samples = detail::SampleCount(xsize, ysize);
  for (std::size_t i = 0; i < samples; ++i) {
    const int gray = grayOfLabel[label[i]];
    if (gray != kUnpainted) display[i] = static_cast<unsigned char>(gray);
  }
}

}  // namespace quno
