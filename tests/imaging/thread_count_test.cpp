// Every kernel that computes its rows on several threads gives the same bytes on 2, 3 and 7
// threads as on one, where it runs as a single loop on the calling thread. The bands are made as
// small as they can be, so that small and medium planes are split in many places.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "imaging/imaging.h"
#include "imaging/thread_pool.h"

namespace quno {
namespace {

using Bytes = std::vector<unsigned char>;
using Ints = std::vector<int>;

// The inputs of one size: gray, binary and label planes, a colour image, a second one and a key
// for compositing, and model planes with values beyond those of colour images as well.
struct Scene {
  // All planes are drawn from one generator, one after the other, so a size and a seed fix the
  // whole scene. A plane inserted or reordered in this list changes the contents of every plane
  // drawn after it.
  Scene(int width, int height, std::uint32_t seed) : xsize(width), ysize(height) {
    std::mt19937 rng(seed);
    const std::size_t n = Count();
    // The distribution works on int because the standard does not allow character types for it.
    // The cast keeps the value only while low and high lie within 0 to 255.
    const auto bytes = [&](int low, int high) {
      std::uniform_int_distribution<int> level(low, high);
      Bytes plane(n);
      for (unsigned char& v : plane) v = static_cast<unsigned char>(level(rng));
      return plane;
    };
    const auto ints = [&](int low, int high) {
      std::uniform_int_distribution<int> value(low, high);
      Ints plane(n);
      for (int& v : plane) v = value(rng);
      return plane;
    };
    gray = bytes(0, 255);
    // Drawing 0 or 1 and then mapping to 0 or 255 gives both levels the same chance. In a plane
    // drawn from 0 to 255 only about one sample in 256 would be exactly 255.
    binary = bytes(0, 1);
    for (unsigned char& v : binary) v = v != 0 ? 255 : 0;
    label = bytes(98, 110);
    r = bytes(0, 255);
    g = bytes(0, 255);
    b = bytes(0, 255);
    r2 = bytes(0, 255);
    g2 = bytes(0, 255);
    b2 = bytes(0, 255);
    key = bytes(0, 255);
    lum = ints(-20, 300);
    u = ints(-300, 300);
    v = ints(-300, 300);
    sat = ints(-20, 400);
    hue = ints(-400, 800);
  }

  // The cast applies to xsize before the multiplication, so the product is formed in std::size_t
  // and not in int.
  std::size_t Count() const { return static_cast<std::size_t>(xsize) * ysize; }

