/*
 * Draws planes of 0 for background and 255 for objects, and keeps each one in a cache keyed by the
 * object count. A count is turned into a grid, each object is drawn into its own cell on a canvas,
 * and the finished plane is moved into the cache. The drawing depends on the count alone, so each
 * run measures the same samples.
 */
#include "bench/region_objects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace quno::bench {

namespace {

constexpr int kSize = kRegionPlaneSize;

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
        // The factor stays within 0.62 and 0.98, so the outline reaches at most 0.392 of the
        // cell's shorter side from the centre and stays in the cell. Whole multiples of the angle
        // close it where atan2 jumps.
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
      // Fills the rows up to the next column's, so steep stretches have no gaps: rows 100 and 107
      // give samples 99 to 108.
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
    // For 20 objects the grid is 5 by 4, and object 7 starts at x 820, y 514 and is 404 by 506.
    // The 4 taken off each side keeps neighbours apart.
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

}  // namespace

const Plane& RegionObjects(int objects) {
  static std::map<int, Plane> cache;
  auto it = cache.find(objects);
  // Insertions leave references to map elements valid, so planes handed out earlier survive a new
  // count.
  if (it == cache.end()) it = cache.emplace(objects, Objects(objects)).first;
  return it->second;
}

}  // namespace quno::bench
