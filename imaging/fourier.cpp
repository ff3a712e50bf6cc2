#include "imaging/floating_point.h"

#include "imaging/fourier.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/fft.h"
#include "imaging/plane_window.h"
#include "imaging/thread_pool.h"
#include "imaging/working_memory.h"

namespace quno {
namespace {

using detail::ForEachSampleBand;
using detail::Work;

// The complex arrays, kept between calls: fresh pages for two image-sized float arrays on every
// call can cost as much as the transform itself. One set per thread, so that calls never share
// them.
struct WorkingMemory {
  detail::ReusedArray<float> re;
  detail::ReusedArray<float> im;
};
thread_local WorkingMemory workingMemory;

// The ring band around the zero frequency of a spectrum xsize wide.
struct Ring {
  std::int64_t centreX;
  std::int64_t centreY;
  std::int64_t xsize;
  int innerRadius;
  int outerRadius;
};

// keep(k) or drop(k) for every coefficient of the rows first .. end - 1; keep and drop are
// copies of the band's own.
template <typename KeepFn, typename DropFn>
void RingRows(const Ring ring, int first, int end, KeepFn keep, DropFn drop) {
  for (std::int64_t y = first; y < end; ++y) {
    const std::int64_t dy = y - ring.centreY;
    std::size_t k = static_cast<std::size_t>(y * ring.xsize);
    for (std::int64_t x = 0; x < ring.xsize; ++x, ++k) {
      const std::int64_t dx = x - ring.centreX;
      // Distance rounded to a float, then truncated toward zero: 9.85 counts as 9.
      const float distance = static_cast<float>(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
      const auto whole = static_cast<std::int64_t>(distance);
      if (ring.innerRadius <= whole && whole <= ring.outerRadius) {
        keep(k);
      } else {
        drop(k);
      }
    }
  }
}

// The plane as complex floats, transformed forward: the centred spectrum.
class Spectrum {
 public:
  // False when the working memory cannot be obtained.
  bool Compute(const unsigned char* in, int xsize, int ysize) {
    xsize_ = xsize;
    ysize_ = ysize;
    count_ = detail::SampleCount(xsize, ysize);
    re_ = workingMemory.re.Obtain(count_);
    im_ = workingMemory.im.Obtain(count_);
    if (!re_ || !im_) return false;
    float* re = re_;
    float* im = im_;
    ForEachSampleBand(count_, Work::kCopy, [=](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        re[k] = in[k];
        im[k] = 0.0f;
      }
    });
    return FFT2D(re_, im_, +1, xsize, ysize) == 0;
  }

  // Replaces the real parts by the log-magnitude, 255 for the largest. The products and the
  // logarithm are double; the stored logarithm and the scaled value are rounded to floats, but
  // the largest is taken before that rounding. An all-zero spectrum leaves max at 0, and 0 / 0
  // then gives NaN, a black sample.
  // The largest of the bands' largest values is the largest of all.
  void ToLogMagnitude() {
    float* re = re_;
    const float* im = im_;
    const detail::BandPlan plan = detail::PlanSampleBands(count_, Work::kHeavy);
    std::vector<double> largestOfSlot(static_cast<std::size_t>(plan.participants), 0.0);
    detail::ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
      double largest = largestOfSlot[static_cast<std::size_t>(slot)];
      for (std::size_t k = begin; k < end; ++k) {
        const double r = re[k];
        const double i = im[k];
        const double power = r * r + i * i;
        const double logMagnitude = power == 0.0 ? 0.0 : 0.5 * std::log(power);
        re[k] = static_cast<float>(logMagnitude);
        if (logMagnitude > largest) largest = logMagnitude;
      }
      largestOfSlot[static_cast<std::size_t>(slot)] = largest;
    });
    double largest = 0.0;
    for (const double value : largestOfSlot) {
      if (value > largest) largest = value;
    }
    ForEachSampleBand(count_, Work::kCopy, [=](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        re[k] = static_cast<float>(static_cast<double>(re[k]) * 255.0 / largest);
      }
    });
  }

  // Calls keep(k) for the index of every coefficient inside the ring and drop(k) for every other,
  // in bands of rows.
  template <typename KeepFn, typename DropFn>
  void ForRing(int innerRadius, int outerRadius, KeepFn keep, DropFn drop) const {
    const Ring ring{xsize_ / 2, ysize_ / 2, xsize_, innerRadius, outerRadius};
    detail::ForEachRowBand(0, ysize_, static_cast<std::size_t>(xsize_), Work::kLight,
                           [&](int first, int end) { RingRows(ring, first, end, keep, drop); });
  }

  float* Real() { return re_; }
  float* Imaginary() { return im_; }
  std::size_t Count() const { return count_; }

 private:
  int xsize_ = 0;
  int ysize_ = 0;
  std::size_t count_ = 0;
  float* re_ = nullptr;
  float* im_ = nullptr;
};

unsigned char ToSample(float v) {
  if (v > 255.0f) return 255;
  if (!(v >= 0.0f)) return 0;  // negative or not a number
  return static_cast<unsigned char>(static_cast<int>(v));
}

void ToSamples(const float* values, unsigned char* out, std::size_t count) {
  detail::ForEachSample(count, Work::kCopy, [=](std::size_t k) { out[k] = ToSample(values[k]); });
}

}  // namespace

void ReleaseFourierWorkingMemory() {
  workingMemory.re.Release();
  workingMemory.im.Release();
}

int FourierSpectrum(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  if (detail::SampleCount(xsize, ysize) == 0) return 0;  // no picture to make
  Spectrum spectrum;
  if (!spectrum.Compute(in, xsize, ysize)) return -1;
  spectrum.ToLogMagnitude();
  ToSamples(spectrum.Real(), out, spectrum.Count());
  return 0;
}

int FourierBandFilter(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                      int innerRadius, int outerRadius) {
  if (detail::SampleCount(xsize, ysize) == 0) return 0;  // no picture to make
  Spectrum spectrum;
  if (!spectrum.Compute(in, xsize, ysize)) return -1;
  float* re = spectrum.Real();
  float* im = spectrum.Imaginary();
  // Multiplied by the mask value 0 rather than replaced by 0, as the zeros' signs follow it.
  spectrum.ForRing(
      innerRadius, outerRadius, [](std::size_t) {},
      [re, im](std::size_t k) {
        re[k] *= 0.0f;
        im[k] *= 0.0f;
      });
  if (FFT2D(re, im, -1, xsize, ysize) != 0) return -1;
  ToSamples(re, out, spectrum.Count());
  return 0;
}

int FourierBandSpectrum(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                        int innerRadius, int outerRadius) {
  if (detail::SampleCount(xsize, ysize) == 0) return 0;  // no picture to make
  Spectrum spectrum;
  if (!spectrum.Compute(in, xsize, ysize)) return -1;
  spectrum.ToLogMagnitude();
  const float* re = spectrum.Real();
  // Outside the ring the value is multiplied by 0: 0, or NaN from an all-black input; black
  // either way.
  spectrum.ForRing(
      innerRadius, outerRadius, [re, out](std::size_t k) { out[k] = ToSample(re[k]); },
      [out](std::size_t k) { out[k] = 0; });
  return 0;
}

}  // namespace quno
