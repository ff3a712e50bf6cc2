#include "imaging/floating_point.h"

#include "imaging/histogram.h"
#include "imaging/plane_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quno {
namespace {

using Extended = long double;
using detail::LevelTable;
using detail::SampleCount;

constexpr unsigned char kWhite = 255;
constexpr int kLastLevel = kHistogramLevels - 1;

// A value that is already known to lie in [0, 256) becomes a sample by truncation toward zero.
unsigned char TruncateToLevel(Extended value) {
  return static_cast<unsigned char>(static_cast<int>(value));
}

// Clipped at the top only; a negative product (negative factor) stores 0, and so does NaN
// (0 x infinity). The product of an 8-bit level and a float is exact in extended precision, so
// truncation sees the true product.
unsigned char ScaledLevel(int level, float factor) {
  const Extended product = static_cast<Extended>(level) * factor;
  if (!(product >= 0)) return 0;
  if (product >= kHistogramLevels) return kWhite;  // also +infinity
  return TruncateToLevel(product);
}

// The slope is a double; each product is rounded to a 32-bit float before it is clipped and
// truncated, and samples just below a level boundary depend on that rounding. The difference of
// the levels is formed in 64 bits so that any pair of ints is safe.
LevelTable StretchTable(int largest, int smallest) {
  if (largest == smallest) return LevelTable{};
  const double slope = static_cast<double>(255.0L / (static_cast<long long>(largest) - smallest));
  return detail::MakeLevelTable([&](int level) -> unsigned char {
    const Extended offset = static_cast<Extended>(static_cast<long long>(level) - smallest);
    const float value = static_cast<float>(offset * slope);
    if (value > 255) return kWhite;
    if (value >= 0) return TruncateToLevel(value);
    return 0;
  });
}

int ClampLevel(int level) {
  return std::clamp(level, 0, kLastLevel);
}

// Bars of the histogram image: one per level on planes at least 256 wide, one per two or four
// levels on narrower ones. Values are summed in 64 bits so that no histogram overflows them.
struct HistogramBars {
  int count = 0;
  std::array<long long, kHistogramLevels> values{};
};

HistogramBars GroupIntoBars(const int* hist, int xsize) {
  HistogramBars bars;
  bars.count = xsize >= 256 ? 256 : (xsize >= 128 ? 128 : 64);
  const int levelsPerBar = kHistogramLevels / bars.count;
  for (int level = 0; level < kHistogramLevels; ++level)
    bars.values[level / levelsPerBar] += hist[level];
  return bars;
}

// Height above the baseline, or -1 for no bar. The largest value and the baseline enter as 32-bit
// floats, the quotient and the product are extended. An empty histogram gives 0 / 0 = NaN and no
// bar; the clamp only guards against a float-rounded largest value slightly below the true one.
int BarHeight(long long value, long long largest, int baseline) {
  const Extended height =
      static_cast<Extended>(value) / static_cast<float>(largest) * static_cast<float>(baseline);
  if (!(height > -1)) return -1;
  if (height >= baseline) return baseline;
  return static_cast<int>(height);
}

void FillColumn(unsigned char* plane, int xsize, int column, int fromRow, int toRow) {
  for (int row = fromRow; row <= toRow; ++row) {
    plane[static_cast<std::size_t>(row) * static_cast<std::size_t>(xsize) + column] = kWhite;
  }
}

// Counts of a band of samples. Four partial counts: in flat areas consecutive samples share a
// level, and one counter would make each increment wait for the previous one.
using LevelCounts = std::array<std::uint32_t, kHistogramLevels>;

void AddCounts(const unsigned char* samples, std::size_t count, LevelCounts& counts) {
  constexpr std::size_t kPartials = 4;
  std::array<LevelCounts, kPartials> partial{};
  std::size_t i = 0;
  for (; i + kPartials <= count; i += kPartials) {
    for (std::size_t k = 0; k < kPartials; ++k) ++partial[k][samples[i + k]];
  }
  for (; i < count; ++i) ++partial[0][samples[i]];
  for (int level = 0; level < kHistogramLevels; ++level) {
    for (const LevelCounts& part : partial) counts[level] += part[level];
  }
}

}  // namespace

