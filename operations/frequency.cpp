/*
 * Draws the Fourier and wavelet pictures by passing plane views and band buffers to the imaging
 * routines. The Fourier side is one call per picture. The wavelet side keeps its state in
 * WaveletBands: DecomposeWavelet must fill it before the bands are composed, suppressed or
 * reconstructed, and WaveletPictureOf runs those steps in order.
 */
#include "operations/frequency.h"

#include <algorithm>

#include "imaging/fourier.h"

namespace quno {

// The transforms return 0 for success, which becomes true here.
bool FourierPictureOf(PlaneView in, const FourierParameters& parameters, unsigned char* out) {
  switch (parameters.picture) {
    case FourierPicture::Spectrum:
      return FourierSpectrum(in.samples, out, in.xsize, in.ysize) == 0;
    case FourierPicture::Filtered:
      return FourierBandFilter(in.samples, out, in.xsize, in.ysize, parameters.innerRadius,
                               parameters.outerRadius) == 0;
    case FourierPicture::BandSpectrum:
      break;
  }
  return FourierBandSpectrum(in.samples, out, in.xsize, in.ysize, parameters.innerRadius,
                             parameters.outerRadius) == 0;
}

void ReleaseFourierMemory() {
  ReleaseFourierWorkingMemory();
}

bool IsPowerOfTwo(int side) {
  // A power of two has a single bit set, which side - 1 clears: 64 & 63 is 0, while 96 & 95 is 64.
  // Zero and negative sides are excluded first.
  return side > 0 && (side & (side - 1)) == 0;
}

std::vector<double>& WaveletBands::Band(WaveletBand which) {
  switch (which) {
    case WaveletBand::kLowLow:
      return lowLow;
    case WaveletBand::kRight:
      return right;
    case WaveletBand::kBelow:
      return below;
    case WaveletBand::kDiagonal:
      break;
  }
  return diagonal;
}

void WaveletBands::Free() {
  // Swapping with an empty vector gives up the capacity too, which clear() would keep.
  for (std::vector<double>* band : {&lowLow, &right, &below, &diagonal})
    std::vector<double>().swap(*band);
}

bool DecomposeWavelet(PlaneView in, WaveletBands& bands, MemoryPolicy& memory) {
  // Halving rounds down, so a 5 x 5 image has bands of 2 x 2, 4 coefficients each.
  const std::size_t count = PlaneSamples(in.xsize / 2, in.ysize / 2);
  if (!ResizeAll(memory, count, bands.lowLow, bands.right, bands.below, bands.diagonal))
    return false;
  bands.xsize = in.xsize;
  bands.ysize = in.ysize;
  WaveletDecompose(in.samples, in.xsize, in.ysize, bands.lowLow.data(), bands.right.data(),
                   bands.below.data(), bands.diagonal.data());
  return true;
}

void ComposeWaveletPicture(const WaveletBands& bands, unsigned char* display) {
  ComposeWaveletImage(bands.lowLow.data(), bands.right.data(), bands.below.data(),
                      bands.diagonal.data(), bands.xsize, bands.ysize, display);
}

void SuppressBand(WaveletBands& bands, WaveletBand which, unsigned char* display) {
  SuppressWaveletBand(bands.Band(which).data(), display, bands.xsize, bands.ysize, which);
}

void ReconstructWavelet(const WaveletBands& bands, unsigned char* display) {
  WaveletReconstruct(bands.lowLow.data(), bands.right.data(), bands.below.data(),
                     bands.diagonal.data(), bands.xsize, bands.ysize, display);
}

bool WaveletPictureOf(PlaneView in, const WaveletParameters& parameters, unsigned char* out,
                      MemoryPolicy& memory) {
  WaveletBands bands;
  if (!DecomposeWavelet(in, bands, memory)) return false;
  // Done after the decomposition, so a failure leaves out untouched.
  std::copy_n(in.samples, in.size(), out);
  if (parameters.picture == WaveletPicture::Bands) ComposeWaveletPicture(bands, out);
  // Zeroing before the reconstruction changes the image rebuilt from the bands; thenZero only
  // blackens quadrants of the finished picture.
  for (const WaveletBand band : parameters.zero) SuppressBand(bands, band, out);
  if (parameters.picture == WaveletPicture::Reconstruction) ReconstructWavelet(bands, out);
  for (const WaveletBand band : parameters.thenZero) SuppressBand(bands, band, out);
  return true;
}

}  // namespace quno
