// Binarization, edge operators, noise removal and thinning on 512 x 512 and 2048 x 2048 planes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "imaging/binarization.h"
#include "imaging/differential.h"
#include "imaging/noise_removal.h"
#include "imaging/thinning.h"

namespace {

using Plane = std::vector<unsigned char>;

// A photograph-like test picture: a noisy shaded background with bright discs and bars of
// several sizes, so that binarizing it gives thick objects of various shapes.
Plane SyntheticPicture(int size) {
  Plane plane(static_cast<std::size_t>(size) * size);
  std::uint32_t state = 12345;
  auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 28);  // 0 .. 15
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      plane[static_cast<std::size_t>(y) * size + x] =
          static_cast<unsigned char>(30 + 60 * (x + y) / (2 * size) + noise());
    }
  }
  auto paint = [&](int x0, int y0, int x1, int y1, auto inside, int level) {
    for (int y = std::max(0, y0); y < std::min(size, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(size, x1); ++x) {
        if (inside(x, y)) plane[static_cast<std::size_t>(y) * size + x] = level + noise();
      }
    }
  };
  for (int k = 0; k < 12; ++k) {
    const int cx = (k * 37 % 11 + 1) * size / 12;
    const int cy = (k * 53 % 7 + 1) * size / 8;
    const int r = size / 40 + (k % 4) * size / 40;
    paint(
        cx - r, cy - r, cx + r + 1, cy + r + 1,
        [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        170 + 5 * k);
  }
  for (int k = 0; k < 6; ++k) {
    const int thickness = size / 128 + k * size / 256;
    const int at = (2 * k + 1) * size / 12;
    const auto always = [](int, int) { return true; };
    if (k % 2 == 0) {
      paint(size / 10, at, size - size / 10, at + thickness, always, 200);
    } else {
      paint(at, size / 10, at + thickness, size - size / 10, always, 210);
    }
  }
  return plane;
}

Plane FilledDisc(int size) {
  Plane plane(static_cast<std::size_t>(size) * size);
  const int centre = size / 2;
  const int radius = size * 9 / 20;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = x - centre;
      const int dy = y - centre;
      if (dx * dx + dy * dy <= radius * radius) plane[static_cast<std::size_t>(y) * size + x] = 255;
    }
  }
  return plane;
}

const Plane& Picture(int size) {
  static std::map<int, Plane> cache;
  auto it = cache.find(size);
  if (it == cache.end()) it = cache.emplace(size, SyntheticPicture(size)).first;
  return it->second;
}

const Plane& BinaryPicture(int size) {
  static std::map<int, Plane> cache;
  auto it = cache.find(size);
  if (it == cache.end()) {
    Plane binary(Picture(size).size());
    quno::Threshold(Picture(size).data(), binary.data(), size, size, 128, 1);
    it = cache.emplace(size, std::move(binary)).first;
  }
  return it->second;
}

const Plane& Disc(int size) {
  static std::map<int, Plane> cache;
  auto it = cache.find(size);
  if (it == cache.end()) it = cache.emplace(size, FilledDisc(size)).first;
  return it->second;
}

template <typename Operation>
void RunOnPlane(benchmark::State& state, const Plane& input, Operation operation) {
  const int size = static_cast<int>(state.range(0));
  Plane output(input.size());
  for (auto _ : state) {
    operation(input.data(), output.data(), size, size);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_Threshold(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)),
             [](auto in, auto out, int w, int h) { quno::Threshold(in, out, w, h, 100, 0); });
}

void BM_ThresholdBetween(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), [](auto in, auto out, int w, int h) {
    quno::ThresholdBetween(in, out, w, h, 100, 120);
  });
}

void BM_OtsuThreshold(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), [](auto in, auto out, int w, int h) {
    int threshold = 0;
    quno::OtsuThreshold(in, out, w, h, &threshold);
  });
}

void BM_FirstOrderDifferential(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), [](auto in, auto out, int w, int h) {
    quno::FirstOrderDifferential(in, out, w, h, 1.0f);
  });
}

void BM_SecondOrderDifferential(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), [](auto in, auto out, int w, int h) {
    quno::SecondOrderDifferential(in, out, w, h, 1.0f);
  });
}

void BM_PrewittDifferential(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), [](auto in, auto out, int w, int h) {
    quno::PrewittDifferential(in, out, w, h, 1.0f);
  });
}

void BM_MovingAverage(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), quno::MovingAverage);
}

void BM_MedianFilter(benchmark::State& state) {
  RunOnPlane(state, Picture(state.range(0)), quno::MedianFilter);
}

void BM_Dilation(benchmark::State& state) {
  RunOnPlane(state, BinaryPicture(state.range(0)), quno::Dilation);
}

void BM_Erosion(benchmark::State& state) {
  RunOnPlane(state, BinaryPicture(state.range(0)), quno::Erosion);
}

void BM_ThinningPicture(benchmark::State& state) {
  RunOnPlane(state, BinaryPicture(state.range(0)), quno::Thinning);
}

// A disc of radius 0.45 * size needs about that many passes, far beyond the 155 that the 8-bit
// markers number.
void BM_ThinningFilledDisc(benchmark::State& state) {
  RunOnPlane(state, Disc(state.range(0)), quno::Thinning);
}

}  // namespace

#define QUNO_GRAY_BENCHMARK(name) \
  BENCHMARK(name)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)

QUNO_GRAY_BENCHMARK(BM_Threshold);
QUNO_GRAY_BENCHMARK(BM_ThresholdBetween);
QUNO_GRAY_BENCHMARK(BM_OtsuThreshold);
QUNO_GRAY_BENCHMARK(BM_FirstOrderDifferential);
QUNO_GRAY_BENCHMARK(BM_SecondOrderDifferential);
QUNO_GRAY_BENCHMARK(BM_PrewittDifferential);
QUNO_GRAY_BENCHMARK(BM_MovingAverage);
QUNO_GRAY_BENCHMARK(BM_MedianFilter);
QUNO_GRAY_BENCHMARK(BM_Dilation);
QUNO_GRAY_BENCHMARK(BM_Erosion);
QUNO_GRAY_BENCHMARK(BM_ThinningPicture);
QUNO_GRAY_BENCHMARK(BM_ThinningFilledDisc);
