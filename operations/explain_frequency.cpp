// Explanations of the frequency-domain pictures. Every Fourier sample depends on the whole image;
// what can be shown is its frequency, its coefficient and how the picture scales it, and whether
// the ring band passes it. A wavelet picture sample is one band sample stretched by its band's
// range; a reconstruction depends on all four bands.
#include "imaging/floating_point.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/fft.h"
#include "operations/explain.h"
#include "operations/explain_text.h"

namespace quno {

namespace {

using explain::Builder;
using explain::Num;
using explain::PlaneExplainer;
using explain::Point;

// A Fourier value as a sample: 255 above 255, 0 below 0 or not a number, else truncated.
int FourierSample(float v) {
  // Tested first, so that positive infinity is caught here and does not reach the cast.
  if (v > 255.0f) return 255;
  // Written as a negation because every comparison with a NaN is false; v < 0 would let a NaN
  // through to the cast.
  if (!(v >= 0.0f)) return 0;
  return static_cast<int>(v);
}

// Transforms the image once in the constructor and keeps the spectrum, its logarithms and, for the
// filtered picture, the inverse transform. ExplainInside then reads single entries of these
// arrays.
class FourierExplainer : public PixelExplainer {
 public:
  FourierExplainer(PlaneView in, const FourierParameters& parameters)
      : PixelExplainer(in.xsize, in.ysize),
        parameters_(parameters),
        re_(in.size()),
        im_(in.size(), 0.0f) {
    for (std::size_t k = 0; k < in.size(); ++k) re_[k] = in.samples[k];
    // FFT2D works in place: the samples in re_ and the zeros in im_ are replaced by the
    // coefficients. A result of 0 means success.
    computed_ = FFT2D(re_.data(), im_.data(), +1, in.xsize, in.ysize) == 0;
    // Leaves logMagnitude_ and filtered_ empty, so ExplainInside has to test computed_ before
    // indexing them.
    if (!computed_) return;
    logMagnitude_.resize(in.size());
    for (std::size_t k = 0; k < in.size(); ++k) {
      const double r = re_[k];
      const double i = im_[k];
      const double power = r * r + i * i;
      // Half the logarithm of the power is the logarithm of the magnitude, without a square root:
      // 3 + 4i has power 25 and gives 1.609. A zero coefficient is set to 0 because its logarithm
      // would be minus infinity.
      const double value = power == 0.0 ? 0.0 : 0.5 * std::log(power);
      logMagnitude_[k] = static_cast<float>(value);
      if (value > largest_) largest_ = value;
    }
    if (parameters.picture == FourierPicture::Filtered) {
      // The band filter works on copies, so that re_ and im_ still hold the unfiltered
      // coefficients printed for each pixel.
      filtered_ = re_;
      std::vector<float> im = im_;
      for (int y = 0; y < in.ysize; ++y) {
        for (int x = 0; x < in.xsize; ++x) {
          if (InBand(x, y)) continue;
          const std::size_t k = static_cast<std::size_t>(y) * in.xsize + x;
          filtered_[k] *= 0.0f;
          im[k] *= 0.0f;
        }
      }
      // Replaces the earlier success flag, so a failed inverse transform is reported like a failed
      // forward one.
      computed_ = FFT2D(filtered_.data(), im.data(), -1, in.xsize, in.ysize) == 0;
    }
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(Title(), x, y);
    b.WholeImage("傅里叶变换的每个系数取决于整幅图像：这里给出本像素的频率、系数和缩放");
    if (!computed_) return b.Line("变换的工作内存不够：没有结果").Gray(0);
    const std::size_t k = static_cast<std::size_t>(y) * xsize() + x;
    // Integer halves put zero frequency at (W/2, H/2): in an image 256 wide, column 130 has u = 2
    // and column 0 has u = −128.
    const int u = x - xsize() / 2;
    const int v = y - ysize() / 2;
    b.Line("频率 (u, v) = (x − W/2, y − H/2) = " + Point(u, v) + "，零频率在中心 " +
           Point(xsize() / 2, ysize() / 2));
    b.Line("系数 F = " + Num(re_[k]) + " + " + Num(im_[k]) + "i（单精度）");
    const bool inBand = InBand(x, y);
    if (parameters_.picture != FourierPicture::Spectrum) {
      b.Line("距中心 d = trunc(√(" + Num(u) + "² + " + Num(v) +
             "²)) = " + Num(static_cast<long long>(Distance(x, y))) + (inBand ? "，在" : "，不在") +
             "通过域带 " + Num(parameters_.innerRadius) + " 到 " + Num(parameters_.outerRadius) +
             " 内");
    }
    if (parameters_.picture == FourierPicture::Filtered) {
      b.Line("通过域带外的系数置零后逆变换；本像素的实部 = " + Num(filtered_[k]));
      const int sample = FourierSample(filtered_[k]);
      return b.Line("限于 0..255，截断：" + Num(sample)).Gray(sample);
    }
    // Scales so that the largest logarithm becomes 255: L = 4 with a maximum of 12 gives 85. If no
    // logarithm is above 0, the divisor is 0 and the quotient is a NaN or minus infinity, both of
    // which FourierSample turns into 0.
    const float scaled =
        static_cast<float>(static_cast<double>(logMagnitude_[k]) * 255.0 / largest_);
    b.Line("L = 0.5 ln(re² + im²) = " + Num(logMagnitude_[k]) +
           "（单精度），整幅图像最大的 L = " + Num(largest_));
    b.Term("L", logMagnitude_[k], Num(logMagnitude_[k])).Term("最大 L", largest_, Num(largest_));
    b.Line("L × 255 / 最大 L = " + Num(scaled));
    if (parameters_.picture == FourierPicture::BandSpectrum && !inBand)
      return b.Line("在通过域带外：0").Gray(0);
    const int sample = FourierSample(scaled);
    return b.Line("限于 0..255，截断：" + Num(sample)).Gray(sample);
  }

