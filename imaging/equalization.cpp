// Exact histogram equalization: every output level 255 .. 1 receives the same number of pixels,
// floor(n / 256), taken from the brightest input levels down. A level that has to be split between
// two output levels is split by neighbourhood brightness (NeighbourKey): the brighter surroundings
// get the higher output level, ties go to the pixel later in raster order.
//
// The straightforward procedure rescans the whole plane for every output level, recomputes every
// candidate's key and orders the candidates by exchanging pairs, which is quadratic in the size of
// a level. Here:
// - Every pixel's key is computed once, in one sweep over the plane. A key only changes when a
//   neighbour is handed out (its working value drops to 0), and then it is lowered in place.
// - A level's candidates are ordered once, by a counting sort on their keys, when the level first
//   has to be split. A candidate whose key falls afterwards is queued again under its new key, and
//   its older entries are skipped when they come up.
// - The pixels of a level that go wholly to one output level are written in one final sweep; no
//   later output level looks at them again.
// The output is the same: the tests compare it with the straightforward procedure.
#include "imaging/floating_point.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "imaging/histogram.h"

namespace quno {
namespace {

constexpr int kLastLevel = kHistogramLevels - 1;
constexpr int kLargestKey = 8 * kLastLevel;

// Keys fit in 11 bits. Flags mark the pixels of the plane's border, where NeighbourKey counts the
// pixel itself or a neighbour more than once, those already handed out, those of the level being
// split, and those of them whose key fell in the current step.
using Key = std::uint16_t;
constexpr Key kBorderFlag = 0x8000;
constexpr Key kAssignedFlag = 0x4000;
constexpr Key kQueuedFlag = 0x2000;
constexpr Key kLoweredFlag = 0x1000;
constexpr Key kKeyBits = 0x07FF;

// A candidate's place in the hand-out order (detail::CandidateRank): larger ranks go first.
using Rank = std::uint64_t;
constexpr Rank kNoRank = ~Rank{0};

int PixelOf(Rank rank) {
  return static_cast<int>(rank & 0xFFFFFFFFu);
}

int KeyOf(Rank rank) {
  return static_cast<int>(rank >> 32);
}

// The keys of the input plane: the interior row by row (the sums vectorise), then the border.
void ComputeKeys(const unsigned char* in, int xsize, int ysize, Key* keys) {
  const std::size_t stride = static_cast<std::size_t>(xsize);
  for (int y = 1; y < ysize - 1; ++y) {
    const unsigned char* above = in + (static_cast<std::size_t>(y) - 1) * stride;
    const unsigned char* row = above + stride;
    const unsigned char* below = row + stride;
    Key* target = keys + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 1; x + 1 < stride; ++x) {
      target[x] = static_cast<Key>(above[x - 1] + above[x] + above[x + 1] + row[x - 1] +
                                   row[x + 1] + below[x - 1] + below[x] + below[x + 1]);
    }
  }
  const auto setBorder = [&](int x, int y) {
    keys[static_cast<std::size_t>(y) * stride + x] =
        static_cast<Key>(kBorderFlag | NeighbourKey(in, xsize, ysize, x, y));
  };
  for (int x = 0; x < xsize; ++x) {
    setBorder(x, 0);
    setBorder(x, ysize - 1);
  }
  for (int y = 1; y < ysize - 1; ++y) {
    setBorder(0, y);
    setBorder(xsize - 1, y);
  }
}

// Pixel indices grouped by input level, raster order within each level (a counting sort).
class PixelsByLevel {
 public:
  PixelsByLevel(const unsigned char* plane, int count)
      : order_(std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(count))) {
    std::array<int, kHistogramLevels> sizes{};
    for (int i = 0; i < count; ++i) ++sizes[plane[i]];
    for (int level = 0; level < kHistogramLevels; ++level) {
      start_[level + 1] = start_[level] + sizes[level];
    }
    std::array<int, kHistogramLevels> next{};
    std::copy(start_.begin(), start_.end() - 1, next.begin());
    for (int i = 0; i < count; ++i) order_[next[plane[i]]++] = i;
  }

  std::span<const int> Of(int level) const {
    return {order_.get() + start_[level], order_.get() + start_[level + 1]};
  }

 private:
  std::array<int, kHistogramLevels + 1> start_{};
  std::unique_ptr<int[]> order_;
};

// Where the next output level's quota ends: the running count from `top` downwards first reaches
// the quota at input level `level`, of which `need` pixels complete it. The walk stops at level 0
// even if the quota is not reached (a histogram that does not match the plane); need then exceeds
// what level 0 holds, and only the pixels that exist are handed out.
struct QuotaEnd {
  int level;
  long long need;
};

