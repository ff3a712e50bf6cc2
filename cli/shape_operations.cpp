// Region measurement, extraction by a feature range and k-means classification, as the feature
// extraction and pattern recognition dialogs run them on a binary image.
#include "cli/operations.h"
#include "cli/table_text.h"
#include "imaging/imaging.h"

namespace quno::cli {

namespace {

// The input with its two-pixel frame cleared, labeled and measured, as both dialogs measure.
struct MeasuredRegions {
  Plane label;
  // Written by MeasureRegions; RunMeasure returns it as it is, and RunClassify paints over it.
  Plane measured;
  // Length of each feature vector below; index r means the same region in all of them.
  int count = 0;
  std::vector<float> area;
  std::vector<float> perimeter;
  std::vector<float> circularity;
  std::vector<int> centroidX;
  std::vector<int> centroidY;

  // Passes raw pointers into the vectors, so the result is usable only while this object exists
  // and its vectors are not resized.
  RegionFeatureArrays features() const {
    return {count,           area.data(), perimeter.data(), circularity.data(), centroidX.data(),
            centroidY.data()};
  }
};

MeasuredRegions Measure(const Source& source) {
  // A copy, because clearing the frame overwrites samples and Unchanged must still be able to
  // return the input with its frame.
  Plane binary = source.gray;
  ClearTwoPixelFrame(binary.data(), source.xsize, source.ysize);
  MeasuredRegions regions;
  regions.label.resize(binary.size());
  // A failed labelling throws before regions.count is used to size anything.
  if (LabelRegions(binary.data(), regions.label.data(), source.xsize, source.ysize,
                   &regions.count) != 0)
    throw Failure(QStringLiteral("区域超过 %1 个，无法标号（输入应为对象 255、背景 0 的二值图像）")
                      .arg(kMaxRegions));
  const auto count = static_cast<std::size_t>(regions.count);
  // The number of regions is known only after labelling, and MeasureRegions writes through raw
  // pointers, so the arrays need their full length before that call.
  regions.area.resize(count);
  regions.perimeter.resize(count);
  regions.circularity.resize(count);
  regions.centroidX.resize(count);
  regions.centroidY.resize(count);
  regions.measured.resize(binary.size());
  MeasureRegions(regions.label.data(), regions.measured.data(), source.xsize, source.ysize,
                 regions.count, regions.area.data(), regions.perimeter.data(),
                 regions.circularity.data(), regions.centroidX.data(), regions.centroidY.data());
  return regions;
}

// Without regions the dialogs leave the shown image as it is: the input.
Product Unchanged(const Source& source) {
  return GrayProduct(source, source.gray);
}

// Common path of both extractions. feature is a pointer to a member and selects the vector
// compared with the limits: with area and the defaults 1 and 100, a region of 40 samples is kept
// and one of 140 is dropped.
Product Extract(const Source& source, const Arguments& arguments,
                const std::vector<float> MeasuredRegions::*feature) {
  const MeasuredRegions regions = Measure(source);
  // Comes before the original is looked at, so an input without regions is returned whatever the
  // size of that image.
  if (regions.count == 0) return Unchanged(source);
  Plane kept(source.gray.size());
  ExtractRegions(regions.count, regions.label.data(), kept.data(), source.xsize, source.ysize,
                 (regions.*feature).data(), arguments.Real("lower"), arguments.Real("upper"));
  if (!arguments.Has("original")) return GrayProduct(source, kept);
  const bmp::Image& original = arguments.Image("original");
  // MaskWithOriginal takes a single width and height for all three planes, so the sizes must agree
  // before the call.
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

struct Classification {
  int choice;
  int classCount;
  std::vector<ClassRecord> records;
};

// Turns the option's text into the constant that the imaging functions take. circularity has no
// comparison of its own and is the final return.
int FeatureChoice(const std::string& name) {
  if (name == "area") return kByArea;
  if (name == "perimeter") return kByPerimeter;
  if (name == "centroid") return kByCentroid;
  return kByCircularity;
}

// k-means on the chosen feature. A class count beyond the regions would start classes at regions
// that do not exist; the pattern recognition dialog refuses it too.
Classification Classify(const MeasuredRegions& regions, const Arguments& arguments) {
  Classification classification{
      FeatureChoice(arguments.Choice("feature")), arguments.Integer("classes"), {}};
  // With three regions, 3 classes pass and 4 fail. 0 passes as well: there are then no records,
  // and the class table has only its header.
  if (classification.classCount < 0 || classification.classCount > regions.count)
    throw Failure(QStringLiteral("分类数 %1 不在 0 到区域数 %2 之间")
                      .arg(classification.classCount)
                      .arg(regions.count));
  const std::vector<double> matrix = BuildFeatureMatrix(regions.features(), classification.choice);
  classification.records.resize(static_cast<std::size_t>(classification.classCount));
  // The matrix and the dimension must come from the same choice, because ClassifyRegions receives
  // a bare pointer and relies on these counts to find each region's values.
  ClassifyRegions(classification.classCount, matrix.data(), regions.count,
                  FeatureDimension(classification.choice), classification.records.data());
  return classification;
}

}  // namespace

// Regions are numbered from 0, the index into the feature vectors. Without regions the loop adds
// nothing and the header remains.
Product RunRegionTable(const Source& source, const Arguments&) {
  const MeasuredRegions regions = Measure(source);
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
  const MeasuredRegions regions = Measure(source);
  if (regions.count == 0) return Unchanged(source);
  return GrayProduct(source, regions.measured);
}

Product RunExtractByArea(const Source& source, const Arguments& arguments) {
  return Extract(source, arguments, &MeasuredRegions::area);
}

Product RunExtractByCircularity(const Source& source, const Arguments& arguments) {
  return Extract(source, arguments, &MeasuredRegions::circularity);
}

// The class picture is painted over the measurement image.
Product RunClassify(const Source& source, const Arguments& arguments) {
  // Not const, unlike in the other runs, because PaintClasses writes into the measured plane.
  MeasuredRegions regions = Measure(source);
  // Must come before Classify, which would refuse the default of 2 classes when there are 0
  // regions.
  if (regions.count == 0) return Unchanged(source);
  const Classification classification = Classify(regions, arguments);
  PaintClasses(regions.label.data(), regions.measured.data(), source.xsize, source.ysize,
               classification.records.data(), classification.classCount);
  return GrayProduct(source, regions.measured);
}

// One row per member, class by class in member order, as the class report lists them.
Product RunClassTable(const Source& source, const Arguments& arguments) {
  const MeasuredRegions regions = Measure(source);
  const bool byCentroid = FeatureChoice(arguments.Choice("feature")) == kByCentroid;
  // The header is chosen before the test for regions, so an empty table has the right columns too.
  // A centroid needs two value columns; any other feature gets one, titled with its option text,
  // as in class,region,area.
  TableText table(byCentroid
                      ? std::vector<std::string>{"class", "region", "centroid_x", "centroid_y"}
                      : std::vector<std::string>{"class", "region", arguments.Choice("feature")});
  if (regions.count == 0) return TableProduct(table.text());
  const Classification classification = Classify(regions, arguments);
  // For a centroid this refers to circularity, but the loop then takes the byCentroid branch and
  // does not read it.
  const std::vector<float>& values = classification.choice == kByArea        ? regions.area
                                     : classification.choice == kByPerimeter ? regions.perimeter
                                                                             : regions.circularity;
  for (int k = 0; k < classification.classCount; ++k) {
    const ClassRecord& record = classification.records[static_cast<std::size_t>(k)];
    for (int m = 0; m < record.memberCount; ++m) {
      const int r = record.members[m];
      // Member numbers index the vectors below without a bounds check, so a number outside the
      // regions is skipped and gets no row.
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