  int xsize;
  int ysize;
  Bytes gray, binary, label, r, g, b, r2, g2, b2, key;
  Ints lum, u, v, sat, hue;
};

// The bytes of every output of a kernel, appended in turn.
class Outputs {
 public:
  // Appends the object representation of the values, so later comparisons are bitwise: 0.0 and
  // -0.0 count as different, and NaNs with equal bits as equal. T must be a plain type without
  // padding, since padding bytes could differ between equal values.
  template <typename T>
  void Add(const std::vector<T>& values) {
    // Empty vectors do occur: a 1 x 40 scene gives WaveletPictures n = 1 and bands of 0 x 0
    // samples. Their data() may be null, so they return before any pointer is formed from it.
    if (values.empty()) return;
    const auto* first = reinterpret_cast<const unsigned char*>(values.data());
    bytes_.insert(bytes_.end(), first, first + values.size() * sizeof(T));
  }
  // The braces matter: they build a vector holding the one value, whereas parentheses would build
  // a vector of that many zeros.
  void Add(int value) { Add(std::vector<int>{value}); }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Output planes start as 77, so that a sample left unwritten on some thread count shows.
Bytes OutPlane(const Scene& s) {
  // Parentheses again, for a count and a fill value. A sample that a kernel leaves alone on every
  // thread count stays 77 in all results and compares equal, so kernels that skip the frame need
  // no special treatment.
  return Bytes(s.Count(), 77);
}
Ints OutInts(const Scene& s) {
  return Ints(s.Count(), 77);
}

using Kernel = std::function<Outputs(const Scene&)>;

// GoogleTest finds PrintTo by argument-dependent lookup and shows the name in its messages instead
// of the raw bytes of the struct. The name also becomes part of the test name, so it must be
// unique and made of letters and digits.
struct NamedKernel {
  std::string name;
  Kernel run;
  friend void PrintTo(const NamedKernel& kernel, std::ostream* os) { *os << kernel.name; }
};

// Adapts a kernel of the form (in, out, width, height); kernels with more parameters are first
// wrapped in a lambda that fixes them. With binary set, the input is the plane of 0 and 255
// instead of the gray one.
template <typename Apply>
Kernel GrayToGray(Apply apply, bool binary = false) {
  // Captures by value, because the returned closure outlives this call and its parameters.
  return [=](const Scene& s) {
    Bytes out = OutPlane(s);
    apply(binary ? s.binary.data() : s.gray.data(), out.data(), s.xsize, s.ysize);
    Outputs o;
    o.Add(out);
    return o;
  };
}

// The callable gets the whole scene, as these kernels differ in the inputs they read, and three
// output planes owned by the wrapper. They are appended as r, g, b, which locates a reported byte:
// for 7 x 5 each plane has 35 bytes, so byte 40 is sample 5 of g.
template <typename Apply>
Kernel ColourToThree(Apply apply) {
  return [=](const Scene& s) {
    Bytes r = OutPlane(s), g = OutPlane(s), b = OutPlane(s);
    apply(s, r.data(), g.data(), b.data());
    Outputs o;
    o.Add(r);
    o.Add(g);
    o.Add(b);
    return o;
  };
}

// The complex plane of the gray samples transformed forward, then back.
Outputs TransformBothWays(const Scene& s) {
  std::vector<float> re(s.gray.begin(), s.gray.end());
  std::vector<float> im(s.Count(), 0.0f);
  Outputs o;
  // The transform works in place, so the planes are recorded straight after this call, before the
  // backward one overwrites them. The return value is recorded as well, so a differing outcome
  // shows even where the planes agree.
  o.Add(FFT2D(re.data(), im.data(), +1, s.xsize, s.ysize));
  o.Add(re);
  o.Add(im);
  // Starts from what the forward call left in re and im, not from the gray samples.
  o.Add(FFT2D(re.data(), im.data(), -1, s.xsize, s.ysize));
  o.Add(re);
  o.Add(im);
  return o;
}

// Decomposition, its reconstruction and the bands picture of a square plane.
Outputs WaveletPictures(const Scene& s) {
  // Only n is passed as width and height, with no separate row stride, so the square is the first
  // n * n samples of the plane and not a crop of its left part. For 128 x 32, n is 32 and the 1024
  // samples are the first 8 rows of the scene.
  const int n = std::min(s.xsize, s.ysize);
  // Integer division drops the last column and row of an odd side: n = 61 gives bands of 30 x 30,
  // 900 samples each.
  const std::size_t quarter = static_cast<std::size_t>(n / 2) * (n / 2);
  std::vector<double> ll(quarter), right(quarter), below(quarter), diag(quarter);
  WaveletDecompose(s.gray.data(), n, n, ll.data(), right.data(), below.data(), diag.data());
  Bytes rebuilt(static_cast<std::size_t>(n) * n, 77);
  // Copied before the reconstruction writes into rebuilt, so bands also starts as all 77.
  Bytes bands(rebuilt);
  WaveletReconstruct(ll.data(), right.data(), below.data(), diag.data(), n, n, rebuilt.data());
  ComposeWaveletImage(ll.data(), right.data(), below.data(), diag.data(), n, n, bands.data());
  Outputs o;
  o.Add(ll);
  o.Add(right);
  o.Add(below);
  o.Add(diag);
  o.Add(rebuilt);
  o.Add(bands);
  return o;
}

// Built once, on the first call, and shared from then on. An entry must depend on nothing but the
// scene and must add every output of its kernel, return values included, because an output that is
// not added is not compared.
const std::vector<NamedKernel>& Kernels() {
  static const std::vector<NamedKernel> kernels = {
      {"Threshold",
       GrayToGray([](auto in, auto out, int w, int h) { Threshold(in, out, w, h, 100, 1); })},
      {"ThresholdBetween", GrayToGray([](auto in, auto out, int w, int h) {
         ThresholdBetween(in, out, w, h, 60, 190);
       })},
      {"InvertGray", GrayToGray(InvertGray)},
      {"OtsuThreshold",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         // A fixed start value keeps the recorded bytes repeatable even if a call stores no
         // threshold.
         int threshold = -1;
         OtsuThreshold(s.gray.data(), out.data(), s.xsize, s.ysize, &threshold);
         Outputs o;
         o.Add(out);
         o.Add(threshold);
         return o;
       }},
      {"FirstOrderDifferential", GrayToGray([](auto in, auto out, int w, int h) {
         FirstOrderDifferential(in, out, w, h, 1.7f);
       })},
      {"SecondOrderDifferential", GrayToGray([](auto in, auto out, int w, int h) {
         SecondOrderDifferential(in, out, w, h, 0.6f);
       })},
      {"PrewittDifferential", GrayToGray([](auto in, auto out, int w, int h) {
         PrewittDifferential(in, out, w, h, 0.3f);
       })},
      {"MovingAverage", GrayToGray(MovingAverage)},
      {"MedianFilter", GrayToGray(MedianFilter)},
      {"Dilation", GrayToGray(Dilation, true)},
      {"Erosion", GrayToGray(Erosion, true)},
      {"CountHistogram",
       [](const Scene& s) {
         // No count can be -1, so a bin left unset on one thread count differs from a bin set to 0
         // on another.
         std::vector<int> hist(256, -1);
         CountHistogram(s.gray.data(), s.xsize, s.ysize, hist.data());
         Outputs o;
         o.Add(hist);
         return o;
       }},
      {"ScaleBrightness",
       GrayToGray([](auto in, auto out, int w, int h) { ScaleBrightness(in, out, w, h, 1.37f); })},
      {"StretchRange",
       GrayToGray([](auto in, auto out, int w, int h) { StretchRange(in, out, w, h, 201, 33); })},
      {"ExtractRegions",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         // Six features to match the region count passed below. Of these, 3, 7 and 5 lie between
         // the limits 2 and 7.5, while 9, 1 and 8 lie outside, so both sides are represented.
         const std::vector<float> feature = {3.0f, 9.0f, 1.0f, 7.0f, 5.0f, 8.0f};
         ExtractRegions(6, s.label.data(), out.data(), s.xsize, s.ysize, feature.data(), 2.0f,
                        7.5f);
         Outputs o;
         o.Add(out);
         return o;
       }},
      {"MaskWithOriginal",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         MaskWithOriginal(s.gray.data(), s.binary.data(), out.data(), s.xsize, s.ysize);
         Outputs o;
         o.Add(out);
         return o;
       }},
      {"Histogram2D",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         Histogram2D(s.r.data(), s.g.data(), out.data(), s.xsize, s.ysize);
         Outputs o;
         o.Add(out);
         return o;
       }},
      {"ColorExtract", ColourToThree([](const Scene& s, auto r, auto g, auto b) {
         ColorExtract(s.r.data(), s.g.data(), s.b.data(), r, g, b, s.xsize, s.ysize, 30, 200, 0,
                      128, 64, 255);
       })},
      {"ColorDifference",
       [](const Scene& s) {
         Ints y = OutInts(s), ry = OutInts(s), by = OutInts(s);
         ColorDifference(s.r.data(), s.g.data(), s.b.data(), y.data(), ry.data(), by.data(),
                         s.xsize, s.ysize);
         Outputs o;
         o.Add(y);
         o.Add(ry);
         o.Add(by);
         return o;
       }},
      {"SaturationHue",
       [](const Scene& s) {
         Ints sat = OutInts(s), hue = OutInts(s);
         SaturationHue(s.u.data(), s.v.data(), sat.data(), hue.data(), s.xsize, s.ysize);
         Outputs o;
         o.Add(sat);
         o.Add(hue);
         return o;
       }},
      {"HueDistanceImage",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         HueDistanceImage(s.sat.data(), s.hue.data(), out.data(), s.xsize, s.ysize, 123.4);
         Outputs o;
         o.Add(out);
         return o;
       }},
      {"SaturationImage",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         Outputs o;
         // The call fills out as well as returning a value, so it has to come before out is added.
         o.Add(SaturationImage(s.sat.data(), out.data(), s.xsize, s.ysize));
         o.Add(out);
         return o;
       }},
      {"ClipToByte",
       [](const Scene& s) {
         Bytes out = OutPlane(s);
         // The u plane is drawn from -300 to 300, so values below 0, within the byte range and
         // above 255 can all occur.
         ClipToByte(s.u.data(), out.data(), s.xsize, s.ysize);
         Outputs o;
         o.Add(out);
         return o;
       }},
      {"ModifyLumSatHue",
       [](const Scene& s) {
         Ints y = OutInts(s), sat = OutInts(s), hue = OutInts(s);
         ModifyLumSatHue(s.lum.data(), s.sat.data(), s.hue.data(), y.data(), sat.data(), hue.data(),
                         s.xsize, s.ysize, 1.3f, 0.7f, 95.5f);
         Outputs o;
         o.Add(y);
         o.Add(sat);
         o.Add(hue);
         return o;
       }},
      {"HueToColorDifference",
       [](const Scene& s) {
         Ints ry = OutInts(s), by = OutInts(s);
         HueToColorDifference(s.sat.data(), s.hue.data(), ry.data(), by.data(), s.xsize, s.ysize);
         Outputs o;
         o.Add(ry);
         o.Add(by);
         return o;
       }},
      {"ColorDifferenceToRGB", ColourToThree([](const Scene& s, auto r, auto g, auto b) {
         ColorDifferenceToRGB(s.lum.data(), s.u.data(), s.v.data(), r, g, b, s.xsize, s.ysize);
       })},
      {"HardKey",
       [](const Scene& s) {
         Bytes key = OutPlane(s);
         HardKey(s.r.data(), s.g.data(), s.b.data(), key.data(), s.xsize, s.ysize, -20);
         Outputs o;
         o.Add(key);
         return o;
       }},
      {"SoftKey",
       [](const Scene& s) {
         Bytes key = OutPlane(s);
         SoftKey(s.r.data(), s.g.data(), s.b.data(), key.data(), s.xsize, s.ysize, -60, 40);
         Outputs o;
         o.Add(key);
         return o;
       }},
      {"KeyComposite", ColourToThree([](const Scene& s, auto r, auto g, auto b) {
         KeyComposite(s.r.data(), s.g.data(), s.b.data(), s.r2.data(), s.g2.data(), s.b2.data(),
                      s.key.data(), r, g, b, s.xsize, s.ysize);
       })},
      {"KeyCompositeNoBorder", ColourToThree([](const Scene& s, auto r, auto g, auto b) {
         KeyCompositeNoBorder(s.r.data(), s.g.data(), s.b.data(), s.r2.data(), s.g2.data(),
                              s.b2.data(), s.key.data(), r, g, b, s.xsize, s.ysize);
       })},
      {"ScaleNearest", GrayToGray([](auto in, auto out, int w, int h) {
         ScaleNearest(in, out, w, h, 1.3f, 0.6f);
       })},
      {"ScaleLinear",
       GrayToGray([](auto in, auto out, int w, int h) { ScaleLinear(in, out, w, h, 0.7f, 1.6f); })},
      {"ScaleForward", GrayToGray([](auto in, auto out, int w, int h) {
         // Along a row, centred columns -2 to 2 all truncate onto column 0 (2 * 0.45 = 0.9), and
         // the last one written stays, so the result depends on the order of the writes. Rows
         // spread out instead: row 1 goes to 2 and row 2 to 4, with a gap at row 3.
         ScaleForward(in, out, w, h, 0.45f, 2.2f);  // shrinking rows: several land on one
       })},
      {"Translate",
       GrayToGray([](auto in, auto out, int w, int h) { Translate(in, out, w, h, 2.5f, -3.25f); })},
      {"Rotate", GrayToGray([](auto in, auto out, int w, int h) { Rotate(in, out, w, h, 33.0f); })},
      {"AffineTransform", GrayToGray([](auto in, auto out, int w, int h) {
         AffineTransform(in, out, w, h, -20.0f, 1.2f, 0.8f, 3.0f, -2.0f);
       })},
      {"PerspectiveTransform", GrayToGray([](auto in, auto out, int w, int h) {
         PerspectiveTransform(in, out, w, h, 1.2f, 1.2f, 0.1f, 0.1f, 0.1f, 10.0f, 20.0f, 15.0f,
                              5.0f, 4.0f);
       })},
      {"HoughLine", GrayToGray(HoughLine, true)},
      {"FFT2D", TransformBothWays},
      {"FourierSpectrum",
       GrayToGray([](auto in, auto out, int w, int h) { FourierSpectrum(in, out, w, h); })},
      {"FourierBandFilter", GrayToGray([](auto in, auto out, int w, int h) {
         FourierBandFilter(in, out, w, h, 2, 11);
       })},
      {"FourierBandSpectrum", GrayToGray([](auto in, auto out, int w, int h) {
         FourierBandSpectrum(in, out, w, h, 2, 11);
       })},
      {"Wavelet", WaveletPictures},
  };
  return kernels;
}