QuotaEnd FindQuotaEnd(const int* hist, int top, int quota) {
  long long sum = 0;
  int level = top;
  for (;; --level) {
    sum += hist[level];
    if (sum >= quota || level == 0) break;
  }
  return {level, quota - (sum - hist[level])};
}

// The histogram is consumed as the caller expects; saturating only matters for a histogram that
// does not match the plane, where need can exceed any count.
void Consume(int& count, long long need) {
  count = static_cast<int>(std::max<long long>(static_cast<long long>(count) - need, INT_MIN));
}

// The candidate list of the straightforward procedure holds at most the largest count of the
// histogram it was given; more candidates than that only exist when the histogram does not match.
int CandidateCapacity(const int* hist, int pixelCount) {
  const int largest = *std::max_element(hist, hist + kHistogramLevels);
  return std::clamp(largest, 0, pixelCount);
}

// The candidates of the queued level whose key fell after it was ordered, in buckets by key. A
// bucket is put in order (latest pixel last) when it is the highest one asked for; entries whose
// key has fallen again are dropped when they come up.
class LoweredCandidates {
 public:
  void Clear() {
    for (; top_ >= 0; --top_) buckets_[top_].clear();
    std::fill(sorted_.begin(), sorted_.end(), true);
  }

  void Push(int key, int pixel) {
    buckets_[key].push_back(pixel);
    sorted_[key] = false;
    top_ = std::max(top_, key);
  }

  // The best entry whose key is still current, or kNoRank.
  template <typename IsCurrent>
  Rank Best(IsCurrent isCurrent) {
    for (; top_ >= 0; --top_) {
      std::vector<int>& bucket = buckets_[top_];
      if (!sorted_[top_]) {
        std::sort(bucket.begin(), bucket.end());
        sorted_[top_] = true;
      }
      while (!bucket.empty()) {
        const Rank rank = detail::CandidateRank(top_, bucket.back());
        if (isCurrent(rank)) return rank;
        bucket.pop_back();
      }
    }
    return kNoRank;
  }

  void PopBest() { buckets_[top_].pop_back(); }

  template <typename Visit>
  void ForEachPixel(Visit visit) const {
    for (int key = 0; key <= top_; ++key) {
      for (const int pixel : buckets_[key]) visit(pixel);
    }
  }

 private:
  std::vector<std::vector<int>> buckets_ = std::vector<std::vector<int>>(kLargestKey + 1);
  std::array<bool, kLargestKey + 1> sorted_{};
  int top_ = kLargestKey;  // highest bucket that may hold entries
};

// The working plane of the straightforward procedure is the input with the handed-out pixels set
// to 0.
class Equalizer {
 public:
  Equalizer(const unsigned char* in, unsigned char* out, int xsize, int ysize, int capacity)
      : in_(in),
        out_(out),
        xsize_(xsize),
        ysize_(ysize),
        pixelCount_(xsize * ysize),
        capacity_(capacity),
        keys_(std::make_unique_for_overwrite<Key[]>(static_cast<std::size_t>(pixelCount_))),
        pixels_(in, pixelCount_) {
    ComputeKeys(in, xsize, ysize, keys_.get());
    for (int level = 0; level < kHistogramLevels; ++level) {
      unassigned_[level] = static_cast<int>(pixels_.Of(level).size());
    }
  }

  void GiveRest(int level, unsigned char outLevel) { restOutput_[level] = outLevel; }

  // Hands out the `need` best candidates of `level`; they count as 0 in their neighbours' keys
  // from now on.
  void GiveBest(int level, long long need, unsigned char outLevel) {
    chosen_.clear();
    if (unassigned_[level] <= capacity_) {
      if (level != queuedLevel_) QueueLevel(level);
      TakeFromQueue(need);
    } else {
      Unqueue();  // ordered afresh when the fast path is next taken
      TakeBestOfFirstCandidates(level, need);
    }
    unassigned_[level] -= static_cast<int>(chosen_.size());
    for (const int pixel : chosen_) {
      out_[pixel] = outLevel;
      keys_[pixel] |= kAssignedFlag;
      // Pixels of level 0 already count as 0 in their neighbours' keys.
      if (level > 0) LowerKeysAround(pixel, level);
    }
    RequeueLowered();
  }

  void WriteRests() {
    for (int pixel = 0; pixel < pixelCount_; ++pixel) {
      if (!IsAssigned(pixel)) out_[pixel] = restOutput_[in_[pixel]];
    }
  }

