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
#include <utility>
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
      insideMask[c] = columns[c].inside ? 0xFF : 0;
    }
  }

  int covered;  // 2 hx columns
  std::vector<int> first;
  std::vector<double> keep;
  std::vector<double> take;
  std::vector<unsigned char> insideMask;  // 0xFF inside, else 0
};

// The horizontal blends (1 - fx) A0 + fx A1 of one source row for every output column.
//
// A column's second sample is the next one, except at the last covered column, which repeats
// itself (see TapsOf), so the pair of a column depends only on where its first sample lies: the
// pairs of a row are formed once, two samples in 16 bits, and each column reads one of them. The
// pairs of four source rows, those the band needs next, share one 64-bit word per source column
// (row j in bits 16 j and up), so that one load per output column gathers the pairs of all four.
// The arithmetic loop then vectorises.
class HorizontalBlends {
 public:
  static constexpr int kBatchRows = 4;

  // upcoming: the source rows (offsets from the centre) in the order the band first needs them.
  HorizontalBlends(const CentredGeometry& plane, const ColumnTaps& columns,
                   std::vector<std::ptrdiff_t> upcoming)
      : firstCovered_(plane.centre - plane.hx),
        columns_(columns),
        upcoming_(std::move(upcoming)),
        rowWords_(static_cast<std::size_t>(columns.covered)),
        words_(columns.first.size()) {}

  // Blends of the source row at rowOffset (row index times stride) from the centre.
  QUNO_VECTOR_LAMBDA void Compute(std::ptrdiff_t rowOffset, double* blends) {
    if (columns_.covered == 0) return;  // no column, no blend
    int j = 0;
    while (j < batchCount_ && batch_[j] != rowOffset) ++j;
    if (j == batchCount_) {
      GatherBatch(rowOffset);
      j = 0;
    }
    const std::uint64_t* words = words_.data();
    const int shift = 16 * j;
    const double* keep = columns_.keep.data();
    const double* take = columns_.take.data();
    const std::size_t width = words_.size();
    for (std::size_t c = 0; c < width; ++c) {
      const std::uint64_t pair = words[c] >> shift;
      blends[c] =
          keep[c] * static_cast<int>(pair & 0xFF) + take[c] * static_cast<int>((pair >> 8) & 0xFF);
    }
  }

 private:
  // The pairs of the row at rowOffset and of the rows the band needs after it, as many as fit.
  QUNO_VECTOR_LAMBDA void GatherBatch(std::ptrdiff_t rowOffset) {
    batch_[0] = rowOffset;
    batchCount_ = 1;
    const auto found = std::find(upcoming_.begin() + next_, upcoming_.end(), rowOffset);
    if (found != upcoming_.end()) {
      next_ = static_cast<std::size_t>(found - upcoming_.begin()) + 1;
      while (batchCount_ < kBatchRows && next_ < upcoming_.size()) {
        batch_[batchCount_++] = upcoming_[next_++];
      }
    }
    const unsigned char* rows[kBatchRows];
    for (int j = 0; j < kBatchRows; ++j) {
      rows[j] = firstCovered_ + batch_[j < batchCount_ ? j : 0];
    }
    const int last = columns_.covered - 1;
    std::uint64_t* rowWords = rowWords_.data();
    for (int k = 0; k < last; ++k) {
      std::uint64_t word = 0;
      for (int j = 0; j < kBatchRows; ++j) {
        word |= std::uint64_t{static_cast<unsigned>(rows[j][k] | rows[j][k + 1] << 8)} << (16 * j);
      }
      rowWords[k] = word;
    }
    std::uint64_t word = 0;
    for (int j = 0; j < kBatchRows; ++j) word |= std::uint64_t{rows[j][last] * 0x101u} << (16 * j);
    rowWords[last] = word;
    const int* first = columns_.first.data();
    std::uint64_t* words = words_.data();
    const std::size_t width = words_.size();
    for (std::size_t c = 0; c < width; ++c) words[c] = rowWords[first[c]];
  }

  const unsigned char* firstCovered_;
  const ColumnTaps& columns_;
  std::vector<std::ptrdiff_t> upcoming_;
  std::size_t next_ = 0;  // where the search of upcoming_ starts
  std::ptrdiff_t batch_[kBatchRows] = {};
  int batchCount_ = 0;
  std::vector<std::uint64_t> rowWords_;  // the pairs of the batch at every source column
  std::vector<std::uint64_t> words_;     // the pairs of the batch at every output column
};

// The source rows that the output rows first .. end - 1 blend, in the order they first need them.
std::vector<std::ptrdiff_t> UpcomingRows(const std::vector<OptionalTaps>& rows, int first,
                                         int end) {
  std::vector<std::ptrdiff_t> upcoming;
  const auto add = [&upcoming](std::ptrdiff_t offset) {
    const std::size_t n = upcoming.size();
    if ((n >= 1 && upcoming[n - 1] == offset) || (n >= 2 && upcoming[n - 2] == offset)) return;
    upcoming.push_back(offset);
  };
  for (int r = first; r < end; ++r) {
    if (!rows[r].inside) continue;
    add(rows[r].taps.offset);
    add(rows[r].taps.offset + rows[r].taps.step);
  }
  return upcoming;
}

// The horizontal blends of the two source rows used last: consecutive output rows mostly read the
// same pair of source rows, or move on by one row.
class BlendedRowPair {
 public:
  BlendedRowPair(HorizontalBlends& blends, std::size_t width)
      : blends_(blends), rows_{std::vector<double>(width), std::vector<double>(width)} {}

  // The blends of the source row at rowOffset, computed unless held; the row at keptOffset stays.
  QUNO_VECTOR_LAMBDA const double* Get(std::ptrdiff_t rowOffset, std::ptrdiff_t keptOffset) {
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
               const unsigned char* insideMask, std::size_t width, unsigned char* target) {
  for (std::size_t c = 0; c < width; ++c) {
    const int value = static_cast<int>(upper[c] * keep + lower[c] * take);
    target[c] = static_cast<unsigned char>(value) & insideMask[c];
  }
}

// Output rows first .. end - 1; also compiled for wider vectors, the blends with them.
QUNO_VECTOR_LOOP void MapSeparableRows(const CentredGeometry& plane, const ColumnTaps& columns,
                                       const std::vector<OptionalTaps>& rows, int first, int end,
                                       unsigned char* out) {
  const std::size_t width = columns.first.size();
  HorizontalBlends blends(plane, columns, UpcomingRows(rows, first, end));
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
