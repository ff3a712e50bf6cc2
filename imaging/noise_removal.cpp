#include "imaging/noise_removal.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "imaging/plane_window.h"

namespace quno {
namespace {

using detail::Window3x3;

constexpr int kWhite = 255;
constexpr int kBlack = 0;

using Sample = unsigned char;

// Kept in 8 bits throughout so that the column loops vectorise.
Sample MedianOfThree(Sample a, Sample b, Sample c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Each column of three samples of a row band, sorted, kept as three rows (low <= mid <= high).
// Every sorted column serves three blocks.
struct SortedColumns {
  explicit SortedColumns(std::size_t width) : low(width), mid(width), high(width) {}

  void Sort(const unsigned char* above, const unsigned char* row, const unsigned char* below) {
    for (std::size_t x = 0; x < low.size(); ++x) {
      const Sample a = above[x];
      const Sample b = row[x];
      const Sample c = below[x];
      low[x] = std::min(std::min(a, b), c);
      mid[x] = MedianOfThree(a, b, c);
      high[x] = std::max(std::max(a, b), c);
    }
  }

  // The median of the block around column x is the median of the largest low, the median of the
  // mids and the smallest high of its three columns. This is a min/max network, so being exact on
  // every black-and-white block makes it exact on all blocks.
  Sample MedianAround(std::size_t x) const {
    const Sample largestLow = std::max(std::max(low[x - 1], low[x]), low[x + 1]);
    const Sample middleMid = MedianOfThree(mid[x - 1], mid[x], mid[x + 1]);
    const Sample smallestHigh = std::min(std::min(high[x - 1], high[x]), high[x + 1]);
    return MedianOfThree(largestLow, middleMid, smallestHigh);
  }

  std::vector<Sample> low;
  std::vector<Sample> mid;
  std::vector<Sample> high;
};

// The centre takes no part in these tests: only the eight neighbours can change a sample.
bool AnyNeighbourEquals(const Window3x3& w, int value) {
  return w.a == value || w.b == value || w.c == value || w.d == value || w.f == value ||
         w.g == value || w.h == value || w.i == value;
}

}  // namespace

void MovingAverage(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  detail::MapInterior3x3(in, out, xsize, ysize, [](const Window3x3& w) {
    const int sum = w.a + w.b + w.c + w.d + w.e + w.f + w.g + w.h + w.i;
    return static_cast<unsigned char>(sum / 9);
  });
}

void MedianFilter(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  if (xsize < 3 || ysize < 3) return;
  const std::size_t stride = static_cast<std::size_t>(xsize);
  SortedColumns columns(stride);
  for (int y = 1; y < ysize - 1; ++y) {
    const unsigned char* above = in + (static_cast<std::size_t>(y) - 1) * stride;
    columns.Sort(above, above + stride, above + 2 * stride);
    unsigned char* target = out + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 1; x + 1 < stride; ++x) target[x] = columns.MedianAround(x);
  }
}

void Dilation(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  detail::MapInterior3x3(in, out, xsize, ysize, [](const Window3x3& w) {
    return static_cast<unsigned char>(AnyNeighbourEquals(w, kWhite) ? kWhite : w.e);
  });
}

void Erosion(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  detail::MapInterior3x3(in, out, xsize, ysize, [](const Window3x3& w) {
    return static_cast<unsigned char>(AnyNeighbourEquals(w, kBlack) ? kBlack : w.e);
  });
}

}  // namespace quno
