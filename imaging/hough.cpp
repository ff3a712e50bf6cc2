#include "imaging/floating_point.h"

#include "imaging/hough.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "imaging/plane_window.h"
#include "imaging/thread_pool.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

using Extended = long double;
using detail::HoughPeak;
using detail::SampleCount;

constexpr unsigned char kWhite = 255;
constexpr unsigned char kLineLevel = 128;
constexpr int kAngles = 180;

// Calls visit(x, y) for every white sample, rows top to bottom, columns left to right.
template <typename Visit>
void ForEachWhitePixel(const unsigned char* in, int xsize, int ysize, Visit visit) {
  if (SampleCount(xsize, ysize) == 0) return;
  const auto stride = static_cast<std::size_t>(xsize);
  for (int y = 0; y < ysize; ++y) {
    const unsigned char* row = in + static_cast<std::size_t>(y) * stride;
    const unsigned char* end = row + stride;
    for (const unsigned char* p = row; p < end; ++p) {
      p = static_cast<const unsigned char*>(std::memchr(p, kWhite, end - p));
      if (p == nullptr) break;
      visit(static_cast<int>(p - row), y);
    }
  }
}

void CopyPlane(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  std::copy_n(in, count, out);
}

// ---------------------------------------------------------------------------------------------
// (theta, rho) transform

// Degrees become radians with pi rounded to a 32-bit float, in double: the truncated distances
// depend on these exact cosines and sines. They are computed once per call instead of once per
// pixel; the doubles are the same.
struct Angles {
  Angles() {
    constexpr double kPiRoundedToFloat = 3.1415927410125732;
    for (int theta = 0; theta < kAngles; ++theta) {
      const double radians = theta * kPiRoundedToFloat / 180.0;
      cos[theta] = std::cos(radians);
      sin[theta] = std::sin(radians);
    }
  }
  std::array<double, kAngles> cos;
  std::array<double, kAngles> sin;
};

// |x cos + y sin| is at most x + y, below xsize + ysize, so the conversion is always in range.
int DistanceOf(double x, double y, double cos, double sin) {
  return static_cast<int>(std::fabs(x * cos + y * sin));
}

// Coordinates of the white pixels, as ints (converted exactly to doubles for the distance
// formula), in raster order.
struct WhitePixels {
  WhitePixels(const unsigned char* in, int xsize, int ysize) {
    ForEachWhitePixel(in, xsize, ysize, [this](int column, int row) {
      x.push_back(column);
      y.push_back(row);
    });
  }
  std::vector<int> x;
  std::vector<int> y;
};

// The distances of count pixels for one angle; also compiled for wider vectors.
QUNO_VECTOR_LOOP void DistancesOf(const int* x, const int* y, std::size_t count, double cos,
                                  double sin, int* __restrict distances) {
  for (std::size_t i = 0; i < count; ++i) distances[i] = DistanceOf(x[i], y[i], cos, sin);
}

// Adds one vote per distance to the counters of one angle. Neighbouring pixels mostly vote for the
// same or the next distance; alternating between two sets of counters keeps each increment from
// waiting for the one before.
void CountVotes(const int* distances, std::size_t count, int* counters, int* second) {
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    ++counters[distances[i]];
    ++second[distances[i + 1]];
  }
  if (i < count) ++counters[distances[i]];
}

// Counter (theta, rho) at theta * span + rho, span = xsize + ysize. The counts are sums of whole
// votes, so they do not depend on the order of the votes: the angles go in bands to the threads,
// and each band takes the pixels in chunks that stay in the cache while every angle of the band
// counts them.
std::vector<int> Accumulate(const WhitePixels& pixels, int span, const Angles& angles) {
  std::vector<int> counters(static_cast<std::size_t>(span) * kAngles, 0);
  const std::size_t count = pixels.x.size();
  constexpr std::size_t kChunk = 16384;
  detail::ForEachRowBand(0, kAngles, count, detail::Work::kLight, [&](int first, int end) {
    const auto rowOf = [span](std::vector<int>& table, int index) {
      return table.data() + static_cast<std::size_t>(index) * span;
    };
    std::vector<int> distances(std::min(count, kChunk));
    // A second set of counters only pays when there are many more votes than counters.
    const bool alternate = count >= 8 * static_cast<std::size_t>(span);
    std::vector<int> seconds(alternate ? static_cast<std::size_t>(end - first) * span : 0, 0);
    for (std::size_t start = 0; start < count; start += kChunk) {
      const std::size_t length = std::min(kChunk, count - start);
      for (int theta = first; theta < end; ++theta) {
        detail::Vectorised<DistancesOf>(pixels.x.data() + start, pixels.y.data() + start, length,
                                        angles.cos[theta], angles.sin[theta], distances.data());
        int* row = rowOf(counters, theta);
        CountVotes(distances.data(), length, row, alternate ? rowOf(seconds, theta - first) : row);
      }
    }
    if (!alternate) return;
    for (int theta = first; theta < end; ++theta) {
      int* row = rowOf(counters, theta);
      const int* second = rowOf(seconds, theta - first);
      for (int rho = 0; rho < span; ++rho) row[rho] += second[rho];
    }
  });
  return counters;
}

