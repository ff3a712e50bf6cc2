#include "imaging/floating_point.h"

#include "imaging/thinning.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "imaging/plane_window.h"

namespace quno {
namespace {

constexpr unsigned char kObject = 255;
constexpr unsigned char kFirstMarker = 100;
constexpr unsigned char kLastMarker = 254;  // the next value would be the object value
constexpr unsigned char kRestartMarker = 1;

void ClearNonObjectSamples(unsigned char* plane, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (plane[i] != kObject) plane[i] = 0;
  }
}

// Hilditch's deletion rule for a sample p of value 255, on two flags per neighbour k = 0 .. 7
// (counter-clockwise from the right): T[k], the neighbour is object or was deleted earlier in this
// pass (its value is the pass marker), and U[k], it is object. Bit k of `present` is T[k], bit k of
// `object` is U[k]; a neighbour holds the pass marker exactly when T[k] is set and U[k] is not.
class DeletionRule {
 public:
  static bool Deletes(unsigned present, unsigned object) {
    const auto t = [present](int k) { return ((present >> (k % 8)) & 1u) != 0; };
    if (t(0) && t(2) && t(4) && t(6)) return false;          // inside the object
    if (std::bitset<8>(present).count() <= 1) return false;  // end point or isolated
    if (object == 0) return false;                           // would be left isolated by this pass
    if (ConnectivityNumber(present) != 1) return false;
    // A two-sample-wide line must not lose both sides in one pass.
    if (HoldsMarker(present, object, 2) && ConnectivityNumber(present & ~(1u << 2)) != 1)
      return false;
    if (HoldsMarker(present, object, 4) && ConnectivityNumber(present & ~(1u << 4)) != 1)
      return false;
    return true;
  }

 private:
  static bool HoldsMarker(unsigned present, unsigned object, int k) {
    return ((present & ~object) >> k & 1u) != 0;
  }

  // Number of 8-connected object runs around the sample.
  static int ConnectivityNumber(unsigned present) {
    const auto t = [present](int k) { return ((present >> (k % 8)) & 1u) != 0; };
    int count = 0;
    for (int k = 0; k < 8; k += 2) {
      if (!t(k) && (t(k + 1) || t(k + 2))) ++count;
    }
    return count;
  }
};

// The rule for every pair of flag bytes, looked up by present << 8 | object.
class DeletionTable {
 public:
  DeletionTable() {
    for (unsigned present = 0; present < 256; ++present) {
      for (unsigned object = 0; object < 256; ++object) {
        // Every object neighbour is also present; other pairs never occur.
        if ((object & ~present) == 0)
          deletes_[present << 8 | object] = DeletionRule::Deletes(present, object);
      }
    }
  }

  bool Deletes(unsigned present, unsigned object) const { return deletes_[present << 8 | object]; }

 private:
  std::bitset<1 << 16> deletes_;
};

const DeletionTable& Rule() {
  static const DeletionTable table;
  return table;
}

// Hilditch's sequential thinning. A pass scans the interior in raster order and deletes a sample by
// writing the pass marker into it: within the pass such a sample still counts as object for the
// neighbourhood tests (T), but not for the test that p keeps a neighbour (U). Markers of earlier
// passes differ from the current one and so count as background.
//
// Each pass only tests the samples whose decision may differ from their last one; any other sample
// would be kept again, so the result is that of the full scan.
// - Between passes, the samples deleted in the last pass turn from present to background, and this
//   can make a neighbour deletable: the object neighbours of the last pass's deletions are tested.
// - Within a pass a deletion before p only turns a neighbour of p from object to marker, which
//   leaves T unchanged and can only add reasons to keep p: nothing to retest in the same pass.
// - A sample that is neither 0 nor 255 but holds a possible marker value v counts as deleted in the
//   pass whose marker is v and as background in the passes before and after: the object samples
//   next to it are tested in those two passes.
// - In the first pass, a sample whose four 4-neighbours are object is kept (they stay present for
//   the whole pass), so only the other object samples are tested.
class HilditchThinning {
 public:
  HilditchThinning(unsigned char* plane, int xsize, int ysize)
      : plane_(plane), xsize_(xsize), ysize_(ysize), queued_(detail::SampleCount(xsize, ysize), 0) {
    // Neighbours 0 .. 7 counter-clockwise from the right; row y - 1 has the lower index.
    const std::ptrdiff_t row = xsize;
    offset_ = {1, 1 - row, -row, -1 - row, -1, -1 + row, row, 1 + row};
    MarkFrameAsQueued();
    FindMarkerLookalikes();
  }

