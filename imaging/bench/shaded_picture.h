// The input of the benchmarks of interpolating and neighbourhood kernels: a shaded background with
// noise, so that every kernel sees varied samples and neighbours. Made once per size and kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace quno::bench {

inline const std::vector<unsigned char>& ShadedPicture(int size) {
  static std::map<int, std::vector<unsigned char>> cache;
  auto it = cache.find(size);
  if (it != cache.end()) return it->second;
  std::vector<unsigned char> plane(static_cast<std::size_t>(size) * size);
  std::uint32_t state = 12345;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      state = state * 1664525u + 1013904223u;
      plane[static_cast<std::size_t>(y) * size + x] =
          static_cast<unsigned char>((x * 3 + y * 5) % 200 + (state >> 28));
    }
  }
  return cache.emplace(size, std::move(plane)).first->second;
}

}  // namespace quno::bench