// The largest counter; among equal ones the smallest rho, then the smallest theta. Counters
// are visited in memory order (theta outer), so a later angle only wins a tie with a smaller rho.
HoughPeak FindPeak(const std::vector<int>& counters, int span) {
  HoughPeak peak;
  int best = 0;
  for (int theta = 0; theta < kAngles; ++theta) {
    const int* row = counters.data() + static_cast<std::size_t>(theta) * span;
    const int largest = *std::max_element(row, row + span);
    if (largest == 0 || largest < best) continue;
    const int rho = static_cast<int>(std::find(row, row + span, largest) - row);
    if (largest > best || rho < peak.rho) {
      best = largest;
      peak = {theta, rho};
    }
  }
  return peak;
}

HoughPeak FindStrongestLine(const unsigned char* in, int xsize, int ysize, const Angles& angles) {
  const int span = xsize + ysize;
  return FindPeak(Accumulate(WhitePixels(in, xsize, ysize), span, angles), span);
}

// The first column of 0 .. xsize - 1 where pred holds, or xsize; pred is false up to some
// column and true from there on.
template <typename Pred>
int FirstColumnWhere(int xsize, Pred pred) {
  int low = 0;
  int high = xsize;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (pred(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

void FillRun(unsigned char* row, int begin, int end) {
  if (begin < end) std::fill(row + begin, row + end, kLineLevel);
}

// Draws every pixel whose distance |x cos + y sin|, truncated, equals rho. Along a row the
// rounded value v(x) = x cos + y sin is monotone in x (the product and the sum are rounded by a
// monotone rule), and so is u = v or -v, chosen to be non-decreasing. The pixels of the row are
// therefore the two runs with u in [rho, rho + 1) and in (-(rho + 1), -rho], found by bisection
// with the very same formula: the same pixels as testing every one, without visiting them all.
void DrawDistanceLine(unsigned char* out, int xsize, int ysize, const Angles& angles,
                      HoughPeak peak) {
  const double cos = angles.cos[peak.theta];
  const double sin = angles.sin[peak.theta];
  const double sign = cos < 0 ? -1.0 : 1.0;
  const double rho = peak.rho;
  const double beyond = rho + 1;
  for (int y = 0; y < ysize; ++y) {
    const double ySin = y * sin;
    const auto u = [&](int x) { return sign * (x * cos + ySin); };
    unsigned char* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize);
    FillRun(row, FirstColumnWhere(xsize, [&](int x) { return u(x) > -beyond; }),
            FirstColumnWhere(xsize, [&](int x) { return u(x) > -rho; }));
    FillRun(row, FirstColumnWhere(xsize, [&](int x) { return u(x) >= rho; }),
            FirstColumnWhere(xsize, [&](int x) { return u(x) >= beyond; }));
  }
}

// ---------------------------------------------------------------------------------------------
// Line through a known point

// Every quantity of the slope search is a 32-bit float where it is stored; the bins' contents,
// and so the chosen slope, depend on these roundings. Expressions are extended until stored.
struct SlopeBins {
  static constexpr int kCount = 10;

  SlopeBins(float start, float binWidth) {
    for (int j = 0; j <= kCount; ++j)
      edges[j] = static_cast<float>(start + static_cast<Extended>(j) * binWidth);
  }

  // The first bin j with edges[j] <= value < edges[j + 1]; the last bin also takes its upper edge.
  int BinOf(float value) const {
    for (int j = 0; j < kCount - 1; ++j) {
      if (edges[j] <= value && value < edges[j + 1]) return j;
    }
    if (edges[kCount - 1] <= value && value <= edges[kCount]) return kCount - 1;
    return -1;
  }

  // The first bin holding the most values, or fallback when all are empty.
  int Fullest(const std::vector<float>& values, int fallback) const {
    std::array<int, kCount> counts{};
    for (const float value : values) {
      const int bin = BinOf(value);
      if (bin >= 0) ++counts[bin];
    }
    int fullest = fallback;
    int largest = 0;
    for (int j = 0; j < kCount; ++j) {
      if (counts[j] > largest) {
        largest = counts[j];
        fullest = j;
      }
    }
    return fullest;
  }

  std::array<float, kCount + 1> edges{};
};

// One pixel per row, at the column of the line truncated toward zero: columns in (-1, 0) still
// land in column 0. A zero slope has no column in any row (a flat line through the point would
// need all of its row) and draws nothing.
void DrawSlopeLine(unsigned char* out, int xsize, int ysize, int x0, int y0, float slope) {
  if (slope == 0) return;
  for (int y = ysize - 1; y >= 0; --y) {
    const Extended column = (static_cast<Extended>(y) - y0) / slope + x0;
    if (!(column > -1 && column < xsize)) continue;
    out[static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize) +
        static_cast<std::size_t>(static_cast<int>(column))] = kLineLevel;
  }
}

}  // namespace

