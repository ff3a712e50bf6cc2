// Region measurement, extraction by a feature range and k-means classification, as the feature
// extraction and pattern recognition dialogs and quno-cli run them on a binary image: clear the
// two-pixel frame, label, measure, then extract or classify on the measured regions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "imaging/recognition.h"
#include "imaging/regions.h"
#include "operations/memory.h"
#include "operations/planes.h"

namespace quno {

// The regions of a binary image, labeled and measured. It owns its planes and arrays; the label
// and measurement planes are those of the input's size.
struct RegionMeasurement {
  int xsize = 0;
  int ysize = 0;
  Plane label;     // region r as the sample 100 + r
  Plane measured;  // the measurement image: label with boundary paths and centroids in 255
  int count = 0;   // regions measured
  std::vector<float> area;
  std::vector<float> perimeter;
  std::vector<float> circularity;
  std::vector<int> centroidX;
  std::vector<int> centroidY;

  RegionFeatureArrays features() const;
  // Nothing measured: count 0 and the feature arrays given back (the planes stay).
  void Forget();
};

enum class MeasureOutcome {
  Measured,        // count regions (possibly none)
  TooManyRegions,  // more than kMaxRegions: nothing measured
  OutOfMemory      // labeling or the feature arrays could not have their memory: nothing measured
};

// Clears the two-pixel frame of binary (in place: it is the input as measured), labels it and
// measures its regions into regions, sizing its planes and arrays through memory. Without regions
// the measurement plane is not written.
MeasureOutcome MeasureRegionsOf(unsigned char* binary, int xsize, int ysize,
                                RegionMeasurement& regions, MemoryPolicy& memory = PlainMemory());

// The largest and the smallest area and circularity of the regions, as the feature extraction
// dialog shows them after measuring.
struct MeasuredRanges {
  FeatureRange area;
  FeatureRange circularity;
};
MeasuredRanges RangesOf(const RegionMeasurement& regions);

// The reports of the shape dialogs (imaging/shape_report.h): the feature table, the list of one
// feature, formatted in the current C locale.
std::string FeatureTableReport(const RegionMeasurement& regions);
std::string FeatureListReport(const RegionMeasurement& regions, int feature);

// The binary image as it is measured: a copy of binary with its two-pixel frame cleared.
void ClearFrame(PlaneView binary, unsigned char* out);

// The feature that extraction keeps regions by, and the ranges it keeps by default.
enum class ExtractionFeature { Area, Circularity };
struct ExtractionRanges {
  float areaLower = 1.0f;
  float areaUpper = 100.0f;
  float circularityLower = 0.1f;
  float circularityUpper = 1.0f;
};

// out: the label sample of each region whose feature lies in lower .. upper (both included), 0
// elsewhere.
void ExtractRegionsByFeature(const RegionMeasurement& regions, ExtractionFeature feature,
                             float lower, float upper, unsigned char* out);

// The gray values of original (an image of the regions' size, as its file holds it) where kept
// is not 0, black elsewhere: the kept regions shown with the file's own samples.
void KeepOriginalInRegions(PlaneView original, const unsigned char* kept, unsigned char* out);

// What the regions are classified by, by default.
struct ClassificationParameters {
  int feature = kByCircularity;  // RegionFeatureChoice
  int classCount = 2;
};

// k-means classes of the regions by one feature (RegionFeatureChoice), in its dimension.
struct Classification {
  int feature = kByCircularity;
  int classCount = 0;
  int dimension = 1;
  std::vector<ClassRecord> classes;
};

// The class count must lie in 0 .. the region count (a class beyond the regions would start at a
// region that does not exist): nothing otherwise.
std::optional<Classification> ClassifyRegionsBy(const RegionMeasurement& regions, int feature,
                                                int classCount);

// The class report: per class its members with the feature classified by.
std::string ClassReport(const RegionMeasurement& regions, const Classification& classification);

// Paints each class in its gray over display (the measurement image as shown).
void PaintClassification(const RegionMeasurement& regions, const Classification& classification,
                         unsigned char* display);

}  // namespace quno
