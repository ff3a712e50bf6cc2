// Region labeling and measurement.
//
// The straightforward labeling grows each region by whole-plane sweeps until a sweep changes
// nothing, and the straightforward measuring scans the whole plane once per region: both are
// quadratic in practice. Here the object samples are gathered as runs, one row at a time, joined
// into 8-connected components by a union-find whose roots are the components' first runs, so the
// components come out in the raster order of their first samples, the order in which the scan
// would label them. The measuring sums every region in one raster pass, each region's float sums
// still growing sample by sample in raster order, and traces each boundary from the region's
// first sample. The output is the same as the straightforward procedures', stray samples that
// already hold label values included (see AssignLabels and MeasureRegions).
#include "imaging/floating_point.h"

#include "imaging/regions.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "imaging/plane_window.h"
#include "imaging/truncation.h"

namespace quno {
namespace {

constexpr unsigned char kObject = 255;
constexpr unsigned char kPathMark = 255;
constexpr int kLastLabel = kFirstRegionLabel + kMaxRegions - 1;

std::size_t IndexOf(int x, int y, int xsize) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize) +
         static_cast<std::size_t>(x);
}

// The first position in [begin, end) whose sample differs from value, or end. Planes are mostly
// long runs of one value, so eight samples are compared at a time.
int SkipSamplesEqualTo(const unsigned char* row, int begin, int end, unsigned char value) {
  int x = begin;
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    for (; end - x >= 8; x += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + x, sizeof word);
      const std::uint64_t differing = word ^ pattern;
      if (differing != 0) return x + std::countr_zero(differing) / 8;
    }
  }
  while (x < end && row[x] == value) ++x;
  return x;
}

