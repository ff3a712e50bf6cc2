// Every function of imaging/imaging.h that takes a size or a count, called with empty and negative
// ones and no planes at all (null pointers): each must return at once, without touching a plane,
// forming a pointer from one (the sanitizer build reports that) or walking the rows of a plane
// that has no columns. Each size runs in a child process whose processor time is limited, so that
// a read from address 0 and a walk of 2^31 empty rows both show as a failure naming the function.
#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/time.h>
#endif

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/imaging.h"

namespace quno {
namespace {

// A count of elements of an array that is not there: the positive ones of the sizes are not
// impossible counts, and become 0.
int NoMore(int count) {
  return count > 0 ? 0 : count;
}

struct Call {
  const char* name;
  std::function<void(int xsize, int ysize)> run;
};

// Non-plane arguments are real arrays: only the planes are missing.
struct Arrays {
  std::array<int, 256> hist{};
  std::array<float, 256> percent{};
  std::array<float, 4> features{};
  std::array<int, 4> centroids{};
  std::array<double, 4> values{};
  std::array<ClassRecord, 2> records{};
};

std::vector<Call> Calls(Arrays& a) {
  unsigned char* const p = nullptr;  // a plane that is not there
  int* const ip = nullptr;
  double* const dp = nullptr;
  float* const fp = nullptr;
  int* const hist = a.hist.data();
  float* const f = a.features.data();
  int* const c = a.centroids.data();
  return {
      {"Threshold", [=](int x, int y) { Threshold(p, p, x, y, 100, 0); }},
      {"ThresholdBetween", [=](int x, int y) { ThresholdBetween(p, p, x, y, 10, 20); }},
      {"OtsuThreshold",
       [=](int x, int y) {
         int threshold = 0;
         OtsuThreshold(p, p, x, y, &threshold);
       }},
      {"InvertGray", [=](int x, int y) { InvertGray(p, p, x, y); }},
      {"FirstOrderDifferential", [=](int x, int y) { FirstOrderDifferential(p, p, x, y, 1.0f); }},
      {"SecondOrderDifferential", [=](int x, int y) { SecondOrderDifferential(p, p, x, y, 1.0f); }},
      {"PrewittDifferential", [=](int x, int y) { PrewittDifferential(p, p, x, y, 1.0f); }},
      {"MovingAverage", [=](int x, int y) { MovingAverage(p, p, x, y); }},
      {"MedianFilter", [=](int x, int y) { MedianFilter(p, p, x, y); }},
      {"Dilation", [=](int x, int y) { Dilation(p, p, x, y); }},
      {"Erosion", [=](int x, int y) { Erosion(p, p, x, y); }},
      {"Thinning", [=](int x, int y) { Thinning(p, p, x, y); }},
      {"CountHistogram", [=](int x, int y) { CountHistogram(p, x, y, hist); }},
      {"ScaleBrightness", [=](int x, int y) { ScaleBrightness(p, p, x, y, 1.5f); }},
      {"StretchRange", [=](int x, int y) { StretchRange(p, p, x, y, 200, 10); }},
      {"EqualizeHistogram", [=](int x, int y) { EqualizeHistogram(p, p, x, y, hist); }},
      {"NeighbourKey", [=](int x, int y) { NeighbourKey(p, x, y, 0, 0); }},
      {"DrawHistogramImage", [=](int x, int y) { DrawHistogramImage(hist, p, x, y); }},
      {"ClearTwoPixelFrame", [=](int x, int y) { ClearTwoPixelFrame(p, x, y); }},
      {"LabelRegions",
       [=](int x, int y) {
         int count = 0;
         LabelRegions(p, p, x, y, &count);
       }},
      {"MeasureRegions", [=](int x, int y) { MeasureRegions(p, p, x, y, 4, f, f, f, c, c); }},
      {"TracePerimeter", [=](int x, int y) { TracePerimeter(p, x, y, 100); }},
      {"ExtractRegions", [=](int x, int y) { ExtractRegions(4, p, p, x, y, f, 0.0f, 1.0f); }},
      {"MaskWithOriginal", [=](int x, int y) { MaskWithOriginal(p, p, p, x, y); }},
      {"RangeOfFeature", [=](int x, int) { RangeOfFeature(fp, NoMore(x)); }},
      {"BuildFeatureMatrix",
       [=](int x, int) {
         RegionFeatureArrays features;
         features.count = NoMore(x);
         BuildFeatureMatrix(features, kByCentroid);
       }},
      {"ClassifyRegions",
       [=, &a](int x, int y) { ClassifyRegions(2, dp, NoMore(x), NoMore(y), a.records.data()); }},
      {"NearestClass",
       [=, &a](int x, int y) { NearestClass(0, dp, NoMore(x), NoMore(y), a.records.data(), 1); }},
      {"UpdateCentres",
       [=, &a](int x, int y) { UpdateCentres(a.records.data(), 1, dp, NoMore(x), NoMore(y)); }},
      {"PaintClasses", [=, &a](int x, int y) { PaintClasses(p, p, x, y, a.records.data(), 2); }},
      {"FormatFeatureTable",
       [=](int x, int) {
         RegionFeatureArrays features;
         features.count = NoMore(x);
         FormatFeatureTable(features);
         FormatFeatureList(features, kByArea);
       }},
      {"Histogram2D", [=](int x, int y) { Histogram2D(p, p, p, x, y); }},
      {"ColorExtract",
       [=](int x, int y) { ColorExtract(p, p, p, p, p, p, x, y, 0, 255, 0, 255, 0, 255); }},
      {"ColorDifference", [=](int x, int y) { ColorDifference(p, p, p, ip, ip, ip, x, y); }},
      {"SaturationHue", [=](int x, int y) { SaturationHue(ip, ip, ip, ip, x, y); }},
      {"HueDistanceImage", [=](int x, int y) { HueDistanceImage(ip, ip, p, x, y, 30.0); }},
      {"SaturationImage", [=](int x, int y) { SaturationImage(ip, p, x, y); }},
      {"ClipToByte", [=](int x, int y) { ClipToByte(ip, p, x, y); }},
      {"ModifyLumSatHue",
       [=](int x, int y) { ModifyLumSatHue(ip, ip, ip, ip, ip, ip, x, y, 1.0f, 1.0f, 10.0f); }},
      {"HueToColorDifference", [=](int x, int y) { HueToColorDifference(ip, ip, ip, ip, x, y); }},
      {"ColorDifferenceToRGB",
       [=](int x, int y) { ColorDifferenceToRGB(ip, ip, ip, p, p, p, x, y); }},
      {"HardKey", [=](int x, int y) { HardKey(p, p, p, p, x, y, 0); }},
      {"SoftKey", [=](int x, int y) { SoftKey(p, p, p, p, x, y, -10, 10); }},
      {"KeyComposite", [=](int x, int y) { KeyComposite(p, p, p, p, p, p, p, p, p, p, x, y); }},
      {"KeyCompositeNoBorder",
       [=](int x, int y) { KeyCompositeNoBorder(p, p, p, p, p, p, p, p, p, p, x, y); }},
      {"SampleBilinear", [=](int x, int y) { SampleBilinear(p, x, y, 0.5f, 0.5f); }},
      {"Translate", [=](int x, int y) { Translate(p, p, x, y, 1.0f, 1.0f); }},
      {"Rotate", [=](int x, int y) { Rotate(p, p, x, y, 10.0f); }},
      {"AffineTransform",
       [=](int x, int y) { AffineTransform(p, p, x, y, 10.0f, 1.2f, 1.2f, 1.0f, 1.0f); }},
      {"PerspectiveTransform",
       [=](int x, int y) {
         PerspectiveTransform(p, p, x, y, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 10.0f, 10.0f, 10.0f, 50.0f,
                              10.0f);
       }},
      {"PerspectiveMatrix",
       [=](int x, int) {
         PerspectiveMatrix(x, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 10.0f, 10.0f, 10.0f, 50.0f, 10.0f);
       }},
      {"ScaleNearest", [=](int x, int y) { ScaleNearest(p, p, x, y, 1.2f, 1.2f); }},
      {"ScaleLinear", [=](int x, int y) { ScaleLinear(p, p, x, y, 1.2f, 1.2f); }},
      {"ScaleForward", [=](int x, int y) { ScaleForward(p, p, x, y, 1.2f, 1.2f); }},
      {"HoughLine", [=](int x, int y) { HoughLine(p, p, x, y); }},
      {"HoughLineThroughPoint", [=](int x, int y) { HoughLineThroughPoint(p, p, x, y, 3, 4); }},
      {"DrawPointMark", [=](int x, int y) { DrawPointMark(p, x, y, 0, 0); }},
      {"StrongestHoughLine", [=](int x, int y) { detail::StrongestHoughLine(p, x, y); }},
      {"DrawHoughLine",
       [=](int x, int y) {
         detail::DrawHoughLine(p, x, y, {0, 0});
       }},
      {"SlopeParameters", [=](int x, int y) { detail::SlopeParameters(p, x, y, 5, 5); }},
      {"FftStageCount", [=](int x, int) { FftStageCount(x); }},
      {"MakeTwiddles", [=](int x, int) { MakeTwiddles(fp, fp, NoMore(x), 1); }},
      {"FFT1D", [=](int x, int y) { FFT1D(fp, fp, NoMore(x), y, fp, fp, fp); }},
      {"Transpose", [=](int x, int y) { Transpose(fp, fp, x, y); }},
      {"FFT2D", [=](int x, int y) { FFT2D(fp, fp, 1, x, y); }},
      {"FourierSpectrum", [=](int x, int y) { FourierSpectrum(p, p, x, y); }},
      {"FourierBandFilter", [=](int x, int y) { FourierBandFilter(p, p, x, y, 10, 100); }},
      {"FourierBandSpectrum", [=](int x, int y) { FourierBandSpectrum(p, p, x, y, 10, 100); }},
      {"WaveletAnalysis1D", [=](int x, int) { WaveletAnalysis1D(dp, NoMore(x), dp, dp); }},
      {"WaveletSynthesis1D", [=](int x, int) { WaveletSynthesis1D(dp, dp, NoMore(x), dp); }},
      {"WaveletDecompose", [=](int x, int y) { WaveletDecompose(p, x, y, dp, dp, dp, dp); }},
      {"WaveletReconstruct", [=](int x, int y) { WaveletReconstruct(dp, dp, dp, dp, x, y, p); }},
      {"ComposeWaveletImage", [=](int x, int y) { ComposeWaveletImage(dp, dp, dp, dp, x, y, p); }},
      {"SuppressWaveletBand",
       [=](int x, int y) { SuppressWaveletBand(dp, p, x, y, WaveletBand::kDiagonal); }},
  };
}

using Size = std::pair<int, int>;

class ImpossibleSizes : public ::testing::TestWithParam<Size> {};

// Every call of the table in turn, its name written first so that a crash names it. Walking the
// rows of an empty plane takes about a second for 2^31 rows; returning at once takes microseconds,
// so a quarter of a second of processor time for all of them is ample on any machine, however
// loaded. The profiling timer counts processor time and ends the process when it runs out.
// (Elsewhere than on Unix only the crashes show.)
[[noreturn]] void RunAllWithinProcessorTime(int xsize, int ysize) {
#if defined(__unix__)
  itimerval limit{};
  limit.it_value.tv_usec = 250000;
  setitimer(ITIMER_PROF, &limit, nullptr);
#endif
  Arrays arrays;
  for (const Call& call : Calls(arrays)) {
    std::fprintf(stderr, "%s(%d, %d)\n", call.name, xsize, ysize);
    call.run(xsize, ysize);
  }
  std::_Exit(0);  // a child of fork runs no destructors of the parent's objects
}

// The default style forks without starting the program again, which also works under an emulator
// (qemu-user) that cannot start a foreign program itself.
TEST_P(ImpossibleSizes, EveryFunctionReturnsAtOnce) {
  const auto [xsize, ysize] = GetParam();
  EXPECT_EXIT(RunAllWithinProcessorTime(xsize, ysize), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(EmptyAndNegative, ImpossibleSizes,
                         ::testing::Values(Size{0, 0}, Size{0, 5}, Size{5, 0}, Size{-1, 5},
                                           Size{5, -1}, Size{-1, -1}, Size{INT_MIN, 3},
                                           Size{3, INT_MIN}, Size{0, INT_MAX}, Size{INT_MAX, 0},
                                           Size{-1, INT_MAX}, Size{INT_MAX, -1}),
                         [](const auto& info) {
                           const auto name = [](int v) {
                             return v < 0 ? "minus" + std::to_string(-static_cast<long long>(v))
                                          : std::to_string(v);
                           };
                           return name(info.param.first) + "x" + name(info.param.second);
                         });

}  // namespace
}  // namespace quno
