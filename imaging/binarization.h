// Binarization: fixed thresholds, a band between two thresholds, Otsu's method, and inversion.
#pragma once

namespace quno {

// Threshold's modes by name; the kernel takes the int they stand for.
enum class ThresholdMode : int { kAtOrBelow = 0, kAtOrAbove = 1 };

// mode 0: 255 where the sample is <= threshold; any other mode: 255 where it is >= threshold.
void Threshold(const unsigned char* in, unsigned char* out, int xsize, int ysize, int threshold,
               int mode);

// 255 where low <= sample <= high, else 0.
void ThresholdBetween(const unsigned char* in, unsigned char* out, int xsize, int ysize, int low,
                      int high);

// Otsu's method: stores the chosen threshold in *threshold, then 255 where sample >= threshold.
void OtsuThreshold(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                   int* threshold);

namespace detail {

// The level Otsu's method picks for a 256-bin histogram (levels <= the result form the lower
// class); 128 when no level separates the classes better than 128 does.
int OtsuLevel(const int* histogram);

}  // namespace detail

// The gray-level inverse: 255 - sample.
void InvertGray(const unsigned char* in, unsigned char* out, int xsize, int ysize);

}  // namespace quno