// Calls visit(begin, end, value) for every run of equal nonzero samples of a row.
template <typename Visit>
void ForEachNonZeroRun(const unsigned char* row, int xsize, Visit visit) {
  int x = SkipSamplesEqualTo(row, 0, xsize, 0);
  while (x < xsize) {
    const unsigned char value = row[x];
    const int end = SkipSamplesEqualTo(row, x + 1, xsize, value);
    visit(x, end, value);
    x = SkipSamplesEqualTo(row, end, xsize, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Labeling

// Samples [begin, end) of one row.
struct Run {
  int begin;
  int end;
};

// A run of samples that already hold the label value `value` (100 .. 254) in the input.
struct StrayRun {
  int row;
  Run run;
  unsigned char value;
};

class ObjectRuns {
 public:
  ObjectRuns(const unsigned char* in, int xsize, int ysize) : rowStart_{0} {
    rowStart_.reserve(static_cast<std::size_t>(ysize) + 1);
    for (int y = 0; y < ysize; ++y) {
      ForEachNonZeroRun(in + IndexOf(0, y, xsize), xsize, [&](int begin, int end, int value) {
        if (value == kObject) {
          runs_.push_back({begin, end});
        } else if (value >= kFirstRegionLabel) {
          strays_.push_back({y, {begin, end}, static_cast<unsigned char>(value)});
        }
      });
      rowStart_.push_back(static_cast<int>(runs_.size()));
    }
  }

  int Count() const { return static_cast<int>(runs_.size()); }
  const Run& operator[](int index) const { return runs_[index]; }
  int RowBegin(int y) const { return rowStart_[y]; }
  int RowEnd(int y) const { return rowStart_[y + 1]; }
  int Rows() const { return static_cast<int>(rowStart_.size()) - 1; }
  const std::vector<StrayRun>& Strays() const { return strays_; }

  // Calls visit(index) for every run of row y with a sample that is an 8-neighbour of a sample of
  // `run`, which lies in row y or a neighbouring row.
  template <typename Visit>
  void ForEachTouching(int y, const Run& run, Visit visit) const {
    if (y < 0 || y >= Rows()) return;
    const auto first = runs_.begin() + RowBegin(y);
    const auto last = runs_.begin() + RowEnd(y);
    auto it = std::partition_point(first, last, [&](const Run& r) { return r.end < run.begin; });
    for (; it != last && it->begin <= run.end; ++it) visit(static_cast<int>(it - runs_.begin()));
  }

 private:
  std::vector<Run> runs_;         // raster order
  std::vector<int> rowStart_;     // the runs of row y are [rowStart_[y], rowStart_[y + 1])
  std::vector<StrayRun> strays_;  // raster order
};

// Union-find over the runs. A set's root is its smallest run index, that is the run holding the
// component's first sample in raster order.
class RunForest {
 public:
  explicit RunForest(int count) : parent_(static_cast<std::size_t>(count)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }

  int Find(int run) {
    while (parent_[run] != run) {
      parent_[run] = parent_[parent_[run]];
      run = parent_[run];
    }
    return run;
  }

  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a < b) {
      parent_[b] = a;
    } else if (b < a) {
      parent_[a] = b;
    }
  }

 private:
  std::vector<int> parent_;
};

// The component of every run, components numbered 0, 1, ... in the raster order of their first
// samples.
std::vector<int> ComponentsOfRuns(const ObjectRuns& runs, int& componentCount) {
  RunForest forest(runs.Count());
  for (int y = 1; y < runs.Rows(); ++y) {
    for (int i = runs.RowBegin(y); i < runs.RowEnd(y); ++i) {
      runs.ForEachTouching(y - 1, runs[i], [&](int above) { forest.Join(above, i); });
    }
  }
  std::vector<int> component(static_cast<std::size_t>(runs.Count()));
  componentCount = 0;
  for (int i = 0; i < runs.Count(); ++i) {
    const int root = forest.Find(i);
    component[i] = root == i ? componentCount++ : component[root];
  }
  return component;
}

// For each label value 100 .. 254, the components next to a stray sample holding it.
std::vector<std::vector<int>> ComponentsNextToStrays(const ObjectRuns& runs,
                                                     const std::vector<int>& componentOfRun) {
  std::vector<std::vector<int>> next(runs.Strays().empty() ? 0 : kMaxRegions);
  for (const StrayRun& stray : runs.Strays()) {
    std::vector<int>& list = next[stray.value - kFirstRegionLabel];
    for (int y = stray.row - 1; y <= stray.row + 1; ++y) {
      runs.ForEachTouching(y, stray.run, [&](int run) { list.push_back(componentOfRun[run]); });
    }
  }
  return next;
}

struct LabelAssignment {
  std::vector<int> labelOf;  // per component; 0 while unlabeled
  int regionCount = 0;
  bool tooManyRegions = false;
};

// The scan reaches the components in the raster order of their first samples and gives each
// unlabeled one the next label value. Growing that region spreads the value from every sample
// holding it, so a stray sample that already held the value draws the still unlabeled components
// next to it into the region; they all come later in raster order, since every object sample
// before the scan position is labeled by then.
LabelAssignment AssignLabels(int componentCount, const std::vector<std::vector<int>>& nextToStray) {
  LabelAssignment result;
  result.labelOf.assign(static_cast<std::size_t>(componentCount), 0);
  int value = kFirstRegionLabel;
  for (int component = 0; component < componentCount; ++component) {
    if (result.labelOf[component] != 0) continue;
    if (value > kLastLabel) {
      result.tooManyRegions = true;
      return result;
    }
    result.labelOf[component] = value;
    if (!nextToStray.empty()) {
      for (const int drawnIn : nextToStray[value - kFirstRegionLabel]) {
        if (result.labelOf[drawnIn] == 0) result.labelOf[drawnIn] = value;
      }
    }
    ++value;
  }
  result.regionCount = value - kFirstRegionLabel;
  return result;
}

// ---------------------------------------------------------------------------------------------
// Measuring

// Non-negative integers added one at a time to a 32-bit float, as the raster scan adds the
// columns and rows of a region's samples. While the sum stays at most 2^24 every partial sum is an
// integer the float holds exactly, so a whole run is added at once; beyond that each term is
// rounded in as the scan rounds it.
class FloatSum {
 public:
  // Adds first, first + step, ..., count terms.
  void Add(int first, int count, int step) {
    const long long total = static_cast<long long>(count) * first +
                            static_cast<long long>(step) * count * (count - 1) / 2;
    if (static_cast<double>(value_) + static_cast<double>(total) <= kExactLimit) {
      value_ = static_cast<float>(static_cast<long long>(value_) + total);
      return;
    }
    for (int k = 0; k < count; ++k) value_ += static_cast<float>(first + step * k);
  }

  float Value() const { return value_; }

 private:
  static constexpr double kExactLimit = 16777216.0;  // 2^24
  float value_ = 0.0f;
};

// Area and centroid sums of one region, and where its samples lie.
struct RegionSums {
  void AddRun(int y, int begin, int end) {
    if (count == 0) {
      firstX = begin;
      firstY = y;
    }
    lastY = y;
    count += end - begin;
    columns.Add(begin, end - begin, 1);
    rows.Add(y, end - begin, 0);
  }

  // The float count of the scan: adding 1 to 2^24 gives 2^24 again.
  float Area() const {
    constexpr long long kCountLimit = 1LL << 24;
    return static_cast<float>(std::min(count, kCountLimit));
  }

  long long count = 0;
  FloatSum columns;
  FloatSum rows;
  int firstX = 0;
  int firstY = 0;
  int lastY = 0;
};

// Sums the regions labeled firstLabel .. firstLabel + labelCount - 1 over rows [rowBegin, rowEnd).
void SumRegions(const unsigned char* plane, int xsize, int rowBegin, int rowEnd, int firstLabel,
                int labelCount, RegionSums* sums) {
  for (int y = rowBegin; y < rowEnd; ++y) {
    ForEachNonZeroRun(plane + IndexOf(0, y, xsize), xsize, [&](int begin, int end, int value) {
      const unsigned region = static_cast<unsigned>(value - firstLabel);
      if (region < static_cast<unsigned>(labelCount)) sums[region].AddRun(y, begin, end);
    });
  }
}

// Directions 0 east, 1 north-east, 2 north, ... 7 south-east: counter-clockwise on the screen,
// where rows grow downward.
constexpr int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kStepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr float kDiagonalStep = 1.41421354f;  // sqrt 2 rounded to a float

// The boundary follower, starting left of the region's first sample (x0, y0) with the first
// search to the north. Each step goes to the first neighbour A, searching counter-clockwise, that
// does not hold the value while the next neighbour after it does; the length is a float rounded
// at every step, as the perimeter is defined. onMark(sample) sees each sample before it becomes a
// path mark.
template <typename OnMark>
float TraceFrom(unsigned char* plane, int xsize, int ysize, unsigned char value, int x0, int y0,
                OnMark onMark) {
  const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < xsize && y < ysize; };
  const auto holds = [&](int x, int y) {
    return inside(x, y) && plane[IndexOf(x, y, xsize)] == value;
  };
  const int startX = x0 - 1;
  const int startY = y0;
  int x = startX;
  int y = startY;
  int search = 2;
  float length = 0.0f;
  // The follower always returns to its start; the bound (every position next to the plane entered
  // from every direction) only makes sure that it ends on any content.
  const long long stepLimit = 8LL * (xsize + 2LL) * (ysize + 2LL);
  for (long long step = 0; step <= stepLimit; ++step) {
    if (x == startX && y == startY && length != 0.0f) break;
    if (inside(x, y)) {
      unsigned char& sample = plane[IndexOf(x, y, xsize)];
      onMark(sample);
      sample = kPathMark;
    }
    int direction = -1;
    for (int turn = 0; turn < 8 && direction < 0; ++turn) {
      const int d = (search + turn) % 8;
      const int next = (d + 1) % 8;
      if (!holds(x + kStepX[d], y + kStepY[d]) && holds(x + kStepX[next], y + kStepY[next])) {
        direction = d;
      }
    }
    if (direction < 0) break;  // not reached next to a region
    x += kStepX[direction];
    y += kStepY[direction];
    length += direction % 2 == 1 ? kDiagonalStep : 1.0f;
    search = (direction + 5) % 8;
  }
  return length;
}

