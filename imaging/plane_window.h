// Internal helpers shared by the kernels that walk a plane sample by sample or through a 3 x 3
// window. Not part of the public interface (imaging.h does not include it).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/plane.h"
#include "imaging/thread_pool.h"
#include "imaging/vector_targets.h"

namespace quno::detail {

inline std::size_t SampleCount(int xsize, int ysize) {
  return PlaneSamples(xsize, ysize);
}

// Point operations on 8-bit planes: one output level per input level, applied in one map.
using LevelTable = std::array<unsigned char, 256>;

template <typename LevelFn>
LevelTable MakeLevelTable(LevelFn levelOf) {
  LevelTable table{};
  for (int level = 0; level < 256; ++level)
    table[level] = static_cast<unsigned char>(levelOf(level));
  return table;
}

inline void ApplyLevelTableTo(const LevelTable& table, const unsigned char* in, unsigned char* out,
                              std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = table[in[i]];
}

// The table for two neighbouring samples at once: entry a | b << 8 holds table[a] | table[b] << 8
// (little-endian byte order, as the samples are read and written in pairs).
class LevelPairTable {
 public:
  explicit LevelPairTable(const LevelTable& table) : pairs_(1 << 16) {
    for (int b = 0; b < 256; ++b) {
      for (int a = 0; a < 256; ++a)
        pairs_[static_cast<std::size_t>(b << 8 | a)] =
            static_cast<std::uint16_t>(table[a] | table[b] << 8);
    }
  }

  // Half the lookups of the table of single levels; the pair table stays in the second-level cache.
  void Apply(const LevelTable& table, const unsigned char* in, unsigned char* out,
             std::size_t count) const {
    const std::uint16_t* pairs = pairs_.data();
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
      std::uint16_t both;
      std::memcpy(&both, in + i, sizeof both);
      const std::uint16_t mapped = pairs[both];
      std::memcpy(out + i, &mapped, sizeof mapped);
    }
    if (i < count) out[i] = table[in[i]];
  }

 private:
  std::vector<std::uint16_t> pairs_;
};

// The bodies of the bands are functions of their own throughout the kernels: a loop in a lambda
// that reads what the lambda captured would have to read it again after every store of a byte
// (which may alias anything), and would not vectorise. Planes of a million samples and more are
// mapped two samples at a time, where forming the pair table pays.
inline void ApplyLevelTable(const LevelTable& table, const unsigned char* in, unsigned char* out,
                            std::size_t count) {
  constexpr std::size_t kPairsPay = std::size_t{1} << 20;
  if (count < kPairsPay || std::endian::native != std::endian::little) {
    ForEachSampleBand(count, Work::kCopy, [&](std::size_t begin, std::size_t end) {
      ApplyLevelTableTo(table, in + begin, out + begin, end - begin);
    });
    return;
  }
  const LevelPairTable pairs(table);
  ForEachSampleBand(count, Work::kCopy, [&](std::size_t begin, std::size_t end) {
    pairs.Apply(table, in + begin, out + begin, end - begin);
  });
}

// A float formula for a level table: (level + shift) * scale, truncated toward zero and clipped to
// 0 .. 255. Where it gives the table at all 256 levels, which is checked, a plane is mapped by
// vector arithmetic rather than by a lookup per sample, with the same bytes.
struct LevelFormula {
  float shift;
  float scale;
};

QUNO_VECTOR_LOOP float FormulaValue(unsigned char level, float shift, float scale) {
  return (static_cast<float>(level) + shift) * scale;
}

// Clipped as a whole number: the compiler turns int bounds, not float ones, into vector minima and
// maxima. For a value of magnitude below 2^30 (see FormulaGivesTable).
QUNO_VECTOR_LOOP unsigned char LevelByFormula(unsigned char level, float shift, float scale) {
  const int whole = static_cast<int>(FormulaValue(level, shift, scale));
  return static_cast<unsigned char>(std::clamp(whole, 0, 255));
}

inline bool FormulaGivesTable(const LevelFormula& formula, const LevelTable& table) {
  for (int level = 0; level < 256; ++level) {
    const auto sample = static_cast<unsigned char>(level);
    if (!(std::fabs(FormulaValue(sample, formula.shift, formula.scale)) < 0x1p30f)) return false;
    if (LevelByFormula(sample, formula.shift, formula.scale) != table[level]) return false;
  }
  return true;
}

QUNO_VECTOR_LOOP void MapLevelsByFormula(const unsigned char* in, unsigned char* out,
                                         std::size_t count, float shift, float scale) {
  for (std::size_t i = 0; i < count; ++i) out[i] = LevelByFormula(in[i], shift, scale);
}

// ApplyLevelTable by the first of the formulas that gives the table, if any does.
template <std::size_t kFormulas>
void ApplyLevelTable(const LevelTable& table, const std::array<LevelFormula, kFormulas>& formulas,
                     const unsigned char* in, unsigned char* out, std::size_t count) {
  for (const LevelFormula& formula : formulas) {
    if (!FormulaGivesTable(formula, table)) continue;
    ForEachSampleBand(count, Work::kCopy, [&](std::size_t begin, std::size_t end) {
      Vectorised<MapLevelsByFormula>(in + begin, out + begin, end - begin, formula.shift,
                                     formula.scale);
    });
    return;
  }
  ApplyLevelTable(table, in, out, count);
}

// The 3 x 3 block around the sample e, row y - 1 (the lower index) first:
//   a b c
//   d e f
//   g h i
struct Window3x3 {
  int a, b, c;
  int d, e, f;
  int g, h, i;
};

// MapInterior3x3 on the rows first .. end - 1, all of them interior rows; also compiled for wider
// vectors.
template <typename SampleFn>
QUNO_VECTOR_LOOP void MapRows3x3(const unsigned char* in, unsigned char* out, int xsize, int first,
                                 int end, SampleFn sampleAt) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  for (int y = first; y < end; ++y) {
    const unsigned char* above = in + (static_cast<std::size_t>(y) - 1) * stride;
    const unsigned char* row = above + stride;
    const unsigned char* below = row + stride;
    unsigned char* target = out + static_cast<std::size_t>(y) * stride;
    for (int x = 1; x < xsize - 1; ++x) {
      const Window3x3 window{above[x - 1], above[x],     above[x + 1], row[x - 1],  row[x],
                             row[x + 1],   below[x - 1], below[x],     below[x + 1]};
      target[x] = sampleAt(window);
    }
  }
}

// Calls rows(firstRow, endRow) for bands of the interior rows 1 .. ysize - 2 of a plane at least
// 3 x 3, on as many threads as pay.
template <typename RowsFn>
void ForEachInteriorRowBand(int xsize, int ysize, Work work, RowsFn rows) {
  if (xsize < 3 || ysize < 3) return;
  ForEachRowBand(1, ysize - 1, static_cast<std::size_t>(xsize), work, rows);
}

// Stores sampleAt(window) at every interior sample of out (rows and columns 1 .. size - 2). The
// frame of out is never written, and a plane narrower or lower than 3 samples gets nothing.
template <typename SampleFn>
void MapInterior3x3(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                    SampleFn sampleAt) {
  ForEachInteriorRowBand(xsize, ysize, Work::kLight, [=](int first, int end) {
    Vectorised<MapRows3x3<SampleFn>>(in, out, xsize, first, end, sampleAt);
  });
}

}  // namespace quno::detail
