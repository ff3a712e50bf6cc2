// Internal helpers of the geometric operations (scaling and mappings): centred coordinates, the
// split of a source coordinate into a sample and a fraction, and bilinear blending. Not part of
// the public interface (imaging.h does not include it).
//
// Centred coordinates: hx = xsize / 2 and hy = ysize / 2 in integer division; the sample at column
// c, row r sits at (c - hx, r - hy), rows downward. The covered image is -hx <= x < hx,
// -hy <= y < hy: for an odd width or height the last column or row lies outside it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace quno::detail {

// Magnifications of 0, huge quotients and a screen at distance 0 rely on IEEE arithmetic giving
// infinities and NaN, which then count as positions outside the image.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

// pi rounded to single precision, the value the angle conversions use.
constexpr double kSinglePrecisionPi = 3.1415927410125732;

inline double Radians(float degrees) {
  return degrees * kSinglePrecisionPi / 180.0;
}

// Whether t truncated toward zero lies in -half .. half - 1. NaN and infinities do not, and no
// value outside the int range is ever converted.
inline bool TruncatesInside(double t, int half) {
  return t > -half - 1.0 && t < half;
}

// A source coordinate split into the sample k it starts from and the fraction f toward k + 1.
struct AxisPosition {
  int k;
  float f;
};

// The rule of the bilinear sampling: k = w truncated if w > 0, else (w - 1) truncated, and
// f = w - k rounded to a float. An integer w <= 0 therefore gives k = w - 1 and f = 1. Returns
// whether k lies inside -half .. half - 1, which is the case exactly for -half < w < half; k and
// f are set only then.
inline bool SplitSampleCoordinate(float w, int half, AxisPosition* position) {
  const double value = w;
  if (!(value > -half && value < half)) return false;
  const int k = value > 0 ? static_cast<int>(value) : static_cast<int>(value - 1.0);
  *position = {k, static_cast<float>(value - k)};
  return true;
}

// The rule of bilinear scaling: as SplitSampleCoordinate, but a fraction that rounds to 1 counts
// as the next integer (k + 1, f = 0), so that k is the floor of w and 0 <= f < 1.
inline bool SplitScaleCoordinate(float w, int half, AxisPosition* position) {
  const double value = w;
  if (!(value > -half - 1.0 && value < half)) return false;  // k could not become inside
  int k = value > 0 ? static_cast<int>(value) : static_cast<int>(value - 1.0);
  float f = static_cast<float>(value - k);
  if (f == 1.0f) {
    ++k;
    f = 0.0f;
  }
  if (k < -half || k >= half) return false;
  *position = {k, f};
  return true;
}

// The taps of one axis: where the first sample lies relative to the centre, how far the second
// one is, and the weights 1 - f and f in double precision. A second sample outside the covered
// image (k = half - 1) repeats the edge sample, so that no dark seam appears there; the plane is
// never read outside.
struct AxisTaps {
  std::ptrdiff_t offset;
  std::ptrdiff_t step;
  double keep;  // 1 - f
  double take;  // f
};

inline AxisTaps TapsOf(AxisPosition position, int half, std::ptrdiff_t stride) {
  return {position.k * stride, position.k < half - 1 ? stride : 0, 1.0 - position.f, position.f};
}

// ((1 - fx) A00 + fx A01) (1 - fy) + ((1 - fx) A10 + fx A11) fy in double precision, truncated
// toward zero and clamped to 0 .. 255.
inline unsigned char Blend(const unsigned char* a00, const AxisTaps& x, const AxisTaps& y) {
  const unsigned char* a10 = a00 + y.step;
  const double upper = x.keep * a00[0] + x.take * a00[x.step];
  const double lower = x.keep * a10[0] + x.take * a10[x.step];
  const double value = upper * y.keep + lower * y.take;
  if (!(value > 0.0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<unsigned char>(static_cast<int>(value));
}

// The half sizes of a plane and where its centre sample, centred (0, 0), lies.
struct CentredGeometry {
  CentredGeometry(const unsigned char* plane, int xsize, int ysize)
      : hx(xsize / 2),
        hy(ysize / 2),
        stride(xsize),
        centre(plane + static_cast<std::ptrdiff_t>(hy) * stride + hx) {}

  int hx;
  int hy;
  std::ptrdiff_t stride;
  const unsigned char* centre;
};

// A plane seen in centred coordinates.
class CentredPlane {
 public:
  CentredPlane(const unsigned char* plane, int xsize, int ysize) : g_(plane, xsize, ysize) {}

  // Bilinear sampling at a source position in centred coordinates: 0 where the position does not
  // split into a sample inside the covered image.
  unsigned char Sample(float xs, float ys) const {
    AxisPosition column;
    AxisPosition row;
    if (!SplitSampleCoordinate(xs, g_.hx, &column) || !SplitSampleCoordinate(ys, g_.hy, &row)) {
      return 0;
    }
    const AxisTaps x = TapsOf(column, g_.hx, 1);
    const AxisTaps y = TapsOf(row, g_.hy, g_.stride);
    return Blend(g_.centre + y.offset + x.offset, x, y);
  }

 private:
  CentredGeometry g_;
};

// A coordinate of one axis that may lie outside: taps only where inside.
struct OptionalTaps {
  bool inside;
  AxisTaps taps;
};

// For a mapping whose source column depends only on the output column and whose source row only
// on the output row: the taps of every centred coordinate c = -half .. half - 1 of one axis, the
// source sourceOf(c) (a float) split by split (SplitSampleCoordinate or SplitScaleCoordinate).
template <typename SourceFn, typename SplitFn>
std::vector<OptionalTaps> AxisTapsTable(int half, std::ptrdiff_t stride, SourceFn sourceOf,
                                        SplitFn split) {
  std::vector<OptionalTaps> table(static_cast<std::size_t>(2) * (half > 0 ? half : 0));
  for (int c = -half; c < half; ++c) {
    AxisPosition position{};
    const bool inside = split(sourceOf(c), half, &position);
    table[c + half] = {inside, inside ? TapsOf(position, half, stride) : AxisTaps{}};
  }
  return table;
}

// Sets the last column of an odd width and the last row of an odd height to 0: the geometric
// operations do not map them, and nothing of an earlier result may show through.
inline void ClearUncovered(unsigned char* out, int xsize, int ysize) {
  if (xsize <= 0 || ysize <= 0) return;
  const std::size_t stride = static_cast<std::size_t>(xsize);
  if (xsize % 2 != 0) {
    for (std::size_t r = 0; r < static_cast<std::size_t>(ysize); ++r)
      out[r * stride + stride - 1] = 0;
  }
  if (ysize % 2 != 0) std::fill_n(out + static_cast<std::size_t>(ysize - 1) * stride, stride, 0);
}

// Blends every covered output sample from its column and row taps, 0 where either lies outside;
// the uncovered last column and row become 0. columns and rows come from AxisTapsTable with the
// plane's hx and hy.
void MapSeparable(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                  const std::vector<OptionalTaps>& columns, const std::vector<OptionalTaps>& rows);

}  // namespace quno::detail
