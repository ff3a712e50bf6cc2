// The region recipes on 2048 x 2048 binary planes holding 1, 20 or 150 objects (region_objects.h):
// the measurement as the shape dialogs and quno-cli run it, extraction by a feature range and the
// kept regions shown with a file's gray values. The labeling and measuring kernels alone are timed
// beside them, in imaging/bench/.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/region_objects.h"
#include "operations/regions.h"

namespace {

using quno::Plane;
using quno::bench::kRegionPlaneSize;

constexpr int kSize = kRegionPlaneSize;

// A plane of state.range(0) objects, measured once before the timing by the recipe the dialogs
// and quno-cli call; the benchmark fails if it does not find exactly the objects drawn.
struct Scene {
  explicit Scene(benchmark::State& state)
      : binary(quno::bench::RegionObjects(static_cast<int>(state.range(0)))) {
    MeasureByRecipe();
    if (regions.count != state.range(0)) state.SkipWithError("the objects are not separate");
  }

  // The frame is cleared in a copy, as the dialogs clear it in their input.
  void MeasureByRecipe() {
    input = binary;
    quno::MeasureRegionsOf(input.data(), kSize, kSize, regions);
  }

  const Plane& binary;
  Plane input;
  quno::RegionMeasurement regions;
};

template <typename Operation>
void Repeat(benchmark::State& state, const Plane& output, Operation operation) {
  for (auto _ : state) {
    operation();
    benchmark::DoNotOptimize(output.data());
    // Makes the compiler assume that memory has been read and changed, so the writes of one
    // iteration cannot be merged with those of the next.
    benchmark::ClobberMemory();
  }
}

// The whole recipe: copy, frame cleared, labeled, measured.
void BM_LabelAndMeasure(benchmark::State& state) {
  Scene scene(state);
  Repeat(state, scene.regions.measured, [&] { scene.MeasureByRecipe(); });
}

void BM_ExtractRegions(benchmark::State& state) {
  Scene scene(state);
  Plane kept(scene.binary.size());
  Repeat(state, kept, [&] {
    quno::ExtractRegionsByFeature(scene.regions, quno::ExtractionFeature::Area, 1.0f, 20000.0f,
                                  kept.data());
  });
}

void BM_MaskWithOriginal(benchmark::State& state) {
  Scene scene(state);
  Plane gray(scene.binary.size());
  for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<unsigned char>(i * 7 + i / 9);
  Plane kept(scene.binary.size());
  quno::ExtractRegionsByFeature(scene.regions, quno::ExtractionFeature::Area, 1.0f, 20000.0f,
                                kept.data());
  Plane out(scene.binary.size());
  Repeat(state, out, [&] {
    quno::KeepOriginalInRegions(quno::PlaneView(gray, kSize, kSize), kept.data(), out.data());
  });
}

}  // namespace

BENCHMARK(BM_LabelAndMeasure)->Arg(1)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractRegions)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskWithOriginal)->Arg(150)->Unit(benchmark::kMillisecond);
