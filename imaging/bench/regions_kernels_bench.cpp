// The labeling and measuring kernels alone, each call timed by itself, on the planes of the region
// recipes' benchmarks (bench/region_objects.h): 1, 20 or 150 objects on 2048 x 2048 samples.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/region_objects.h"
#include "imaging/regions.h"

namespace {

using quno::Plane;

constexpr int kSize = quno::bench::kRegionPlaneSize;

// The objects labeled and measured once, as the kernels' inputs; the frame of these planes is
// already clear. The benchmark fails if labeling does not find exactly the objects drawn.
struct Scene {
  explicit Scene(benchmark::State& state)
      : binary(quno::bench::RegionObjects(static_cast<int>(state.range(0)))) {
    Label();
    if (count != state.range(0)) state.SkipWithError("the objects are not separate");
    Measure();
  }

  void Label() { quno::LabelRegions(binary.data(), label.data(), kSize, kSize, &count); }

  void Measure() {
    quno::MeasureRegions(label.data(), measured.data(), kSize, kSize, count, area.data(),
                         perimeter.data(), circularity.data(), centroidX.data(), centroidY.data());
  }

  const Plane& binary;
  Plane label = Plane(binary.size());
  Plane measured = Plane(binary.size());
  int count = 0;
  std::vector<float> area = std::vector<float>(quno::kMaxRegions);
  std::vector<float> perimeter = std::vector<float>(quno::kMaxRegions);
  std::vector<float> circularity = std::vector<float>(quno::kMaxRegions);
  std::vector<int> centroidX = std::vector<int>(quno::kMaxRegions);
  std::vector<int> centroidY = std::vector<int>(quno::kMaxRegions);
};

template <typename Operation>
void Repeat(benchmark::State& state, const Plane& output, Operation operation) {
  for (auto _ : state) {
    operation();
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
}

void BM_LabelRegions(benchmark::State& state) {
  Scene scene(state);
  Repeat(state, scene.label, [&] { scene.Label(); });
}

void BM_MeasureRegions(benchmark::State& state) {
  Scene scene(state);
  Repeat(state, scene.measured, [&] { scene.Measure(); });
}

}  // namespace

BENCHMARK(BM_LabelRegions)->Arg(1)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureRegions)->Arg(1)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
