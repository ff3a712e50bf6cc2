// The two-dimensional histogram raises one cell per pixel in a picture as large as the image, which
// scatters the counting over the whole plane. Here the pixels are first counted per value pair in a
// 256 x 256 table that stays in the cache, and each pair then adds its count to its cell, up to
// 255: the same counts, since a cell's count only depends on how many of its pixels there are. The
// cells are counted in a grid of at most 256 x 256 bytes too, and written into the picture once.
#include "imaging/floating_point.h"

#include "imaging/colour_segmentation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/plane_blocks.h"
#include "imaging/plane_window.h"

namespace quno {
namespace {

using detail::SampleCount;

constexpr int kLevels = 256;
constexpr int kFullCell = 255;
constexpr unsigned char kAxis = 255;

// The cell along one axis of every value 0 .. 255: trunc(position / scale) with
// scale = 256 / size rounded to single precision, the quotient evaluated in extended precision and
// rounded once to double. The float scale keeps every cell inside the plane; the bound makes that
// independent of the rounding.
template <typename Position>
std::array<int, kLevels> CellsAlong(int size, Position positionOf) {
  using Extended = long double;
  const float scale = static_cast<float>(Extended{kLevels} / size);
  std::array<int, kLevels> cells{};
  for (int value = 0; value < kLevels; ++value) {
    const auto quotient = static_cast<double>(positionOf(value) / static_cast<Extended>(scale));
    cells[value] = std::min(static_cast<int>(quotient), size - 1);
  }
  return cells;
}

constexpr std::size_t kPairs = kLevels * kLevels;
// Neighbouring pixels of a picture often hold the same pair, and an increment must wait for the
// previous one of its counter: pixels at even and odd positions count into tables of their own,
// so that two increments of a pair can run at once.
constexpr std::size_t kTables = 2;

void CountPairs(const unsigned char* horizontal, const unsigned char* vertical, std::size_t count,
                std::uint32_t* counts) {
  std::uint32_t* even = counts;
  std::uint32_t* odd = counts + kPairs;
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    ++even[horizontal[i] * kLevels + vertical[i]];
    ++odd[horizontal[i + 1] * kLevels + vertical[i + 1]];
  }
  if (i < count) ++even[horizontal[i] * kLevels + vertical[i]];
}

// The cells that the values 0 .. 255 fall into along one axis, numbered in the order of the values:
// cells along an axis are monotonic in the value, so neighbouring values share a slot exactly
// when they share a cell.
struct CellSlots {
  explicit CellSlots(const std::array<int, kLevels>& cells) {
    for (int value = 0; value < kLevels; ++value) {
      if (value == 0 || cells[value] != cells[value - 1]) cellOfSlot.push_back(cells[value]);
      slotOf[value] = static_cast<int>(cellOfSlot.size()) - 1;
    }
  }
  std::array<int, kLevels> slotOf{};
  std::vector<int> cellOfSlot;
};

// The cells' counts in a grid of slots, at most 256 x 256 bytes, that stays in the cache while
// the pairs add their counts (the cells of the picture lie on as many cache lines as there are
// cells), each count saturating at 255.
class CellGrid {
 public:
  CellGrid(const std::array<int, kLevels>& columns, const std::array<int, kLevels>& rows)
      : columns_(columns),
        rows_(rows),
        counts_(columns_.cellOfSlot.size() * rows_.cellOfSlot.size(), 0) {}

  std::size_t Width() const { return columns_.cellOfSlot.size(); }

  void Add(int h, int v, std::uint64_t count) {
    unsigned char& cell = counts_[static_cast<std::size_t>(rows_.slotOf[v]) * Width() +
                                  static_cast<std::size_t>(columns_.slotOf[h])];
    cell = static_cast<unsigned char>(std::min<std::uint64_t>(cell + count, kFullCell));
  }

  int Largest() const {
    return counts_.empty() ? 0 : *std::max_element(counts_.begin(), counts_.end());
  }

  // Every non-empty cell's shown level into the picture, row by row.
  void Draw(const std::array<unsigned char, kFullCell + 1>& shown, int xsize,
            unsigned char* out) const {
    const std::size_t width = Width();
    for (std::size_t row = 0; row < rows_.cellOfSlot.size(); ++row) {
      unsigned char* line =
          out + static_cast<std::size_t>(rows_.cellOfSlot[row]) * static_cast<std::size_t>(xsize);
      const unsigned char* counts = counts_.data() + row * width;
      for (std::size_t column = 0; column < width; ++column) {
        if (counts[column] != 0) line[columns_.cellOfSlot[column]] = shown[counts[column]];
      }
    }
  }

 private:
  CellSlots columns_;
  CellSlots rows_;
  std::vector<unsigned char> counts_;
};

// Counts the pixels per value pair and adds them to their cells.
class PairCounts {
 public:
  // No pair count can wrap around within one batch of pixels.
  static constexpr std::size_t kBatch = std::size_t{1} << 31;

