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

// Samples a vectorised loop takes at once: a whole number of AVX-512 vectors of bytes.
constexpr std::size_t kChunk = 64;

// Calls columns(x, count) for runs of the columns 1 .. width - 2: whole chunks, the last one moved
// back so that it ends at the last column (overlapping the one before it), or one run where the
// row is narrower than a chunk. With a count the compiler knows, the loop needs no remainder of
// single samples. A sample written twice gets the same value both times, because each depends only
// on the input plane, which is never the output.
template <typename Columns>
QUNO_VECTOR_LOOP void ForEachColumnChunk(std::size_t width, Columns columns) {
  const std::size_t interior = width - 2;
  if (interior < kChunk) {
    columns(1, interior);
    return;
  }
  for (std::size_t x = 1; x < width - 1; x += kChunk)
    columns(std::min(x, width - 1 - kChunk), kChunk);
}

// The pick (Max or Min) of three samples that are next to each other, from the left one.
template <typename Pick>
QUNO_VECTOR_LOOP Sample OfThree(Pick pick, const Sample* left) {
  return pick(pick(left[0], left[1]), left[2]);
}

// The extreme of the whole 3 x 3 block decides as well as that of the eight neighbours: where the
// centre itself is the extreme value, decide keeps it either way (255 stays 255, 0 stays 0).
// Two rows at once share the middle two rows of their blocks. The arguments point at the sample
// left of the first column; the targets are distinct and written only here (restrict).
template <typename Pick, typename Decide>
QUNO_VECTOR_LOOP void ExtremeOfTwoRows(const Sample* above, const Sample* upper,
                                       const Sample* lower, const Sample* below, std::size_t count,
                                       Sample* __restrict upperTarget,
                                       Sample* __restrict lowerTarget, Pick pick, Decide decide) {
  for (std::size_t x = 0; x < count; ++x) {
    const Sample middle = pick(OfThree(pick, upper + x), OfThree(pick, lower + x));
    upperTarget[x] = decide(pick(middle, OfThree(pick, above + x)), upper[x + 1]);
    lowerTarget[x] = decide(pick(middle, OfThree(pick, below + x)), lower[x + 1]);
  }
}

template <typename Pick, typename Decide>
QUNO_VECTOR_LOOP void ExtremeOfRow(const Sample* above, const Sample* row, const Sample* below,
                                   std::size_t count, Sample* __restrict target, Pick pick,
                                   Decide decide) {
  for (std::size_t x = 0; x < count; ++x) {
    const Sample extreme =
        pick(pick(OfThree(pick, above + x), OfThree(pick, row + x)), OfThree(pick, below + x));
    target[x] = decide(extreme, row[x + 1]);
  }
}

// Stores decide(extreme, centre) at every interior sample of the rows first .. end - 1, where
// extreme is the largest (pick = Max) or the smallest (pick = Min) of the 3 x 3 block.
template <typename Pick, typename Decide>
QUNO_VECTOR_LOOP void MapNeighbourExtremeRows(const Sample* in, Sample* out, int xsize, int first,
                                              int end, Pick pick, Decide decide) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  const auto rowAt = [in, stride](int y)
                         QUNO_VECTOR_LAMBDA { return in + static_cast<std::size_t>(y) * stride; };
  int y = first;
  for (; y + 1 < end; y += 2) {
    Sample* upperTarget = out + static_cast<std::size_t>(y) * stride;
    ForEachColumnChunk(stride, [&](std::size_t x, std::size_t count) QUNO_VECTOR_LAMBDA {
      ExtremeOfTwoRows(rowAt(y - 1) + x - 1, rowAt(y) + x - 1, rowAt(y + 1) + x - 1,
                       rowAt(y + 2) + x - 1, count, upperTarget + x, upperTarget + stride + x, pick,
                       decide);
    });
  }
  if (y < end) {  // an odd number of rows leaves one
    Sample* target = out + static_cast<std::size_t>(y) * stride;
    ForEachColumnChunk(stride, [&](std::size_t x, std::size_t count) QUNO_VECTOR_LAMBDA {
      ExtremeOfRow(rowAt(y - 1) + x - 1, rowAt(y) + x - 1, rowAt(y + 1) + x - 1, count, target + x,
                   pick, decide);
    });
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
// (The kernels take the extreme of the whole block, which decides alike.)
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
