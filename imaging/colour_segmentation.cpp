// The two-dimensional histogram raises one cell per pixel in a picture as large as the image, which
// scatters the counting over the whole plane. Here the pixels are first counted per value pair in a
// 256 x 256 table that stays in the cache, and each pair then adds its count to its cell, up to
// 255: the same counts, since a cell's count only depends on how many of its pixels there are.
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

void CountPairs(const unsigned char* horizontal, const unsigned char* vertical, std::size_t count,
                std::uint32_t* counts) {
  for (std::size_t i = 0; i < count; ++i) ++counts[horizontal[i] * kLevels + vertical[i]];
}

// Adds the pixels counted per value pair to their cells, saturating at 255, and records every
// cell that becomes occupied.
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
      if (counts.empty()) counts.assign(kLevels * kLevels, 0);
      CountPairs(horizontal + begin, vertical + begin, end - begin, counts.data());
    });
    for (const std::vector<std::uint32_t>& counts : more) {
      if (counts.empty()) continue;
      for (std::size_t pair = 0; pair < counts_.size(); ++pair) counts_[pair] += counts[pair];
    }
  }

  void AddToCells(const std::array<int, kLevels>& columns, const std::array<int, kLevels>& rows,
                  int xsize, unsigned char* out, std::vector<std::size_t>& occupied) {
    for (int h = 0; h < kLevels; ++h) {
      for (int v = 0; v < kLevels; ++v) {
        std::uint32_t& pairCount = counts_[h * kLevels + v];
        if (pairCount == 0) continue;
        const std::size_t cell =
            static_cast<std::size_t>(rows[v]) * static_cast<std::size_t>(xsize) + columns[h];
        if (out[cell] == 0) occupied.push_back(cell);
        out[cell] = static_cast<unsigned char>(
            std::min<std::uint64_t>(out[cell] + std::uint64_t{pairCount}, kFullCell));
        pairCount = 0;
      }
    }
  }

 private:
  std::vector<std::uint32_t> counts_ = std::vector<std::uint32_t>(kLevels * kLevels, 0);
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
  std::vector<std::size_t> occupied;
  for (std::size_t start = 0; start < count; start += PairCounts::kBatch) {
    pairs.Count(horizontal + start, vertical + start, std::min(PairCounts::kBatch, count - start));
    pairs.AddToCells(columns, rows, xsize, out, occupied);
  }

  int largest = 0;
  for (const std::size_t cell : occupied) largest = std::max<int>(largest, out[cell]);
  // A cell holds 1 .. 255: one division per count rather than per cell.
  std::array<unsigned char, kFullCell + 1> shown{};
  for (int count = 1; count <= largest; ++count)
    shown[count] = static_cast<unsigned char>(std::min(kFullCell, count * 255 / largest + 128));
  for (const std::size_t cell : occupied) out[cell] = shown[out[cell]];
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
