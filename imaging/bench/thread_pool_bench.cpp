// Where threads pay: the cost of handing bands to the pool and waiting for them, and a light point
// operation, a 3 x 3 operation and an interpolating one over sizes, by thread count. The kernels'
// minimum bands (imaging/thread_pool.h) are chosen from these figures. Pin the process to as many
// cores as threads (taskset) when comparing counts.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/bench/shaded_picture.h"
#include "imaging/binarization.h"
#include "imaging/geometric_mapping.h"
#include "imaging/noise_removal.h"
#include "imaging/thread_pool.h"

namespace {

using Plane = std::vector<unsigned char>;

// Bands that do nothing: what a run of the pool itself costs.
void BM_EmptyBands(benchmark::State& state) {
  const quno::detail::ScopedThreadCount threads(static_cast<int>(state.range(0)));
  const quno::detail::ScopedSmallestBands smallest;
  const quno::detail::BandPlan plan = quno::detail::PlanBands(1 << 20, 1);
  for (auto _ : state) {
    quno::detail::ForEachBand(
        plan, [](std::size_t begin, std::size_t, int) { benchmark::DoNotOptimize(begin); });
  }
  state.counters["bands"] = plan.bands;
}
BENCHMARK(BM_EmptyBands)->ArgName("threads")->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

// Every band as small as allowed, so that each size shows the time of its split on the threads;
// the kernels' own minimum band decides where they stop splitting.
template <typename Operation>
void RunSplit(benchmark::State& state, Operation operation) {
  const int size = static_cast<int>(state.range(0));
  const quno::detail::ScopedThreadCount threads(static_cast<int>(state.range(1)));
  const quno::detail::ScopedSmallestBands smallest;
  const Plane& input = quno::bench::ShadedPicture(size);
  Plane output(input.size());
  for (auto _ : state) {
    operation(input.data(), output.data(), size, size);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_InvertGray(benchmark::State& state) {
  RunSplit(state, quno::InvertGray);
}

void BM_MovingAverage(benchmark::State& state) {
  RunSplit(state, quno::MovingAverage);
}

void BM_Rotate(benchmark::State& state) {
  RunSplit(state, [](auto in, auto out, int w, int h) { quno::Rotate(in, out, w, h, 10.0f); });
}

void SizesAndThreads(benchmark::internal::Benchmark* b) {
  b->ArgNames({"size", "threads"})
      ->ArgsProduct({{64, 128, 256, 512, 1024, 2048}, {1, 2, 4}})
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_InvertGray)->Apply(SizesAndThreads);
BENCHMARK(BM_MovingAverage)->Apply(SizesAndThreads);
BENCHMARK(BM_Rotate)->Apply(SizesAndThreads);

}  // namespace
