// Binary planes of 2048 x 2048 samples holding a number of objects, one per cell of a grid inside
// the two-sample frame: wobbly blobs, rings and long thin curves in turn. The region benchmarks of
// the recipes (bench/) and of the kernels (imaging/bench/) measure the same planes.
#pragma once

#include "operations/planes.h"

namespace quno::bench {

constexpr int kRegionPlaneSize = 2048;

// Made once per count and kept.
const Plane& RegionObjects(int objects);

}  // namespace quno::bench
