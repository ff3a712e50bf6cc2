/*
 * Takes a binary image through framing, labeling and measuring, then serves reports, extraction,
 * classification and painting from the result. MeasureRegionsOf comes first: it fills the label
 * plane and the feature arrays, which are indexed by region number. The other measurement
 * functions read that one RegionMeasurement, and a Classification refers to its regions by number,
 * so the two must belong together. Forget empties the count and the arrays before a new
 * measurement and after a failed allocation.
 */
#include "operations/regions.h"

#include <algorithm>

#include "imaging/shape_report.h"

namespace quno {

// The result borrows the arrays; Forget or a new measurement leaves its pointers dangling.
RegionFeatureArrays RegionMeasurement::features() const {
  return {count,           area.data(), perimeter.data(), circularity.data(), centroidX.data(),
          centroidY.data()};
}

void RegionMeasurement::Forget() {
  count = 0;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  for (std::vector<float>* array : {&area, &perimeter, &circularity})
    std::vector<float>().swap(*array);
  for (std::vector<int>* array : {&centroidX, &centroidY}) std::vector<int>().swap(*array);
}

MeasureOutcome MeasureRegionsOf(unsigned char* binary, int xsize, int ysize,
                                RegionMeasurement& regions, MemoryPolicy& memory) {
  // Forgetting first means that every early return below leaves count at 0 instead of the previous
  // image's regions.
  regions.Forget();
  regions.xsize = xsize;
  regions.ysize = ysize;
  const std::size_t samples = PlaneSamples(xsize, ysize);
  if (!ResizeAll(memory, samples, regions.label, regions.measured))
    return MeasureOutcome::OutOfMemory;
  ClearTwoPixelFrame(binary, xsize, ysize);
  int count = 0;
  int labeled = 0;
  // Labeling keeps runs and components in lists that grow with the image's objects.
  if (!memory.Compute(
          [&] { labeled = LabelRegions(binary, regions.label.data(), xsize, ysize, &count); }))
    return MeasureOutcome::OutOfMemory;
  // The -1 has to be caught before count is used to size anything.
  if (labeled == -1) return MeasureOutcome::TooManyRegions;
  // No regions counts as success, with the feature arrays left empty.
  if (count == 0) return MeasureOutcome::Measured;
  const auto size = static_cast<std::size_t>(count);
  if (!ResizeAll(memory, size, regions.area, regions.perimeter, regions.circularity) ||
      !ResizeAll(memory, size, regions.centroidX, regions.centroidY)) {
    // Some arrays may have grown before one failed; Forget gives those back as well.
    regions.Forget();
    return MeasureOutcome::OutOfMemory;
  }
  // Set only once all five arrays hold size entries, so a reader going up to count stays inside
  // them.
  regions.count = count;
  MeasureRegions(regions.label.data(), regions.measured.data(), xsize, ysize, count,
                 regions.area.data(), regions.perimeter.data(), regions.circularity.data(),
                 regions.centroidX.data(), regions.centroidY.data());
  return MeasureOutcome::Measured;
}

MeasuredRanges RangesOf(const RegionMeasurement& regions) {
  return {RangeOfFeature(regions.area.data(), regions.count),
          RangeOfFeature(regions.circularity.data(), regions.count)};
}

std::string FeatureTableReport(const RegionMeasurement& regions) {
  return FormatFeatureTable(regions.features());
}

std::string FeatureListReport(const RegionMeasurement& regions, int feature) {
  return FormatFeatureList(regions.features(), feature);
}

std::string ClassReport(const RegionMeasurement& regions, const Classification& classification) {
  return FormatClassReport(classification.classes.data(), classification.classCount,
                           regions.features(), classification.feature);
}

void ClearFrame(PlaneView binary, unsigned char* out) {
  // out needs room for binary.size() bytes; the frame is cleared in the copy, not in the input.
  std::copy_n(binary.samples, binary.size(), out);
  ClearTwoPixelFrame(out, binary.xsize, binary.ysize);
}

void ExtractRegionsByFeature(const RegionMeasurement& regions, ExtractionFeature feature,
                             float lower, float upper, unsigned char* out) {
  const float* values =
      feature == ExtractionFeature::Area ? regions.area.data() : regions.circularity.data();
  ExtractRegions(regions.count, regions.label.data(), out, regions.xsize, regions.ysize, values,
                 lower, upper);
}

void KeepOriginalInRegions(PlaneView original, const unsigned char* kept, unsigned char* out) {
  MaskWithOriginal(original.samples, kept, out, original.xsize, original.ysize);
}

std::optional<Classification> ClassifyRegionsBy(const RegionMeasurement& regions, int feature,
                                                int classCount) {
  // With 3 regions, class counts 0 to 3 pass and 4 gives nothing.
  if (classCount < 0 || classCount > regions.count) return std::nullopt;
  Classification classification{feature, classCount, FeatureDimension(feature), {}};
  const std::vector<double> matrix = BuildFeatureMatrix(regions.features(), feature);
  // ClassifyRegions writes through a bare pointer, so the records must exist beforehand.
  classification.classes.resize(static_cast<std::size_t>(classCount));
  ClassifyRegions(classCount, matrix.data(), regions.count, FeatureDimension(feature),
                  classification.classes.data());
  return classification;
}

void PaintClassification(const RegionMeasurement& regions, const Classification& classification,
                         unsigned char* display) {
  PaintClasses(regions.label.data(), display, regions.xsize, regions.ysize,
               classification.classes.data(), classification.classCount);
}

}  // namespace quno