 private:
  int KeyAt(int pixel) const { return keys_[pixel] & kKeyBits; }

  bool IsAssigned(std::ptrdiff_t pixel) const { return (keys_[pixel] & kAssignedFlag) != 0; }

  bool IsCurrent(Rank rank) const { return KeyAt(PixelOf(rank)) == KeyOf(rank); }

  // All unassigned pixels of the level in hand-out order: a counting sort on the keys, filled from
  // the last pixel in raster order so that equal keys come out latest first.
  void QueueLevel(int level) {
    Unqueue();
    unordered_.clear();
    std::fill(keyCounts_.begin(), keyCounts_.end(), 0);
    for (const int pixel : pixels_.Of(level)) {
      Key& key = keys_[pixel];
      if ((key & kAssignedFlag) != 0) continue;
      key |= kQueuedFlag;
      const int value = key & kKeyBits;
      ++keyCounts_[value];
      unordered_.push_back(detail::CandidateRank(value, pixel));
    }
    int placed = 0;
    for (int key = kLargestKey; key >= 0; --key) {
      const int count = keyCounts_[key];
      keyCounts_[key] = placed;
      placed += count;
    }
    ordered_.resize(unordered_.size());
    for (auto it = unordered_.rbegin(); it != unordered_.rend(); ++it) {
      ordered_[keyCounts_[KeyOf(*it)]++] = *it;
    }
    next_ = 0;
    lowered_.Clear();
    queuedLevel_ = level;
  }

  // The flag only matters on the pixels not handed out, and each of them has a current entry in
  // the rest of the ordered list or among the lowered candidates.
  void Unqueue() {
    if (queuedLevel_ < 0) return;
    const auto unqueue = [this](int pixel) { keys_[pixel] &= static_cast<Key>(~kQueuedFlag); };
    for (std::size_t i = next_; i < ordered_.size(); ++i) unqueue(PixelOf(ordered_[i]));
    lowered_.ForEachPixel(unqueue);
    queuedLevel_ = -1;
  }

  // The best current entries of the ordered list and of the lowered candidates, up to `need`.
  // Keys do not change while a step takes its pixels.
  void TakeFromQueue(long long need) {
    const auto isCurrent = [this](Rank rank) { return IsCurrent(rank); };
    Rank lowered = lowered_.Best(isCurrent);
    while (static_cast<long long>(chosen_.size()) < need) {
      while (next_ < ordered_.size() && !IsCurrent(ordered_[next_])) ++next_;
      const bool haveListed = next_ < ordered_.size();
      const bool haveLowered = lowered != kNoRank;
      if (haveListed && (!haveLowered || ordered_[next_] > lowered)) {
        chosen_.push_back(PixelOf(ordered_[next_++]));
      } else if (haveLowered) {
        chosen_.push_back(PixelOf(lowered));
        lowered_.PopBest();
        lowered = lowered_.Best(isCurrent);
      } else {
        return;
      }
    }
  }

