// Hough line detection on 2048 x 2048 binary planes with about 5,000, 11,000 and 50,000 white
// pixels: half of them on six straight segments (a drawing), the rest scattered (noise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/hough.h"
#include "operations/planes.h"

namespace {

using quno::Plane;

constexpr int kSize = 2048;

// The picture is complete once constructed, and the fixed seed repeats it for equal arguments.
// whitePixels must not exceed size * size, because the fill loop ends only when that many distinct
// pixels are white.
class BinaryPicture {
 public:
  BinaryPicture(int size, int whitePixels) : size_(size), plane_(std::size_t(size) * size, 0) {
    constexpr int kSegments = 6;
    // 5000 white pixels give a length of 416. For 50000 it is 4166, beyond the longest axis of a
    // 2048 plane, so segments stop at their end points and scattered pixels make up the
    // difference.
    const int segmentLength = whitePixels / (2 * kSegments);
    for (int k = 0; k < kSegments; ++k) {
      const int x0 = Next(size);
      const int y0 = Next(size);
      DrawSegment(x0, y0, Next(size), Next(size), segmentLength);
    }
    while (whites_ < whitePixels) Set(Next(size), Next(size));
  }
  const Plane& plane() const { return plane_; }

 private:
  int Next(int bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(bound));
  }

  void Set(int x, int y) {
    unsigned char& sample = plane_[std::size_t(y) * size_ + x];
    // A pixel hit twice counts once, which keeps whites_ equal to the number of white pixels where
    // segments cross or noise repeats.
    if (sample == 0) ++whites_;
    sample = 255;
  }

  // Up to `length` pixels from (x0, y0) towards (x1, y1), one per step of the longer axis.
  void DrawSegment(int x0, int y0, int x1, int y1, int length) {
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i <= std::min(steps, length); ++i) {
      // steps is 0 when both end points coincide, and the division must then be skipped. With dx =
      // 10, dy = 4 and i = 5 the offset is (5, 2).
      Set(x0 + (steps == 0 ? 0 : dx * i / steps), y0 + (steps == 0 ? 0 : dy * i / steps));
    }
  }

  int size_;
  Plane plane_;
  std::uint32_t state_ = 12345;
  int whites_ = 0;
};

void BM_HoughLine(benchmark::State& state) {
  const BinaryPicture picture(kSize, static_cast<int>(state.range(0)));
  Plane out(picture.plane().size());
  for (auto _ : state) {
    quno::HoughLine(picture.plane().data(), out.data(), kSize, kSize);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_HoughLine)
    ->ArgName("white")
    ->Arg(5000)
    ->Arg(11000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

void BM_HoughLineThroughPoint(benchmark::State& state) {
  const BinaryPicture picture(kSize, static_cast<int>(state.range(0)));
  Plane out(picture.plane().size());
  for (auto _ : state) {
    // The fixed point is (1024, 682).
    quno::HoughLineThroughPoint(picture.plane().data(), out.data(), kSize, kSize, kSize / 2,
                                kSize / 3);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_HoughLineThroughPoint)
    ->ArgName("white")
    ->Arg(5000)
    ->Arg(11000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
