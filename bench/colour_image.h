// Colour images for the benchmarks of the colour operations: a photograph-like image (smooth
// colour gradients with a little noise, so that neighbouring pixels share colours) and noise (every
// pixel an independent colour, the worst case for tables and caches).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quno::bench {

enum Pattern { kPhoto = 0, kNoise = 1 };

struct ColourImage {
  int xsize = 0;
  int ysize = 0;
  std::vector<unsigned char> r, g, b;
};

inline ColourImage MakeColourImage(int size, Pattern pattern) {
  ColourImage image{size, size, {}, {}, {}};
  const std::size_t count = static_cast<std::size_t>(size) * size;
  image.r.resize(count);
  image.g.resize(count);
  image.b.resize(count);
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 8);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      if (pattern == kNoise) {
        image.r[i] = static_cast<unsigned char>(next());
        image.g[i] = static_cast<unsigned char>(next());
        image.b[i] = static_cast<unsigned char>(next());
        continue;
      }
      const int noise = next() % 9 - 4;
      const auto level = [noise](int value) {
        return static_cast<unsigned char>(
            value + noise < 0 ? 0 : (value + noise > 255 ? 255 : value + noise));
      };
      image.r[i] = level(x * 255 / size);
      image.g[i] = level(y * 255 / size);
      image.b[i] = level((x + y) * 127 / size);
    }
  }
  return image;
}

inline void SetPixelsProcessed(benchmark::State& state, int size) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size) * size);
}

// 2048 x 2048, photograph-like and noise.
inline void ColourArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"size", "noise"})
      ->ArgsProduct({{2048}, {kPhoto, kNoise}})
      ->Unit(benchmark::kMillisecond);
}

}  // namespace quno::bench
