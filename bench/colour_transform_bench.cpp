// The colour transforms on 2048 x 2048 images, photograph-like and noise: the model computed when
// the dialog opens (Y, R-Y, B-Y, saturation, hue), each picture, and "变换图像". The dialog keeps
// the transform's working planes from one click to the next; the click on fresh planes shows what
// that saves.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "colour_image.h"
#include "imaging/colour_transform.h"
#include "operations/planes.h"

namespace {

using quno::IntPlane;
using quno::Plane;
using quno::bench::ColourImage;

struct Model {
  explicit Model(std::size_t count) : y(count), ry(count), by(count), sat(count), hue(count) {}
  IntPlane y, ry, by, sat, hue;
};

// The image and its model, and output planes for the kernel under measurement.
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
    ComputeModel();
  }

  void ComputeModel() {
    quno::ColorDifference(image.r.data(), image.g.data(), image.b.data(), model.y.data(),
                          model.ry.data(), model.by.data(), size, size);
    quno::SaturationHue(model.ry.data(), model.by.data(), model.sat.data(), model.hue.data(), size,
                        size);
  }

  // "变换图像" at the dialog's defaults, one kernel after the other.
  void ModifyLumSatHue() {
    quno::ModifyLumSatHue(model.y.data(), model.sat.data(), model.hue.data(), changed.y.data(),
                          changed.sat.data(), changed.hue.data(), size, size, 1.0f, 1.0f, 45.0f);
  }
  void HueToColorDifference() {
    quno::HueToColorDifference(changed.sat.data(), changed.hue.data(), changed.ry.data(),
                               changed.by.data(), size, size);
  }
  void ColorDifferenceToRGB() {
    quno::ColorDifferenceToRGB(changed.y.data(), changed.ry.data(), changed.by.data(), r.data(),
                               g.data(), b.data(), size, size);
  }

  int size;
  ColourImage image;
  Model model;
  Model changed;
  Plane r, g, b;
};

template <typename Operation>
void Measure(benchmark::State& state, Operation operation) {
  Scene scene(state);
  scene.ModifyLumSatHue();
  scene.HueToColorDifference();
  for (auto _ : state) {
    operation(scene);
    benchmark::ClobberMemory();
  }
  quno::bench::SetPixelsProcessed(state, scene.size);
}

// Opening the dialog.
void BM_ColourModel(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.ComputeModel(); });
}

void BM_ColorDifference(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    quno::ColorDifference(s.image.r.data(), s.image.g.data(), s.image.b.data(), s.changed.y.data(),
                          s.changed.ry.data(), s.changed.by.data(), s.size, s.size);
  });
}

void BM_SaturationHue(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    quno::SaturationHue(s.model.ry.data(), s.model.by.data(), s.changed.sat.data(),
                        s.changed.hue.data(), s.size, s.size);
  });
}

// "亮度(Y)", "色差(R-Y)", "色差(B-Y)".
void BM_ClipToByte(benchmark::State& state) {
  Measure(state, [](Scene& s) { quno::ClipToByte(s.model.ry.data(), s.r.data(), s.size, s.size); });
}

// "彩度图像".
void BM_SaturationImage(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    benchmark::DoNotOptimize(quno::SaturationImage(s.model.sat.data(), s.r.data(), s.size, s.size));
  });
}

// "色相图像" against the default reference.
void BM_HueDistanceImage(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    quno::HueDistanceImage(s.model.sat.data(), s.model.hue.data(), s.r.data(), s.size, s.size,
                           quno::ReferenceHue(255, 0, 0));
  });
}

// Opening the dialog as it does it: the model into five planes allocated for it.
void BM_ColourModelFreshPlanes(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    s.model = Model(s.image.r.size());
    s.ComputeModel();
  });
}

// "变换图像" as the dialog clicks it: all three kernels on its kept working planes.
void BM_Transform(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    s.ModifyLumSatHue();
    s.HueToColorDifference();
    s.ColorDifferenceToRGB();
  });
}

// "变换图像" with five integer and three byte planes allocated for every click.
void BM_TransformFreshPlanes(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    const std::size_t count = s.image.r.size();
    s.changed = Model(count);
    s.r = Plane(count);
    s.g = Plane(count);
    s.b = Plane(count);
    s.ModifyLumSatHue();
    s.HueToColorDifference();
    s.ColorDifferenceToRGB();
  });
}

void BM_ModifyLumSatHue(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.ModifyLumSatHue(); });
}

void BM_HueToColorDifference(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.HueToColorDifference(); });
}

void BM_ColorDifferenceToRGB(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.ColorDifferenceToRGB(); });
}

BENCHMARK(BM_ColourModel)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ColourModelFreshPlanes)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ColorDifference)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_SaturationHue)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ClipToByte)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_SaturationImage)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_HueDistanceImage)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_Transform)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_TransformFreshPlanes)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ModifyLumSatHue)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_HueToColorDifference)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ColorDifferenceToRGB)->Apply(quno::bench::ColourArguments);

}  // namespace
