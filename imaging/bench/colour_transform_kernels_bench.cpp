// The kernels of the colour model and of "变换图像" alone, each call timed by itself, on the images
// of the colour recipes' benchmarks (bench/colour_image.h): 2048 x 2048, photograph-like and
// noise.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/colour_image.h"
#include "imaging/colour_transform.h"
#include "operations/planes.h"

namespace {

using quno::IntPlane;
using quno::Plane;
using quno::bench::ColourImage;

// One set of planes in the colour model, all of the same pixel count. Scene keeps two: the
// untouched model and the changed one.
struct Model {
  explicit Model(std::size_t count) : y(count), ry(count), by(count), sat(count), hue(count) {}
  IntPlane y, ry, by, sat, hue;
};

// The image, its model and the transform's planes at the dialog's defaults, each kernel's inputs.
struct Scene {
  explicit Scene(const benchmark::State& state)
      : size(static_cast<int>(state.range(0))),
        image(
            quno::bench::MakeColourImage(size, static_cast<quno::bench::Pattern>(state.range(1)))),
        model(image.r.size()),
        changed(image.r.size()),
        r(image.r.size()),
        g(image.r.size()),
        b(image.r.size()) {
    // Runs the first four kernels in the order of their dependencies, so that every benchmark
    // finds its inputs filled whichever kernel it times. ColorDifferenceToRGB is left out because
    // no kernel reads its result.
    ColorDifference(model);
    SaturationHue(model);
    ModifyLumSatHue();
    HueToColorDifference();
  }

  // The destination is a parameter because the constructor fills model, while the timed passes
  // write to changed.
  void ColorDifference(Model& into) {
    quno::ColorDifference(image.r.data(), image.g.data(), image.b.data(), into.y.data(),
                          into.ry.data(), into.by.data(), size, size);
  }
  void SaturationHue(Model& into) {
    // The inputs come from model whatever into is, so a timed pass never reads what it has
    // written.
    quno::SaturationHue(model.ry.data(), model.by.data(), into.sat.data(), into.hue.data(), size,
                        size);
  }
  void ModifyLumSatHue() {
    quno::ModifyLumSatHue(model.y.data(), model.sat.data(), model.hue.data(), changed.y.data(),
                          changed.sat.data(), changed.hue.data(), size, size, 1.0f, 1.0f, 45.0f);
  }
  void HueToColorDifference() {
    // Reads and writes the same Model but different planes: sat and hue stay as they were, so
    // repeated passes do equal work.
    quno::HueToColorDifference(changed.sat.data(), changed.hue.data(), changed.ry.data(),
                               changed.by.data(), size, size);
  }
  void ColorDifferenceToRGB() {
    quno::ColorDifferenceToRGB(changed.y.data(), changed.ry.data(), changed.by.data(), r.data(),
                               g.data(), b.data(), size, size);
  }

  // Members are initialised in this order, not in that of the constructor's list: image needs
  // size, and all the planes below take their length from image.r.
  int size;
  ColourImage image;
  Model model;
  Model changed;
  Plane r, g, b;
};

template <typename Operation>
void Measure(benchmark::State& state, Operation operation) {
  // Built before the loop, so making the image and running the preparing kernels are not timed.
  // Each benchmark run has a Scene of its own, and what it overwrites cannot reach another.
  Scene scene(state);
  for (auto _ : state) {
    operation(scene);
    // Makes the compiler treat the planes as read here, so that it cannot drop the kernel's writes
    // as unused.
    benchmark::ClobberMemory();
  }
  quno::bench::SetPixelsProcessed(state, scene.size);
}

// Into other planes than the model's, so that the next pass reads the same inputs.
void BM_ColorDifference(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.ColorDifference(s.changed); });
}

void BM_SaturationHue(benchmark::State& state) {
  // This overwrites the modified saturation and hue in changed, which does no harm as nothing else
  // reads them in this run.
  Measure(state, [](Scene& s) { s.SaturationHue(s.changed); });
}

void BM_ModifyLumSatHue(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.ModifyLumSatHue(); });
}

void BM_HueToColorDifference(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.HueToColorDifference(); });
}

void BM_ColorDifferenceToRGB(benchmark::State& state) {
  // Writes to the scene's r, g and b, not to the planes of image.
  Measure(state, [](Scene& s) { s.ColorDifferenceToRGB(); });
}

// ColourArguments has to supply two arguments, in the order Scene reads them: the side of the
// square image, then the pattern.
BENCHMARK(BM_ColorDifference)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_SaturationHue)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ModifyLumSatHue)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_HueToColorDifference)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ColorDifferenceToRGB)->Apply(quno::bench::ColourArguments);

}  // namespace