  // Returns the number of passes that deleted a sample; passOf, if given, receives the pass of
  // every deleted sample.
  int Run(int* passOf = nullptr) {
    std::vector<std::size_t> toTest = BorderSamples();
    AddLookalikeNeighbours(kFirstMarker, toTest);
    std::vector<std::size_t> deleted;
    unsigned char marker = kFirstMarker;
    for (int pass = 1;; ++pass) {
      deleted.clear();
      RunPass(toTest, marker, deleted);
      if (deleted.empty()) return pass - 1;
      if (passOf)
        for (const std::size_t p : deleted) passOf[p] = pass;
      CollectNeighboursOf(deleted, toTest);
      // Lookalikes of this pass's marker turn back to background, those of the next one count as
      // deleted in it; the first restart of the markers clears them all.
      if (!markersRestarted_) AddLookalikeNeighbours(marker, toTest);
      marker = NextMarker(marker);
      if (!markersRestarted_) AddLookalikeNeighbours(marker, toTest);
    }
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize_) +
           static_cast<std::size_t>(x);
  }

  bool IsInterior(int x, int y) const {
    return x >= 1 && x <= xsize_ - 2 && y >= 1 && y <= ysize_ - 2;
  }

  // The frame is never tested, so it is never queued.
  void MarkFrameAsQueued() {
    for (int y = 0; y < ysize_; ++y) {
      for (int x = 0; x < xsize_; ++x) {
        if (!IsInterior(x, y)) queued_[Index(x, y)] = 1;
      }
    }
  }

  std::vector<std::size_t> BorderSamples() const {
    std::vector<std::size_t> border;
    for (int y = 1; y < ysize_ - 1; ++y) {
      for (int x = 1; x < xsize_ - 1; ++x) {
        const std::size_t p = Index(x, y);
        if (plane_[p] == kObject && !AllFourNeighboursObject(p)) border.push_back(p);
      }
    }
    return border;
  }

  bool AllFourNeighboursObject(std::size_t p) const {
    const unsigned char* centre = plane_ + p;
    return centre[offset_[0]] == kObject && centre[offset_[2]] == kObject &&
           centre[offset_[4]] == kObject && centre[offset_[6]] == kObject;
  }

  // Tests the samples in raster order; those still object may be deleted.
  void RunPass(const std::vector<std::size_t>& toTest, unsigned char marker,
               std::vector<std::size_t>& deleted) {
    const DeletionTable& rule = Rule();
    for (const std::size_t p : toTest) {
      unsigned char* centre = plane_ + p;
      if (*centre != kObject) continue;
      unsigned present = 0;
      unsigned object = 0;
      for (int k = 0; k < 8; ++k) {
        const unsigned char value = centre[offset_[k]];
        present |= static_cast<unsigned>(value == kObject || value == marker) << k;
        object |= static_cast<unsigned>(value == kObject) << k;
      }
      if (rule.Deletes(present, object)) {
        *centre = marker;
        deleted.push_back(p);
      }
    }
  }

  // The object neighbours of the deleted samples, in raster order without duplicates. Taken in the
  // order of the deletions, the neighbours above, beside and below each come in ascending order
  // once those already queued are skipped; the three runs are then merged.
  void CollectNeighboursOf(const std::vector<std::size_t>& deleted,
                           std::vector<std::size_t>& toTest) {
    above_.clear();
    beside_.clear();
    below_.clear();
    for (const std::size_t p : deleted) {
      Queue(p + offset_[3], above_);
      Queue(p + offset_[2], above_);
      Queue(p + offset_[1], above_);
      Queue(p + offset_[4], beside_);
      Queue(p + offset_[0], beside_);
      Queue(p + offset_[5], below_);
      Queue(p + offset_[6], below_);
      Queue(p + offset_[7], below_);
    }
    merged_.clear();
    std::merge(above_.begin(), above_.end(), beside_.begin(), beside_.end(),
               std::back_inserter(merged_));
    toTest.clear();
    std::merge(merged_.begin(), merged_.end(), below_.begin(), below_.end(),
               std::back_inserter(toTest));
    for (const std::size_t p : toTest) queued_[p] = 0;
  }

