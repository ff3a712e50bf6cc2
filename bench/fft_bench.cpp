// The centred two-dimensional FFT, forward and inverse, on square power-of-two images.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/fft.h"

namespace {

std::vector<float> Ramp(std::size_t count) {
  std::vector<float> values(count);
  std::uint32_t state = 777;
  for (float& v : values) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<float>(state >> 24);
  }
  return values;
}

// Arguments: side, sign. Every iteration transforms a fresh copy of the same data.
void BM_FFT2D(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int sign = static_cast<int>(state.range(1));
  const std::size_t count = static_cast<std::size_t>(size) * size;
  const std::vector<float> re = Ramp(count);
  const std::vector<float> im(count, 0.0f);
  std::vector<float> workRe(count), workIm(count);
  for (auto _ : state) {
    state.PauseTiming();
    workRe = re;
    workIm = im;
    state.ResumeTiming();
    benchmark::DoNotOptimize(quno::FFT2D(workRe.data(), workIm.data(), sign, size, size));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_FFT2D)
    ->ArgNames({"size", "sign"})
    ->ArgsProduct({{512, 2048}, {+1, -1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
