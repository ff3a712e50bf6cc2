// Statistics are computed from the histogram, so that counting (one pass over the rectangle) is
// the only step that depends on its size, and every value follows from 256 exact counts.
#include "imaging/measurement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quno {

PlaneRect ClipToPlane(PlaneRect rect, int xsize, int ysize) {
  if (rect.empty() || xsize <= 0 || ysize <= 0) return {};
  // In 64 bits: x + width may pass the largest int.
  const long long left = std::max<long long>(rect.x, 0);
  const long long top = std::max<long long>(rect.y, 0);
  const long long right = std::min<long long>(static_cast<long long>(rect.x) + rect.width, xsize);
  const long long bottom = std::min<long long>(static_cast<long long>(rect.y) + rect.height, ysize);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

void CountHistogramInRect(const unsigned char* plane, int xsize, int ysize, PlaneRect rect,
                          int* hist) {
  std::fill(hist, hist + kHistogramLevels, 0);
  const PlaneRect inside = ClipToPlane(rect, xsize, ysize);
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    const unsigned char* row = plane + static_cast<std::size_t>(y) * xsize + inside.x;
    for (int x = 0; x < inside.width; ++x) ++hist[row[x]];
  }
}

SampleStatistics StatisticsOfHistogram(const int* hist) {
  SampleStatistics stats;
  std::copy(hist, hist + kHistogramLevels, stats.histogram.begin());
  std::int64_t sum = 0;
  std::int64_t sumOfSquares = 0;
  for (int level = 0; level < kHistogramLevels; ++level) {
    const std::int64_t count = hist[level];
    stats.count += count;
    sum += count * level;
    sumOfSquares += count * level * level;
  }
  if (stats.count == 0) return stats;
  const int* first = std::find_if(hist, hist + kHistogramLevels, [](int n) { return n > 0; });
  const int* last = std::find_if(std::make_reverse_iterator(hist + kHistogramLevels),
                                 std::make_reverse_iterator(hist), [](int n) { return n > 0; })
                        .base() -
                    1;
  stats.minimum = static_cast<int>(first - hist);
  stats.maximum = static_cast<int>(last - hist);
  stats.mode = static_cast<int>(std::max_element(hist, hist + kHistogramLevels) - hist);

  // The lower middle: the sample of rank (n - 1) / 2, counting from 0 in ascending order.
  const std::int64_t rank = (stats.count - 1) / 2;
  std::int64_t below = 0;
  for (int level = 0; level < kHistogramLevels; ++level) {
    below += hist[level];
    if (below > rank) {
      stats.median = level;
      break;
    }
  }

  // count < 2^39 and sum < 2^47 are exact doubles: one rounding, that of the quotient.
  stats.mean = static_cast<double>(sum) / static_cast<double>(stats.count);
  // n * sum(x^2) - (sum x)^2 = n^2 * variance >= 0, exact in 128 bits.
  const unsigned __int128 scaledVariance =
      static_cast<unsigned __int128>(stats.count) * static_cast<unsigned __int128>(sumOfSquares) -
      static_cast<unsigned __int128>(sum) * static_cast<unsigned __int128>(sum);
  const long double root = std::sqrt(static_cast<long double>(scaledVariance));
  stats.standardDeviation = static_cast<double>(root / static_cast<long double>(stats.count));
  return stats;
}

SampleStatistics MeasureSamples(const unsigned char* plane, int xsize, int ysize, PlaneRect rect) {
  std::array<int, kHistogramLevels> hist;
  CountHistogramInRect(plane, xsize, ysize, rect, hist.data());
  return StatisticsOfHistogram(hist.data());
}

SampleStatistics MeasureSamples(const unsigned char* plane, int xsize, int ysize) {
  return MeasureSamples(plane, xsize, ysize, PlaneRect{0, 0, xsize, ysize});
}

// Bresenham's line algorithm: the error term counts, in units of 1 / (2 * major), how far the
// true line has moved along the shorter axis since the last step there; a step is taken once it
// has passed the middle between two pixels (err > major), never at the middle itself.
std::vector<PlanePoint> LinePixels(PlanePoint from, PlanePoint to) {
  const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
  const long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
  const int sx = to.x < from.x ? -1 : 1;
  const int sy = to.y < from.y ? -1 : 1;
  const bool alongX = dx >= dy;
  const long long major = alongX ? dx : dy;
  const long long minor = alongX ? dy : dx;
  std::vector<PlanePoint> points;
  points.reserve(static_cast<std::size_t>(major) + 1);
  PlanePoint at = from;
  long long err = 0;
  for (long long i = 0; i <= major; ++i) {
    points.push_back(at);
    err += 2 * minor;
    if (err > major) {
      err -= 2 * major;
      (alongX ? at.y : at.x) += alongX ? sy : sx;
    }
    (alongX ? at.x : at.y) += alongX ? sx : sy;
  }
  return points;
}

std::vector<unsigned char> SamplesAt(const unsigned char* plane, int xsize, int ysize,
                                     const std::vector<PlanePoint>& points) {
  std::vector<unsigned char> samples;
  samples.reserve(points.size());
  for (const PlanePoint& p : points) {
    const bool on = p.x >= 0 && p.y >= 0 && p.x < xsize && p.y < ysize;
    samples.push_back(on ? plane[static_cast<std::size_t>(p.y) * xsize + p.x] : 0);
  }
  return samples;
}

}  // namespace quno