// Every thread counts its bands apart; the sums of whole numbers do not depend on the split.
void CountHistogram(const unsigned char* plane, int xsize, int ysize, int* hist) {
  const std::size_t count = SampleCount(xsize, ysize);
  const detail::BandPlan plan = detail::PlanSampleBands(count, detail::Work::kCopy);
  std::vector<LevelCounts> counts(static_cast<std::size_t>(plan.participants), LevelCounts{});
  detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
    AddCounts(plane + begin, end - begin, counts[static_cast<std::size_t>(slot)]);
  });
  for (int level = 0; level < kHistogramLevels; ++level) {
    std::uint32_t total = 0;
    for (const LevelCounts& part : counts) total += part[level];
    hist[level] = static_cast<int>(total);
  }
}

// The total is accumulated in level order in a 32-bit float, so counts beyond 2^24 lose their low
// bits exactly as the plot expects; each share is extended and stored as a float.
void HistogramPercent(const int* hist, float* percent, float* maxPercent) {
  float total = 0.0f;
  float maxCount = 0.0f;
  for (int level = 0; level < kHistogramLevels; ++level) {
    const float count = static_cast<float>(hist[level]);
    total += count;
    maxCount = std::max(maxCount, count);
  }
  if (!(total > 0)) {
    std::fill(percent, percent + kHistogramLevels, 0.0f);
    *maxPercent = 0.0f;
    return;
  }
  const auto share = [total](Extended count) { return static_cast<float>(count / total * 100); };
  for (int level = 0; level < kHistogramLevels; ++level) percent[level] = share(hist[level]);
  *maxPercent = share(maxCount);
}

// The float product level * factor rounds where the extended one does not; where it rounds up to
// a whole number, the float just below the factor may give the table.
void ScaleBrightness(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                     float factor) {
  const LevelTable table =
      detail::MakeLevelTable([factor](int level) { return ScaledLevel(level, factor); });
  const std::array<detail::LevelFormula, 2> formulas{
      {{0.0f, factor}, {0.0f, std::nextafter(factor, 0.0f)}}};
  detail::ApplyLevelTable(table, formulas, in, out, SampleCount(xsize, ysize));
}

// The formula (level - smallest) * slope in float, where smallest is a float exactly.
void StretchRange(const unsigned char* in, unsigned char* out, int xsize, int ysize, int largest,
                  int smallest) {
  const LevelTable table = StretchTable(largest, smallest);
  const auto shift = -static_cast<float>(smallest);
  const auto slope = static_cast<float>(255.0L / (static_cast<long long>(largest) - smallest));
  const std::array<detail::LevelFormula, 2> formulas{
      {{shift, slope}, {shift, std::nextafter(slope, 0.0f)}}};
  if (static_cast<long long>(shift) != -static_cast<long long>(smallest)) {
    detail::ApplyLevelTable(table, in, out, SampleCount(xsize, ysize));
    return;
  }
  detail::ApplyLevelTable(table, formulas, in, out, SampleCount(xsize, ysize));
}

// The five-bin sum is 64-bit; S / 5 + 0.5 then always truncates into the int range.
void SmoothHistogram(const int* hist, int* smoothed) {
  for (int level = 0; level < kHistogramLevels; ++level) {
    long long sum = 0;
    for (int offset = -2; offset <= 2; ++offset) sum += hist[ClampLevel(level + offset)];
    smoothed[level] = static_cast<int>(static_cast<Extended>(sum) / 5.0L + 0.5L);
  }
}

void DrawHistogramImage(const int* hist, unsigned char* plane, int xsize, int ysize) {
  constexpr int kTickStripRows = 5;
  if (xsize < 64 || ysize <= 0) return;
  std::fill(plane, plane + SampleCount(xsize, ysize), 0);
  if (ysize < kTickStripRows) return;

  const HistogramBars bars = GroupIntoBars(hist, xsize);
  const long long largest =
      std::max(0LL, *std::max_element(bars.values.begin(), bars.values.begin() + bars.count));
  const int baseline = ysize - kTickStripRows;
  for (int bar = 0; bar < bars.count; ++bar) {
    const int height = BarHeight(bars.values[bar], largest, baseline);
    if (height >= 0) FillColumn(plane, xsize, bar, baseline - height, baseline);
  }

  const int n = bars.count;
  for (const int tick : {0, n / 4, n / 2, 3 * n / 4, n}) {
    FillColumn(plane, xsize, std::min(tick, xsize - 1), baseline, ysize - 1);
  }
}

}  // namespace quno
