// Compositing on 2048 x 2048 images: both keys at the dialog's defaults and the three composites
// by the soft key (whose border pixels take the slower branch of the border removal).
#include <benchmark/benchmark.h>

#include <vector>

#include "colour_image.h"
#include "imaging/compositing.h"
#include "operations/planes.h"

namespace {

using quno::Plane;
using quno::bench::ColourImage;
using quno::bench::MakeColourImage;
using quno::bench::SetPixelsProcessed;

// Holds the input of one run: a photograph-like foreground, a noise background and a soft key made
// from the foreground. The key benchmarks write their result over key on each iteration, while the
// composites take the one the constructor leaves there.
struct Scene {
  explicit Scene(int side)
      : size(side),
        fore(MakeColourImage(side, quno::bench::kPhoto)),
        back(MakeColourImage(side, quno::bench::kNoise)),
        key(fore.r.size()) {
    quno::SoftKey(fore.r.data(), fore.g.data(), fore.b.data(), key.data(), size, size, -10, 100);
  }
  int size;
  ColourImage fore;
  ColourImage back;
  // Sized from fore, so it must stay declared after it: members are initialized in declaration
  // order, whatever the order of the initializer list.
  Plane key;
};

void BM_HardKey(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    quno::HardKey(scene.fore.r.data(), scene.fore.g.data(), scene.fore.b.data(), scene.key.data(),
                  scene.size, scene.size, -100);
    benchmark::DoNotOptimize(scene.key.data());
  }
  SetPixelsProcessed(state, scene.size);
}

void BM_SoftKey(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    quno::SoftKey(scene.fore.r.data(), scene.fore.g.data(), scene.fore.b.data(), scene.key.data(),
                  scene.size, scene.size, -10, 100);
    benchmark::DoNotOptimize(scene.key.data());
  }
  SetPixelsProcessed(state, scene.size);
}

// Composite is a function passed as a template argument, so the variants share this body. Each one
// must accept this order: foreground planes, background planes, key, result planes, then the size
// twice.
template <auto Composite>
void BM_Composite(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  // Allocated ahead of the loop, so that the measured time holds no allocation; each iteration
  // gets the same three planes again.
  Plane r(scene.key.size()), g(scene.key.size()), b(scene.key.size());
  for (auto _ : state) {
    Composite(scene.fore.r.data(), scene.fore.g.data(), scene.fore.b.data(), scene.back.r.data(),
              scene.back.g.data(), scene.back.b.data(), scene.key.data(), r.data(), g.data(),
              b.data(), scene.size, scene.size);
    benchmark::DoNotOptimize(b.data());
  }
  // One item is one pixel: a side of 2048 counts 4,194,304 items per iteration.
  SetPixelsProcessed(state, scene.size);
}

BENCHMARK(BM_HardKey)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftKey)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite<quno::KeyComposite>)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Composite<quno::KeyCompositeNoBorder>)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
