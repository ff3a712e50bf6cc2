// Input planes of the benchmarks: the camera photograph enlarged to the measured size, its Otsu
// binarization, a filled disc and uniform noise. Each is made once per size and kept.
#pragma once

#include <algorithm>
#include <vector>

#include "operations/planes.h"

namespace quno::bench {

// The planes of operations/planes.h, as the benchmarks name them.
using quno::Plane;

// Square sizes every kernel is measured at.
inline constexpr int kSizes[] = {1024, 2048};

// Extra statistic of repeated runs (--benchmark_repetitions): on a shared machine the fastest run
// is the one least disturbed.
inline double Fastest(const std::vector<double>& runs) {
  return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}

// samples/camera.bmp (512 x 512) enlarged bilinearly to size x size.
const Plane& Photo(int size);
// Photo(size) binarized with Otsu's method: objects of every shape and thickness.
const Plane& BinaryPhoto(int size);
// A white disc of radius 0.45 * size on black: one thick object.
const Plane& Disc(int size);
// Every sample drawn uniformly from 0 .. 255.
const Plane& Noise(int size);

}  // namespace quno::bench