  void Queue(std::size_t p, std::vector<std::size_t>& run) {
    if (queued_[p] != 0 || plane_[p] != kObject) return;
    queued_[p] = 1;
    run.push_back(p);
  }

  // Object samples next to a sample whose value could be taken for a pass marker, by that value.
  // Only planes that are not purely black and white have any.
  void FindMarkerLookalikes() {
    const std::size_t count = detail::SampleCount(xsize_, ysize_);
    const bool any = std::any_of(plane_, plane_ + count, [](unsigned char v) {
      return v >= kFirstMarker && v <= kLastMarker;
    });
    if (!any) return;
    for (int y = 1; y < ysize_ - 1; ++y) {
      for (int x = 1; x < xsize_ - 1; ++x) {
        const std::size_t p = Index(x, y);
        if (plane_[p] != kObject) continue;
        for (const std::ptrdiff_t offset : offset_) {
          const unsigned char value = plane_[p + offset];
          if (value < kFirstMarker || value > kLastMarker) continue;
          std::vector<std::size_t>& next = lookalikeNeighbours_[value];
          if (next.empty() || next.back() != p) next.push_back(p);
        }
      }
    }
  }

  // Adds the object samples next to a lookalike of `marker` to the sorted list to test.
  void AddLookalikeNeighbours(unsigned char marker, std::vector<std::size_t>& toTest) {
    const std::vector<std::size_t>& extra = lookalikeNeighbours_[marker];
    if (extra.empty()) return;
    merged_.clear();
    std::merge(toTest.begin(), toTest.end(), extra.begin(), extra.end(),
               std::back_inserter(merged_));
    merged_.erase(std::unique(merged_.begin(), merged_.end()), merged_.end());
    toTest.swap(merged_);
  }

  // The 8-bit markers run from 100 to 254, enough for 155 passes. Later passes behave as if they
  // were numbered 255, 256, ...: their markers equal no input sample, so from then on every
  // non-object sample is plain background. Clearing those to 0 frees the values 1 .. 254 to mark
  // the following passes with the same result.
  unsigned char NextMarker(unsigned char marker) {
    if (marker < kLastMarker) return static_cast<unsigned char>(marker + 1);
    ClearNonObjectSamples(plane_, detail::SampleCount(xsize_, ysize_));
    markersRestarted_ = true;
    return kRestartMarker;
  }

  unsigned char* plane_;
  int xsize_;
  int ysize_;
  std::array<std::ptrdiff_t, 8> offset_{};
  std::vector<unsigned char> queued_;  // 1 while in a run being collected, and for the frame
  std::vector<std::size_t> above_;
  std::vector<std::size_t> beside_;
  std::vector<std::size_t> below_;
  std::vector<std::size_t> merged_;
  std::array<std::vector<std::size_t>, 256> lookalikeNeighbours_;
  bool markersRestarted_ = false;
};

}  // namespace

void Thinning(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  const std::size_t count = detail::SampleCount(xsize, ysize);
  if (count == 0) return;
  std::copy(in, in + count, out);
  HilditchThinning(out, xsize, ysize).Run();
  ClearNonObjectSamples(out, count);
}

namespace detail {

int ThinningWithPasses(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                       int* passOf) {
  const std::size_t count = SampleCount(xsize, ysize);
  if (count == 0) return 0;
  std::fill_n(passOf, count, 0);
  std::copy(in, in + count, out);
  const int passes = HilditchThinning(out, xsize, ysize).Run(passOf);
  ClearNonObjectSamples(out, count);
  return passes;
}

}  // namespace detail

}  // namespace quno
