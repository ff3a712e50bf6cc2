// Pattern recognition: k-means classes of regions by one of their features, and the class picture.
#pragma once

#include <vector>

#include "imaging/regions.h"

namespace quno {

// The feature the regions are classified by, numbered as the dialog's radio group numbers them.
// Any other number means circularity.
enum RegionFeatureChoice : int {
  kByCircularity = 0,
  kByArea = 1,
  kByPerimeter = 2,
  kByCentroid = 3,
};

constexpr int kMaxCentreDimension = 20;
constexpr int kMaxClassMembers = 256;

// One class of the k-means clustering. A class that received no member in an assignment has
// dropped out: its centre is NaN from then on, so it is never chosen again.
struct ClassRecord {
  double centre[kMaxCentreDimension];  // the first `dimension` components are used
  int members[kMaxClassMembers];       // region numbers, in the order of assignment
  int memberCount;
};

// 2 for the centroid, 1 for the other features.
int FeatureDimension(int choice);

// The samples of the clustering, one per region: the first components of all regions, followed
// for the centroid by the second components of all regions.
std::vector<double> BuildFeatureMatrix(const RegionFeatureArrays& features, int choice);

// k-means clustering of sampleCount samples of `dimension` components into classCount classes
// (records holds classCount records). Class k starts at sample k; a class beyond the last sample
// has dropped out from the start. Assignment and update alternate until no live centre moves by
// more than 1e-9, or stop at once when a sample is no nearer than 9.9e99 to any live centre. At
// most 256 samples and 20 components are used.
void ClassifyRegions(int classCount, const double* features, int sampleCount, int dimension,
                     ClassRecord* records);

// The live class whose centre is nearest to the sample (Euclidean distance in double precision,
// ties to the lower index), or -1 when none is nearer than 9.9e99 or the sample does not exist.
int NearestClass(int sample, const double* features, int sampleCount, int classCount,
                 const ClassRecord* records, int dimension);

// Moves every centre to the mean of its members (a member-less class drops out). Returns 1 when
// no live centre component moved by more than 1e-9, else 0.
int UpdateCentres(ClassRecord* records, int dimension, const double* features, int sampleCount,
                  int classCount);

// The gray of class j of classCount: 255 - (j + 1) * 100 / classCount, at least 10.
int ClassGray(int classIndex, int classCount);

// Paints every sample of display whose label (100 + r) belongs to a region r that is a member of
// a class with that class's gray, the first class holding r winning. All other samples keep
// their value.
void PaintClasses(const unsigned char* label, unsigned char* display, int xsize, int ysize,
                  const ClassRecord* records, int classCount);

}  // namespace quno
