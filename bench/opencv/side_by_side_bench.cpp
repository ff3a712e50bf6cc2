// QUNO's kernels side by side with OpenCV's nearest calls, in one process, on 2048 x 2048 planes,
// on 1 and 4 threads (QUNO's pool through its thread count, OpenCV's through cv::setNumThreads).
// After the usual report a table gives each QUNO time over the OpenCV time (below 1: QUNO is
// faster) with the range that the fastest and slowest repetitions allow, and QUNO's gain from 1 to
// 4 threads. Pin the process to the cores to be used and repeat:
//
//   taskset -c 0-3 build/bench/quno_opencv_bench --benchmark_repetitions=5
//
// OpenCV computes other roundings, borders and conventions; a pair does the same work, not the
// same bytes. Where OpenCV has no such operation the pair names the calls it takes there.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#if QUNO_WITH_XIMGPROC
#include <opencv2/ximgproc.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_planes.h"
#include "bench/colour_image.h"
#include "imaging/imaging.h"
#include "imaging/thread_pool.h"

namespace {

constexpr int kSize = 2048;
// Finalize looks up the counts 1 and 4 by number, so a change here needs the matching change
// there.
constexpr int kThreadCounts[] = {1, 4};

using Plane = std::vector<unsigned char>;
using IntPlane = std::vector<int>;
using FloatPlane = std::vector<float>;

// The array header refers to the plane's memory without copying or owning it, so the plane must
// outlive it and hold kSize * kSize samples. The cast is there because the constructor takes a
// non-const pointer; results of this function serve as inputs.
cv::Mat Wrap(const Plane& plane) {
  return cv::Mat(kSize, kSize, CV_8U, const_cast<unsigned char*>(plane.data()));
}

// The inputs of both sides, made once: the photograph, its binarization, a colour image and its
// model, and the same as OpenCV arrays.
struct Scene {
  // Members are initialized in declaration order, not in the order written here: count follows
  // gray and precedes the planes sized by it. gray and binary are references, so what Photo and
  // BinaryPhoto return has to outlive the scene.
  Scene()
      : gray(quno::bench::Photo(kSize)),
        binary(quno::bench::BinaryPhoto(kSize)),
        colour(quno::bench::MakeColourImage(kSize, quno::bench::kPhoto)),
        back(quno::bench::MakeColourImage(kSize, quno::bench::kNoise)),
        count(gray.size()),
        key(count),
        y(count),
        ry(count),
        by(count),
        sat(count),
        hue(count) {
    // This call fills ry and by, which SaturationHue reads next, so the two cannot be swapped.
    quno::ColorDifference(colour.r.data(), colour.g.data(), colour.b.data(), y.data(), ry.data(),
                          by.data(), kSize, kSize);
    quno::SaturationHue(ry.data(), by.data(), sat.data(), hue.data(), kSize, kSize);
    quno::SoftKey(colour.r.data(), colour.g.data(), colour.b.data(), key.data(), kSize, kSize, -10,
                  100);
    // The headers share the planes' memory, and merge then copies them into one interleaved array.
    // The channels go in as R, G, B, which is why the conversions below use the RGB codes and not
    // the library's usual BGR order.
    const cv::Mat channels[] = {cv::Mat(kSize, kSize, CV_8U, colour.r.data()),
                                cv::Mat(kSize, kSize, CV_8U, colour.g.data()),
                                cv::Mat(kSize, kSize, CV_8U, colour.b.data())};
    cv::merge(channels, 3, cvColour);
    const cv::Mat backChannels[] = {cv::Mat(kSize, kSize, CV_8U, back.r.data()),
                                    cv::Mat(kSize, kSize, CV_8U, back.g.data()),
                                    cv::Mat(kSize, kSize, CV_8U, back.b.data())};
    cv::merge(backChannels, 3, cvBack);
    // cartToPolar and polarToCart need floating-point input. Converting the integer planes here
    // keeps that cost out of the timed pairs.
    cv::Mat(kSize, kSize, CV_32S, ry.data()).convertTo(cvU, CV_32F);
    cv::Mat(kSize, kSize, CV_32S, by.data()).convertTo(cvV, CV_32F);
    cv::Mat(kSize, kSize, CV_32S, sat.data()).convertTo(cvSat, CV_32F);
    cv::Mat(kSize, kSize, CV_32S, hue.data()).convertTo(cvHue, CV_32F);
    // The key becomes a foreground weight in 0 .. 1 and the background gets the remainder, so both
    // add up to 1. A key of 51 gives 0.2 and 0.8.
    cv::Mat(kSize, kSize, CV_8U, key.data()).convertTo(cvForeWeight, CV_32F, 1.0 / 255);
    cvBackWeight = 1.0f - cvForeWeight;
    cv::Mat ycrcb;
    cv::cvtColor(cvColour, ycrcb, cv::COLOR_RGB2YCrCb);
    cvModel = ycrcb;
    cv::Mat(Wrap(gray)).convertTo(cvGrayFloat, CV_32F);
    cvRing = RingMask(10, 100);
  }

