// The gray-level operations and the histogram transforms as the program's commands and dialogs
// run them: binarization with the threshold it used, differential edges on a black frame, the
// 3 x 3 filters that keep the input's frame, the histogram and its plot data, the brightness
// range, and the histogram picture.
#pragma once

#include <array>

#include "imaging/histogram.h"
#include "operations/planes.h"

namespace quno {

enum class BinarizationMethod { Below, Above, Between, Otsu };

struct BinarizeParameters {
  BinarizationMethod method = BinarizationMethod::Below;
  int low = 100;
  int high = 120;  // Between only; below low it is taken as low
};

// The thresholds a binarization used: Otsu's method chooses low, Between raises high to low.
struct BinarizeResult {
  int low = 0;
  int high = 0;
};
BinarizeResult Binarize(PlaneView in, const BinarizeParameters& parameters, unsigned char* out);

enum class EdgeOperator { FirstOrder, SecondOrder, Prewitt };
struct DifferentialParameters {
  EdgeOperator method = EdgeOperator::FirstOrder;
  float gain = 1.0f;
};
// The operators write the interior only; out is cleared first, so the frame is black.
void Differential(PlaneView in, const DifferentialParameters& parameters, unsigned char* out);

// 255 minus every sample.
void Invert(PlaneView in, unsigned char* out);

// The commands the view runs itself on the shown gray image.
enum class DirectOperation { Thinning, MovingAverage, Median, Dilation, Erosion };
// The 3 x 3 filters write only the interior: out starts as a copy of in, so the frame keeps the
// input's samples.
void RunDirect(PlaneView in, DirectOperation operation, unsigned char* out);
// The same into a plane of its own, made as the copy of in (never cleared first).
Plane RunDirect(PlaneView in, DirectOperation operation);

// Thinning with what it did: one run gives the picture and the words after the click.
struct ThinningResult {
  Plane thinned;
  int passes = 0;
  long long deleted = 0;
};
ThinningResult ThinCounting(PlaneView in);

using Histogram = std::array<int, kHistogramLevels>;
Histogram HistogramOf(PlaneView in);
// The five-level moving average of a histogram.
Histogram SmoothedHistogram(const Histogram& histogram);

// The percentages a histogram plot shows, with the largest.
struct HistogramShares {
  std::array<float, kHistogramLevels> percent{};
  float largest = 0.0f;
};
HistogramShares SharesOf(const Histogram& histogram);

struct BrightnessParameters {
  float factor = 1.0f;
};
// Every sample times the factor, truncated; above 255 it is 255.
void Brightness(PlaneView in, const BrightnessParameters& parameters, unsigned char* out);

// The largest and the smallest sample, searched from 0 up and from 255 down (255 and 0 for an
// empty plane): the range that stretching maps onto 0 .. 255.
struct LevelRange {
  int largest = 0;
  int smallest = 255;
};
LevelRange LevelRangeOf(PlaneView in);
// The range of in stretched onto 0 .. 255; returns that range.
LevelRange Stretch(PlaneView in, unsigned char* out);

// Exact equalization of in by its own histogram.
void Equalize(PlaneView in, unsigned char* out);

// The bar picture of a histogram over the whole plane: out is cleared first, and an image
// narrower than 64 samples gets no bars.
void HistogramPicture(const Histogram& histogram, int xsize, int ysize, unsigned char* out);

}  // namespace quno
