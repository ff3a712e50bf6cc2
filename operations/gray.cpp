/*
 * Puts the gray-level kernels behind calls that take a plane view and a parameter struct. The
 * wrappers prepare what the kernels leave to their caller, such as a cleared or copied output
 * plane, and return the numbers that a run used or found. Stretch and Equalize measure the plane
 * first, through LevelRangeOf and HistogramOf, and pass the result on to their kernel.
 */
#include "operations/gray.h"

#include <algorithm>
#include <vector>

#include "imaging/binarization.h"
#include "imaging/differential.h"
#include "imaging/noise_removal.h"
#include "imaging/thinning.h"

namespace quno {

BinarizeResult Binarize(PlaneView in, const BinarizeParameters& parameters, unsigned char* out) {
  BinarizeResult used{parameters.low, parameters.high};
  switch (parameters.method) {
    case BinarizationMethod::Between:
      // With low 100 and high 80 the kernel gets 100 and 100, and the caller is told 100 as well.
      used.high = std::max(parameters.high, parameters.low);
      ThresholdBetween(in.samples, out, in.xsize, in.ysize, used.low, used.high);
      break;
    case BinarizationMethod::Otsu:
      // The kernel stores the level it chose through the pointer, over the low that came with the
      // parameters; high is passed back as given.
      OtsuThreshold(in.samples, out, in.xsize, in.ysize, &used.low);
      break;
    case BinarizationMethod::Below:
    case BinarizationMethod::Above:
      // Both one-threshold methods share a call and differ only in the mode. This declaration has
      // to stay in the last case, or get braces, because a later label would jump past its
      // initialization.
      const ThresholdMode mode = parameters.method == BinarizationMethod::Above
                                     ? ThresholdMode::kAtOrAbove
                                     : ThresholdMode::kAtOrBelow;
      Threshold(in.samples, out, in.xsize, in.ysize, used.low, static_cast<int>(mode));
      break;
  }
  return used;
}

void Differential(PlaneView in, const DifferentialParameters& parameters, unsigned char* out) {
  // The three operators share one signature, so the choice is a function pointer; a method that is
  // neither first nor second order runs Prewitt.
  const auto edges = parameters.method == EdgeOperator::FirstOrder    ? FirstOrderDifferential
                     : parameters.method == EdgeOperator::SecondOrder ? SecondOrderDifferential
                                                                      : PrewittDifferential;
  std::fill_n(out, in.size(), 0);
  edges(in.samples, out, in.xsize, in.ysize, parameters.gain);
}

void Invert(PlaneView in, unsigned char* out) {
  InvertGray(in.samples, out, in.xsize, in.ysize);
}

namespace {

// Over out, a copy of in.
void RunDirectOverCopy(PlaneView in, DirectOperation operation, unsigned char* out) {
  using Kernel = void (*)(const unsigned char*, unsigned char*, int, int);
  // Indexed by the value of DirectOperation, so both lists must change together: Median is 2 and
  // picks MedianFilter.
  static constexpr Kernel kKernels[] = {Thinning, MovingAverage, MedianFilter, Dilation, Erosion};
  kKernels[static_cast<int>(operation)](in.samples, out, in.xsize, in.ysize);
}

}  // namespace

void RunDirect(PlaneView in, DirectOperation operation, unsigned char* out) {
  std::copy_n(in.samples, in.size(), out);
  RunDirectOverCopy(in, operation, out);
}

Plane RunDirect(PlaneView in, DirectOperation operation) {
  // Built straight from the input's range, so each sample is written once before the kernel runs.
  Plane out(in.samples, in.samples + in.size());
  RunDirectOverCopy(in, operation, out.data());
  return out;
}

ThinningResult ThinCounting(PlaneView in) {
  ThinningResult result;
  result.thinned.resize(in.size());
  std::vector<int> passOf(in.size());
  result.passes = detail::ThinningWithPasses(in.samples, result.thinned.data(), in.xsize, in.ysize,
                                             passOf.data());
  // A pass number above 0 marks a sample as deleted; samples left at the vector's initial 0 are
  // not counted.
  result.deleted = std::count_if(passOf.begin(), passOf.end(), [](int pass) { return pass > 0; });
  return result;
}

Histogram HistogramOf(PlaneView in) {
  // The empty braces zero the counts, which a plain std::array of int would leave indeterminate.
  Histogram histogram{};
  CountHistogram(in.samples, in.xsize, in.ysize, histogram.data());
  return histogram;
}

Histogram SmoothedHistogram(const Histogram& histogram) {
  Histogram smoothed{};
  SmoothHistogram(histogram.data(), smoothed.data());
  return smoothed;
}

HistogramShares SharesOf(const Histogram& histogram) {
  HistogramShares shares;
  HistogramPercent(histogram.data(), shares.percent.data(), &shares.largest);
  return shares;
}

LevelRange LevelRangeOf(PlaneView in) {
  LevelRange range;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // The type is spelled out because an int is compared with an unsigned char, which std::max
    // cannot deduce. Samples 30, 200 and 90 end as largest 200 and smallest 30.
    range.largest = std::max<int>(range.largest, in.samples[i]);
    range.smallest = std::min<int>(range.smallest, in.samples[i]);
  }
  return range;
}

void Brightness(PlaneView in, const BrightnessParameters& parameters, unsigned char* out) {
  ScaleBrightness(in.samples, out, in.xsize, in.ysize, parameters.factor);
}

LevelRange Stretch(PlaneView in, unsigned char* out) {
  const LevelRange range = LevelRangeOf(in);
  // The largest goes before the smallest; both are ints, so the compiler would not notice a swap.
  StretchRange(in.samples, out, in.xsize, in.ysize, range.largest, range.smallest);
  return range;
}

void Equalize(PlaneView in, unsigned char* out) {
  Histogram histogram = HistogramOf(in);
  EqualizeHistogram(in.samples, out, in.xsize, in.ysize, histogram.data());
}

void HistogramPicture(const Histogram& histogram, int xsize, int ysize, unsigned char* out) {
  std::fill_n(out, PlaneSamples(xsize, ysize), 0);
  DrawHistogramImage(histogram.data(), out, xsize, ysize);
}

}  // namespace quno
