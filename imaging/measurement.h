// Measurements on a plane: the histogram and statistics of the samples in a rectangle (the whole
// plane being the largest rectangle), and the samples along a line, pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/histogram.h"

namespace quno {

// Columns x .. x + width - 1 and rows y .. y + height - 1 of a plane; empty when width or height is
// not positive.
struct PlaneRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PlaneRect&) const = default;
};

// The part of rect that lies on an xsize x ysize plane; an empty rectangle (all 0) when none does.
PlaneRect ClipToPlane(PlaneRect rect, int xsize, int ysize);

// hist receives the 256 counts of the samples inside rect (clipped to the plane), row by row.
void CountHistogramInRect(const unsigned char* plane, int xsize, int ysize, PlaneRect rect,
                          int* hist);

// What a rectangle's samples are: their number, the smallest and largest, the mean, the median, the
// mode and the standard deviation, and their histogram. All 0 when there are no samples.
struct SampleStatistics {
  std::int64_t count = 0;
  int minimum = 0;
  int maximum = 0;
  int median = 0;
  int mode = 0;  // the level held by the most samples; the lowest of several such levels
  double mean = 0.0;
  double standardDeviation = 0.0;
  std::array<int, kHistogramLevels> histogram{};
};

// The statistics of the samples that a histogram counts.
//
// The sums are exact integers. The mean is their quotient rounded once to double: the double
// nearest to the true mean, with any width of long double. The standard deviation is the
// population one, sqrt(sum of (x - mean)^2 / n), over the n pixels (not n - 1: the rectangle is
// all there is, not a sample of something larger): the exact integer n * sum(x^2) - (sum x)^2,
// its square root and the division by n in extended precision, stored to double. The median of
// an even count is the lower of the two middle values, so that it is always a gray level that
// occurs in the rectangle, as the median filter's choice is.
SampleStatistics StatisticsOfHistogram(const int* hist);

// The statistics of the samples inside rect (clipped to the plane); of the whole plane without a
// rectangle.
SampleStatistics MeasureSamples(const unsigned char* plane, int xsize, int ysize, PlaneRect rect);
SampleStatistics MeasureSamples(const unsigned char* plane, int xsize, int ysize);

struct PlanePoint {
  int x = 0;
  int y = 0;
  bool operator==(const PlanePoint&) const = default;
};

// The pixels of the line from `from` to `to` in the order Bresenham's algorithm visits them, both
// ends included: max(|dx|, |dy|) + 1 pixels, one per step along the longer axis. Along the shorter
// axis each pixel is the one nearest to the true line; where the line passes exactly midway
// between two, the one nearer the start is taken, so a line and its reverse may differ there.
std::vector<PlanePoint> LinePixels(PlanePoint from, PlanePoint to);

// The samples of a plane at points, in their order; 0 for a point that does not lie on the plane.
std::vector<unsigned char> SamplesAt(const unsigned char* plane, int xsize, int ysize,
                                     const std::vector<PlanePoint>& points);

}  // namespace quno
