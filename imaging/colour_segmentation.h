// Colour segmentation: two-dimensional histograms of a pair of channels, and extraction of the
// pixels whose red, green and blue lie within given ranges.
#pragma once

namespace quno {

// The two-dimensional histogram of the value pairs (horizontal, vertical) as a picture of the
// image's own size: horizontal value 0 at the left, vertical value 255 at the top. A pair falls
// into column trunc(h / xs) and row trunc((255 - v) / ys), with xs = 256 / xsize and
// ys = 256 / ysize rounded to single precision. A cell counts its pixels up to 255; then every
// non-empty cell shows min(255, count * 255 / largest + 128) and empty cells stay 0. The axes are
// drawn last, in 255: column 1 of every row when xsize >= 2, and row ysize - 2 when ysize >= 2.
void Histogram2D(const unsigned char* horizontal, const unsigned char* vertical, unsigned char* out,
                 int xsize, int ysize);

// Copies the pixels with rMin <= R <= rMax, gMin <= G <= gMax and bMin <= B <= bMax (inclusive
// bounds, any ints) and makes every other pixel black; a minimum above its maximum keeps nothing.
void ColorExtract(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                  unsigned char* outR, unsigned char* outG, unsigned char* outB, int xsize,
                  int ysize, int rMin, int rMax, int gMin, int gMax, int bMin, int bMax);

}  // namespace quno
