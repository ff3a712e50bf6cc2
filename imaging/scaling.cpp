// Each coordinate of a scaled position depends only on the output (or, forward, the input)
// coordinate of its own axis, so the per-axis steps are computed once per call into a table of
// columns and one of rows; every sample then combines one column and one row entry with exactly
// the arithmetic of the per-sample rule.
#include "imaging/floating_point.h"

#include "imaging/scaling.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/centred_grid.h"
#include "imaging/plane_window.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

constexpr int kOutside = -1;

// For every centred coordinate c = -half .. half - 1 of one axis, the sample index (c + half
// form, 0 .. 2 * half - 1) that index(c) names, or kOutside where it is not a finite position
// inside the covered image. index(c) gives a double that is truncated toward zero.
template <typename IndexFn>
std::vector<int> AxisTable(int half, IndexFn index) {
  std::vector<int> table(static_cast<std::size_t>(2) * half);
  for (int c = -half; c < half; ++c) {
    const double t = index(c);
    table[c + half] = detail::TruncatesInside(t, half) ? static_cast<int>(t) + half : kOutside;
  }
  return table;
}

// Nearest sample of output coordinate c: c / mag in double precision, rounded half away from
// zero by the sign of c (not of the quotient, which differs for a negative magnification).
std::vector<int> NearestSamples(int half, float mag) {
  return AxisTable(half, [mag](int c) {
    const double source = c / static_cast<double>(mag);
    return c > 0 ? source + 0.5 : source - 0.5;
  });
}

// Output position of input coordinate c: c * mag in double precision, truncated.
std::vector<int> ForwardTargets(int half, float mag) {
  return AxisTable(half, [mag](int c) { return c * static_cast<double>(mag); });
}

// The forward mapping as the sources of the targets: for every target index (0 .. size - 1) the
// last source index that lands on it, or kOutside. A later input sample overwrites an earlier one
// at the same position, and every source row (column) lands on the same target columns (rows), so
// the last source row of a target row and the last source column of a target column give every
// sample that the forward scan leaves there.
std::vector<int> LastSources(const std::vector<int>& targets) {
  std::vector<int> sources(targets.size(), kOutside);
  for (std::size_t s = 0; s < targets.size(); ++s) {
    if (targets[s] != kOutside) sources[static_cast<std::size_t>(targets[s])] = static_cast<int>(s);
  }
  return sources;
}

// Output sample (c, r) shows the input sample (columns[c], rows[r]), or 0 where either is
// kOutside or lies beyond the tables (the last column and row of an odd size).
//
// The output rows are made eight at a time: the eight source rows are interleaved into one 64-bit
// word per source column (the sample of the j-th row in byte j), so that one load per output column
// gathers the samples of all eight rows, and vector shifts then split the gathered words into the
// rows. A column or row without a source reads zeros: a zero word after the last source column, a
// row of zeros.
constexpr int kGroupRows = 8;

// Where every output column reads among the words of a group: its source column, or the zero
// word at xsize.
std::vector<int> GatherIndex(const std::vector<int>& sources, int xsize) {
  std::vector<int> index(static_cast<std::size_t>(xsize), xsize);
  for (std::size_t c = 0; c < sources.size(); ++c) {
    if (sources[c] != kOutside) index[c] = sources[c];
  }
  return index;
}

// Also compiled for wider vectors, as are the two loops below.
QUNO_VECTOR_LOOP void InterleaveRows(const unsigned char* const* rows, std::size_t width,
                                     std::uint64_t* __restrict words) {
  for (std::size_t k = 0; k < width; ++k) {
    std::uint64_t word = 0;
    for (int j = 0; j < kGroupRows; ++j) word |= std::uint64_t{rows[j][k]} << (8 * j);
    words[k] = word;
  }
}

QUNO_VECTOR_LOOP void GatherWords(const std::uint64_t* __restrict words, const int* index,
                                  std::size_t width, std::uint64_t* __restrict gathered) {
  for (std::size_t c = 0; c < width; ++c) gathered[c] = words[index[c]];
}

QUNO_VECTOR_LOOP void SplitWords(const std::uint64_t* __restrict gathered, std::size_t width,
                                 int shift, unsigned char* __restrict target) {
  for (std::size_t c = 0; c < width; ++c)
    target[c] = static_cast<unsigned char>(gathered[c] >> shift);
}

void MapBySources(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                  const std::vector<int>& rowSources, const std::vector<int>& columnIndex) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  const std::vector<unsigned char> zeroRow(stride, 0);
  const auto sourceRow = [&](int r) {
    const int source = static_cast<std::size_t>(r) < rowSources.size() ? rowSources[r] : kOutside;
    return source == kOutside ? zeroRow.data() : in + static_cast<std::size_t>(source) * stride;
  };
  detail::ForEachRowBand(0, ysize, stride, detail::Work::kCopy, [&](int first, int end) {
    std::vector<std::uint64_t> words(stride + 1, 0);  // the last one stays the zero word
    std::vector<std::uint64_t> gathered(stride);
    for (int group = first; group < end; group += kGroupRows) {
      const int rows = std::min(kGroupRows, end - group);
      const unsigned char* sources[kGroupRows];
      for (int j = 0; j < kGroupRows; ++j)
        sources[j] = j < rows ? sourceRow(group + j) : zeroRow.data();
      detail::Vectorised<InterleaveRows>(sources, stride, words.data());
      detail::Vectorised<GatherWords>(words.data(), columnIndex.data(), stride, gathered.data());
      for (int j = 0; j < rows; ++j) {
        detail::Vectorised<SplitWords>(gathered.data(), stride, 8 * j,
                                       out + static_cast<std::size_t>(group + j) * stride);
      }
    }
  });
}

}  // namespace

void ScaleNearest(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                  float magY) {
  if (xsize <= 0 || ysize <= 0) return;
  // Output sample (c, r) takes the input sample (columns[c], rows[r]).
  MapBySources(in, out, xsize, ysize, NearestSamples(ysize / 2, magY),
               GatherIndex(NearestSamples(xsize / 2, magX), xsize));
}

void ScaleLinear(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                 float magY) {
  if (xsize <= 0 || ysize <= 0) return;
  // The source c / mag is computed in double precision and rounded to a float: the fraction, and
  // with it every interpolated sample, depends on that rounding.
  const auto sourceOf = [](float mag) {
    return [mag](int c) { return static_cast<float>(c / static_cast<double>(mag)); };
  };
  const auto split = detail::SplitScaleCoordinate;
  detail::MapSeparable(in, out, xsize, ysize,
                       detail::AxisTapsTable(xsize / 2, 1, sourceOf(magX), split),
                       detail::AxisTapsTable(ysize / 2, xsize, sourceOf(magY), split));
}

void ScaleForward(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                  float magY) {
  if (xsize <= 0 || ysize <= 0) return;
  // Input sample (c, r) goes to (columns[c], rows[r]) in raster order, so that a later input
  // sample overwrites an earlier one.
  MapBySources(in, out, xsize, ysize, LastSources(ForwardTargets(ysize / 2, magY)),
               GatherIndex(LastSources(ForwardTargets(xsize / 2, magX)), xsize));
}

}  // namespace quno
