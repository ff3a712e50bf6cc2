// Exact histogram equalization: every output level 255 .. 1 receives the same number of pixels,
// floor(n / 256), taken from the brightest input levels down. A level that has to be split between
// two output levels is split by neighbourhood brightness (NeighbourKey): the brighter surroundings
// get the higher output level, ties go to the pixel later in raster order.
//
// The straightforward procedure rescans the whole plane for every output level, recomputes every
// candidate's key and orders the candidates by exchanging pairs, which is quadratic in the size of
// a level. Here each level's candidates sit in a bucket queue keyed by their neighbour key; a key
// only changes when a neighbour is handed out (its working value becomes 0), so after each output
// level only the neighbours of the pixels just handed out are revisited. The output is the same.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "imaging/histogram.h"

namespace quno {
namespace {

constexpr int kLastLevel = kHistogramLevels - 1;
constexpr int kLargestKey = 8 * kLastLevel;

// Pixel indices grouped by input level, raster order within each level (a counting sort).
class PixelsByLevel {
 public:
  PixelsByLevel(const unsigned char* plane, int count) : order_(count) {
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
    return {order_.data() + start_[level], order_.data() + start_[level + 1]};
  }

 private:
  std::array<int, kHistogramLevels + 1> start_{};
  std::vector<int> order_;
};

// The unassigned pixels of one input level, handed out largest key first and, among equal keys,
// last in raster order first (detail::CandidateRank). Keys only ever fall, and they fall only
// between two output levels, so the highest bucket that can still hold a live pixel only moves
// down, and a bucket is sorted once when it becomes the highest. Entries left behind by a pixel
// whose key fell or that was handed out are skipped when they come up.
class CandidateQueue {
 public:
  void Clear() {
    for (auto& bucket : buckets_) bucket.clear();
    top_ = -1;
    topSorted_ = false;
  }

  // Before the first Pop any key may be pushed; afterwards only keys below the one of a live pixel.
  void Push(int key, int pixel) {
    buckets_[key].push_back(pixel);
    if (key > top_) {
      top_ = key;
      topSorted_ = false;
    }
  }

  // The next live pixel (not assigned and still holding the key of its bucket), or -1.
  int Pop(const std::vector<int>& keys, const std::vector<unsigned char>& assigned) {
    for (; top_ >= 0; --top_, topSorted_ = false) {
      std::vector<int>& bucket = buckets_[top_];
      if (!topSorted_) {
        std::sort(bucket.begin(), bucket.end(), std::greater<>());
        cursor_ = 0;
        topSorted_ = true;
      }
      while (cursor_ < bucket.size()) {
        const int pixel = bucket[cursor_++];
        if (!assigned[pixel] && keys[pixel] == top_) return pixel;
      }
      bucket.clear();
    }
    return -1;
  }

 private:
  std::vector<std::vector<int>> buckets_ = std::vector<std::vector<int>>(kLargestKey + 1);
  int top_ = -1;
  bool topSorted_ = false;
  std::size_t cursor_ = 0;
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

class Equalizer {
 public:
  Equalizer(const unsigned char* in, unsigned char* out, int xsize, int ysize, int capacity)
      : out_(out),
        xsize_(xsize),
        ysize_(ysize),
        capacity_(capacity),
        working_(in, in + static_cast<std::size_t>(xsize) * ysize),
        assigned_(working_.size(), 0),
        keys_(working_.size(), 0),
        pixels_(in, static_cast<int>(working_.size())) {
    for (int level = 0; level < kHistogramLevels; ++level) {
      unassigned_[level] = static_cast<int>(pixels_.Of(level).size());
    }
  }

  // The unassigned rest of a level lies wholly inside one output level; it keeps its working
  // value, and no later output level looks at it again.
  void GiveRest(int level, unsigned char outLevel) {
    for (const int pixel : pixels_.Of(level)) {
      if (!assigned_[pixel]) out_[pixel] = outLevel;
    }
  }

  // Hands out the `need` best candidates of `level`; they are marked assigned for good and count
  // as 0 in their neighbours' keys from now on.
  void GiveBest(int level, long long need, unsigned char outLevel) {
    if (level != queuedLevel_) QueueLevel(level);
    const std::vector<int> chosen =
        unassigned_[level] <= capacity_ ? BestFromQueue(need) : BestOfFirstCandidates(level, need);
    for (const int pixel : chosen) Assign(pixel, level, outLevel);
    // Pixels of level 0 already count as 0 in their neighbours' keys.
    if (level > 0) UpdateKeysAround(chosen, level);
  }

 private:
  int KeyOf(int pixel) const {
    return NeighbourKey(working_.data(), xsize_, ysize_, pixel % xsize_, pixel / xsize_);
  }

  void QueueLevel(int level) {
    queue_.Clear();
    for (const int pixel : pixels_.Of(level)) {
      if (assigned_[pixel]) continue;
      keys_[pixel] = KeyOf(pixel);
      queue_.Push(keys_[pixel], pixel);
    }
    queuedLevel_ = level;
  }

  std::vector<int> BestFromQueue(long long need) {
    std::vector<int> chosen;
    while (static_cast<long long>(chosen.size()) < need) {
      const int pixel = queue_.Pop(keys_, assigned_);
      if (pixel < 0) break;
      chosen.push_back(pixel);
    }
    return chosen;
  }

  // Only reachable with a histogram that does not match the plane: the candidates are then the
  // first `capacity_` unassigned pixels of the level in raster order.
  std::vector<int> BestOfFirstCandidates(int level, long long need) const {
    std::vector<int> candidates;
    for (const int pixel : pixels_.Of(level)) {
      if (static_cast<int>(candidates.size()) == capacity_) break;
      if (!assigned_[pixel]) candidates.push_back(pixel);
    }
    std::sort(candidates.begin(), candidates.end(), [this](int a, int b) {
      return detail::CandidateRank(keys_[a], a) > detail::CandidateRank(keys_[b], b);
    });
    candidates.resize(static_cast<std::size_t>(
        std::min<long long>(need, static_cast<long long>(candidates.size()))));
    return candidates;
  }

  void Assign(int pixel, int level, unsigned char outLevel) {
    out_[pixel] = outLevel;
    working_[pixel] = 0;
    assigned_[pixel] = 1;
    --unassigned_[level];
  }

  // A key is a sum over the 3 x 3 block, so only candidates next to a pixel just handed out can
  // have changed; their keys fall, never rise.
  void UpdateKeysAround(const std::vector<int>& chosen, int level) {
    for (const int pixel : chosen) {
      const int x = pixel % xsize_;
      const int y = pixel / xsize_;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, ysize_ - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, xsize_ - 1); ++nx) {
          const int neighbour = ny * xsize_ + nx;
          if (assigned_[neighbour] || working_[neighbour] != level) continue;
          const int key = KeyOf(neighbour);
          if (key == keys_[neighbour]) continue;
          keys_[neighbour] = key;
          queue_.Push(key, neighbour);
        }
      }
    }
  }

  unsigned char* out_;
  int xsize_;
  int ysize_;
  int capacity_;
  std::vector<unsigned char> working_;
  std::vector<unsigned char> assigned_;
  std::vector<int> keys_;  // valid for the unassigned pixels of the queued level
  PixelsByLevel pixels_;
  std::array<int, kHistogramLevels> unassigned_{};
  CandidateQueue queue_;
  int queuedLevel_ = -1;
};

}  // namespace

int NeighbourKey(const unsigned char* w, int xsize, int ysize, int x, int y) {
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
}

}  // namespace quno
