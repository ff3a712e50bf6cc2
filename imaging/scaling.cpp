// Each coordinate of a scaled position depends only on the output (or, forward, the input)
// coordinate of its own axis, so the per-axis steps are computed once per call into a table of
// columns and one of rows; every sample then combines one column and one row entry with exactly
// the arithmetic of the per-sample rule.
#include "imaging/floating_point.h"

#include "imaging/scaling.h"

#include <algorithm>
#include <cstddef>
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

// Where every output column reads in a source row, and a mask that keeps the sample (255) or
// makes it 0 for the columns without a source; the last column of an odd width has none.
struct ColumnSources {
  ColumnSources(const std::vector<int>& sources, int xsize)
      : index(static_cast<std::size_t>(xsize), 0), keep(static_cast<std::size_t>(xsize), 0) {
    for (std::size_t c = 0; c < sources.size(); ++c) {
      if (sources[c] == kOutside) continue;
      index[c] = sources[c];
      keep[c] = 255;
    }
  }

  std::vector<int> index;
  std::vector<unsigned char> keep;
};

// One output row from its source row, branch-free; also compiled for wider vectors.
QUNO_VECTOR_LOOP void GatherRow(const unsigned char* source, const int* index,
                                const unsigned char* keep, std::size_t width,
                                unsigned char* __restrict target) {
  for (std::size_t c = 0; c < width; ++c) target[c] = source[index[c]] & keep[c];
}

// Output sample (c, r) shows the input sample (columnSources[c], rowSources[r]), or 0 where either
// is kOutside or lies beyond the tables (the last column and row of an odd size). Rows in bands;
// a row with the same source row as the one before it in the band is a copy of it.
void MapBySources(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                  const std::vector<int>& rowSources, const ColumnSources& columns) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  detail::ForEachRowBand(0, ysize, stride, detail::Work::kCopy, [&](int first, int end) {
    for (int r = first; r < end; ++r) {
      unsigned char* target = out + static_cast<std::size_t>(r) * stride;
      const int source = static_cast<std::size_t>(r) < rowSources.size() ? rowSources[r] : kOutside;
      if (source == kOutside) {
        std::fill_n(target, stride, 0);
      } else if (r > first && rowSources[r - 1] == source) {
        std::copy_n(target - stride, stride, target);
      } else {
        detail::Vectorised<GatherRow>(in + static_cast<std::size_t>(source) * stride,
                                      columns.index.data(), columns.keep.data(), stride, target);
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
               ColumnSources(NearestSamples(xsize / 2, magX), xsize));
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
               ColumnSources(LastSources(ForwardTargets(xsize / 2, magX)), xsize));
}

}  // namespace quno
