// The centred two-dimensional FFT and its one-dimensional steps.
#pragma once

namespace quno {

// Centred, unitary two-dimensional FFT of single-precision complex data held as two arrays (real
// parts, imaginary parts) of xsize * ysize floats, row-major. Every row and then every column goes
// through a radix-2 decimation-in-frequency FFT whose input and output are multiplied by (-1)^k
// and which is scaled by 1 / sqrt(N), so the zero frequency lands at (xsize / 2, ysize / 2) and the
// inverse (sign -1) undoes the forward transform (sign +1). Lengths are meant to be powers of
// two; any other length runs floor(log2 N) stages, stays inside the arrays and means nothing.
//
// The roundings are part of the result: twiddle angles and values are 32-bit floats, butterfly
// products are formed in double and stored as floats, and 1 / sqrt(N) divides by sqrt(N) rounded
// to a float first.

// Stages of a length-N transform: ln N / ln 2 in double precision, truncated (exact for powers of
// two; in long double ln 128 / ln 2 truncates to 6). 0 for N <= 1.
int FftStageCount(int length);

// cosTable[t] and sinTable[t], t = 0 .. length - 1, for the angle t * theta, theta = -2 pi / length
// for sign >= 0 and +2 pi / length for a negative sign, everything rounded to 32-bit floats.
void MakeTwiddles(float* cosTable, float* sinTable, int length, int sign);

// One row transformed in place, one butterfly at a time. stages is FftStageCount(length) (larger
// values are taken as that); scratch holds length floats.
void FFT1D(float* re, float* im, int length, int stages, const float* cosTable,
           const float* sinTable, float* scratch);

// destination[c * rows + r] = source[r * columns + c].
void Transpose(const float* source, float* destination, int rows, int columns);

// The two-dimensional transform in place: 0, or -1 with the data untouched when the working
// memory cannot be obtained. sign +1 forward, -1 inverse. Several rows or columns go through
// each butterfly stage together; every element sees exactly the operations of FFT1D.
int FFT2D(float* re, float* im, int sign, int xsize, int ysize);

}  // namespace quno