// area * 4 pi / perimeter^2, 4 pi rounded to a float. Both products are exact in extended
// precision (the square of the perimeter is not rounded to a float); the quotient is rounded once
// before the store to float.
float Circularity(float area, float perimeter) {
  constexpr float kFourPi = 12.566370964050293f;
  using Extended = long double;
  return static_cast<float>(Extended{area} * kFourPi / (Extended{perimeter} * Extended{perimeter}));
}

}  // namespace

void ClearTwoPixelFrame(unsigned char* plane, int xsize, int ysize) {
  if (detail::SampleCount(xsize, ysize) == 0) return;
  for (int y = 0; y < ysize; ++y) {
    unsigned char* row = plane + IndexOf(0, y, xsize);
    if (y < 2 || y >= ysize - 2) {
      std::memset(row, 0, static_cast<std::size_t>(xsize));
      continue;
    }
    for (const int x : {0, 1, xsize - 2, xsize - 1}) {
      if (x >= 0 && x < xsize) row[x] = 0;
    }
  }
}

int LabelRegions(const unsigned char* in, unsigned char* label, int xsize, int ysize,
                 int* regionCount) {
  *regionCount = 0;
  const std::size_t samples = detail::SampleCount(xsize, ysize);
  if (samples == 0) return 0;
  std::memcpy(label, in, samples);

  const ObjectRuns runs(in, xsize, ysize);
  int componentCount = 0;
  const std::vector<int> componentOfRun = ComponentsOfRuns(runs, componentCount);
  const LabelAssignment labels =
      AssignLabels(componentCount, ComponentsNextToStrays(runs, componentOfRun));
  for (int y = 0; y < ysize; ++y) {
    for (int i = runs.RowBegin(y); i < runs.RowEnd(y); ++i) {
      const int value = labels.labelOf[componentOfRun[i]];
      if (value == 0) continue;  // beyond the last label: left as an object sample
      std::memset(label + IndexOf(runs[i].begin, y, xsize), value,
                  static_cast<std::size_t>(runs[i].end - runs[i].begin));
    }
  }
  if (labels.tooManyRegions) return -1;
  *regionCount = labels.regionCount;
  return 0;
}

