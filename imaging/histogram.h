// Histograms: counts and percentages, brightness, range stretch, smoothing, exact equalization
// and the histogram picture.
#pragma once

#include <cstdint>

namespace quno {

constexpr int kHistogramLevels = 256;

// hist receives 256 counts.
void CountHistogram(const unsigned char* plane, int xsize, int ysize, int* hist);

// percent receives 256 shares in percent; *maxPercent the largest one.
void HistogramPercent(const int* hist, float* percent, float* maxPercent);

void ScaleBrightness(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                     float factor);

// Maps smallest .. largest linearly onto 0 .. 255.
void StretchRange(const unsigned char* in, unsigned char* out, int xsize, int ysize, int largest,
                  int smallest);

// Five-bin moving average with the end bins repeated.
void SmoothHistogram(const int* hist, int* smoothed);

// Exact equalization: every output level 255 .. 1 gets floor(n / 256) pixels. hist is the
// histogram of in and is consumed (its counts are decreased).
void EqualizeHistogram(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                       int* hist);

// Sum of the eight neighbours of (x, y) in w, coordinates outside the plane replaced by the
// pixel's own on that axis; 0 for an empty plane.
int NeighbourKey(const unsigned char* w, int xsize, int ysize, int x, int y);

// Bar picture of hist over the whole plane; leaves the plane untouched when xsize < 64.
void DrawHistogramImage(const int* hist, unsigned char* plane, int xsize, int ysize);

namespace detail {

// Order in which EqualizeHistogram hands out the candidates of one input level: larger rank first,
// that is the larger key first and, among equal keys, the later pixel in raster order first.
// index is the pixel's raster index y * xsize + x; key is a NeighbourKey (0 .. 2040).
constexpr std::uint64_t CandidateRank(int key, int index) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key)) << 32) |
         static_cast<std::uint32_t>(index);
}

}  // namespace detail

}  // namespace quno
