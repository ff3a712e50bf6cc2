// The colour transform recipes on 2048 x 2048 images, photograph-like and noise: the model computed
// when the dialog opens (Y, R-Y, B-Y, saturation, hue), each picture, and "变换图像". The dialog
// keeps the model's and the transform's planes from one click to the next; the clicks on fresh
// planes show what that saves. The kernels of the model and of the transform alone are timed
// beside them, in imaging/bench/.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "colour_image.h"
#include "operations/colour.h"

namespace {

using quno::Plane;
using quno::bench::ColourImage;

// The image and its model, and output planes for the recipe under measurement.
struct Scene {
  explicit Scene(const benchmark::State& state)
      : size(static_cast<int>(state.range(0))),
        image(
            quno::bench::MakeColourImage(size, static_cast<quno::bench::Pattern>(state.range(1)))),
        out(image.r.size()) {
    ComputeModel();
    Transform();
  }

  quno::ColourView View() const {
    return quno::ColourView(image.r.data(), image.g.data(), image.b.data(), size, size);
  }
  void ComputeModel() { quno::ComputeColourModel(View(), model); }
  // "变换图像" at the dialog's defaults.
  void Transform() { quno::TransformColours(model, {}, changed, r, g, b); }

  int size;
  ColourImage image;
  quno::ColourModel model;
  quno::ColourModel changed;
  Plane r, g, b;
  Plane out;
};

template <typename Operation>
void Measure(benchmark::State& state, Operation operation) {
  Scene scene(state);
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

// Opening the dialog with the model's five planes allocated for it.
void BM_ColourModelFreshPlanes(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    s.model = quno::ColourModel();
    s.ComputeModel();
  });
}

// "亮度(Y)", "色差(R-Y)", "色差(B-Y)": the model's plane clipped (one kernel call, ClipToByte).
void BM_ClipToByte(benchmark::State& state) {
  Measure(state, [](Scene& s) { quno::ClippedPicture(s.model, s.model.ry, s.out.data()); });
}

// "彩度图像" (SaturationImage).
void BM_SaturationImage(benchmark::State& state) {
  Measure(state, [](Scene& s) { quno::SaturationPicture(s.model, s.out.data()); });
}

// "色相图像" against the default reference (HueDistanceImage).
void BM_HueDistanceImage(benchmark::State& state) {
  Measure(state, [](Scene& s) { quno::HuePicture(s.model, 255, 0, 0, s.out.data()); });
}

// "变换图像" as the dialog clicks it: on its kept working planes.
void BM_Transform(benchmark::State& state) {
  Measure(state, [](Scene& s) { s.Transform(); });
}

// "变换图像" with five integer and three byte planes allocated for every click.
void BM_TransformFreshPlanes(benchmark::State& state) {
  Measure(state, [](Scene& s) {
    s.changed = quno::ColourModel();
    s.r = Plane();
    s.g = Plane();
    s.b = Plane();
    s.Transform();
  });
}

BENCHMARK(BM_ColourModel)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ColourModelFreshPlanes)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ClipToByte)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_SaturationImage)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_HueDistanceImage)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_Transform)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_TransformFreshPlanes)->Apply(quno::bench::ColourArguments);

}  // namespace
