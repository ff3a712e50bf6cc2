// One-level D4 wavelet decomposition, reconstruction and bands picture on square gray images.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/wavelet.h"
#include "operations/planes.h"

namespace {

using quno::Plane;

// Tiles of two brightness levels with a slow vertical ramp and noise from a fixed seed, so every
// run transforms the same samples.
Plane MakePlane(int size) {
  Plane plane(static_cast<std::size_t>(size) * size);
  std::uint32_t state = 99;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      state = state * 1664525u + 1013904223u;
      // At most 150 + 49 = 199. The noise adds the top five bits of state, 0 to 31, so the sum is
      // at most 230 and fits a byte.
      const int shape = ((x / 40 + y / 30) % 2) * 150 + (y * 50 / size);
      plane[static_cast<std::size_t>(y) * size + x] =
          static_cast<unsigned char>(shape + static_cast<int>(state >> 27));
    }
  }
  return plane;
}

struct Bands {
  explicit Bands(int size)
      : count(static_cast<std::size_t>(size / 2) * (size / 2)),
        ll(count),
        right(count),
        below(count),
        diag(count) {}
  // Must stay declared before the vectors: members are initialised in declaration order, and the
  // vectors take their length from it. Size 512 gives 256 * 256 = 65536 values a band.
  std::size_t count;
  std::vector<double> ll, right, below, diag;
};

// Input for the two benchmarks that start from bands. They call it before their loop, so the
// decomposition is not timed.
Bands DecomposedBands(const Plane& in, int size) {
  Bands bands(size);
  quno::WaveletDecompose(in.data(), size, size, bands.ll.data(), bands.right.data(),
                         bands.below.data(), bands.diag.data());
  return bands;
}

// Called after the loop, when iterations() gives the rounds that ran.
void SetPixelsProcessed(benchmark::State& state, int size) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

void BM_WaveletDecompose(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane in = MakePlane(size);
  // Allocated once and overwritten in each round, so the time leaves out the allocation.
  Bands bands(size);
  for (auto _ : state) {
    quno::WaveletDecompose(in.data(), size, size, bands.ll.data(), bands.right.data(),
                           bands.below.data(), bands.diag.data());
    benchmark::DoNotOptimize(bands.diag.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_WaveletDecompose)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_WaveletReconstruct(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane in = MakePlane(size);
  const Bands bands = DecomposedBands(in, size);
  Plane out(in.size());
  for (auto _ : state) {
    quno::WaveletReconstruct(bands.ll.data(), bands.right.data(), bands.below.data(),
                             bands.diag.data(), size, size, out.data());
    // Marks the output as used, so that the compiler does not treat it as dead.
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_WaveletReconstruct)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_ComposeWaveletImage(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane in = MakePlane(size);
  const Bands bands = DecomposedBands(in, size);
  Plane out(in.size());
  for (auto _ : state) {
    quno::ComposeWaveletImage(bands.ll.data(), bands.right.data(), bands.below.data(),
                              bands.diag.data(), size, size, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_ComposeWaveletImage)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