// All regions are summed in one pass over the label plane. A path turns samples of a later region
// into marks only where they lie next to the traced region, which labeling leaves only for samples
// that held a label value before; such a region is summed again over its rows before it is
// measured, from the plane as it then stands.
void MeasureRegions(const unsigned char* label, unsigned char* measured, int xsize, int ysize,
                    int regionCount, float* area, float* perimeter, float* circularity,
                    int* centroidX, int* centroidY) {
  if (regionCount <= 0) regionCount = 0;
  const std::size_t samples = detail::SampleCount(xsize, ysize);
  if (samples == 0) {  // no plane: every region is without samples
    std::fill_n(area, regionCount, 0.0f);
    std::fill_n(perimeter, regionCount, 0.0f);
    std::fill_n(circularity, regionCount, 0.0f);
    std::fill_n(centroidX, regionCount, 0);
    std::fill_n(centroidY, regionCount, 0);
    return;
  }
  std::memcpy(measured, label, samples);
  if (regionCount == 0) return;
  const int measurable = std::min(regionCount, kMaxRegions);

  std::vector<RegionSums> sums(static_cast<std::size_t>(measurable));
  SumRegions(measured, xsize, 0, ysize, kFirstRegionLabel, measurable, sums.data());
  std::vector<char> stale(static_cast<std::size_t>(measurable), 0);

  for (int r = 0; r < regionCount; ++r) {
    area[r] = perimeter[r] = circularity[r] = 0.0f;
    centroidX[r] = centroidY[r] = 0;
    if (r >= measurable) continue;
    const int value = kFirstRegionLabel + r;
    RegionSums& region = sums[r];
    if (stale[r]) {
      const int rowBegin = region.firstY;
      const int rowEnd = region.lastY + 1;
      region = RegionSums{};
      SumRegions(measured, xsize, rowBegin, rowEnd, value, 1, &region);
    }
    if (region.count == 0) continue;

    area[r] = region.Area();
    // The quotients are truncated as they stand, not rounded to a float first.
    centroidX[r] =
        detail::TruncateToInt(static_cast<long double>(region.columns.Value()) / area[r]);
    centroidY[r] = detail::TruncateToInt(static_cast<long double>(region.rows.Value()) / area[r]);
    perimeter[r] = TraceFrom(measured, xsize, ysize, static_cast<unsigned char>(value),
                             region.firstX, region.firstY, [&](unsigned char sample) {
                               const int later = sample - kFirstRegionLabel;
                               if (later > r && later < measurable) stale[later] = 1;
                             });
    circularity[r] = Circularity(area[r], perimeter[r]);
  }

  for (int r = 0; r < measurable; ++r) {
    const int x = centroidX[r];
    const int y = centroidY[r];
    if (sums[r].count > 0 && x >= 0 && y >= 0 && x < xsize && y < ysize) {
      measured[IndexOf(x, y, xsize)] = kPathMark;
    }
  }
}

