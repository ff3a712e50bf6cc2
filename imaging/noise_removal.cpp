#include "imaging/floating_point.h"

#include "imaging/noise_removal.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "imaging/plane_window.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

using detail::Window3x3;
using Sample = unsigned char;

constexpr Sample kWhite = 255;
constexpr Sample kBlack = 0;

// Values, not references, and 8 bits throughout: the column loops below then vectorise.
Sample Min(Sample a, Sample b) {
  return a < b ? a : b;
}

Sample Max(Sample a, Sample b) {
  return a < b ? b : a;
}

Sample MedianOfThree(Sample a, Sample b, Sample c) {
  return Max(Min(a, b), Min(Max(a, b), c));
}

// Each column of three samples of a row band, sorted, kept as three rows (low <= mid <= high).
// Every sorted column serves three blocks.
struct SortedColumns {
  explicit SortedColumns(std::size_t width) : low(width), mid(width), high(width) {}

  std::vector<Sample> low;
  std::vector<Sample> mid;
  std::vector<Sample> high;
};

// The sorted rows are distinct arrays written only here (restrict): the loop vectorises without
// checking every pair of arrays.
QUNO_VECTOR_LOOP void SortColumnsInto(const Sample* above, const Sample* row, const Sample* below,
                                      std::size_t width, Sample* __restrict low,
                                      Sample* __restrict mid, Sample* __restrict high) {
  for (std::size_t x = 0; x < width; ++x) {
    const Sample a = above[x];
    const Sample b = row[x];
    const Sample c = below[x];
    low[x] = Min(Min(a, b), c);
    mid[x] = MedianOfThree(a, b, c);
    high[x] = Max(Max(a, b), c);
  }
}

void SortColumns(const Sample* above, const Sample* row, const Sample* below,
                 SortedColumns& columns) {
  detail::Vectorised<SortColumnsInto>(above, row, below, columns.low.size(), columns.low.data(),
                                      columns.mid.data(), columns.high.data());
}

// The median of the block around column x is the median of the largest low, the median of the
// mids and the smallest high of its three columns. This is a min/max network, so being exact on
// every black-and-white block makes it exact on all blocks.
QUNO_VECTOR_LOOP void MedianRow(const SortedColumns& columns, Sample* target) {
  const Sample* low = columns.low.data();
  const Sample* mid = columns.mid.data();
  const Sample* high = columns.high.data();
  const std::size_t width = columns.low.size();
  for (std::size_t x = 1; x + 1 < width; ++x) {
    const Sample largestLow = Max(Max(low[x - 1], low[x]), low[x + 1]);
    const Sample middleMid = MedianOfThree(mid[x - 1], mid[x], mid[x + 1]);
    const Sample smallestHigh = Min(Min(high[x - 1], high[x]), high[x + 1]);
    target[x] = MedianOfThree(largestLow, middleMid, smallestHigh);
  }
}

// Stores decide(extreme, centre) at every interior sample of the rows first .. end - 1, where
// extreme is the largest (pick = Max) or the smallest (pick = Min) of its eight neighbours. Rows
// are done in pairs: the two rows share the left and right neighbours in both of them, which
// saves a third of the work.
template <typename Pick, typename Decide>
QUNO_VECTOR_LOOP void MapNeighbourExtremeRows(const Sample* in, Sample* out, int xsize, int first,
                                              int end, Pick pick, Decide decide) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  const auto ofThree = [pick](const Sample* row, std::size_t x) {
    return pick(pick(row[x - 1], row[x]), row[x + 1]);
  };
  int y = first;
  for (; y + 1 < end; y += 2) {
    const Sample* above = in + (static_cast<std::size_t>(y) - 1) * stride;
    const Sample* upper = above + stride;
    const Sample* lower = upper + stride;
    const Sample* below = lower + stride;
    Sample* upperTarget = out + static_cast<std::size_t>(y) * stride;
    Sample* lowerTarget = upperTarget + stride;
    for (std::size_t x = 1; x + 1 < stride; ++x) {
      const Sample sides = pick(pick(upper[x - 1], upper[x + 1]), pick(lower[x - 1], lower[x + 1]));
      upperTarget[x] = decide(pick(pick(sides, ofThree(above, x)), lower[x]), upper[x]);
      lowerTarget[x] = decide(pick(pick(sides, ofThree(below, x)), upper[x]), lower[x]);
    }
  }
  if (y < end) {  // an odd number of rows leaves one
    const Sample* above = in + (static_cast<std::size_t>(y) - 1) * stride;
    const Sample* row = above + stride;
    const Sample* below = row + stride;
    Sample* target = out + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 1; x + 1 < stride; ++x) {
      const Sample sides = pick(row[x - 1], row[x + 1]);
      target[x] = decide(pick(pick(sides, ofThree(above, x)), ofThree(below, x)), row[x]);
    }
  }
}

template <typename Pick, typename Decide>
void MapNeighbourExtreme(const Sample* in, Sample* out, int xsize, int ysize, Pick pick,
                         Decide decide) {
  detail::ForEachInteriorRowBand(xsize, ysize, detail::Work::kLight, [=](int first, int end) {
    detail::Vectorised<MapNeighbourExtremeRows<Pick, Decide>>(in, out, xsize, first, end, pick,
                                                              decide);
  });
}

}  // namespace

void MovingAverage(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  detail::MapInterior3x3(in, out, xsize, ysize, [](const Window3x3& w) {
    const int sum = w.a + w.b + w.c + w.d + w.e + w.f + w.g + w.h + w.i;
    return static_cast<unsigned char>(sum / 9);
  });
}

void MedianFilter(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  detail::ForEachInteriorRowBand(xsize, ysize, detail::Work::kLight, [=](int first, int end) {
    SortedColumns columns(stride);
    for (int y = first; y < end; ++y) {
      const unsigned char* above = in + (static_cast<std::size_t>(y) - 1) * stride;
      SortColumns(above, above + stride, above + 2 * stride, columns);
      detail::Vectorised<MedianRow>(columns, out + static_cast<std::size_t>(y) * stride);
    }
  });
}

// The centre takes no part in dilation and erosion: only the eight neighbours can change a sample.
// Some neighbour is 255 exactly when the largest is, and some is 0 exactly when the smallest is.
void Dilation(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  MapNeighbourExtreme(
      in, out, xsize, ysize, [](Sample a, Sample b) { return Max(a, b); },
      [](Sample largest, Sample centre) { return largest == kWhite ? kWhite : centre; });
}

void Erosion(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  MapNeighbourExtreme(
      in, out, xsize, ysize, [](Sample a, Sample b) { return Min(a, b); },
      [](Sample smallest, Sample centre) { return smallest == kBlack ? kBlack : centre; });
}

}  // namespace quno
