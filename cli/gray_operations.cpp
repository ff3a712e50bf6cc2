// Binarization, differential edge extraction, thinning, noise removal and the histogram
// transforms, by the recipes of operations/gray.h.
#include "cli/operations.h"
#include "cli/table_text.h"
#include "imaging/binarization.h"
#include "operations/gray.h"

namespace quno::cli {

namespace {

PlaneView ViewOf(const Source& source) {
  return PlaneView(source.gray, source.xsize, source.ysize);
}

// Shared by the operations that have no options. The output plane is sized here because RunDirect
// gets a bare pointer to write through.
Product Direct(const Source& source, DirectOperation operation) {
  Plane out(source.gray.size());
  RunDirect(ViewOf(source), operation, out.data());
  return GrayProduct(source, out);
}

// The input's histogram, smoothed when the option asks for it.
Histogram ChosenHistogram(const Source& source, const Arguments& arguments) {
  // The table and the picture both get their histogram here, so "smooth" means the same for the
  // two.
  const Histogram histogram = HistogramOf(ViewOf(source));
  return arguments.Has("smooth") ? SmoothedHistogram(histogram) : histogram;
}

}  // namespace

Product RunBinarize(const Source& source, const Arguments& arguments) {
  // The index of the chosen word is cast straight to the enum, so the option's choices must be
  // listed in the order of BinarizationMethod. Changing one order alone would silently select
  // another method.
  const BinarizeParameters parameters{
      static_cast<BinarizationMethod>(arguments.ChoiceIndex("method")), arguments.Integer("low"),
      arguments.Integer("high")};
  Plane out(source.gray.size());
  const BinarizeResult used = Binarize(ViewOf(source), parameters, out.data());
  Product product = GrayProduct(source, out);
  // Otsu picks the threshold itself, so the level comes from the result and not from the option
  // "low". For a.bmp and a level of 120 the line is "a.bmp", a tab and "120".
  if (parameters.method == BinarizationMethod::Otsu)
    product.standardOutput = QStringLiteral("%1\t%2").arg(source.path).arg(used.low);
  return product;
}

Product RunInvert(const Source& source, const Arguments&) {
  Plane out(source.gray.size());
  // Takes the sizes separately from the pointers, so the samples and the sizes must come from the
  // same source.
  InvertGray(source.gray.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

Product RunDifferential(const Source& source, const Arguments& arguments) {
  // As in RunBinarize, the order of the option's choices must match the enum, here EdgeOperator.
  const DifferentialParameters parameters{
      static_cast<EdgeOperator>(arguments.ChoiceIndex("method")), arguments.Real("gain")};
  Plane out(source.gray.size());
  Differential(ViewOf(source), parameters, out.data());
  return GrayProduct(source, out);
}

Product RunThinning(const Source& source, const Arguments&) {
  return Direct(source, DirectOperation::Thinning);
}
Product RunMovingAverage(const Source& source, const Arguments&) {
  return Direct(source, DirectOperation::MovingAverage);
}
Product RunMedian(const Source& source, const Arguments&) {
  return Direct(source, DirectOperation::Median);
}
Product RunDilation(const Source& source, const Arguments&) {
  return Direct(source, DirectOperation::Dilation);
}
Product RunErosion(const Source& source, const Arguments&) {
  return Direct(source, DirectOperation::Erosion);
}

Product RunHistogramTable(const Source& source, const Arguments& arguments) {
  // The shares are computed from the histogram chosen here, so smoothing changes both the count
  // and the percent column.
  const Histogram histogram = ChosenHistogram(source, arguments);
  const HistogramShares shares = SharesOf(histogram);
  TableText table({"level", "count", "percent"});
  // Levels with a count of zero get a row too, so each table has kHistogramLevels rows and tables
  // of different images can be compared row by row.
  for (int level = 0; level < kHistogramLevels; ++level)
    table.AddRow({Cell(level), Cell(histogram[level]), Cell(shares.percent[level])});
  return TableProduct(table.text());
}

Product RunBrightness(const Source& source, const Arguments& arguments) {
  Plane out(source.gray.size());
  // The factor is handed on as given; no range is checked here.
  ScaleBrightness(source.gray.data(), out.data(), source.xsize, source.ysize,
                  arguments.Real("factor"));
  return GrayProduct(source, out);
}

Product RunStretch(const Source& source, const Arguments&) {
  Plane out(source.gray.size());
  Stretch(ViewOf(source), out.data());
  return GrayProduct(source, out);
}

Product RunEqualize(const Source& source, const Arguments&) {
  Plane out(source.gray.size());
  Equalize(ViewOf(source), out.data());
  return GrayProduct(source, out);
}

Product RunHistogramImage(const Source& source, const Arguments& arguments) {
  // The picture takes the size of the input image, not one derived from the number of levels.
  Plane out(source.gray.size());
  HistogramPicture(ChosenHistogram(source, arguments), source.xsize, source.ysize, out.data());
  return GrayProduct(source, out);
}

}  // namespace quno::cli
