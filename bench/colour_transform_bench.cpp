// The colour transforms on 2048 x 2048 images, photograph-like and noise: the model computed when
// the dialog opens (Y, R-Y, B-Y, saturation, hue), each picture, and "变换图像".
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "colour_image.h"
#include "imaging/colour_transform.h"

namespace {

using quno::bench::ColourImage;
using quno::bench::MakeColourImage;
using quno::bench::Pattern;
using quno::bench::SetPixelsProcessed;
using IntPlane = std::vector<int>;
using BytePlane = std::vector<unsigned char>;

struct Model {
  explicit Model(const ColourImage& image)
      : count(static_cast<std::size_t>(image.xsize) * image.ysize),
        y(count),
        ry(count),
        by(count),
        sat(count),
        hue(count) {}

  void Compute(const ColourImage& image) {
    quno::ColorDifference(image.r.data(), image.g.data(), image.b.data(), y.data(), ry.data(),
                          by.data(), image.xsize, image.ysize);
    quno::SaturationHue(ry.data(), by.data(), sat.data(), hue.data(), image.xsize, image.ysize);
  }

  std::size_t count;
  IntPlane y, ry, by, sat, hue;
};

// Fixture data per benchmark: the image, and its model where the benchmark starts from it.
struct Setup {
  explicit Setup(const benchmark::State& state)
      : size(static_cast<int>(state.range(0))),
        image(MakeColourImage(size, static_cast<Pattern>(state.range(1)))),
        model(image) {
    model.Compute(image);
  }
  int size;
  ColourImage image;
  Model model;
};

void BM_ColourModel(benchmark::State& state) {
  Setup setup(state);
  Model model(setup.image);
  for (auto _ : state) {
    model.Compute(setup.image);
    benchmark::DoNotOptimize(model.hue.data());
  }
  SetPixelsProcessed(state, setup.size);
}

void BM_ColorDifference(benchmark::State& state) {
  Setup setup(state);
  Model& m = setup.model;
  for (auto _ : state) {
    quno::ColorDifference(setup.image.r.data(), setup.image.g.data(), setup.image.b.data(),
                          m.y.data(), m.ry.data(), m.by.data(), setup.size, setup.size);
    benchmark::DoNotOptimize(m.by.data());
  }
  SetPixelsProcessed(state, setup.size);
}

void BM_SaturationHue(benchmark::State& state) {
  Setup setup(state);
  Model& m = setup.model;
  for (auto _ : state) {
    quno::SaturationHue(m.ry.data(), m.by.data(), m.sat.data(), m.hue.data(), setup.size,
                        setup.size);
    benchmark::DoNotOptimize(m.hue.data());
  }
  SetPixelsProcessed(state, setup.size);
}

// "亮度(Y)", "色差(R-Y)", "色差(B-Y)".
void BM_ClipToByte(benchmark::State& state) {
  Setup setup(state);
  BytePlane out(setup.model.count);
  for (auto _ : state) {
    quno::ClipToByte(setup.model.ry.data(), out.data(), setup.size, setup.size);
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, setup.size);
}

// "彩度图像".
void BM_SaturationImage(benchmark::State& state) {
  Setup setup(state);
  BytePlane out(setup.model.count);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        quno::SaturationImage(setup.model.sat.data(), out.data(), setup.size, setup.size));
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, setup.size);
}

// "色相图像" against the default reference.
void BM_HueDistanceImage(benchmark::State& state) {
  Setup setup(state);
  BytePlane out(setup.model.count);
  for (auto _ : state) {
    const double reference = quno::ReferenceHue(255, 0, 0);
    quno::HueDistanceImage(setup.model.sat.data(), setup.model.hue.data(), out.data(), setup.size,
                           setup.size, reference);
    benchmark::DoNotOptimize(out.data());
  }
  SetPixelsProcessed(state, setup.size);
}

// "变换图像" at the dialog's defaults: all three kernels.
void BM_Transform(benchmark::State& state) {
  Setup setup(state);
  const Model& m = setup.model;
  Model changed(setup.image);
  BytePlane r(m.count), g(m.count), b(m.count);
  for (auto _ : state) {
    quno::ModifyLumSatHue(m.y.data(), m.sat.data(), m.hue.data(), changed.y.data(),
                          changed.sat.data(), changed.hue.data(), setup.size, setup.size, 1.0f,
                          1.0f, 45.0f);
    quno::HueToColorDifference(changed.sat.data(), changed.hue.data(), changed.ry.data(),
                               changed.by.data(), setup.size, setup.size);
    quno::ColorDifferenceToRGB(changed.y.data(), changed.ry.data(), changed.by.data(), r.data(),
                               g.data(), b.data(), setup.size, setup.size);
    benchmark::DoNotOptimize(b.data());
  }
  SetPixelsProcessed(state, setup.size);
}

void BM_ModifyLumSatHue(benchmark::State& state) {
  Setup setup(state);
  const Model& m = setup.model;
  Model changed(setup.image);
  for (auto _ : state) {
    quno::ModifyLumSatHue(m.y.data(), m.sat.data(), m.hue.data(), changed.y.data(),
                          changed.sat.data(), changed.hue.data(), setup.size, setup.size, 1.0f,
                          1.0f, 45.0f);
    benchmark::DoNotOptimize(changed.hue.data());
  }
  SetPixelsProcessed(state, setup.size);
}

void BM_HueToColorDifference(benchmark::State& state) {
  Setup setup(state);
  Model& m = setup.model;
  for (auto _ : state) {
    quno::HueToColorDifference(m.sat.data(), m.hue.data(), m.ry.data(), m.by.data(), setup.size,
                               setup.size);
    benchmark::DoNotOptimize(m.by.data());
  }
  SetPixelsProcessed(state, setup.size);
}

void BM_ColorDifferenceToRGB(benchmark::State& state) {
  Setup setup(state);
  const Model& m = setup.model;
  BytePlane r(m.count), g(m.count), b(m.count);
  for (auto _ : state) {
    quno::ColorDifferenceToRGB(m.y.data(), m.ry.data(), m.by.data(), r.data(), g.data(), b.data(),
                               setup.size, setup.size);
    benchmark::DoNotOptimize(b.data());
  }
  SetPixelsProcessed(state, setup.size);
}

void ColourArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"size", "noise"})
      ->ArgsProduct({{2048}, {quno::bench::kPhoto, quno::bench::kNoise}})
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ColourModel)->Apply(ColourArguments);
BENCHMARK(BM_ColorDifference)->Apply(ColourArguments);
BENCHMARK(BM_SaturationHue)->Apply(ColourArguments);
BENCHMARK(BM_ClipToByte)->Apply(ColourArguments);
BENCHMARK(BM_SaturationImage)->Apply(ColourArguments);
BENCHMARK(BM_HueDistanceImage)->Apply(ColourArguments);
BENCHMARK(BM_Transform)->Apply(ColourArguments);
BENCHMARK(BM_ModifyLumSatHue)->Apply(ColourArguments);
BENCHMARK(BM_HueToColorDifference)->Apply(ColourArguments);
BENCHMARK(BM_ColorDifferenceToRGB)->Apply(ColourArguments);

}  // namespace
