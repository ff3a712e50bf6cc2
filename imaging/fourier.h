// The Fourier pictures: the log-magnitude spectrum and the ring band filter.
#pragma once

namespace quno {

// The pictures of the Fourier dialog, all built on the centred FFT2D of the input plane (zero
// frequency at column xsize / 2, row ysize / 2). Each returns 0, or -1 when its working memory
// cannot be obtained; out is then untouched. Sizes are meant to be powers of two; other sizes give
// meaningless but well-defined pictures.
//
// A value v becomes a sample as 255 above 255, 0 below 0 or when not a number, otherwise v
// truncated toward zero.

// The log-magnitude spectrum: 0.5 ln(re^2 + im^2) (0 where the magnitude is 0), scaled so that
// the largest becomes 255. Magnitudes below 1 come out black; an all-black input gives a black
// picture.
int FourierSpectrum(const unsigned char* in, unsigned char* out, int xsize, int ysize);

// The input filtered by the ring band innerRadius <= d <= outerRadius around the zero frequency,
// d the distance in spectrum samples truncated toward zero: the spectrum outside the ring is set
// to zero and transformed back; the real part becomes the picture. An inner radius above the
// outer one gives an empty band.
int FourierBandFilter(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                      int innerRadius, int outerRadius);

// The log-magnitude spectrum of FourierSpectrum with everything outside the ring black.
int FourierBandSpectrum(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                        int innerRadius, int outerRadius);

// The three computations keep their two image-sized float arrays from one call to the next, so
// that repeated pictures of one image do not pay for fresh memory; this gives them back (the
// Fourier dialog calls it when it closes). The next computation obtains them again.
void ReleaseFourierWorkingMemory();

}  // namespace quno
