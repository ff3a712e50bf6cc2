#include "imaging/floating_point.h"

#include "imaging/geometric_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "imaging/centred_grid.h"
#include "imaging/thread_pool.h"
#include "imaging/vector_targets.h"

namespace quno {
namespace {

using detail::CentredPlane;

// Cosine and sine of an angle in degrees, each rounded to a float: the source positions, and
// with them the interpolated samples, depend on these roundings. Held as doubles because every
// product with them is taken in double precision.
struct Turn {
  double c;
  double s;
};

Turn TurnOf(float degrees) {
  const double radians = detail::Radians(degrees);
  return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

Matrix4 Identity4() {
  Matrix4 m{};
  for (int k = 0; k < 4; ++k) m[k][k] = 1.0;
  return m;
}

Matrix4 Diagonal4(double x, double y) {
  Matrix4 m = Identity4();
  m[0][0] = x;
  m[1][1] = y;
  return m;
}

// The mappings that are not separable compute the source positions of a run of output samples,
// then sample the run in passes over small arrays (confine, split, gather, blend), so that the
// arithmetic passes vectorise. Each sample equals CentredPlane::Sample at its position. The passes
// compare coordinates with hx and hy as floats, take k as a float and address samples with int
// offsets, all exact while the half sizes are at most 2^24 and the plane has at most INT_MAX
// samples; larger planes are sampled one position at a time.
constexpr int kRunLength = 512;
constexpr int kTileRows = 32;  // see MapRuns

bool FitsRunSampler(int xsize, int ysize) {
  constexpr int kExactFloatIntegers = 1 << 24;
  return xsize / 2 <= kExactFloatIntegers && ysize / 2 <= kExactFloatIntegers &&
         static_cast<long long>(xsize) * ysize <= std::numeric_limits<int>::max();
}

class RunSampler {
 public:
  RunSampler(const unsigned char* in, int xsize, int ysize) : plane_(in, xsize, ysize) {}

  // Samples count <= kRunLength positions (xs[n], ys[n]) into out[n]. The plane has at least one
  // covered sample (hx, hy >= 1).
  void Sample(const float* xs, const float* ys, int count, unsigned char* out) {
    Confine(xs, ys, count);
    Split(count);
    Gather(count);
    Blend(count, out);
  }

 private:
  // A coordinate w splits into a sample inside exactly for -half < w < half, that is |w| < half
  // (false for NaN). A position outside is replaced by (0, 0), which keeps the later passes
  // inside the plane and finite; Blend discards it.
  void Confine(const float* xs, const float* ys, int count) {
    const float hx = static_cast<float>(plane_.hx);
    const float hy = static_cast<float>(plane_.hy);
    for (int n = 0; n < count; ++n) {
      const int inside = (std::fabs(xs[n]) < hx) & (std::fabs(ys[n]) < hy);
      inside_[n] = inside;
      fx_[n] = inside ? xs[n] : 0.0f;
      fy_[n] = inside ? ys[n] : 0.0f;
    }
  }

  // detail::SplitSampleCoordinate without branches, in a loop of its own (a conversion after the
  // select of Confine would be moved into a branch): for w <= 0, (w - 1) truncated is w truncated
  // minus 1, and the float subtraction w - k rounds the exact difference once, as the rule does.
  // Then the offset of the first neighbour and the steps to the others; a neighbour beyond the
  // last covered column or row repeats the edge.
  void Split(int count) {
    const int lastColumn = plane_.hx - 1;
    const int lastRow = plane_.hy - 1;
    const int stride = static_cast<int>(plane_.stride);
    for (int n = 0; n < count; ++n) {
      const int kx = static_cast<int>(fx_[n]) - static_cast<int>(fx_[n] <= 0.0f);
      const int ky = static_cast<int>(fy_[n]) - static_cast<int>(fy_[n] <= 0.0f);
      fx_[n] -= static_cast<float>(kx);
      fy_[n] -= static_cast<float>(ky);
      offset_[n] = ky * stride + kx;
      right_[n] = kx < lastColumn ? 1 : 0;
      down_[n] = ky < lastRow ? stride : 0;
    }
  }

  // The two neighbours of a position in one row, a0 and the one to its right, as a pair (a0 in
  // the low byte). Where the right neighbour repeats the edge (right 0), the pair is read one
  // sample to the left, which lies inside the plane too, and its high byte doubled.
  static int PairAt(const unsigned char* a0, int right) {
    const unsigned char* p = a0 + (right - 1);
    const int pair = p[0] | p[1] << 8;
    return right != 0 ? pair : (pair >> 8) * 0x101;
  }

  // The four neighbours of every position as two pairs, read one by one (there is no vector
  // gather to leave it to), so that the blend can work on plain arrays and vectorise.
  void Gather(int count) {
    for (int n = 0; n < count; ++n) {
      const unsigned char* a00 = plane_.centre + offset_[n];
      upper_[n] = PairAt(a00, right_[n]);
      lower_[n] = PairAt(a00 + down_[n], right_[n]);
    }
  }

  // detail::Blend of the four neighbours, 0 where the position lies outside. The weights are at
  // least 0 and sum to 1 up to rounding, so the value stays below 256 and its truncation needs no
  // clamp.
  void Blend(int count, unsigned char* out) const {
    for (int n = 0; n < count; ++n) {
      const double keepX = 1.0 - fx_[n];
      const double takeX = fx_[n];
      const double keepY = 1.0 - fy_[n];
      const double takeY = fy_[n];
      const double upper = keepX * (upper_[n] & 0xFF) + takeX * (upper_[n] >> 8);
      const double lower = keepX * (lower_[n] & 0xFF) + takeX * (lower_[n] >> 8);
      const int value = static_cast<int>(upper * keepY + lower * takeY);
      out[n] = static_cast<unsigned char>(value & -inside_[n]);
    }
  }

  detail::CentredGeometry plane_;
  int inside_[kRunLength];
  float fx_[kRunLength];  // the confined position, then its fraction
  float fy_[kRunLength];
  int offset_[kRunLength];
  int right_[kRunLength];
  int down_[kRunLength];
  int upper_[kRunLength];  // the neighbours in the row of the position, see PairAt
  int lower_[kRunLength];  // and in the row below
};

// The output rows i0 .. i1 - 1 (centred) of the tile rows of a band, sampled run by run; also
// compiled for wider vectors, the position and the sampling loops with them.
template <typename PositionsFn>
QUNO_VECTOR_LOOP void MapTileRows(const CentredPlane& plane, bool inRuns, RunSampler& sampler,
                                  int i0, int i1, int hx, int hy, unsigned char* out,
                                  std::ptrdiff_t stride, const PositionsFn& positionsOf) {
  float xs[kRunLength];
  float ys[kRunLength];
  for (int tile = i0; tile < i1; tile += kTileRows) {
    const int tileEnd = std::min(i1, tile + kTileRows);
    for (int j0 = -hx; j0 < hx; j0 += kRunLength) {
      const int count = std::min(kRunLength, hx - j0);
      for (int i = tile; i < tileEnd; ++i) {
        unsigned char* target = out + (i + hy) * stride + (j0 + hx);
        positionsOf(i, j0, count, xs, ys);
        if (inRuns) {
          sampler.Sample(xs, ys, count, target);
        } else {
          for (int n = 0; n < count; ++n) target[n] = plane.Sample(xs[n], ys[n]);
        }
      }
    }
  }
}

// Fills every covered output sample from the source positions that positionsOf(i, j0, count, xs,
// ys) gives for the output positions (j0 .. j0 + count - 1, i); the uncovered last column and row
// become 0. Each output sample depends only on its own position, so the output is visited in tiles
// of kTileRows rows and kRunLength columns: a rotated or tilted tile reads a compact piece of the
// input, which stays in the cache, where a whole output row reads a long diagonal.
template <typename PositionsFn>
void MapRuns(const unsigned char* in, unsigned char* out, int xsize, int ysize,
             PositionsFn positionsOf) {
  if (xsize <= 0 || ysize <= 0) return;
  const bool inRuns = FitsRunSampler(xsize, ysize);
  const CentredPlane plane(in, xsize, ysize);
  const int hx = xsize / 2;
  const int hy = ysize / 2;
  const std::ptrdiff_t stride = xsize;
  // Bands of whole tile rows go to the threads, each with a sampler of its own.
  const int tileRows = (2 * hy + kTileRows - 1) / kTileRows;
  const std::size_t tileSamples = static_cast<std::size_t>(kTileRows) * (2 * hx);
  detail::ForEachRowBand(0, tileRows, tileSamples, detail::Work::kHeavy, [&](int first, int end) {
    RunSampler sampler(in, xsize, ysize);
    detail::Vectorised<MapTileRows<PositionsFn>>(plane, inRuns, sampler, -hy + first * kTileRows,
                                                 std::min(hy, -hy + end * kTileRows), hx, hy, out,
                                                 stride, positionsOf);
  });
  detail::ClearUncovered(out, xsize, ysize);
}

}  // namespace

unsigned char SampleBilinear(const unsigned char* in, int xsize, int ysize, float xs, float ys) {
  if (xsize <= 0 || ysize <= 0) return 0;  // nothing is inside
  return CentredPlane(in, xsize, ysize).Sample(xs, ys);
}

void Translate(const unsigned char* in, unsigned char* out, int xsize, int ysize, float shiftX,
               float shiftY) {
  if (xsize <= 0 || ysize <= 0) return;
  // The source column depends only on the output column and the row only on the row.
  const auto sourceOf = [](float shift) {
    return [shift](int c) { return static_cast<float>(c - static_cast<double>(shift)); };
  };
  const auto split = detail::SplitSampleCoordinate;
  detail::MapSeparable(in, out, xsize, ysize,
                       detail::AxisTapsTable(xsize / 2, 1, sourceOf(shiftX), split),
                       detail::AxisTapsTable(ysize / 2, xsize, sourceOf(shiftY), split));
}

void Rotate(const unsigned char* in, unsigned char* out, int xsize, int ysize, float angle) {
  const Turn turn = TurnOf(angle);
  MapRuns(in, out, xsize, ysize, [&](int i, int j0, int count, float* xs, float* ys) {
    const double ci = turn.c * i;
    const double si = turn.s * i;
    for (int n = 0; n < count; ++n) {
      const int j = j0 + n;
      ys[n] = static_cast<float>(ci + turn.s * j);
      xs[n] = static_cast<float>(turn.c * j - si);
    }
  });
}

void AffineTransform(const unsigned char* in, unsigned char* out, int xsize, int ysize, float angle,
                     float magX, float magY, float shiftX, float shiftY) {
  const Turn turn = TurnOf(angle);
  const double sx = shiftX;
  const double sy = shiftY;
  const double mx = magX;
  const double my = magY;
  MapRuns(in, out, xsize, ysize, [&](int i, int j0, int count, float* xs, float* ys) {
    // Relative to the pivot, rounded to floats. The column offsets are stored into xs and read
    // back, so that no optimiser can fuse their rounding with the double steps around it (GCC 12
    // drops such roundings in code it vectorises, see imaging/CMakeLists.txt).
    const float di = static_cast<float>(i - sy);
    const double cdi = turn.c * di;
    const double sdi = turn.s * di;
    for (int n = 0; n < count; ++n) xs[n] = static_cast<float>(j0 + n - sx);
    for (int n = 0; n < count; ++n) {
      const float dj = xs[n];
      ys[n] = static_cast<float>((turn.s * dj + cdi + sy) / my);
      xs[n] = static_cast<float>((turn.c * dj - sdi + sx) / mx);
    }
  });
}

void PerspectiveTransform(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                          float magX, float magY, float shiftX, float shiftY, float shiftZ,
                          float angleZ, float angleX, float angleY, float viewpoint, float screen) {
  if (xsize <= 0 || ysize <= 0) return;
  const std::array<float, 9> matrix = PerspectiveMatrix(xsize, magX, magY, shiftX, shiftY, shiftZ,
                                                        angleZ, angleX, angleY, viewpoint, screen);
  double m[9];
  for (int k = 0; k < 9; ++k) m[k] = matrix[k];
  MapRuns(in, out, xsize, ysize, [&m](int i, int j0, int count, float* xs, float* ys) {
    const double wi = m[1] * i;
    const double ui = m[4] * i;
    const double vi = m[7] * i;
    // Every step rounded to a float. The quotients of two floats are divided as floats: rounding
    // the double quotient to a float gives the same value (a double holds more than twice the
    // digits of a float). The sign of w is not tested, and w = 0 gives a position that is not
    // finite, so black.
    for (int n = 0; n < count; ++n) {
      const int j = j0 + n;
      const float w = static_cast<float>(m[0] * j + wi + m[2]);
      const float u = static_cast<float>(m[3] * j + ui + m[5]);
      const float v = static_cast<float>(m[6] * j + vi + m[8]);
      xs[n] = u / w;
      ys[n] = v / w;
    }
  });
}

Matrix4 MatrixProduct4(const Matrix4& a, const Matrix4& b) {
  Matrix4 product{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = a[r][0] * b[0][c];
      for (int k = 1; k < 4; ++k) sum += a[r][k] * b[k][c];
      product[r][c] = sum;
    }
  }
  return product;
}

std::array<float, 9> PerspectiveMatrix(int xsize, float magX, float magY, float shiftX,
                                       float shiftY, float shiftZ, float angleZ, float angleX,
                                       float angleY, float viewpoint, float screen) {
  const double hx = xsize / 2;
  const double rz = detail::Radians(angleZ);
  const double rx = detail::Radians(angleX);
  const double ry = detail::Radians(angleY);

  // Pixels to units of half the width, y turned upward.
  const Matrix4 normalize = Diagonal4(1.0 / hx, -1.0 / hx);
  const Matrix4 magnify = Diagonal4(magX, magY);
  Matrix4 shift = Identity4();
  shift[3] = {shiftX, shiftY, shiftZ, 1.0};
  Matrix4 turnZ = Identity4();
  turnZ[0] = {std::cos(rz), std::sin(rz), 0.0, 0.0};
  turnZ[1] = {-std::sin(rz), std::cos(rz), 0.0, 0.0};
  Matrix4 turnX = Identity4();
  turnX[1] = {0.0, std::cos(rx), std::sin(rx), 0.0};
  turnX[2] = {0.0, -std::sin(rx), std::cos(rx), 0.0};
  Matrix4 turnY = Identity4();
  turnY[0] = {std::cos(ry), 0.0, std::sin(ry), 0.0};
  turnY[2] = {-std::sin(ry), 0.0, std::cos(ry), 0.0};
  // Depth measured from the viewpoint: z becomes viewpoint - z.
  Matrix4 view = Identity4();
  view[2][2] = -1.0;
  view[3][2] = viewpoint;
  // Central projection: the homogeneous weight becomes depth / screen.
  Matrix4 project = Identity4();
  project[2] = {0.0, 0.0, 1.0 / screen, 1.0 / screen};
  project[3] = {0.0, 0.0, -1.0, 0.0};
  // Back to pixels, row axis downward.
  const Matrix4 denormalize = Diagonal4(hx, -hx);

  // Each step multiplies the running product on the right, in this order.
  const Matrix4* const steps[] = {&magnify, &shift, &turnZ,   &turnX,
                                  &turnY,   &view,  &project, &denormalize};
  Matrix4 f = normalize;
  for (const Matrix4* next : steps) f = MatrixProduct4(f, *next);

  // The picture lies at z = 0 and the projected depth is not needed: rows and columns 0, 1 and 3
  // form the forward mapping, each entry rounded to a float.
  const auto a = [&f](int r, int c) { return static_cast<double>(static_cast<float>(f[r][c])); };
  const double a00 = a(0, 0), a01 = a(0, 1), a03 = a(0, 3);
  const double a10 = a(1, 0), a11 = a(1, 1), a13 = a(1, 3);
  const double a30 = a(3, 0), a31 = a(3, 1), a33 = a(3, 3);
  // Its adjugate, each entry computed in double precision and rounded to a float.
  const auto entry = [](double value) { return static_cast<float>(value); };
  return {entry(a01 * a13 - a03 * a11), entry(a10 * a03 - a00 * a13), entry(a00 * a11 - a01 * a10),
          entry(a11 * a33 - a13 * a31), entry(a13 * a30 - a10 * a33), entry(a10 * a31 - a11 * a30),
          entry(a03 * a31 - a01 * a33), entry(a00 * a33 - a03 * a30), entry(a01 * a30 - a00 * a31)};
}

}  // namespace quno
