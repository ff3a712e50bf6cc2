// Region measurement, extraction by a feature range and k-means classification on a binary
// image, by the recipes of operations/regions.h.
#include "cli/operations.h"
#include "cli/table_text.h"
#include "imaging/truncation.h"
#include "operations/regions.h"

namespace quno::cli {

namespace {

RegionMeasurement Measure(const Source& source) {
  Plane binary = source.gray;
  RegionMeasurement regions;
  if (MeasureRegionsOf(binary.data(), source.xsize, source.ysize, regions) ==
      MeasureOutcome::TooManyRegions)
    throw Failure(QStringLiteral("区域超过 %1 个，无法标号（输入应为对象 255、背景 0 的二值图像）")
                      .arg(kMaxRegions));
  return regions;
}

// Without regions the dialogs leave the shown image as it is: the input.
Product Unchanged(const Source& source) {
  return GrayProduct(source, source.gray);
}

Product Extract(const Source& source, const Arguments& arguments, ExtractionFeature feature) {
  const RegionMeasurement regions = Measure(source);
  if (regions.count == 0) return Unchanged(source);
  Plane kept(source.gray.size());
  ExtractRegionsByFeature(regions, feature, arguments.Real("lower"), arguments.Real("upper"),
                          kept.data());
  if (!arguments.Has("original")) return GrayProduct(source, kept);
  const bmp::Image& original = arguments.Image("original");
  if (original.width != source.xsize || original.height != source.ysize)
    throw Failure(QStringLiteral("原图像“%1”是 %2 × %3 的图像，与输入的 %4 × %5 大小不同")
                      .arg(arguments.File("original"))
                      .arg(original.width)
                      .arg(original.height)
                      .arg(source.xsize)
                      .arg(source.ysize));
  Plane masked(source.gray.size());
  MaskWithOriginal(GrayPlaneOf(original).data(), kept.data(), masked.data(), source.xsize,
                   source.ysize);
  return GrayProduct(source, masked);
}

// The choice's index is the dialog's radio index, as the table lists the choices.
int FeatureChoice(const Arguments& arguments) {
  return arguments.ChoiceIndex("feature");
}

// A class count beyond the regions would start classes at regions that do not exist; the
// pattern recognition dialog refuses it too.
Classification Classify(const RegionMeasurement& regions, const Arguments& arguments) {
  const int classCount = arguments.Integer("classes");
  std::optional<Classification> classification =
      ClassifyRegionsBy(regions, FeatureChoice(arguments), classCount);
  if (!classification)
    throw Failure(
        QStringLiteral("分类数 %1 不在 0 到区域数 %2 之间").arg(classCount).arg(regions.count));
  return std::move(*classification);
}

}  // namespace

Product RunRegionTable(const Source& source, const Arguments&) {
  const RegionMeasurement regions = Measure(source);
  TableText table({"number", "area", "perimeter", "circularity", "centroid_x", "centroid_y"});
  for (int r = 0; r < regions.count; ++r) {
    // The area is a count of samples; the feature table shows it as an integer too.
    table.AddRow({Cell(r), Cell(detail::TruncateToInt(regions.area[r])), Cell(regions.perimeter[r]),
                  Cell(regions.circularity[r]), Cell(regions.centroidX[r]),
                  Cell(regions.centroidY[r])});
  }
  return TableProduct(table.text());
}

Product RunMeasure(const Source& source, const Arguments&) {
  const RegionMeasurement regions = Measure(source);
  if (regions.count == 0) return Unchanged(source);
  return GrayProduct(source, regions.measured);
}

Product RunExtractByArea(const Source& source, const Arguments& arguments) {
  return Extract(source, arguments, ExtractionFeature::Area);
}

Product RunExtractByCircularity(const Source& source, const Arguments& arguments) {
  return Extract(source, arguments, ExtractionFeature::Circularity);
}

// The class picture is painted over the measurement image.
Product RunClassify(const Source& source, const Arguments& arguments) {
  RegionMeasurement regions = Measure(source);
  if (regions.count == 0) return Unchanged(source);
  const Classification classification = Classify(regions, arguments);
  PaintClassification(regions, classification, regions.measured.data());
  return GrayProduct(source, regions.measured);
}

// One row per member, class by class in member order, as the class report lists them.
Product RunClassTable(const Source& source, const Arguments& arguments) {
  const RegionMeasurement regions = Measure(source);
  const int choice = FeatureChoice(arguments);
  const bool byCentroid = choice == kByCentroid;
  TableText table(byCentroid
                      ? std::vector<std::string>{"class", "region", "centroid_x", "centroid_y"}
                      : std::vector<std::string>{"class", "region", arguments.Choice("feature")});
  if (regions.count == 0) return TableProduct(table.text());
  const Classification classification = Classify(regions, arguments);
  const std::vector<float>& values = choice == kByArea        ? regions.area
                                     : choice == kByPerimeter ? regions.perimeter
                                                              : regions.circularity;
  for (int k = 0; k < classification.classCount; ++k) {
    const ClassRecord& record = classification.classes[static_cast<std::size_t>(k)];
    for (int m = 0; m < record.memberCount; ++m) {
      const int r = record.members[m];
      if (r < 0 || r >= regions.count) continue;
      if (byCentroid)
        table.AddRow({Cell(k), Cell(r), Cell(regions.centroidX[r]), Cell(regions.centroidY[r])});
      else
        table.AddRow({Cell(k), Cell(r), Cell(values[static_cast<std::size_t>(r)])});
    }
  }
  return TableProduct(table.text());
}

}  // namespace quno::cli