  // Only reachable with a histogram that does not match the plane: the candidates are then the
  // first `capacity_` unassigned pixels of the level in raster order.
  void TakeBestOfFirstCandidates(int level, long long need) {
    std::vector<Rank> candidates;
    for (const int pixel : pixels_.Of(level)) {
      if (static_cast<int>(candidates.size()) == capacity_) break;
      if (!IsAssigned(pixel)) candidates.push_back(detail::CandidateRank(KeyAt(pixel), pixel));
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    const std::size_t taken = static_cast<std::size_t>(
        std::min<long long>(need, static_cast<long long>(candidates.size())));
    for (std::size_t i = 0; i < taken; ++i) chosen_.push_back(PixelOf(candidates[i]));
  }

  // The handed-out pixel's working value `level` drops to 0 in the keys of its neighbours. (Keys
  // of levels above `level` no longer matter, but lowering them costs less than telling them
  // apart.)
  void LowerKeysAround(int pixel, int level) {
    Key* const keys = keys_.get();
    if ((keys[pixel] & kBorderFlag) == 0) {
      const std::ptrdiff_t row = xsize_;
      for (const std::ptrdiff_t middle : {pixel - row, static_cast<std::ptrdiff_t>(pixel) + row}) {
        Lower(keys, middle - 1, level);
        Lower(keys, middle, level);
        Lower(keys, middle + 1, level);
      }
      Lower(keys, pixel - 1, level);
      Lower(keys, pixel + 1, level);
      return;
    }
    const int x = pixel % xsize_;
    const int y = pixel / xsize_;
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, ysize_ - 1); ++ny) {
      for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, xsize_ - 1); ++nx) {
        if (nx != x || ny != y) Lower(keys, ny * xsize_ + nx, level * TimesCounted(nx, ny, x, y));
      }
    }
  }

  // How often NeighbourKey of the pixel (x, y) counts its neighbour (nx, ny). A coordinate outside
  // the plane is replaced by the pixel's own, so on the border a neighbour in the pixel's row
  // (column) counts once more for each side of the pixel that lies outside. Hence a pixel off the
  // border counts once in every key.
  int TimesCounted(int x, int y, int nx, int ny) const {
    const int outsideX = (x == 0 ? 1 : 0) + (x == xsize_ - 1 ? 1 : 0);
    const int outsideY = (y == 0 ? 1 : 0) + (y == ysize_ - 1 ? 1 : 0);
    return (nx == x ? 1 + outsideX : 1) * (ny == y ? 1 + outsideY : 1);
  }

  // Keys of pixels already handed out are lowered too: they stay sums over the working plane, and
  // as keys only fall, none of them matches an entry of the pixel again.
  void Lower(Key* keys, std::ptrdiff_t pixel, int amount) {
    const Key old = keys[pixel];
    keys[pixel] = static_cast<Key>(old - amount);
    if ((old & (kQueuedFlag | kAssignedFlag | kLoweredFlag)) == kQueuedFlag) {
      // A candidate lowered several times in one step is queued again once, with its final key.
      keys[pixel] |= kLoweredFlag;
      justLowered_.push_back(static_cast<int>(pixel));
    }
  }

  // A pixel handed out in this step may have been lowered before its own turn came; its key no
  // longer matters, and as keys only fall it matches none of its earlier entries.
  void RequeueLowered() {
    for (const int pixel : justLowered_) {
      keys_[pixel] &= static_cast<Key>(~kLoweredFlag);
      if (!IsAssigned(pixel)) lowered_.Push(KeyAt(pixel), pixel);
    }
    justLowered_.clear();
  }

  const unsigned char* in_;
  unsigned char* out_;
  int xsize_;
  int ysize_;
  int pixelCount_;
  int capacity_;
  std::unique_ptr<Key[]> keys_;
  PixelsByLevel pixels_;
  std::array<int, kHistogramLevels> unassigned_{};
  std::array<unsigned char, kHistogramLevels> restOutput_{};
  std::array<int, kLargestKey + 1> keyCounts_{};
  int queuedLevel_ = -1;
  std::vector<Rank> unordered_;  // the queued level in raster order, while it is being ordered
  std::vector<Rank> ordered_;    // the queued level in hand-out order, as ordered when queued
  std::size_t next_ = 0;
  LoweredCandidates lowered_;
  std::vector<int> chosen_;
  std::vector<int> justLowered_;
};

}  // namespace

int NeighbourKey(const unsigned char* w, int xsize, int ysize, int x, int y) {
  if (xsize <= 0 || ysize <= 0) return 0;  // no plane, no neighbours
  const int left = x > 0 ? x - 1 : x;
  const int right = x < xsize - 1 ? x + 1 : x;
  const int above = y > 0 ? y - 1 : y;
  const int below = y < ysize - 1 ? y + 1 : y;
  const auto at = [w, xsize](int column, int row) {
    return static_cast<int>(w[static_cast<std::size_t>(row) * xsize + column]);
  };
  return at(left, above) + at(x, above) + at(right, above) + at(left, y) + at(right, y) +
         at(left, below) + at(x, below) + at(right, below);
}

// Planes hold fewer than 2^31 samples.
void EqualizeHistogram(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                       int* hist) {
  if (xsize <= 0 || ysize <= 0) return;
  const int pixelCount = xsize * ysize;
  std::fill(out, out + pixelCount, 0);
  const int quota = pixelCount / kHistogramLevels;
  if (quota == 0) return;

  Equalizer equalizer(in, out, xsize, ysize, CandidateCapacity(hist, pixelCount));
  int top = kLastLevel;  // highest input level that may still hold pixels without an output level
  for (int outLevel = kLastLevel; outLevel >= 1; --outLevel) {
    const QuotaEnd end = FindQuotaEnd(hist, top, quota);
    const auto output = static_cast<unsigned char>(outLevel);
    for (int level = end.level + 1; level <= top; ++level) equalizer.GiveRest(level, output);
    equalizer.GiveBest(end.level, end.need, output);
    Consume(hist[end.level], end.need);
    top = end.level;
  }
  equalizer.WriteRests();
}

}  // namespace quno