// Where two results first differ, for the failure message.
std::string FirstDifference(const Bytes& actual, const Bytes& expected) {
  // Has to come first: the loop runs over the length of actual and indexes expected with the same
  // i.
  if (actual.size() != expected.size()) return "sizes differ";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i])
      return "byte " + std::to_string(i) + " of " + std::to_string(actual.size());
  }
  return "none";
}

struct Size {
  int xsize;
  int ysize;
};

class ThreadCounts : public ::testing::TestWithParam<NamedKernel> {};

// Sizes with no interior, one row or column, odd and even sides, and powers of two for the
// transforms; three seeds each.
TEST_P(ThreadCounts, GiveTheBytesOfOneThread) {
  const Kernel& kernel = GetParam().run;
  const Size sizes[] = {{1, 1}, {2, 3},   {3, 3},   {1, 40},  {40, 1},
                        {7, 5}, {97, 61}, {64, 64}, {128, 32}};
  for (const Size size : sizes) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      // One scene serves the reference run and all threaded runs. Kernels receive it as const, so
      // each run starts from the same input.
      const Scene scene(size.xsize, size.ysize, seed);
      Bytes single;
      {
        // The block ends the life of this object before the smallest bands and the other thread
        // counts are set up, so the reference run is made under the count of one alone.
        const detail::ScopedThreadCount one(1);
        // The Outputs object is a temporary and bytes() refers into it, so the bytes are copied
        // here, before it is destroyed at the end of the statement.
        single = kernel(scene).bytes();
      }
      // Lives to the end of this seed's iteration and so covers all three threaded runs, but not
      // the reference run of the next seed.
      const detail::ScopedSmallestBands smallest;
      for (const int threads : {2, 3, 7}) {
        // The object needs a name: an unnamed temporary would be destroyed at the semicolon,
        // before the kernel runs.
        const detail::ScopedThreadCount count(threads);
        const Bytes parallel = kernel(scene).bytes();
        // Compared with == inside ASSERT_TRUE, since ASSERT_EQ would print the start of both
        // vectors, which need not include the differing byte. The first mismatch leaves the test
        // function, so the remaining sizes, seeds and counts of that kernel are not run; the
        // scoped objects are still destroyed on the way out.
        ASSERT_TRUE(parallel == single)
            << size.xsize << " x " << size.ysize << ", seed " << seed << ", " << threads
            << " threads: first difference at " << FirstDifference(parallel, single);
      }
    }
  }
}

// Each table entry becomes a test of its own, with the kernel's name as suffix, so one failing
// kernel does not hide the others and can be selected with a filter.
INSTANTIATE_TEST_SUITE_P(RowParallelKernels, ThreadCounts, ::testing::ValuesIn(Kernels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quno
