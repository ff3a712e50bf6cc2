// The one-level Daubechies (D4) wavelet of a square plane: bands, pictures, suppression.
#pragma once

namespace quno {

// One level of the orthogonal Daubechies wavelet with four coefficients (D4), every row and
// column taken as periodic. An n x n image has four bands of m x m doubles, m = n / 2, band
// sample (r, c) at r * m + c:
//
//   band        horizontal  vertical  quadrant of the picture
//   bandLL      low         low       top left
//   bandRight   high        low       top right
//   bandBelow   low         high      bottom left
//   bandDiag    high        high      bottom right
//
// An odd side n = 2m + 1 is read whole and periodically; the picture and the reconstruction
// cover rows and columns 0 .. 2m - 1, and the last row and column of the output are not written
// (the caller's plane keeps whatever it held there).

// low[i] and high[i], i < length / 2: the filters on x[2i .. 2i + 3], indices modulo length.
void WaveletAnalysis1D(const double* in, int length, double* low, double* high);

// The inverse for an even length: 2 * halfLength values from halfLength low and high values.
void WaveletSynthesis1D(const double* low, const double* high, int halfLength, double* out);

// The four bands of a square plane; nothing is written unless xsize == ysize.
void WaveletDecompose(const unsigned char* in, int xsize, int ysize, double* bandLL,
                      double* bandRight, double* bandBelow, double* bandDiag);

// The plane from the four bands as they are, each value truncated toward zero and limited to
// 0 .. 255, so that negative values after suppressing a band show black; nothing is written
// unless xsize == ysize. A decomposition reconstructs its input exactly for an even side.
void WaveletReconstruct(const double* bandLL, const double* bandRight, const double* bandBelow,
                        const double* bandDiag, int xsize, int ysize, unsigned char* out);

// The four bands side by side, each stretched from its own minimum to its maximum onto 0 .. 255.
// The bands hold (ysize / 2) x (xsize / 2) values. The minimum search starts at 500 and the
// maximum search at 0, so a band that stays above 500 or below 0 keeps that end; a band whose
// minimum equals its maximum shows black.
void ComposeWaveletImage(const double* bandLL, const double* bandRight, const double* bandBelow,
                         const double* bandDiag, int xsize, int ysize, unsigned char* out);

enum class WaveletBand { kLowLow, kRight, kBelow, kDiagonal };

// Sets one band to 0 and blackens its quadrant of display, whatever display shows: the bands
// picture or a reconstruction. The band holds (ysize / 2) x (xsize / 2) values.
void SuppressWaveletBand(double* band, unsigned char* display, int xsize, int ysize,
                         WaveletBand which);

}  // namespace quno