namespace detail {

HoughPeak StrongestHoughLine(const unsigned char* in, int xsize, int ysize) {
  if (SampleCount(xsize, ysize) == 0) return {};
  return FindStrongestLine(in, xsize, ysize, Angles());
}

void DrawHoughLine(unsigned char* plane, int xsize, int ysize, HoughPeak line) {
  if (SampleCount(xsize, ysize) == 0) return;
  DrawDistanceLine(plane, xsize, ysize, Angles(), line);
}

float SlopeParameter(int x, int y, int x0, int y0) {
  if (x == x0) return 2.0f;
  // Differences in extended precision: exact for any pair of ints.
  const float m =
      static_cast<float>((static_cast<Extended>(y0) - y) / (static_cast<Extended>(x0) - x));
  if (m < -1 || m > 1) return static_cast<float>(1 / Extended{m} + 2);
  return m;
}

std::vector<float> SlopeParameters(const unsigned char* in, int xsize, int ysize, int x0, int y0) {
  std::vector<float> values;
  ForEachWhitePixel(in, xsize, ysize,
                    [&](int x, int y) { values.push_back(SlopeParameter(x, y, x0, y0)); });
  return values;
}

// Bins 0.6, 0.18, 0.054 and 0.0162 wide: the fourth pass ends the search.
float SearchSlopeParameter(std::vector<float> values) {
  constexpr int kMaxPasses = 15;
  float start = -2.0f;
  float width = 6.0f;
  float factor = 1.0f;
  int best = 1;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (pass > 0) factor = static_cast<float>(factor * Extended{0.3});  // the double 0.3
    start = static_cast<float>(start + (best - 1) * Extended{width} / 10);
    width = static_cast<float>(factor * Extended{6});
    // Stored as a float like the edges it spaces.
    const float binWidth = static_cast<float>(width / Extended{10});
    const SlopeBins bins(start, binWidth);
    best = bins.Fullest(values, best);
    if (binWidth <= 0.05) break;
    best = std::clamp(best, 1, SlopeBins::kCount - 2);
    const float low = bins.edges[best - 1];
    const float high = bins.edges[best + 2];
    std::erase_if(values, [low, high](float value) { return !(low <= value && value <= high); });
  }
  return static_cast<float>(start + best * Extended{width} / 10);
}

float SlopeOfParameter(float parameter) {
  if (!(parameter > 1)) return parameter;
  if (parameter - 2 == 0) return 9999.0f;
  return static_cast<float>(1 / (Extended{parameter} - 2));
}

}  // namespace detail

void HoughLine(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  if (SampleCount(xsize, ysize) == 0) return;
  CopyPlane(in, out, xsize, ysize);
  const Angles angles;
  DrawDistanceLine(out, xsize, ysize, angles, FindStrongestLine(in, xsize, ysize, angles));
}

void HoughLineThroughPoint(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                           int x0, int y0) {
  if (SampleCount(xsize, ysize) == 0) return;
  CopyPlane(in, out, xsize, ysize);
  const float parameter =
      detail::SearchSlopeParameter(detail::SlopeParameters(in, xsize, ysize, x0, y0));
  DrawSlopeLine(out, xsize, ysize, x0, y0, detail::SlopeOfParameter(parameter));
}

void DrawPointMark(unsigned char* plane, int xsize, int ysize, int x0, int y0) {
  constexpr long long kBefore = 10;
  constexpr long long kAfter = 9;
  const auto index = [xsize](long long x, long long y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize) +
           static_cast<std::size_t>(x);
  };
  if (SampleCount(xsize, ysize) == 0) return;
  if (x0 >= 0 && x0 < xsize) {
    const long long last = std::min<long long>(y0 + kAfter, ysize - 1);
    for (long long y = std::max<long long>(y0 - kBefore, 0); y <= last; ++y)
      plane[index(x0, y)] = kLineLevel;
  }
  if (y0 >= 0 && y0 < ysize) {
    const long long last = std::min<long long>(x0 + kAfter, xsize - 1);
    for (long long x = std::max<long long>(x0 - kBefore, 0); x <= last; ++x)
      plane[index(x, y0)] = kLineLevel;
  }
}

}  // namespace quno
