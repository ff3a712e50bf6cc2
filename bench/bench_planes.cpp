/*
 * Makes the square 8-bit planes that the kernels are measured on and hands them out by reference,
 * one per kind and size. The photograph is decoded on the first request and enlarged for each
 * size; its binarization starts from Photo(size) and so fills that cache too, while the disc and
 * the noise are computed from the size alone. Each public function owns a map keyed by size that
 * is never emptied, so its references stay valid while the benchmarks run. The maps have no lock,
 * so requests must not overlap. An unusable photograph ends the process.
 */
#include "bench/bench_planes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "imagestore/bmp_codec.h"
#include "imaging/binarization.h"

namespace quno::bench {
namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench: %s\n", message.c_str());
  std::exit(1);
}

// The folder comes from the build; QUNO_SAMPLES overrides it when the binary has moved.
std::string SamplePath(const char* name) {
  const char* folder = std::getenv("QUNO_SAMPLES");
  return std::string(folder != nullptr ? folder : QUNO_SAMPLES_DIR) + "/" + name;
}

struct GrayPicture {
  int size = 0;
  Plane samples;
};

// The camera photograph is an 8-bit square image with a gray palette.
GrayPicture ReadCamera() {
  const std::string path = SamplePath("camera.bmp");
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(file), {});
  bmp::Image image;
  std::string error;
  if (!bmp::Decode(bytes, image, error)) Fail("cannot read " + path + ": " + error);
  // Enlarge addresses the samples with a single side length, so a picture that is not square would
  // be read along wrong rows.
  if (image.bitsPerPixel != 8 || image.width != image.height) Fail(path + " is not square gray");
  GrayPicture picture{image.width, Plane(image.indices.size())};
  // Indices become gray levels through the palette, whose low byte suffices when the channels are
  // equal: 0x808080 gives 128. at() throws on an index beyond the palette.
  for (std::size_t i = 0; i < image.indices.size(); ++i)
    picture.samples[i] = static_cast<unsigned char>(image.palette.at(image.indices[i]) & 0xFF);
  return picture;
}

// Bilinear enlargement with sample centres aligned, as image tools scale photographs.
Plane Enlarge(const GrayPicture& source, int size) {
  const double scale = static_cast<double>(source.size) / size;
  const int last = source.size - 1;
  const auto at = [&](int x, int y) {
    return source.samples[static_cast<std::size_t>(y) * source.size + x];
  };
  Plane plane(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    // From 512 to 1024 the scale is 0.5: row 2 samples at 0.75, while row 0 would fall at -0.25
    // and is clamped to 0.
    const double sy = std::clamp((y + 0.5) * scale - 0.5, 0.0, static_cast<double>(last));
    const int y0 = static_cast<int>(sy);
    // On the last row y0 + 1 would lie outside the picture; the clamped sy makes fy 0 there
    // anyway.
    const int y1 = std::min(y0 + 1, last);
    const double fy = sy - y0;
    for (int x = 0; x < size; ++x) {
      const double sx = std::clamp((x + 0.5) * scale - 0.5, 0.0, static_cast<double>(last));
      const int x0 = static_cast<int>(sx);
      const int x1 = std::min(x0 + 1, last);
      const double fx = sx - x0;
      const double top = at(x0, y0) + fx * (at(x1, y0) - at(x0, y0));
      const double bottom = at(x0, y1) + fx * (at(x1, y1) - at(x0, y1));
      // The cast truncates, so adding 0.5 rounds to nearest; interpolation stays within 0 .. 255,
      // and 255.5 still gives 255.
      plane[static_cast<std::size_t>(y) * size + x] =
          static_cast<unsigned char>(top + fy * (bottom - top) + 0.5);
    }
  }
  return plane;
}

Plane MakeBinaryPhoto(int size) {
  const Plane& photo = Photo(size);
  Plane binary(photo.size());
  int threshold = 0;
  OtsuThreshold(photo.data(), binary.data(), size, size, &threshold);
  return binary;
}

Plane MakeDisc(int size) {
  // The vector starts at zero, so only the white pixels need writing.
  Plane plane(static_cast<std::size_t>(size) * size);
  const long long centre = size / 2;
  // Integer division rounds down: size 1024 gives radius 460 around centre 512.
  const long long radius = size * 9LL / 20;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const long long dx = x - centre;
      const long long dy = y - centre;
      if (dx * dx + dy * dy <= radius * radius) plane[static_cast<std::size_t>(y) * size + x] = 255;
    }
  }
  return plane;
}

Plane MakeNoise(int size) {
  Plane plane(static_cast<std::size_t>(size) * size);
  // The fixed seed repeats the same noise in every run, which keeps timings comparable.
  std::uint32_t state = 12345;
  for (unsigned char& sample : plane) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of a generator modulo 2^32 repeat after short
    // periods.
    sample = static_cast<unsigned char>(state >> 24);
  }
  return plane;
}

// Calls make only for a size not yet in the cache. Map nodes do not move, so references given out
// earlier survive later insertions.
template <typename Make>
const Plane& Cached(std::map<int, Plane>& cache, int size, Make make) {
  auto it = cache.find(size);
  if (it == cache.end()) it = cache.emplace(size, make(size)).first;
  return it->second;
}

}  // namespace

const Plane& Photo(int size) {
  static const GrayPicture camera = ReadCamera();
  static std::map<int, Plane> cache;
  return Cached(cache, size, [](int s) { return Enlarge(camera, s); });
}

const Plane& BinaryPhoto(int size) {
  static std::map<int, Plane> cache;
  return Cached(cache, size, MakeBinaryPhoto);
}

const Plane& Disc(int size) {
  // The key is the size alone, so each kind of plane needs a map of its own.
  static std::map<int, Plane> cache;
  return Cached(cache, size, MakeDisc);
}

const Plane& Noise(int size) {
  static std::map<int, Plane> cache;
  return Cached(cache, size, MakeNoise);
}

}  // namespace quno::bench
