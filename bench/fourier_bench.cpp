// The three pictures of the Fourier dialog on square gray images with smooth shapes and noise.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/fourier.h"
#include "operations/planes.h"

namespace {

using quno::Plane;

// The seed is fixed, so every benchmark of one size gets the same samples. Blocks 64 wide and 48
// high alternate between 0 and 120, on top of a ramp that climbs from 0 at the left to 59 at the
// right.
Plane MakePlane(int size) {
  Plane plane(static_cast<std::size_t>(size) * size);
  std::uint32_t state = 4242;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      state = state * 1664525u + 1013904223u;
      // At size 512, x = 64 and y = 0 give 120 + 7 = 127. The shape is at most 179 and the top
      // four bits of state add 0 to 15, so a sample never exceeds 194 and fits its byte.
      const int shape = ((x / 64 + y / 48) % 2) * 120 + (x * 60 / size);
      plane[static_cast<std::size_t>(y) * size + x] =
          static_cast<unsigned char>(shape + static_cast<int>(state >> 28));
    }
  }
  return plane;
}

void SetPixelsProcessed(benchmark::State& state, int size) {
  // The product is formed in 64 bits: 512 iterations at size 2048 already make 2^31 pixels, one
  // more than a 32-bit int holds.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

void BM_FourierSpectrum(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane in = MakePlane(size);
  Plane out(in.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(quno::FourierSpectrum(in.data(), out.data(), size, size));
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_FourierSpectrum)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// The dialog's default band, 10 .. 100.
void BM_FourierBandFilter(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane in = MakePlane(size);
  Plane out(in.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(quno::FourierBandFilter(in.data(), out.data(), size, size, 10, 100));
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_FourierBandFilter)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

// Uses the same input and band as BM_FourierBandFilter, so the two times can be compared directly.
void BM_FourierBandSpectrum(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane in = MakePlane(size);
  Plane out(in.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(quno::FourierBandSpectrum(in.data(), out.data(), size, size, 10, 100));
  }
  SetPixelsProcessed(state, size);
}
BENCHMARK(BM_FourierBandSpectrum)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
