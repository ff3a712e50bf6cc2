#include "imaging/floating_point.h"

#include "imaging/binarization.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>

#include "imaging/histogram.h"
#include "imaging/plane_window.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

constexpr int kLevels = 256;
constexpr unsigned char kWhite = 255;
constexpr unsigned char kBlack = 0;

// 255 where the sample lies in base .. base + span: one unsigned byte compare per sample (sample -
// base wraps below base), which the compiler turns into vector compares.
QUNO_VECTOR_LOOP void WhiteWithinSpan(const unsigned char* in, unsigned char* out,
                                      std::size_t count, unsigned char base, unsigned char span) {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<unsigned char>(in[i] - base) <= span ? kWhite : kBlack;
  }
}

QUNO_VECTOR_LOOP void InvertSamples(const unsigned char* in, unsigned char* out,
                                    std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(kWhite - in[i]);
}

// 255 where low <= sample <= high, else 0, for any pair of ints. The range is first narrowed to the
// levels 0 .. 255 that samples can take.
void WhiteWithin(const unsigned char* in, unsigned char* out, std::size_t count, int low,
                 int high) {
  const int first = std::max(low, 0);
  const int last = std::min(high, kLevels - 1);
  if (first > last) {
    std::fill(out, out + count, kBlack);
    return;
  }
  const auto base = static_cast<unsigned char>(first);
  const auto span = static_cast<unsigned char>(last - first);
  detail::ForEachSampleBand(count, detail::Work::kStream, [=](std::size_t begin, std::size_t end) {
    detail::Vectorised<WhiteWithinSpan>(in + begin, out + begin, end - begin, base, span);
  });
}

// Between-class variance of the split "levels <= t | levels > t": double values, extended
// intermediates. The class sums are exact in double (integer counts far below 2^53), so running
// sums equal sums recomputed from level 0 for every t.
double BetweenClassVariance(double total, double totalMoment, double lowerCount,
                            double lowerMoment) {
  using Extended = long double;
  const double upperCount = total - lowerCount;
  const double lowerMean =
      lowerCount == 0 ? 0.0 : static_cast<double>(Extended{lowerMoment} / lowerCount);
  const double upperMean =
      upperCount == 0 ? 0.0
                      : static_cast<double>((Extended{totalMoment} - lowerMoment) / upperCount);
  const Extended meanGap = Extended{lowerMean} - upperMean;
  return static_cast<double>(Extended{lowerCount} * upperCount * meanGap * meanGap);
}

}  // namespace

void Threshold(const unsigned char* in, unsigned char* out, int xsize, int ysize, int threshold,
               int mode) {
  const std::size_t count = detail::SampleCount(xsize, ysize);
  if (mode == 0) {
    WhiteWithin(in, out, count, INT_MIN, threshold);
  } else {
    WhiteWithin(in, out, count, threshold, INT_MAX);
  }
}

void ThresholdBetween(const unsigned char* in, unsigned char* out, int xsize, int ysize, int low,
                      int high) {
  WhiteWithin(in, out, detail::SampleCount(xsize, ysize), low, high);
}

namespace detail {

// Otsu's method: the level that maximises the between-class variance. The search starts from
// 128 and only a strictly larger variance replaces the candidate, so ties keep 128 if it is among
// them and otherwise the smallest level.
int OtsuLevel(const int* histogram) {
  double total = 0.0;
  double totalMoment = 0.0;
  for (int level = 0; level < kLevels; ++level) {
    total += histogram[level];
    totalMoment += static_cast<double>(level) * histogram[level];
  }

  std::array<double, kLevels> variance{};
  double lowerCount = 0.0;
  double lowerMoment = 0.0;
  for (int level = 0; level < kLevels; ++level) {
    lowerCount += histogram[level];
    lowerMoment += static_cast<double>(level) * histogram[level];
    variance[level] = BetweenClassVariance(total, totalMoment, lowerCount, lowerMoment);
  }

  constexpr int kStartLevel = 128;
  int best = kStartLevel;
  for (int level = 0; level < kLevels; ++level) {
    if (variance[level] > variance[best]) best = level;
  }
  return best;
}

}  // namespace detail

void OtsuThreshold(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                   int* threshold) {
  std::array<int, kLevels> histogram{};
  CountHistogram(in, xsize, ysize, histogram.data());
  const int level = detail::OtsuLevel(histogram.data());
  if (threshold != nullptr) *threshold = level;
  // The threshold level itself was counted in the lower class but becomes white here.
  Threshold(in, out, xsize, ysize, level, 1);
}

void InvertGray(const unsigned char* in, unsigned char* out, int xsize, int ysize) {
  const std::size_t count = detail::SampleCount(xsize, ysize);
  detail::ForEachSampleBand(count, detail::Work::kStream, [=](std::size_t begin, std::size_t end) {
    detail::Vectorised<InvertSamples>(in + begin, out + begin, end - begin);
  });
}

}  // namespace quno
