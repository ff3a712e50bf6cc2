// Geometric mapping: shift, rotation, affine and perspective mapping about the image centre.
#pragma once

#include <array>

namespace quno {

// Shift, rotation, affine and perspective mapping of a gray plane about its centre. All four are
// inverse mappings in centred coordinates (hx = xsize / 2, hy = ysize / 2, sample (c, r) at
// (c - hx, r - hy), rows downward): every covered output sample (-hx <= j < hx, -hy <= i < hy)
// takes SampleBilinear at its source position. The last column of an odd width and the last row
// of an odd height are set to 0.

// Bilinear sample of in at the centred source position (xs, ys), 0 .. 255. Each coordinate w
// splits into k (w truncated if w > 0, else w - 1 truncated) and the fraction w - k rounded to a
// float, so an integer w <= 0 takes its sample with weight 1 from k + 1. 0 when (k_x, k_y) lies
// outside -hx .. hx - 1, -hy .. hy - 1 or a coordinate is not finite. A neighbour beyond the
// last covered column or row repeats the edge sample.
unsigned char SampleBilinear(const unsigned char* in, int xsize, int ysize, float xs, float ys);

// Moves the picture shiftX pixels right and shiftY pixels down; fractions interpolate.
void Translate(const unsigned char* in, unsigned char* out, int xsize, int ysize, float shiftX,
               float shiftY);

// Turns the picture by angle degrees about the centre, counterclockwise on the screen.
void Rotate(const unsigned char* in, unsigned char* out, int xsize, int ysize, float angle);

// Magnifies by magX, magY about the centre, then turns by angle degrees (counterclockwise) about
// the pivot (shiftX, shiftY) in centred pixels. With angle 0 the pivot has no effect.
void AffineTransform(const unsigned char* in, unsigned char* out, int xsize, int ysize, float angle,
                     float magX, float magY, float shiftX, float shiftY);

// The picture as a flat object of width 2 in 3-D space (x right, y up), magnified, shifted (in
// half image widths), turned about z, then x, then y (degrees), seen from a viewpoint on the z
// axis and projected onto a screen (both distances in half image widths).
void PerspectiveTransform(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                          float magX, float magY, float shiftX, float shiftY, float shiftZ,
                          float angleZ, float angleX, float angleY, float viewpoint, float screen);

// 4 x 4 matrices of doubles in row-vector convention: a point (x, y, z, 1) maps to (x, y, z, 1) M,
// and in A B the point passes through A first.
using Matrix4 = std::array<std::array<double, 4>, 4>;

Matrix4 MatrixProduct4(const Matrix4& a, const Matrix4& b);

// The inverse mapping of PerspectiveTransform, m0 .. m8: an output position (j, i) shows the
// source (u / w, v / w) with w = m0 j + m1 i + m2, u = m3 j + m4 i + m5, v = m6 j + m7 i + m8.
// The adjugate of the forward mapping, so not divided by its determinant.
std::array<float, 9> PerspectiveMatrix(int xsize, float magX, float magY, float shiftX,
                                       float shiftY, float shiftZ, float angleZ, float angleX,
                                       float angleY, float viewpoint, float screen);

}  // namespace quno