float TracePerimeter(unsigned char* plane, int xsize, int ysize, int labelValue) {
  if (labelValue < 0 || labelValue > 255 || detail::SampleCount(xsize, ysize) == 0) return 0.0f;
  const auto value = static_cast<unsigned char>(labelValue);
  for (int y = 0; y < ysize; ++y) {
    const unsigned char* row = plane + IndexOf(0, y, xsize);
    const auto* found =
        static_cast<const unsigned char*>(std::memchr(row, value, static_cast<std::size_t>(xsize)));
    if (found != nullptr) {
      return TraceFrom(plane, xsize, ysize, value, static_cast<int>(found - row), y,
                       [](unsigned char) {});
    }
  }
  return 0.0f;
}

void ExtractRegions(int regionCount, const unsigned char* label, unsigned char* out, int xsize,
                    int ysize, const float* feature, float lower, float upper) {
  detail::LevelTable keep{};
  const int labeled = std::clamp(regionCount, 0, kMaxRegions);
  for (int r = 0; r < labeled; ++r) {
    if (lower <= feature[r] && feature[r] <= upper) {
      keep[kFirstRegionLabel + r] = static_cast<unsigned char>(kFirstRegionLabel + r);
    }
  }
  detail::ApplyLevelTable(keep, label, out, detail::SampleCount(xsize, ysize));
}

void MaskWithOriginal(const unsigned char* gray, const unsigned char* kept, unsigned char* out,
                      int xsize, int ysize) {
  const std::size_t samples = detail::SampleCount(xsize, ysize);
  detail::ForEachSample(samples, detail::Work::kStream,
                        [=](std::size_t i) { out[i] = kept[i] != 0 ? gray[i] : 0; });
}

FeatureRange RangeOfFeature(const float* feature, int regionCount) {
  FeatureRange range{0.0f, 0.0f};
  for (int r = 0; r < regionCount; ++r) {
    if (feature[r] >= range.largest) range.largest = feature[r];
  }
  range.smallest = range.largest;
  for (int r = 0; r < regionCount; ++r) {
    if (feature[r] <= range.smallest) range.smallest = feature[r];
  }
  return range;
}

}  // namespace quno
