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

// Calls copy(r, rows[r], c, columns[c]) for the row entries r whose value lies in firstRow ..
// endRow - 1 (when byValue) or whose index does (otherwise), and every column entry c, where both
// are inside; rows outer and columns inner, each in increasing order.
template <typename CopyFn>
void ForEachInsidePair(const std::vector<int>& rowTable, const std::vector<int>& columnTable,
                       bool byValue, int firstRow, int endRow, CopyFn copy) {
  // Locals, which no store of a sample can change.
  const int* const rows = rowTable.data();
  const std::size_t rowCount = rowTable.size();
  const int* const columns = columnTable.data();
  const std::size_t columnCount = columnTable.size();
  for (std::size_t r = 0; r < rowCount; ++r) {
    if (rows[r] == kOutside) continue;
    const int row = byValue ? rows[r] : static_cast<int>(r);
    if (row < firstRow || row >= endRow) continue;
    for (std::size_t c = 0; c < columnCount; ++c) {
      if (columns[c] != kOutside) copy(r, rows[r], c, columns[c]);
    }
  }
}

// Each band of output rows is cleared, then filled from the pairs that write into it, in the
// order of the single-thread scan: the same samples win.
template <typename CopyFn>
void MapPairsInRowBands(unsigned char* out, int xsize, int ysize, const std::vector<int>& rows,
                        const std::vector<int>& columns, bool rowsAreTargets, CopyFn copy) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  detail::ForEachRowBand(0, ysize, stride, detail::Work::kCopy, [&](int first, int end) {
    std::fill(out + static_cast<std::size_t>(first) * stride,
              out + static_cast<std::size_t>(end) * stride, 0);
    ForEachInsidePair(rows, columns, rowsAreTargets, first, end, copy);
  });
}

}  // namespace

void ScaleNearest(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                  float magY) {
  if (xsize <= 0 || ysize <= 0) return;
  const std::size_t stride = static_cast<std::size_t>(xsize);
  // Output sample (c, r) takes the input sample (columns[c], rows[r]).
  MapPairsInRowBands(out, xsize, ysize, NearestSamples(ysize / 2, magY),
                     NearestSamples(xsize / 2, magX), false,
                     [=](std::size_t r, std::size_t row, std::size_t c, std::size_t column) {
                       out[r * stride + c] = in[row * stride + column];
                     });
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
  const std::size_t stride = static_cast<std::size_t>(xsize);
  // Input sample (c, r) goes to (columns[c], rows[r]); raster order, so that a later input sample
  // overwrites an earlier one.
  MapPairsInRowBands(out, xsize, ysize, ForwardTargets(ysize / 2, magY),
                     ForwardTargets(xsize / 2, magX), true,
                     [=](std::size_t r, std::size_t row, std::size_t c, std::size_t column) {
                       out[row * stride + column] = in[r * stride + c];
                     });
}

}  // namespace quno
