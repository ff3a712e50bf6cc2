// The frequency-domain pictures as the Fourier and wavelet dialogs and quno-cli show them: the
// Fourier spectrum and the ring band pictures, and the wavelet bands of a square image with their
// picture, suppression and reconstruction.
#pragma once

#include <vector>

#include "imaging/wavelet.h"
#include "operations/memory.h"
#include "operations/planes.h"

namespace quno {

enum class FourierPicture { Spectrum, Filtered, BandSpectrum };
struct FourierParameters {
  FourierPicture picture = FourierPicture::Spectrum;
  int innerRadius = 10;  // the pass band, in spectrum samples from the centre
  int outerRadius = 100;
};
// False when the transform's working memory cannot be had (out then untouched).
bool FourierPictureOf(PlaneView in, const FourierParameters& parameters, unsigned char* out);
// Gives back the working memory the transform keeps between pictures.
void ReleaseFourierMemory();
// Whether a side is a power of two, as the transform needs for a meaningful picture.
bool IsPowerOfTwo(int side);

// The four bands of one level of the wavelet of a square image, each (ysize / 2) x (xsize / 2).
struct WaveletBands {
  int xsize = 0;
  int ysize = 0;
  std::vector<double> lowLow, right, below, diagonal;

  std::vector<double>& Band(WaveletBand which);
  void Free();
};
// The bands of in, sized through memory; false when they cannot be had. in must be square.
bool DecomposeWavelet(PlaneView in, WaveletBands& bands, MemoryPolicy& memory = PlainMemory());
// The bands side by side, each stretched onto 0 .. 255, into display (which keeps the last row
// and column of an odd side).
void ComposeWaveletPicture(const WaveletBands& bands, unsigned char* display);
// The band set to zero, its quadrant of display black.
void SuppressBand(WaveletBands& bands, WaveletBand which, unsigned char* display);
// The image from the bands as they are, into display.
void ReconstructWavelet(const WaveletBands& bands, unsigned char* display);

// What the wavelet dialog shows after its buttons: the picture chosen, with bands set to zero
// before it and after it. The display starts as the image itself; "小波图像" decomposes afresh
// and draws the bands, "恢复图像" draws the image from the bands as they are, and every band set
// to zero blackens its quadrant of what is shown. Where neither picture reaches (the last row
// and column of an odd side) the image's own samples stay.
enum class WaveletPicture {
  Bands,           // "小波图像"
  Reconstruction,  // "恢复图像"
  Image            // neither yet: the image as the dialog starts
};
struct WaveletParameters {
  WaveletPicture picture = WaveletPicture::Bands;
  std::vector<WaveletBand> zero;      // zeroed before the picture
  std::vector<WaveletBand> thenZero;  // zeroed after it: their quadrants black in it
};
// in must be square. False when the bands cannot have their memory (out then untouched).
bool WaveletPictureOf(PlaneView in, const WaveletParameters& parameters, unsigned char* out,
                      MemoryPolicy& memory = PlainMemory());

}  // namespace quno