 private:
  std::string Title() const {
    switch (parameters_.picture) {
      case FourierPicture::Spectrum:
        return "频率图像";
      case FourierPicture::Filtered:
        return "滤波后图像（" + Num(parameters_.innerRadius) + " 到 " +
               Num(parameters_.outerRadius) + "）";
      case FourierPicture::BandSpectrum:
        break;
    }
    return "通过域带的频率图像（" + Num(parameters_.innerRadius) + " 到 " +
           Num(parameters_.outerRadius) + "）";
  }

  // The distance from the zero frequency rounded to a float, then truncated.
  std::int64_t Distance(int x, int y) const {
    const std::int64_t dx = x - xsize() / 2;
    const std::int64_t dy = y - ysize() / 2;
    // Rounding to float comes before the truncation and can lift a distance just below a whole
    // number up to it. Offsets of 2 and 2 give 2.83, so the distance is 2.
    const float distance = static_cast<float>(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
    return static_cast<std::int64_t>(distance);
  }

  // Both radii belong to the band, and an inner radius of 0 lets the zero frequency pass. The
  // constructor's filter and the explanation share this test, so they agree on which coefficients
  // remain.
  bool InBand(int x, int y) const {
    const std::int64_t d = Distance(x, y);
    return parameters_.innerRadius <= d && d <= parameters_.outerRadius;
  }

  FourierParameters parameters_;
  std::vector<float> re_, im_;
  std::vector<float> logMagnitude_;
  std::vector<float> filtered_;
  // Starts at 0, so negative logarithms leave it unchanged.
  double largest_ = 0.0;
  bool computed_ = false;
};

const char* BandName(WaveletBand band) {
  switch (band) {
    case WaveletBand::kLowLow:
      return "低频（左上）";
    case WaveletBand::kRight:
      return "右侧";
    case WaveletBand::kBelow:
      return "下方";
    case WaveletBand::kDiagonal:
      break;
  }
  return "对角";
}

bool Holds(const std::vector<WaveletBand>& bands, WaveletBand band) {
  return std::find(bands.begin(), bands.end(), band) != bands.end();
}

std::string BandList(const std::vector<WaveletBand>& bands) {
  std::string text;
  for (const WaveletBand band : bands) {
    if (!text.empty()) text += "、";
    text += BandName(band);
  }
  return text;
}

// The display starts as the image; "小波图像" draws the bands, each stretched by its own range,
// then the bands set to zero blacken their quadrants, "恢复图像" draws the image from the bands as
// they then are, and the bands set to zero after it blacken theirs.
class WaveletExplainer : public PlaneExplainer {
 public:
  WaveletExplainer(PlaneView in, const WaveletParameters& parameters, PlaneView result)
      : PlaneExplainer(in),
        parameters_(parameters),
        result_(result.samples, result.samples + result.size()) {
    // Other sizes are not decomposed. ExplainInside returns for them before it reads bands_, so
    // the two conditions must stay in step.
    if (in.xsize == in.ysize && in.xsize >= 2) DecomposeWavelet(in, bands_);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const bool reconstruction = parameters_.picture == WaveletPicture::Reconstruction;
    Builder b(reconstruction                                 ? "恢复图像"
              : parameters_.picture == WaveletPicture::Bands ? "小波图像"
                                                             : "小波变换的原图像",
              x, y);
    const std::size_t k = static_cast<std::size_t>(y) * xsize() + x;
    const int input = At(x, y);
    if (!parameters_.zero.empty()) b.Line("置零的子带：" + BandList(parameters_.zero));
    if (!parameters_.thenZero.empty()) b.Line("然后置零的子带：" + BandList(parameters_.thenZero));
    // With an odd size the last row and column belong to no quadrant: for size 5, m is 2 and index
    // 4 keeps its original sample.
    const int m = xsize() / 2;
    if (xsize() != ysize() || m < 1 || x >= 2 * m || y >= 2 * m)
      return b.Line("不在任何子带的象限内：保留原图像的样本 " + Num(input)).Gray(input);
    const WaveletBand band = y < m ? (x < m ? WaveletBand::kLowLow : WaveletBand::kRight)
                                   : (x < m ? WaveletBand::kBelow : WaveletBand::kDiagonal);
    b.Line(std::string("本像素在子带 ") + BandName(band) + " 的象限内");
    // Checked before the kind of picture, because this blackening is drawn last and covers
    // whatever was there.
    if (Holds(parameters_.thenZero, band)) return b.Line("这个子带最后置零：象限为黑，0").Gray(0);
    // Comes before the test of the first zeroed bands: the reconstruction redraws the whole area,
    // so a band zeroed earlier affects the samples but leaves no black quadrant.
    if (reconstruction) {
      b.WholeImage("恢复图像的样本由四个子带逆变换得到，取决于周围的子带样本");
      const int shown = k < result_.size() ? result_[k] : 0;
      return b.Line("逆变换后截断取整，限于 0..255：" + Num(shown)).Gray(shown);
    }
    if (Holds(parameters_.zero, band)) return b.Line("这个子带置零：象限为黑，0").Gray(0);
    if (parameters_.picture != WaveletPicture::Bands)
      return b.Line("还没有小波图像：原图像的样本 " + Num(input)).Gray(input);
    // Position inside the band. For size 8, pixel (5, 2) lies in the right band at row 2, column
    // 1, which is sample 2 × 4 + 1 = 9.
    const int r = y % m;
    const int c = x % m;
    const std::vector<double>& values = bands_.Band(band);
    // The starting values take part in the range: a band with only negative samples keeps 0 as its
    // highest value, and one entirely above 500 keeps 500 as its lowest.
    double lowest = 500.0;
    double highest = 0.0;
    for (const double v : values) {
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    const double v = values[static_cast<std::size_t>(r) * m + c];
    b.WholeImage("每个子带按它自己的最小和最大值扩展到 0..255：这里给出子带样本和它的范围");
    b.Line(std::string("子带的样本 (") + Num(r) + ", " + Num(c) + ") = " + Num(v));
    b.Line("子带的范围 " + Num(lowest) + " 到 " + Num(highest) + "（最小从 500、最大从 0 找起）");
    b.Term("样本", v, Num(v));
    // With a range of −20 to 80, a sample of 30 gives 50 × 255 / 100 = 127.5, so level 127. A band
    // whose samples are all 0 divides 0 by 0.
    const double value = (v - lowest) * 255.0 / (highest - lowest);
    int level = 0;
    // A NaN fails both comparisons and leaves the level at 0, so a band without a range comes out
    // black; the upper bound keeps the cast within int.
    if (value >= 0.0 && value < 2147483648.0) level = static_cast<int>(value) & 0xff;
    b.Line(std::string("(") + Num(v) + " − " + Num(lowest) + ") × 255 / (" + Num(highest) + " − " +
           Num(lowest) + ") = " + Num(value) + " → " + Num(level) +
           (highest == lowest ? "（范围为 0：黑）" : ""));
    return b.Gray(level);
  }

 private:
  WaveletParameters parameters_;
  Plane result_;
  mutable WaveletBands bands_;  // Band() gives access without changing them
};

}  // namespace

ExplainerPointer ExplainFourier(PlaneView in, const FourierParameters& parameters) {
  return std::make_unique<FourierExplainer>(in, parameters);
}

// The result is copied for every picture, but its samples are shown only for the reconstruction.
ExplainerPointer ExplainWavelet(PlaneView in, const WaveletParameters& parameters,
                                PlaneView result) {
  return std::make_unique<WaveletExplainer>(in, parameters, result);
}

}  // namespace quno