  // Every thread counts its bands into counts of its own, which are then added up: sums of
  // whole numbers that do not depend on the split.
  void Count(const unsigned char* horizontal, const unsigned char* vertical, std::size_t count) {
    const detail::BandPlan plan = detail::PlanSampleBands(count, detail::Work::kCopy);
    std::vector<std::vector<std::uint32_t>> more(static_cast<std::size_t>(plan.participants - 1));
    detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
      std::vector<std::uint32_t>& counts = slot == 0 ? counts_ : more[slot - 1];
      if (counts.empty()) counts.assign(kTables * kPairs, 0);
      CountPairs(horizontal + begin, vertical + begin, end - begin, counts.data());
    });
    for (const std::vector<std::uint32_t>& counts : more) {
      if (counts.empty()) continue;
      for (std::size_t pair = 0; pair < counts_.size(); ++pair) counts_[pair] += counts[pair];
    }
  }

  void AddToCells(CellGrid& grid) {
    for (int h = 0; h < kLevels; ++h) {
      for (int v = 0; v < kLevels; ++v) {
        const std::size_t pair = static_cast<std::size_t>(h * kLevels + v);
        const std::uint64_t pairCount = std::uint64_t{counts_[pair]} + counts_[kPairs + pair];
        if (pairCount != 0) grid.Add(h, v, pairCount);
      }
    }
    std::fill(counts_.begin(), counts_.end(), 0);
  }

 private:
  std::vector<std::uint32_t> counts_ = std::vector<std::uint32_t>(kTables * kPairs, 0);
};

void DrawAxes(unsigned char* out, int xsize, int ysize) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  if (xsize >= 2) {
    for (int y = 0; y < ysize; ++y) out[static_cast<std::size_t>(y) * stride + 1] = kAxis;
  }
  if (ysize >= 2) std::fill_n(out + static_cast<std::size_t>(ysize - 2) * stride, stride, kAxis);
}

// The levels of 0 .. 255 within min .. max.
struct LevelRange {
  int low;
  int high;
  bool Empty() const { return low > high; }
  bool Holds(int level) const { return (level >= low) & (level <= high); }
};

LevelRange LevelsWithin(int min, int max) {
  return {std::max(min, 0), std::min(max, kLevels - 1)};
}

}  // namespace

void Histogram2D(const unsigned char* horizontal, const unsigned char* vertical, unsigned char* out,
                 int xsize, int ysize) {
  const std::size_t count = SampleCount(xsize, ysize);
  if (count == 0) return;
  std::fill_n(out, count, 0);
  const auto columns = CellsAlong(xsize, [](int value) { return value; });
  const auto rows = CellsAlong(ysize, [](int value) { return kLevels - 1 - value; });

  PairCounts pairs;
  CellGrid grid(columns, rows);
  for (std::size_t start = 0; start < count; start += PairCounts::kBatch) {
    pairs.Count(horizontal + start, vertical + start, std::min(PairCounts::kBatch, count - start));
    pairs.AddToCells(grid);
  }

  const int largest = grid.Largest();
  // A cell holds 1 .. 255: one division per count rather than per cell.
  std::array<unsigned char, kFullCell + 1> shown{};
  for (int count = 1; count <= largest; ++count)
    shown[count] = static_cast<unsigned char>(std::min(kFullCell, count * 255 / largest + 128));
  grid.Draw(shown, xsize, out);
  DrawAxes(out, xsize, ysize);
}

void ColorExtract(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                  unsigned char* outR, unsigned char* outG, unsigned char* outB, int xsize,
                  int ysize, int rMin, int rMax, int gMin, int gMax, int bMin, int bMax) {
  const std::size_t count = SampleCount(xsize, ysize);
  const LevelRange reds = LevelsWithin(rMin, rMax);
  const LevelRange greens = LevelsWithin(gMin, gMax);
  const LevelRange blues = LevelsWithin(bMin, bMax);
  if (reds.Empty() || greens.Empty() || blues.Empty()) {
    std::fill_n(outR, count, 0);
    std::fill_n(outG, count, 0);
    std::fill_n(outB, count, 0);
    return;
  }
  detail::MapToThreePlanes(count, outR, outG, outB, [=](std::size_t i) {
    const int red = r[i];
    const int green = g[i];
    const int blue = b[i];
    const bool keep = reds.Holds(red) & greens.Holds(green) & blues.Holds(blue);
    return detail::Triple<unsigned char>{static_cast<unsigned char>(keep ? red : 0),
                                         static_cast<unsigned char>(keep ? green : 0),
                                         static_cast<unsigned char>(keep ? blue : 0)};
  });
}

}  // namespace quno
