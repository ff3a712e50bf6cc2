// Binarization, differential edge extraction, thinning, noise removal and the histogram
// transforms, each as the program's command or dialog runs it on the image it shows.
#include <algorithm>
#include <array>

#include "cli/operations.h"
#include "cli/table_text.h"
#include "imaging/imaging.h"

namespace quno::cli {

namespace {

using GrayOperation = void (*)(const unsigned char*, unsigned char*, int, int);

// The 3 x 3 commands the view runs itself write only the interior: the view's result starts as a
// copy of the input, so the frame keeps the input's samples.
Product RunDirect(const Source& source, GrayOperation operation) {
  Plane out = source.gray;
  operation(source.gray.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

std::array<int, kHistogramLevels> HistogramOf(const Source& source) {
  std::array<int, kHistogramLevels> histogram{};
  CountHistogram(source.gray.data(), source.xsize, source.ysize, histogram.data());
  return histogram;
}

// The input's histogram, smoothed when the option asks for it.
std::array<int, kHistogramLevels> ChosenHistogram(const Source& source,
                                                  const Arguments& arguments) {
  const std::array<int, kHistogramLevels> histogram = HistogramOf(source);
  if (!arguments.Has("smooth")) return histogram;
  std::array<int, kHistogramLevels> smoothed{};
  SmoothHistogram(histogram.data(), smoothed.data());
  return smoothed;
}

}  // namespace

Product RunBinarize(const Source& source, const Arguments& arguments) {
  const std::string method = arguments.Choice("method");
  const int low = arguments.Integer("low");
  const int high = arguments.Integer("high");
  Plane out(source.gray.size());
  const unsigned char* in = source.gray.data();
  Product product;
  if (method == "between") {
    ThresholdBetween(in, out.data(), source.xsize, source.ysize, low, std::max(high, low));
  } else if (method == "otsu") {
    int threshold = 0;
    OtsuThreshold(in, out.data(), source.xsize, source.ysize, &threshold);
    product.standardOutput = QStringLiteral("%1\t%2").arg(source.path).arg(threshold);
  } else {
    const ThresholdMode mode =
        method == "above" ? ThresholdMode::kAtOrAbove : ThresholdMode::kAtOrBelow;
    Threshold(in, out.data(), source.xsize, source.ysize, low, static_cast<int>(mode));
  }
  product.image = GrayProduct(source, out).image;
  return product;
}

Product RunInvert(const Source& source, const Arguments&) {
  Plane out(source.gray.size());
  InvertGray(source.gray.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

// The differential dialog's result plane starts black, so the frame the operators do not write
// is black.
Product RunDifferential(const Source& source, const Arguments& arguments) {
  const std::string method = arguments.Choice("method");
  const auto edges = method == "first"    ? FirstOrderDifferential
                     : method == "second" ? SecondOrderDifferential
                                          : PrewittDifferential;
  Plane out(source.gray.size(), 0);
  edges(source.gray.data(), out.data(), source.xsize, source.ysize, arguments.Real("gain"));
  return GrayProduct(source, out);
}

Product RunThinning(const Source& source, const Arguments&) {
  return RunDirect(source, Thinning);
}
Product RunMovingAverage(const Source& source, const Arguments&) {
  return RunDirect(source, MovingAverage);
}
Product RunMedian(const Source& source, const Arguments&) {
  return RunDirect(source, MedianFilter);
}
Product RunDilation(const Source& source, const Arguments&) {
  return RunDirect(source, Dilation);
}
Product RunErosion(const Source& source, const Arguments&) {
  return RunDirect(source, Erosion);
}

Product RunHistogramTable(const Source& source, const Arguments& arguments) {
  const std::array<int, kHistogramLevels> histogram = ChosenHistogram(source, arguments);
  std::array<float, kHistogramLevels> percent{};
  float largest = 0;
  HistogramPercent(histogram.data(), percent.data(), &largest);
  TableText table({"level", "count", "percent"});
  for (int level = 0; level < kHistogramLevels; ++level)
    table.AddRow({Cell(level), Cell(histogram[level]), Cell(percent[level])});
  return TableProduct(table.text());
}

Product RunBrightness(const Source& source, const Arguments& arguments) {
  Plane out(source.gray.size());
  ScaleBrightness(source.gray.data(), out.data(), source.xsize, source.ysize,
                  arguments.Real("factor"));
  return GrayProduct(source, out);
}

// The largest sample is searched from 0 up, the smallest from 255 down, as the dialog does.
Product RunStretch(const Source& source, const Arguments&) {
  int largest = 0;
  int smallest = 255;
  for (const unsigned char sample : source.gray) {
    largest = std::max<int>(largest, sample);
    smallest = std::min<int>(smallest, sample);
  }
  Plane out(source.gray.size());
  StretchRange(source.gray.data(), out.data(), source.xsize, source.ysize, largest, smallest);
  return GrayProduct(source, out);
}

Product RunEqualize(const Source& source, const Arguments&) {
  std::array<int, kHistogramLevels> histogram = HistogramOf(source);
  Plane out(source.gray.size());
  EqualizeHistogram(source.gray.data(), out.data(), source.xsize, source.ysize, histogram.data());
  return GrayProduct(source, out);
}

// The dialog's picture plane starts black; an image narrower than 64 samples gets no bars.
Product RunHistogramImage(const Source& source, const Arguments& arguments) {
  const std::array<int, kHistogramLevels> histogram = ChosenHistogram(source, arguments);
  Plane out(source.gray.size(), 0);
  DrawHistogramImage(histogram.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

}  // namespace quno::cli
