// The separable bilinear mappings (scaling and shift) blend every output sample as
//   ((1 - fx) A00 + fx A01) (1 - fy) + ((1 - fx) A10 + fx A11) fy,
// where the bracketed horizontal blends depend only on the output column and the source row. Each
// source row is therefore blended horizontally once and kept while consecutive output rows use it;
// every sample then takes the same products and sums in the same order as detail::Blend.
#include "imaging/floating_point.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/centred_grid.h"
#include "imaging/thread_pool.h"
#include "imaging/vector_targets.h"

namespace quno::detail {
namespace {

// The taps of every output column, shared by the bands of output rows: where its first sample
// lies in the row, counted from the first covered column, and the weights. Columns outside read
// the centre column with weights 1 and 0, which keeps them finite; their samples are discarded.
struct ColumnTaps {
  ColumnTaps(const std::vector<OptionalTaps>& columns, int hx)
      : covered(2 * hx),
        first(columns.size()),
        keep(columns.size()),
        take(columns.size()),
        insideMask(columns.size()) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const AxisTaps taps = columns[c].inside ? columns[c].taps : AxisTaps{0, 0, 1.0, 0.0};
      first[c] = hx + static_cast<int>(taps.offset);
      keep[c] = taps.keep;
      take[c] = taps.take;
      insideMask[c] = columns[c].inside ? -1 : 0;
    }
  }

  int covered;  // 2 hx columns
  std::vector<int> first;
  std::vector<double> keep;
  std::vector<double> take;
  std::vector<int> insideMask;
};

// The horizontal blends (1 - fx) A0 + fx A1 of one source row for every output column.
//
// A column's second sample is the next one, except at the last covered column, which repeats
// itself (see TapsOf), so the pair of a column depends only on where its first sample lies: the
// pairs of the row are formed once, two samples in 16 bits, and each column reads one of them.
// The arithmetic loop then vectorises.
class HorizontalBlends {
 public:
  HorizontalBlends(const CentredGeometry& plane, const ColumnTaps& columns)
      : firstCovered_(plane.centre - plane.hx),
        columns_(columns),
        rowPairs_(static_cast<std::size_t>(columns.covered)),
        pairs_(columns.first.size()) {}

  // Blends of the source row at rowOffset (row index times stride) from the centre.
  void Compute(std::ptrdiff_t rowOffset, double* blends) {
    if (columns_.covered == 0) return;  // no column, no blend
    const unsigned char* row = firstCovered_ + rowOffset;
    const int last = columns_.covered - 1;
    std::uint16_t* rowPairs = rowPairs_.data();
    for (int k = 0; k < last; ++k)
      rowPairs[k] = static_cast<std::uint16_t>(row[k] | row[k + 1] << 8);
    rowPairs[last] = static_cast<std::uint16_t>(row[last] * 0x101);
    const int* first = columns_.first.data();
    std::uint16_t* pairs = pairs_.data();
    const std::size_t width = pairs_.size();
    for (std::size_t c = 0; c < width; ++c) pairs[c] = rowPairs[first[c]];
    const double* keep = columns_.keep.data();
    const double* take = columns_.take.data();
    for (std::size_t c = 0; c < width; ++c) {
      blends[c] = keep[c] * (pairs[c] & 0xFF) + take[c] * (pairs[c] >> 8);
    }
  }

 private:
  const unsigned char* firstCovered_;
  const ColumnTaps& columns_;
  std::vector<std::uint16_t> rowPairs_;  // samples k and k + 1 of the row, low byte first
  std::vector<std::uint16_t> pairs_;     // the pair of every output column
};

// The horizontal blends of the two source rows used last: consecutive output rows mostly read the
// same pair of source rows, or move on by one row.
class BlendedRowPair {
 public:
  BlendedRowPair(HorizontalBlends& blends, std::size_t width)
      : blends_(blends), rows_{std::vector<double>(width), std::vector<double>(width)} {}

  // The blends of the source row at rowOffset, computed unless held; the row at keptOffset stays.
  const double* Get(std::ptrdiff_t rowOffset, std::ptrdiff_t keptOffset) {
    for (int slot = 0; slot < 2; ++slot) {
      if (held_[slot] && offset_[slot] == rowOffset) return rows_[slot].data();
    }
    const int slot = held_[0] && offset_[0] == keptOffset ? 1 : 0;
    blends_.Compute(rowOffset, rows_[slot].data());
    held_[slot] = true;
    offset_[slot] = rowOffset;
    return rows_[slot].data();
  }

 private:
  HorizontalBlends& blends_;
  std::array<std::vector<double>, 2> rows_;
  std::array<bool, 2> held_{};
  std::array<std::ptrdiff_t, 2> offset_{};
};

// The weights are at least 0 and sum to 1 up to rounding: the value lies in 0 .. 256, where
// truncation is the clamped truncation of detail::Blend.
void BlendRows(const double* upper, const double* lower, double keep, double take,
               const int* insideMask, std::size_t width, unsigned char* target) {
  for (std::size_t c = 0; c < width; ++c) {
    const int value = static_cast<int>(upper[c] * keep + lower[c] * take);
    target[c] = static_cast<unsigned char>(value & insideMask[c]);
  }
}

// Output rows first .. end - 1; also compiled for wider vectors, the blends with them.
QUNO_VECTOR_LOOP void MapSeparableRows(const CentredGeometry& plane, const ColumnTaps& columns,
                                       const std::vector<OptionalTaps>& rows, int first, int end,
                                       unsigned char* out) {
  const std::size_t width = columns.first.size();
  HorizontalBlends blends(plane, columns);
  BlendedRowPair rowPair(blends, width);
  for (int r = first; r < end; ++r) {
    unsigned char* target = out + static_cast<std::ptrdiff_t>(r) * plane.stride;
    if (!rows[r].inside) {
      std::fill_n(target, width, 0);
      continue;
    }
    const AxisTaps& row = rows[r].taps;
    const double* upper = rowPair.Get(row.offset, row.offset + row.step);
    const double* lower = rowPair.Get(row.offset + row.step, row.offset);
    BlendRows(upper, lower, row.keep, row.take, columns.insideMask.data(), width, target);
  }
}

}  // namespace

void MapSeparable(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                  const std::vector<OptionalTaps>& columns, const std::vector<OptionalTaps>& rows) {
  if (xsize <= 0 || ysize <= 0) return;
  const CentredGeometry plane(in, xsize, ysize);
  const std::size_t width = columns.size();
  const ColumnTaps taps(columns, xsize / 2);
  // Bands of output rows, each with the blended source rows of its own.
  ForEachRowBand(0, static_cast<int>(rows.size()), width, Work::kLight, [&](int first, int end) {
    Vectorised<MapSeparableRows>(plane, taps, rows, first, end, out);
  });
  ClearUncovered(out, xsize, ysize);
}

}  // namespace quno::detail
