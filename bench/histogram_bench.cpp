// Histogram counts, point operations, bar pictures and exact equalization on the enlarged
// photograph at 1024 x 1024 and 2048 x 2048. Equalization is also measured on synthetic planes with
// 2, 16 and 256 distinct levels, as noise (keys spread out) and as bands (large flat areas, many
// equal keys).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/bench_planes.h"
#include "imaging/histogram.h"
#include "operations/planes.h"

namespace {

using quno::Plane;
using Histogram = std::array<int, quno::kHistogramLevels>;

// The values travel as benchmark arguments: BM_EqualizeHistogram casts its third argument back to
// this type, and reports show it under the name "bands", so 0 reads as noise and 1 as bands.
enum Pattern { kNoise = 0, kBands = 1 };

// Levels spread evenly over 0 .. 255, so that two levels are 0 and 255.
unsigned char SpreadLevel(int index, int levels) {
  // The index must lie in 0 .. levels - 1. A single level is split off because levels - 1 would
  // divide by zero. With 16 levels the step is 17, so index 3 gives 3 * 255 / 15 = 51; with 256
  // levels the index is its own level.
  return static_cast<unsigned char>(levels == 1 ? 0 : index * 255 / (levels - 1));
}

Plane MakePlane(int size, int levels, Pattern pattern) {
  Plane plane(static_cast<std::size_t>(size) * size);
  // The fixed seed makes the plane depend on the arguments alone, so separate runs measure the
  // same input.
  std::uint32_t state = 12345;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Unsigned arithmetic wraps modulo 2^32 by definition. The lowest bits of such a generator
      // repeat after short periods, hence the shift by 8 before the remainder is taken.
      state = state * 1664525u + 1013904223u;
      // For bands, x + y is at most 2 * size - 2, which keeps the index below levels. With size
      // 256 and 2 levels, the pixels with x + y < 256 get index 0 and the rest index 1, so the
      // bands run diagonally.
      const int index = pattern == kNoise ? static_cast<int>((state >> 8) % levels)
                                          : (x + y) * levels / (2 * size);
      plane[static_cast<std::size_t>(y) * size + x] = SpreadLevel(index, levels);
    }
  }
  return plane;
}

Histogram CountOf(const Plane& plane, int size) {
  Histogram hist;
  quno::CountHistogram(plane.data(), size, size, hist.data());
  return hist;
}

void SetPixelsProcessed(benchmark::State& state, int size) {
  // The iteration count is 64 bits wide and comes first, so the whole product is formed in 64
  // bits; 512 iterations at 2048 x 2048 would already overflow an int.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

void BM_CountHistogram(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& plane = quno::bench::Photo(size);
  Histogram hist;
  for (auto _ : state) {
    quno::CountHistogram(plane.data(), size, size, hist.data());
    // Keeps the optimizer from treating the counts as unused and dropping the work.
    benchmark::DoNotOptimize(hist.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_CountHistogram)->Arg(1024)->Arg(2048)->ComputeStatistics("min", quno::bench::Fastest);

void BM_HistogramPercent(benchmark::State& state) {
  // The kernel receives the histogram and not the plane, so one small plane is enough and no pixel
  // rate is reported.
  const Histogram hist = CountOf(MakePlane(256, 256, kNoise), 256);
  std::array<float, quno::kHistogramLevels> percent;
  float maxPercent = 0;
  for (auto _ : state) {
    quno::HistogramPercent(hist.data(), percent.data(), &maxPercent);
    benchmark::DoNotOptimize(percent.data());
  }
}
BENCHMARK(BM_HistogramPercent)->ComputeStatistics("min", quno::bench::Fastest);

void BM_SmoothHistogram(benchmark::State& state) {
  const Histogram hist = CountOf(MakePlane(256, 256, kNoise), 256);
  Histogram smoothed;
  for (auto _ : state) {
    quno::SmoothHistogram(hist.data(), smoothed.data());
    benchmark::DoNotOptimize(smoothed.data());
  }
}
BENCHMARK(BM_SmoothHistogram)->ComputeStatistics("min", quno::bench::Fastest);

void BM_ScaleBrightness(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& in = quno::bench::Photo(size);
  Plane out(in.size());
  for (auto _ : state) {
    quno::ScaleBrightness(in.data(), out.data(), size, size, 1.7f);
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_ScaleBrightness)->Arg(1024)->Arg(2048)->ComputeStatistics("min", quno::bench::Fastest);

void BM_StretchRange(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& in = quno::bench::Photo(size);
  Plane out(in.size());
  for (auto _ : state) {
    quno::StretchRange(in.data(), out.data(), size, size, 200, 40);
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_StretchRange)->Arg(1024)->Arg(2048)->ComputeStatistics("min", quno::bench::Fastest);

void BM_DrawHistogramImage(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  // Counted before the loop, so that drawing alone is timed.
  const Histogram hist = CountOf(quno::bench::Photo(size), size);
  Plane plane(static_cast<std::size_t>(size) * size);
  for (auto _ : state) {
    quno::DrawHistogramImage(hist.data(), plane.data(), size, size);
    benchmark::DoNotOptimize(plane.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_DrawHistogramImage)
    ->Arg(1024)
    ->Arg(2048)
    ->ComputeStatistics("min", quno::bench::Fastest);

void EqualizeRepeatedly(benchmark::State& state, const Plane& in, int size) {
  // Counting once here keeps it out of the timing. The loop still pays for a fresh copy of the
  // counts, a small fixed cost beside a plane of pixels.
  const Histogram counted = CountOf(in, size);
  Plane out(in.size());
  for (auto _ : state) {
    Histogram hist = counted;  // consumed by every call
    quno::EqualizeHistogram(in.data(), out.data(), size, size, hist.data());
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, size);
}

void BM_EqualizePhoto(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  EqualizeRepeatedly(state, quno::bench::Photo(size), size);
}
BENCHMARK(BM_EqualizePhoto)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", quno::bench::Fastest);

// Arguments: plane size, distinct levels, pattern.
void BM_EqualizeHistogram(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const auto pattern = static_cast<Pattern>(state.range(2));
  // The temporary plane lives until the full expression ends, so the reference held by
  // EqualizeRepeatedly stays valid throughout the loop.
  EqualizeRepeatedly(state, MakePlane(size, static_cast<int>(state.range(1)), pattern), size);
}
// The product of the lists gives 2 * 3 * 2 = 12 runs.
BENCHMARK(BM_EqualizeHistogram)
    ->ArgNames({"size", "levels", "bands"})
    ->ArgsProduct({{256, 1024}, {2, 16, 256}, {kNoise, kBands}})
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", quno::bench::Fastest);

}  // namespace