  // 1 inside the ring band 10 .. 100 around the zero frequency, in the uncentred layout of
  // cv::dft, as two channels.
  static cv::Mat RingMask(int inner, int outer) {
    // A complex spectrum stores its real and imaginary parts as two channels. Equal factors in
    // both scale the magnitude and leave the phase alone.
    cv::Mat mask(kSize, kSize, CV_32FC2);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Indices above the middle stand for negative frequencies, so the distance is taken to the
        // nearer end: x = 2047 is 1 away from zero, and x = 1024 is the farthest.
        const int dx = std::min(x, kSize - x);
        const int dy = std::min(y, kSize - y);
        // The distance is truncated before the comparison, so 100.9 counts as 100 and stays in the
        // band, while 9.9 counts as 9 and falls out.
        const int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        const float keep = d >= inner && d <= outer ? 1.0f : 0.0f;
        mask.at<cv::Vec2f>(y, x) = {keep, keep};
      }
    }
    return mask;
  }

  const Plane& gray;
  const Plane& binary;
  quno::bench::ColourImage colour;
  quno::bench::ColourImage back;
  std::size_t count;
  Plane key;
  IntPlane y, ry, by, sat, hue;
  cv::Mat cvColour, cvBack, cvModel, cvU, cvV, cvSat, cvHue, cvForeWeight, cvBackWeight;
  cv::Mat cvGrayFloat, cvRing;
};

// Built on the first call, which comes from Measure ahead of its timed loop. The reference is not
// const because the Fourier pairs write cvGrayFloat again.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Outputs of both sides, kept from one iteration to the next.
struct Outputs {
  // a has to be declared first, since the planes below take their size from it during
  // initialization.
  Plane a = Plane(static_cast<std::size_t>(kSize) * kSize);
  Plane b = Plane(a.size());
  Plane c = Plane(a.size());
  IntPlane i1 = IntPlane(a.size());
  IntPlane i2 = IntPlane(a.size());
  IntPlane i3 = IntPlane(a.size());
  FloatPlane re = FloatPlane(a.size());
  FloatPlane im = FloatPlane(a.size());
  std::array<std::vector<double>, 4> bands;
  std::array<int, 256> hist{};
  // These start empty. The OpenCV calls allocate them on first use and keep the memory while size
  // and type stay the same, so the warm run in Measure takes the allocation out of the timing.
  cv::Mat m1, m2, m3, m4, m5;
};

Outputs& TheOutputs() {
  static Outputs outputs;
  return outputs;
}

using Operation = std::function<void(Scene&, Outputs&)>;

// The kernel name is part of the registered benchmark name and also the key by which Finalize
// finds the times again, so it must be unique in the table.
struct Pair {
  const char* kernel;
  Operation quno;
  Operation opencv;
};

// The centred square of side kSize / mag, whose scaling by mag fills kSize x kSize.
cv::Mat CentralCrop(const cv::Mat& plane, double mag) {
  // For mag = 1.2 the side is 1706 and the offset (2048 - 1706) / 2 = 171. A mag below 1 would
  // make the rectangle larger than the plane. The result is a view into the plane's memory, not a
  // copy.
  const int side = static_cast<int>(kSize / mag);
  const int offset = (kSize - side) / 2;
  return plane(cv::Rect(offset, offset, side, side));
}

// The dft-based pipeline of a log-magnitude picture: spectrum, magnitude, logarithm, scale to
// 0 .. 255, the zero frequency moved to the centre.
void OpenCvSpectrum(const cv::Mat& grayFloat, Outputs& o, const cv::Mat* ring) {
  cv::dft(grayFloat, o.m1, cv::DFT_COMPLEX_OUTPUT);
  // A null ring means the unfiltered spectrum; otherwise the frequencies outside the band are set
  // to zero in place.
  if (ring != nullptr) cv::multiply(o.m1, *ring, o.m1);
  cv::Mat parts[2];
  cv::split(o.m1, parts);
  cv::magnitude(parts[0], parts[1], o.m2);
  // Adding 1 maps a zero magnitude to log 1 = 0. Without it the frequencies cleared by the ring
  // would become minus infinity and spoil the minimum used for scaling.
  o.m2 += 1.0f;
  cv::log(o.m2, o.m2);
  cv::normalize(o.m2, o.m3, 0, 255, cv::NORM_MINMAX, CV_8U);
  const int h = kSize / 2;
  // The quadrants are views into m3, so the copies below rearrange m3 itself. Exchanging the
  // diagonal pairs q0 with q3 and q1 with q2 moves (0, 0) to (1024, 1024). This relies on an even
  // kSize.
  cv::Mat q0 = o.m3(cv::Rect(0, 0, h, h)), q1 = o.m3(cv::Rect(h, 0, h, h));
  cv::Mat q2 = o.m3(cv::Rect(0, h, h, h)), q3 = o.m3(cv::Rect(h, h, h, h));
  // Holds one quadrant during each exchange, because the first copy overwrites its target.
  cv::Mat swap;
  q0.copyTo(swap);
  q3.copyTo(q0);
  swap.copyTo(q3);
  q1.copyTo(swap);
  q2.copyTo(q1);
  swap.copyTo(q2);
}

