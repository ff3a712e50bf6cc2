#include "imaging/binarization.h"

#include <array>
#include <cstddef>

#include "imaging/histogram.h"
#include "imaging/plane_window.h"

namespace quno {
namespace {

constexpr int kLevels = 256;
constexpr unsigned char kWhite = 255;
constexpr unsigned char kBlack = 0;

using detail::LevelTable;

// Every rule below is a pure function of the level, so one table per call decides all samples.
template <typename IsWhite>
LevelTable MakeBinaryTable(IsWhite isWhite) {
  return detail::MakeLevelTable([&](int level) { return isWhite(level) ? kWhite : kBlack; });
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
  const LevelTable table =
      mode == 0 ? MakeBinaryTable([threshold](int level) { return level <= threshold; })
                : MakeBinaryTable([threshold](int level) { return level >= threshold; });
  detail::ApplyLevelTable(table, in, out, detail::SampleCount(xsize, ysize));
}

void ThresholdBetween(const unsigned char* in, unsigned char* out, int xsize, int ysize, int low,
                      int high) {
  const LevelTable table =
      MakeBinaryTable([low, high](int level) { return low <= level && level <= high; });
  detail::ApplyLevelTable(table, in, out, detail::SampleCount(xsize, ysize));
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
  const LevelTable table = detail::MakeLevelTable([](int level) { return kWhite - level; });
  detail::ApplyLevelTable(table, in, out, detail::SampleCount(xsize, ysize));
}

}  // namespace quno
