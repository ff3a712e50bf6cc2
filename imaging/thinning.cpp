#include "imaging/thinning.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// Hilditch's sequential thinning. A pass scans the interior in raster order and deletes a sample
// by writing the pass marker into it: within the pass such a sample still counts as object for
// the neighbourhood tests (T), but not for the test that p keeps a neighbour (U). Markers of
// earlier passes differ from the current one and so count as background.
class HilditchThinning {
 public:
  HilditchThinning(unsigned char* plane, int xsize, int ysize)
      : plane_(plane), xsize_(xsize), ysize_(ysize) {
    // Neighbours 0 .. 7 counter-clockwise from the right; row y - 1 has the lower index.
    const std::ptrdiff_t row = xsize;
    offset_ = {1, 1 - row, -row, -1 - row, -1, -1 + row, row, 1 + row};
  }

  void Run() {
    std::vector<std::size_t> candidates = BorderSamples();
    std::vector<std::size_t> deleted;
    unsigned char marker = kFirstMarker;
    while (true) {
      deleted.clear();
      RunPass(candidates, marker, deleted);
      if (deleted.empty()) return;
      AddNewBorderSamples(deleted, candidates);
      marker = NextMarker(marker);
    }
  }

 private:
  // Only a sample with a 4-neighbour that is not object at the start of a pass can be deleted in
  // it: otherwise its neighbours 0, 2, 4 and 6 stay object or current marker for the whole pass.
  // Visiting just these samples, in raster order, gives the result of the full scan.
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

  // Keeps the surviving candidates (still on the border) in `candidates`.
  void RunPass(std::vector<std::size_t>& candidates, unsigned char marker,
               std::vector<std::size_t>& deleted) {
    std::size_t kept = 0;
    for (const std::size_t p : candidates) {
      if (IsDeletable(p, marker)) {
        plane_[p] = marker;
        deleted.push_back(p);
      } else {
        candidates[kept++] = p;
      }
    }
    candidates.resize(kept);
  }

  // Interior object 4-neighbours of the deleted samples join the border; the list is kept in
  // raster order without duplicates.
  void AddNewBorderSamples(const std::vector<std::size_t>& deleted,
                           std::vector<std::size_t>& candidates) const {
    const std::size_t row = static_cast<std::size_t>(xsize_);
    for (const std::size_t p : deleted) {
      const int x = static_cast<int>(p % row);
      const int y = static_cast<int>(p / row);
      AddIfInteriorObject(x + 1, y, candidates);
      AddIfInteriorObject(x, y - 1, candidates);
      AddIfInteriorObject(x - 1, y, candidates);
      AddIfInteriorObject(x, y + 1, candidates);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  }

  void AddIfInteriorObject(int x, int y, std::vector<std::size_t>& candidates) const {
    if (x < 1 || x > xsize_ - 2 || y < 1 || y > ysize_ - 2) return;
    const std::size_t p = Index(x, y);
    if (plane_[p] == kObject) candidates.push_back(p);
  }

  bool IsDeletable(std::size_t p, unsigned char marker) const {
    const unsigned char* centre = plane_ + p;
    std::array<bool, 9> present{};  // T: object or deleted in this pass; [8] repeats [0]
    int presentCount = 0;
    bool keepsObjectNeighbour = false;  // U: some neighbour is still object
    for (int k = 0; k < 8; ++k) {
      const unsigned char value = centre[offset_[k]];
      present[k] = value == kObject || value == marker;
      presentCount += present[k];
      keepsObjectNeighbour = keepsObjectNeighbour || value == kObject;
    }
    present[8] = present[0];

    if (present[0] && present[2] && present[4] && present[6]) return false;  // inside the object
    if (presentCount <= 1) return false;                                     // end point
    if (!keepsObjectNeighbour) return false;  // would be left isolated by this pass
    if (ConnectivityNumber(present) != 1) return false;
    // A two-sample-wide line must not lose both sides in one pass.
    if (centre[offset_[2]] == marker && !StaysSimpleWithout(present, 2)) return false;
    if (centre[offset_[4]] == marker && !StaysSimpleWithout(present, 4)) return false;
    return true;
  }

  static bool StaysSimpleWithout(std::array<bool, 9> present, int neighbour) {
    present[neighbour] = false;
    return ConnectivityNumber(present) == 1;
  }

  // Number of 8-connected object runs around the sample.
  static int ConnectivityNumber(const std::array<bool, 9>& present) {
    int count = 0;
    for (int k = 0; k < 8; k += 2) {
      if (!present[k] && (present[k + 1] || present[k + 2])) ++count;
    }
    return count;
  }

  // The 8-bit markers run from 100 to 254, enough for 155 passes. Later passes behave as if they
  // were numbered 255, 256, ...: their markers equal no input sample, so from then on every
  // non-object sample is plain background. Clearing those to 0 frees the values 1 .. 254 to mark
  // the following passes with the same result.
  unsigned char NextMarker(unsigned char marker) {
    if (marker < kLastMarker) return static_cast<unsigned char>(marker + 1);
    ClearNonObjectSamples(plane_, detail::SampleCount(xsize_, ysize_));
    return kRestartMarker;
  }

  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(xsize_) +
           static_cast<std::size_t>(x);
  }

  unsigned char* plane_;
  int xsize_;
  int ysize_;
  std::array<std::ptrdiff_t, 8> offset_{};
};

}  // namespace

void Thinning(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  const std::size_t count = detail::SampleCount(xsize, ysize);
  if (count == 0) return;
  std::copy(in, in + count, out);
  HilditchThinning(out, xsize, ysize).Run();
  ClearNonObjectSamples(out, count);
}

}  // namespace quno