// Prewitt's compass: the eight rotations of one mask, the largest response.
std::vector<cv::Mat> CompassMasks() {
  // The eight border cells as row and column, clockwise from the top left, so that advancing the
  // start by one turns the mask by 45 degrees.
  const int ring[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}};
  std::vector<cv::Mat> masks;
  for (int turn = 0; turn < 8; ++turn) {
    // A new array is made for each turn because copies of a cv::Mat share their data; one reused
    // mask would leave eight entries with the same content.
    cv::Mat mask(3, 3, CV_32F, cv::Scalar(-1.0f));
    mask.at<float>(1, 1) = -2.0f;
    // Five neighbouring border cells become +1, three stay -1 and the centre is -2. The sum is 5 -
    // 3 - 2 = 0, so flat areas give no response.
    for (int k = 0; k < 5; ++k) {
      const auto& at = ring[(turn + k) % 8];
      mask.at<float>(at[0], at[1]) = 1.0f;
    }
    masks.push_back(mask);
  }
  return masks;
}

// Each call builds the table anew: RegisterPairs copies the operations out of it, and Finalize
// uses just the names. The table's order is also the order of registration and of the ratio rows.
// In both operations the inputs come from the scene and the results go to the shared outputs.
std::vector<Pair> Pairs() {
  using S = Scene;
  using O = Outputs;
  constexpr float kMag = 1.2f;
  return {
    // Gray-level operations
    {"Threshold",
     [](S& s, O& o) { quno::Threshold(s.gray.data(), o.a.data(), kSize, kSize, 100, 1); },
     [](S& s, O& o) { cv::threshold(Wrap(s.gray), o.m1, 99, 255, cv::THRESH_BINARY); }},
        {"ThresholdBetween",
         [](S& s, O& o) {
           quno::ThresholdBetween(s.gray.data(), o.a.data(), kSize, kSize, 80, 160);
         },
         [](S& s, O& o) { cv::inRange(Wrap(s.gray), 80, 160, o.m1); }},
        {"InvertGray",
         [](S& s, O& o) { quno::InvertGray(s.gray.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::bitwise_not(Wrap(s.gray), o.m1); }},
        {"OtsuThreshold",
         [](S& s, O& o) {
           // The call needs a place for the threshold it finds; the value is not used further.
           int t = 0;
           quno::OtsuThreshold(s.gray.data(), o.a.data(), kSize, kSize, &t);
         },
         [](S& s, O& o) {
           // With the Otsu flag the library determines the threshold itself and ignores the 0
           // passed here.
           cv::threshold(Wrap(s.gray), o.m1, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
         }},
        // Roberts: the two diagonal differences as 2 x 2 filters, their magnitude, to 8 bits.
        {"FirstOrderDifferential (Roberts)",
         [](S& s, O& o) {
           quno::FirstOrderDifferential(s.gray.data(), o.a.data(), kSize, kSize, 1.0f);
         },
         [](S& s, O& o) {
           // Static, so the masks are built once, in the warm run, and not in each timed
           // iteration.
           static const cv::Mat diagonal = (cv::Mat_<float>(2, 2) << 1, 0, 0, -1);
           static const cv::Mat antiDiagonal = (cv::Mat_<float>(2, 2) << 0, 1, -1, 0);
           // filter2D correlates without flipping the mask, and the anchor (0, 0) places the pixel
           // at the mask's top left: the response is the pixel minus its lower right neighbour.
           // The float output keeps negative differences for the magnitude.
           cv::filter2D(Wrap(s.gray), o.m1, CV_32F, diagonal, cv::Point(0, 0));
           cv::filter2D(Wrap(s.gray), o.m2, CV_32F, antiDiagonal, cv::Point(0, 0));
           cv::magnitude(o.m1, o.m2, o.m3);
           // The conversion rounds and saturates. The largest magnitude, about 255 * 1.414 = 361,
           // becomes 255.
           o.m3.convertTo(o.m4, CV_8U);
         }},
        {"SecondOrderDifferential",
         [](S& s, O& o) {
           quno::SecondOrderDifferential(s.gray.data(), o.a.data(), kSize, kSize, 1.0f);
         },
         [](S& s, O& o) {
           static const cv::Mat kernel = (cv::Mat_<float>(3, 3) << -1, -1, -2, 8, -2, -1, -1, 0, 0);
           // The weights add up to 0 and responses reach 8 * 255 = 2040 in either direction, so 16
           // signed bits are needed before convertScaleAbs takes the absolute value and saturates
           // it at 255.
           cv::filter2D(Wrap(s.gray), o.m1, CV_16S, kernel);
           cv::convertScaleAbs(o.m1, o.m2);
         }},
        {"PrewittDifferential (compass)",
         [](S& s, O& o) {
           quno::PrewittDifferential(s.gray.data(), o.a.data(), kSize, kSize, 1.0f);
         },
         [](S& s, O& o) {
           static const std::vector<cv::Mat> masks = CompassMasks();
           // The first response seeds the running maximum in m1; the loop then filters into m2 and
           // merges. Responses are signed and reach 5 * 255 = 1275, too much for 8 bits.
           cv::filter2D(Wrap(s.gray), o.m1, CV_16S, masks[0]);
           for (std::size_t k = 1; k < masks.size(); ++k) {
             cv::filter2D(Wrap(s.gray), o.m2, CV_16S, masks[k]);
             cv::max(o.m1, o.m2, o.m1);
           }
           // Even the largest response can be negative: a lone pixel of 255 on black gives -510 in
           // all eight masks. Saturation turns that into 0.
           o.m1.convertTo(o.m3, CV_8U);
         }},
        {"MovingAverage",
         [](S& s, O& o) { quno::MovingAverage(s.gray.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::blur(Wrap(s.gray), o.m1, cv::Size(3, 3)); }},
        {"MedianFilter",
         [](S& s, O& o) { quno::MedianFilter(s.gray.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::medianBlur(Wrap(s.gray), o.m1, 3); }},
        {"Dilation", [](S& s, O& o) { quno::Dilation(s.binary.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::dilate(Wrap(s.binary), o.m1, cv::Mat()); }},
        {"Erosion", [](S& s, O& o) { quno::Erosion(s.binary.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::erode(Wrap(s.binary), o.m1, cv::Mat()); }},
#if QUNO_WITH_XIMGPROC
        // Zhang and Suen's thinning in OpenCV, Hilditch's in QUNO.
        {"Thinning", [](S& s, O& o) { quno::Thinning(s.binary.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::ximgproc::thinning(Wrap(s.binary), o.m1); }},
#endif
        // Histogram
        {"CountHistogram",
         [](S& s, O& o) { quno::CountHistogram(s.gray.data(), kSize, kSize, o.hist.data()); },
         [](S& s, O& o) {
           const int channels[] = {0};
           const int bins[] = {256};
           // The upper bound is exclusive, so 0 .. 256 in 256 bins gives one bin per gray level.
           const float range[] = {0, 256};
           const float* ranges[] = {range};
           const cv::Mat image = Wrap(s.gray);
           cv::calcHist(&image, 1, channels, cv::Mat(), o.m1, 1, bins, ranges);
         }},
        {"ScaleBrightness",
         [](S& s, O& o) { quno::ScaleBrightness(s.gray.data(), o.a.data(), kSize, kSize, 1.3f); },
         [](S& s, O& o) { Wrap(s.gray).convertTo(o.m1, CV_8U, 1.3); }},
        {"StretchRange",
         [](S& s, O& o) { quno::StretchRange(s.gray.data(), o.a.data(), kSize, kSize, 200, 30); },
         [](S& s, O& o) { cv::normalize(Wrap(s.gray), o.m1, 0, 255, cv::NORM_MINMAX); }},
        // Exact equalization in QUNO, the classic cumulative table in OpenCV.
        {"EqualizeHistogram",
         [](S& s, O& o) {
           // The histogram is consumed by equalization and must be counted again before each call.
           // That is also fair to the comparison, since equalizeHist counts for itself.
           quno::CountHistogram(s.gray.data(), kSize, kSize, o.hist.data());
           quno::EqualizeHistogram(s.gray.data(), o.a.data(), kSize, kSize, o.hist.data());
         },
         [](S& s, O& o) { cv::equalizeHist(Wrap(s.gray), o.m1); }},
        // Shape features
        {"LabelRegions",
         [](S& s, O& o) {
           // Receives the number of regions, which is not used further. QUNO writes its labels to
           // a byte plane, OpenCV 32-bit labels with 8-connected neighbours.
           int count = 0;
           quno::LabelRegions(s.binary.data(), o.a.data(), kSize, kSize, &count);
         },
         [](S& s, O& o) { cv::connectedComponents(Wrap(s.binary), o.m1, 8, CV_32S); }},
        // Colour processing
        {"ColorDifference (model)",
         [](S& s, O& o) {
           quno::ColorDifference(s.colour.r.data(), s.colour.g.data(), s.colour.b.data(),
                                 o.i1.data(), o.i2.data(), o.i3.data(), kSize, kSize);
         },
         [](S& s, O& o) { cv::cvtColor(s.cvColour, o.m1, cv::COLOR_RGB2YCrCb); }},
        {"SaturationHue (model)",
         [](S& s, O& o) {
           // On the OpenCV side by is the x and ry the y coordinate, so the angle is that of (by,
           // ry), in degrees. Its float inputs were prepared in the scene.
           quno::SaturationHue(s.ry.data(), s.by.data(), o.i1.data(), o.i2.data(), kSize, kSize);
         },
         [](S& s, O& o) { cv::cartToPolar(s.cvV, s.cvU, o.m1, o.m2, true); }},
        {"ClipToByte", [](S& s, O& o) { quno::ClipToByte(s.ry.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) { cv::Mat(kSize, kSize, CV_32S, s.ry.data()).convertTo(o.m1, CV_8U); }},
        {"SaturationImage",
         [](S& s, O& o) { quno::SaturationImage(s.sat.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) {
           cv::normalize(cv::Mat(kSize, kSize, CV_32S, s.sat.data()), o.m1, 0, 255, cv::NORM_MINMAX,
                         CV_8U);
         }},
        {"HueToColorDifference",
         [](S& s, O& o) {
           quno::HueToColorDifference(s.sat.data(), s.hue.data(), o.i1.data(), o.i2.data(), kSize,
                                      kSize);
         },
         [](S& s, O& o) { cv::polarToCart(s.cvSat, s.cvHue, o.m1, o.m2, true); }},
        {"ColorDifferenceToRGB",
         [](S& s, O& o) {
           // QUNO writes three separate planes, while OpenCV converts the interleaved cvModel into
           // one interleaved image.
           quno::ColorDifferenceToRGB(s.y.data(), s.ry.data(), s.by.data(), o.a.data(), o.b.data(),
                                      o.c.data(), kSize, kSize);
         },
         [](S& s, O& o) { cv::cvtColor(s.cvModel, o.m1, cv::COLOR_YCrCb2RGB); }},
        {"ColorExtract",
         [](S& s, O& o) {
           quno::ColorExtract(s.colour.r.data(), s.colour.g.data(), s.colour.b.data(), o.a.data(),
                              o.b.data(), o.c.data(), kSize, kSize, 50, 200, 30, 220, 0, 180);
         },
         [](S& s, O& o) {
           // inRange takes all lower bounds together and all upper bounds together, both
           // inclusive, so QUNO's list 50, 200, 30, 220, 0, 180 is regrouped by hand. A change to
           // one side has to be repeated on the other.
           cv::inRange(s.cvColour, cv::Scalar(50, 30, 0), cv::Scalar(200, 220, 180), o.m1);
           o.m2.create(s.cvColour.size(), s.cvColour.type());
           // The masked copy below writes just the selected pixels. Without clearing, the others
           // would keep what an earlier operation left in m2.
           o.m2.setTo(0);
           s.cvColour.copyTo(o.m2, o.m1);
         }},
        {"Histogram2D",
         [](S& s, O& o) {
           quno::Histogram2D(s.colour.r.data(), s.colour.g.data(), o.a.data(), kSize, kSize);
         },
         [](S& s, O& o) {
           // Channels 0 and 1 are red and green, because the scene merged its planes in R, G, B
           // order.
           const int channels[] = {0, 1};
           const int bins[] = {256, 256};
           const float range[] = {0, 256};
           const float* ranges[] = {range, range};
           cv::calcHist(&s.cvColour, 1, channels, cv::Mat(), o.m1, 2, bins, ranges);
         }},
        // d = (R + G) / 2 - B against the threshold: three calls in OpenCV.
        {"HardKey",
         [](S& s, O& o) {
           quno::HardKey(s.colour.r.data(), s.colour.g.data(), s.colour.b.data(), o.a.data(), kSize,
                         kSize, -100);
         },
         [](S& s, O& o) {
           cv::Mat r(kSize, kSize, CV_8U, s.colour.r.data());
           cv::Mat g(kSize, kSize, CV_8U, s.colour.g.data());
           cv::Mat b(kSize, kSize, CV_8U, s.colour.b.data());
           // The difference ranges from -255 to 255, so it is kept in 16 signed bits; an 8-bit
           // result would cut the negative half to 0.
           cv::addWeighted(r, 0.5, g, 0.5, 0.0, o.m1, CV_16S);
           cv::subtract(o.m1, b, o.m1, cv::noArray(), CV_16S);
           // THRESH_BINARY keeps values strictly above the threshold. With whole numbers, -101
           // makes -100 the first value that turns white.
           cv::threshold(o.m1, o.m2, -101, 255, cv::THRESH_BINARY);
         }},
        {"KeyComposite",
         [](S& s, O& o) {
           quno::KeyComposite(s.colour.r.data(), s.colour.g.data(), s.colour.b.data(),
                              s.back.r.data(), s.back.g.data(), s.back.b.data(), s.key.data(),
                              o.a.data(), o.b.data(), o.c.data(), kSize, kSize);
         },
         [](S& s, O& o) {
           // Each pixel is the weighted sum of both images: a key of 51 takes 0.2 of the
           // foreground and 0.8 of the background.
           cv::blendLinear(s.cvColour, s.cvBack, s.cvForeWeight, s.cvBackWeight, o.m1);
         }},
        // Geometric transforms: scaling by 1.2 about the centre fills the plane from its centred
        // part, which the library's resize turns into a 2048 x 2048 image.
        {"ScaleNearest",
         [](S& s, O& o) {
           quno::ScaleNearest(s.gray.data(), o.a.data(), kSize, kSize, kMag, kMag);
         },
         [](S& s, O& o) {
           // The cropped side is a whole number, so the real factor is 2048 / 1706, about 1.2005
           // and not exactly 1.2.
           cv::resize(CentralCrop(Wrap(s.gray), kMag), o.m1, cv::Size(kSize, kSize), 0, 0,
                      cv::INTER_NEAREST);
         }},
        {"ScaleLinear",
         [](S& s, O& o) { quno::ScaleLinear(s.gray.data(), o.a.data(), kSize, kSize, kMag, kMag); },
         [](S& s, O& o) {
           cv::resize(CentralCrop(Wrap(s.gray), kMag), o.m1, cv::Size(kSize, kSize), 0, 0,
                      cv::INTER_LINEAR);
         }},
        {"ScaleForward",
         [](S& s, O& o) {
           quno::ScaleForward(s.gray.data(), o.a.data(), kSize, kSize, kMag, kMag);
         },
         [](S& s, O& o) {
           // The same call as in the ScaleNearest pair, so both rows are measured against one
           // OpenCV workload.
           cv::resize(CentralCrop(Wrap(s.gray), kMag), o.m1, cv::Size(kSize, kSize), 0, 0,
                      cv::INTER_NEAREST);
         }},
        {"Translate",
         [](S& s, O& o) { quno::Translate(s.gray.data(), o.a.data(), kSize, kSize, 1.5f, 2.5f); },
         [](S& s, O& o) {
           // The matrix maps source to output, x + 1.5 and y + 2.5; warpAffine inverts it to find
           // the source of each output pixel.
           const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 1.5, 0, 1, 2.5);
           cv::warpAffine(Wrap(s.gray), o.m1, shift, cv::Size(kSize, kSize));
         }},
        {"Rotate", [](S& s, O& o) { quno::Rotate(s.gray.data(), o.a.data(), kSize, kSize, 10.0f); },
         [](S& s, O& o) {
           const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(kSize / 2, kSize / 2), 10, 1);
           cv::warpAffine(Wrap(s.gray), o.m1, turn, cv::Size(kSize, kSize));
         }},
        {"AffineTransform",
         [](S& s, O& o) {
           quno::AffineTransform(s.gray.data(), o.a.data(), kSize, kSize, 10.0f, kMag, kMag, 1.0f,
                                 1.0f);
         },
         [](S& s, O& o) {
           // One matrix holds both the turn by 10 degrees and the scaling about the centre (1024,
           // 1024), so the image is resampled once.
           const cv::Mat map = cv::getRotationMatrix2D(cv::Point2f(kSize / 2, kSize / 2), 10, kMag);
           cv::warpAffine(Wrap(s.gray), o.m1, map, cv::Size(kSize, kSize));
         }},
        {"PerspectiveTransform",
         [](S& s, O& o) {
           quno::PerspectiveTransform(s.gray.data(), o.a.data(), kSize, kSize, kMag, kMag, 1.0f,
                                      1.0f, 1.0f, 10.0f, 10.0f, 10.0f, 50.0f, 10.0f);
         },
         [](S& s, O& o) {
           // These parameters must stay equal to those of the QUNO call above, or the two sides
           // would warp differently.
           const std::array<float, 9> m = quno::PerspectiveMatrix(
               kSize, kMag, kMag, 1.0f, 1.0f, 1.0f, 10.0f, 10.0f, 10.0f, 50.0f, 10.0f);
           // QUNO's inverse mapping (w, u, v from the output position), as a homography from
           // output to source pixels; the library inverts it back.
           const double h = kSize / 2.0;
           const cv::Matx33d toCentred(1, 0, -h, 0, 1, -h, 0, 0, 1);
           const cv::Matx33d fromCentred(1, 0, h, 0, 1, h, 0, 0, 1);
           // The rows are reordered from w, u, v to u, v, w, because a homography keeps the
           // divisor in its last row.
           const cv::Matx33d inverse(m[3], m[4], m[5], m[6], m[7], m[8], m[0], m[1], m[2]);
           // Read from right to left: move the output pixel to centred coordinates, map it, move
           // the result back. The last step adds h * w to u and v, which is h after the division
           // by w.
           const cv::Matx33d map = fromCentred * inverse * toCentred;
           // WARP_INVERSE_MAP states that the matrix already leads from output to source, so it is
           // applied as given.
           cv::warpPerspective(Wrap(s.gray), o.m1, cv::Mat(map), cv::Size(kSize, kSize),
                               cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
         }},
        // Hough transform: theta in whole degrees, rho in pixels.
        {"HoughLine",
         [](S& s, O& o) { quno::HoughLine(s.binary.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) {
           std::vector<cv::Vec2f> lines;
           // No line on this plane can collect 100000 votes, so the list stays empty. What is
           // timed is the voting and the search for peaks, not the sorting or storing of lines.
           cv::HoughLines(Wrap(s.binary), lines, 1, CV_PI / 180, 100000);
           benchmark::DoNotOptimize(lines.data());
           (void)o;
         }},
        // Frequency-domain transforms
        {"FFT2D (forward)",
         [](S& s, O& o) {
           // The transform works in place and replaces re and im with its result, so both are
           // filled again before each call and the filling is part of the time.
           std::copy(s.gray.begin(), s.gray.end(), o.re.begin());
           std::fill(o.im.begin(), o.im.end(), 0.0f);
           quno::FFT2D(o.re.data(), o.im.data(), +1, kSize, kSize);
         },
         [](S& s, O& o) { cv::dft(s.cvGrayFloat, o.m1, cv::DFT_COMPLEX_OUTPUT); }},
        {"FourierSpectrum",
         [](S& s, O& o) { quno::FourierSpectrum(s.gray.data(), o.a.data(), kSize, kSize); },
         [](S& s, O& o) {
           // The scene already holds these values. Converting again charges OpenCV for the step
           // from bytes to floats, as QUNO's call also starts from bytes, and leaves the array
           // unchanged for the other pairs.
           Wrap(s.gray).convertTo(s.cvGrayFloat, CV_32F);
           OpenCvSpectrum(s.cvGrayFloat, o, nullptr);
         }},
        {"FourierBandFilter",
         [](S& s, O& o) {
           quno::FourierBandFilter(s.gray.data(), o.a.data(), kSize, kSize, 10, 100);
         },
         [](S& s, O& o) {
           Wrap(s.gray).convertTo(s.cvGrayFloat, CV_32F);
           cv::dft(s.cvGrayFloat, o.m1, cv::DFT_COMPLEX_OUTPUT);
           cv::multiply(o.m1, s.cvRing, o.m1);
           // DFT_SCALE divides by the number of samples; otherwise the result would be 2048 * 2048
           // = 4194304 times too large. The ring is symmetric about the zero frequency, so the
           // filtered spectrum still belongs to a real image.
           cv::idft(o.m1, o.m2, cv::DFT_REAL_OUTPUT | cv::DFT_SCALE);
           // The band starts at 10 and so drops the zero frequency, which carries the mean. The
           // samples therefore swing around 0, and saturation cuts the negative ones to 0.
           o.m2.convertTo(o.m3, CV_8U);
         }},
        {"FourierBandSpectrum",
         [](S& s, O& o) {
           quno::FourierBandSpectrum(s.gray.data(), o.a.data(), kSize, kSize, 10, 100);
         },
         [](S& s, O& o) {
           Wrap(s.gray).convertTo(s.cvGrayFloat, CV_32F);
           OpenCvSpectrum(s.cvGrayFloat, o, &s.cvRing);
         }},
        // One level of D4: OpenCV filters the four bands at full resolution (mirrored at the
        // borders, where QUNO wraps around) and keeps every other sample.
        {"WaveletDecompose",
         [](S& s, O& o) {
           // Allocates 1024 * 1024 values per band in the warm run; later calls find the size
           // already right.
           for (auto& band : o.bands)
             band.resize(static_cast<std::size_t>(kSize / 2) * (kSize / 2));
           quno::WaveletDecompose(s.gray.data(), kSize, kSize, o.bands[0].data(), o.bands[1].data(),
                                  o.bands[2].data(), o.bands[3].data());
         },
         [](S& s, O& o) {
           static const cv::Mat low = (cv::Mat_<double>(1, 4) << 0.482962913145, 0.836516303738,
                                       0.224143868042, -0.129409522551);
           // The low-pass weights in reverse order with alternating signs. They add up to 0, so
           // flat areas vanish in the bands that use this filter.
           static const cv::Mat high = (cv::Mat_<double>(1, 4) << -0.129409522551, -0.224143868042,
                                        0.836516303738, -0.482962913145);
           const cv::Mat* filters[2] = {&low, &high};
           for (const cv::Mat* across : filters) {
             for (const cv::Mat* down : filters) {
               // The anchor (0, 0) starts the four taps at the pixel itself and extends them right
               // and down. The 64-bit output matches the doubles of QUNO's bands.
               cv::sepFilter2D(Wrap(s.gray), o.m1, CV_64F, *across, *down, cv::Point(0, 0));
               // Halving with nearest-neighbour sampling picks columns and rows 0, 2, 4 and so on.
               // The four bands overwrite one another in m2, since the time matters here and not
               // the result.
               cv::resize(o.m1, o.m2, cv::Size(kSize / 2, kSize / 2), 0, 0, cv::INTER_NEAREST);
             }
           }
         }},
  };
}

// The caller sets the thread counts first, because the warm run already uses them.
template <typename Fn>
void Measure(benchmark::State& state, Fn run) {
  Scene& scene = TheScene();
  Outputs& outputs = TheOutputs();
  run(scene, outputs);  // warm: first-use tables and outputs
  for (auto _ : state) {
    run(scene, outputs);
    // Forces pending writes to memory. The outputs are static and reachable from elsewhere, so the
    // optimizer cannot discard results written there.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSize) * kSize);
}

// An empty list has no smallest element to dereference. The 0 returned instead is what Times reads
// as not measured.
double Smallest(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
double Largest(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

void RegisterPairs() {
  for (const Pair& pair : Pairs()) {
    for (const int threads : kThreadCounts) {
      // Gives names such as "QUNO/Dilation/threads:4". Find assembles the same text, so the two
      // must change together.
      const std::string suffix = std::string(pair.kernel) + "/threads:" + std::to_string(threads);
      // The operation is captured by copy, because the table from Pairs() is gone by the time the
      // benchmarks run. Wall time is reported since work done on pool threads does not show in the
      // main thread's CPU time.
      benchmark::RegisterBenchmark(("QUNO/" + suffix).c_str(),
                                   [op = pair.quno, threads](benchmark::State& state) {
                                     // OpenCV's workers wait actively for a while after their
                                     // last job; without them, none takes QUNO's cores.
                                     cv::setNumThreads(1);
                                     // A named object, so that it lives until Measure returns; an
                                     // unnamed temporary would end with its own statement.
                                     const quno::detail::ScopedThreadCount count(threads);
                                     Measure(state, op);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->ComputeStatistics("min", Smallest)
          ->ComputeStatistics("max", Largest);
      benchmark::RegisterBenchmark(("OpenCV/" + suffix).c_str(),
                                   [op = pair.opencv, threads](benchmark::State& state) {
                                     // Set in each run, because the QUNO run registered just
                                     // before leaves the library at one thread.
                                     cv::setNumThreads(threads);
                                     Measure(state, op);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->ComputeStatistics("min", Smallest)
          ->ComputeStatistics("max", Largest);
    }
  }
}

// The console report, and then the ratios of the pairs: median time (or the single run's), and
// the extremes of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // function_name is the name as registered, without the suffix that the report adds for real
      // time, so it matches the key built in Find.
      const std::string name = run.run_name.function_name;
      Times& times = times_[name];
      const double ms = run.GetAdjustedRealTime();
      // With repetitions each one overwrites single and the last remains; Middle then prefers the
      // median. Without repetitions there are no aggregates and single is the sole source.
      if (run.run_type == Run::RT_Iteration) {
        times.single = ms;
      } else if (run.aggregate_name == "median") {
        times.median = ms;
      } else if (run.aggregate_name == "min") {
        times.min = ms;
      } else if (run.aggregate_name == "max") {
        times.max = ms;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\nQUNO / OpenCV at %d x %d, median times in ms (range over repetitions)\n",
                 kSize, kSize);
    std::fprintf(out, "%-34s %8s %8s %-17s %8s %8s %-17s %s\n", "kernel", "QUNO 1", "OpenCV 1",
                 "ratio 1", "QUNO 4", "OpenCV 4", "ratio 4", "QUNO 1/4");
    for (const Pair& pair : Pairs()) {
      const Times q1 = Find("QUNO", pair.kernel, 1), o1 = Find("OpenCV", pair.kernel, 1);
      const Times q4 = Find("QUNO", pair.kernel, 4), o4 = Find("OpenCV", pair.kernel, 4);
      // A filter on the command line can leave kernels out. A row appears when QUNO has a time for
      // 1 or 4 threads; times absent from such a row print as 0.000 and their ratio as a dash.
      if (!q1.Known() && !q4.Known()) continue;
      // The last column is the gain from threads: 40 ms on one and 12.5 ms on four give 3.20. It
      // prints 0.00 when either time is absent.
      std::fprintf(out, "%-34s %8.3f %8.3f %-17s %8.3f %8.3f %-17s %.2f\n", pair.kernel,
                   q1.Middle(), o1.Middle(), Ratio(q1, o1).c_str(), q4.Middle(), o4.Middle(),
                   Ratio(q4, o4).c_str(), q4.Known() ? q1.Middle() / q4.Middle() : 0.0);
    }
  }

 private:
  struct Times {
    // Zero stands for not measured, and the functions below fall back on it: without repetitions
    // Low, Middle and High all return the single time.
    double single = 0, median = 0, min = 0, max = 0;
    bool Known() const { return single > 0 || median > 0; }
    double Middle() const { return median > 0 ? median : single; }
    double Low() const { return min > 0 ? min : Middle(); }
    double High() const { return max > 0 ? max : Middle(); }
  };

  Times Find(const char* side, const char* kernel, int threads) const {
    const auto it =
        times_.find(std::string(side) + "/" + kernel + "/threads:" + std::to_string(threads));
    return it == times_.end() ? Times{} : it->second;
  }

  static std::string Ratio(const Times& quno, const Times& opencv) {
    // Also keeps the divisions below away from a zero time.
    if (!quno.Known() || !opencv.Known()) return "-";
    char text[64];
    // The lower end sets QUNO's fastest run against OpenCV's slowest, the upper end the reverse.
    // QUNO at 8, 10, 12 ms against OpenCV at 16, 20, 24 ms prints "0.50 (0.33-0.75)".
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", quno.Middle() / opencv.Middle(),
                  quno.Low() / opencv.High(), quno.High() / opencv.Low());
    return text;
  }

  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // Removes the options the library knows from argv, so whatever is left is unknown and ends the
  // program with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Must come before the run, since these benchmarks are registered here and not by static macros.
  // Nothing is measured yet: the scene is made when the first benchmark starts.
  RegisterPairs();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
