// Region labeling, measuring, extraction and masking on 2048 x 2048 binary planes holding 1, 20
// or 150 objects: wobbly blobs, rings and long thin curves, one object per cell of a grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "imaging/regions.h"
#include "operations/regions.h"

namespace {

using quno::Plane;

constexpr int kSize = 2048;

struct Cell {
  int x0, y0, width, height;
  double CentreX() const { return x0 + width / 2.0; }
  double CentreY() const { return y0 + height / 2.0; }
  double Radius() const { return 0.4 * std::min(width, height); }
};

class Canvas {
 public:
  Canvas() : plane_(static_cast<std::size_t>(kSize) * kSize, 0) {}

  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) {
      plane_[static_cast<std::size_t>(y) * kSize + x] = 255;
    }
  }

  // Everything between the radii `inner` and `outer` times a wobbly outline.
  void Blob(const Cell& cell, double inner, double outer, double phase) {
    const double radius = cell.Radius();
    for (int y = cell.y0; y < cell.y0 + cell.height; ++y) {
      for (int x = cell.x0; x < cell.x0 + cell.width; ++x) {
        const double dx = x - cell.CentreX();
        const double dy = y - cell.CentreY();
        const double angle = std::atan2(dy, dx);
        const double outline =
            radius * (0.8 + 0.12 * std::sin(3 * angle + phase) + 0.06 * std::sin(7 * angle));
        const double distance = std::hypot(dx, dy);
        if (distance < outer * outline && distance >= inner * outline) Set(x, y);
      }
    }
  }

  // A sine curve three samples thick across the cell, its columns joined.
  void Curve(const Cell& cell, double phase) {
    const double amplitude = 0.35 * cell.height;
    const double period = std::max(40.0, cell.width / 2.5);
    const auto rowAt = [&](int x) {
      return static_cast<int>(cell.CentreY() +
                              amplitude * std::sin(2 * std::numbers::pi * x / period + phase));
    };
    for (int x = cell.x0 + 4; x < cell.x0 + cell.width - 4; ++x) {
      const int from = std::min(rowAt(x), rowAt(x + 1));
      const int to = std::max(rowAt(x), rowAt(x + 1));
      for (int y = from - 1; y <= to + 1; ++y) Set(x, y);
    }
  }

  Plane Take() { return std::move(plane_); }

 private:
  Plane plane_;
};

// `objects` objects in a grid of cells inside the two-sample frame: blobs, rings and curves in
// turn; a single object is a blob.
Plane Objects(int objects) {
  int columns = 1;
  while (columns * columns < objects) ++columns;
  const int rows = (objects + columns - 1) / columns;
  const int inside = kSize - 8;
  Canvas canvas;
  for (int i = 0; i < objects; ++i) {
    const Cell cell{4 + (i % columns) * inside / columns, 4 + (i / columns) * inside / rows,
                    inside / columns - 4, inside / rows - 4};
    const double phase = 0.7 * i;
    switch (i % 3) {
      case 0:
        canvas.Blob(cell, 0.0, 1.0, phase);
        break;
      case 1:
        canvas.Blob(cell, 0.6, 1.0, phase);  // a ring
        break;
      default:
        canvas.Curve(cell, phase);
        break;
    }
  }
  return canvas.Take();
}

const Plane& CachedObjects(int objects) {
  static std::map<int, Plane> cache;
  auto it = cache.find(objects);
  if (it == cache.end()) it = cache.emplace(objects, Objects(objects)).first;
  return it->second;
}

// A plane of state.range(0) objects, measured once before the timing by the recipe the dialogs
// and quno-cli call; the benchmark fails if it does not find exactly the objects drawn. Label and
// Measure time the two kernels of the recipe alone.
struct Scene {
  explicit Scene(benchmark::State& state)
      : binary(CachedObjects(static_cast<int>(state.range(0)))) {
    MeasureByRecipe();
    if (regions.count != state.range(0)) state.SkipWithError("the objects are not separate");
    Label();
    Measure();
  }

  // The frame is cleared in a copy, as the dialogs clear it in their input.
  void MeasureByRecipe() {
    input = binary;
    quno::MeasureRegionsOf(input.data(), kSize, kSize, regions);
  }

  void Label() { quno::LabelRegions(binary.data(), label.data(), kSize, kSize, &count); }

  void Measure() {
    quno::MeasureRegions(label.data(), measured.data(), kSize, kSize, count, area.data(),
                         perimeter.data(), circularity.data(), centroidX.data(), centroidY.data());
  }

  const Plane& binary;
  Plane input;
  quno::RegionMeasurement regions;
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

// The whole recipe: copy, frame cleared, labeled, measured.
void BM_LabelAndMeasure(benchmark::State& state) {
  Scene scene(state);
  Repeat(state, scene.regions.measured, [&] { scene.MeasureByRecipe(); });
}

void BM_LabelRegions(benchmark::State& state) {
  Scene scene(state);
  Repeat(state, scene.label, [&] { scene.Label(); });
}

void BM_MeasureRegions(benchmark::State& state) {
  Scene scene(state);
  Repeat(state, scene.measured, [&] { scene.Measure(); });
}

void BM_ExtractRegions(benchmark::State& state) {
  Scene scene(state);
  Plane kept(scene.label.size());
  Repeat(state, kept, [&] {
    quno::ExtractRegions(scene.count, scene.label.data(), kept.data(), kSize, kSize,
                         scene.area.data(), 1.0f, 20000.0f);
  });
}

void BM_MaskWithOriginal(benchmark::State& state) {
  Scene scene(state);
  Plane gray(scene.label.size());
  for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<unsigned char>(i * 7 + i / 9);
  Plane kept(scene.label.size());
  quno::ExtractRegions(scene.count, scene.label.data(), kept.data(), kSize, kSize,
                       scene.area.data(), 1.0f, 20000.0f);
  Plane out(scene.label.size());
  Repeat(state, out,
         [&] { quno::MaskWithOriginal(gray.data(), kept.data(), out.data(), kSize, kSize); });
}

}  // namespace

BENCHMARK(BM_LabelAndMeasure)->Arg(1)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelRegions)->Arg(1)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureRegions)->Arg(1)->Arg(20)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractRegions)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskWithOriginal)->Arg(150)->Unit(benchmark::kMillisecond);
