// Hough line detection: the strongest line, and the strongest line through a known point.
#pragma once

#include <vector>

namespace quno {

// Straight-line detection on binary planes (white 255 on black). Both operations copy in to out
// and draw the strongest line over it in gray 128; only 255 counts as white.

// Classic (theta, rho) Hough transform: every white pixel votes for theta = 0 .. 179 degrees with
// rho = |x cos theta + y sin theta| truncated toward zero, so lines on both sides of the origin
// share counters. The single strongest counter wins; among equal counts the smallest rho, then
// the smallest theta. Every pixel whose own truncated |x cos + y sin| equals the winning rho is
// drawn. A plane without white pixels draws column 0 (theta 0, rho 0).
void HoughLine(const unsigned char* in, unsigned char* out, int xsize, int ysize);

// Strongest line through the point (x0, y0), which may lie anywhere, also outside the plane: a
// one-parameter Hough search on the line's slope, refined coarse to fine. The line is drawn with
// one pixel per row; a slope of exactly 0 draws nothing. The point itself is not marked.
void HoughLineThroughPoint(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                           int x0, int y0);

// Cross mark of a known point in gray 128: column x0 for the rows y0 - 10 .. y0 + 9, then row y0
// for the columns x0 - 10 .. x0 + 9, leaving out what falls outside the plane.
void DrawPointMark(unsigned char* plane, int xsize, int ysize, int x0, int y0);

namespace detail {

// The winning counter of HoughLine's accumulator.
struct HoughPeak {
  int theta = 0;  // degrees, 0 .. 179
  int rho = 0;
  bool operator==(const HoughPeak&) const = default;
};

HoughPeak StrongestHoughLine(const unsigned char* in, int xsize, int ysize);

// Sets to 128 every sample of plane whose truncated |x cos theta + y sin theta| equals rho.
void DrawHoughLine(unsigned char* plane, int xsize, int ysize, HoughPeak line);

// The slope of the line from (x0, y0) to (x, y), folded into -1 .. 3: -1 .. 1 holds flat lines by
// their slope, 1 .. 3 steep lines by their inverse slope plus 2, and 2 the vertical line (also for
// the point itself). Coordinates are image columns and rows, rows downward.
float SlopeParameter(int x, int y, int x0, int y0);

// The slope parameters of the white pixels of in, in raster order.
std::vector<float> SlopeParameters(const unsigned char* in, int xsize, int ysize, int x0, int y0);

// Coarse-to-fine search of the fullest slope parameter: ten bins per pass, refined around the
// winner until a bin is no wider than 0.05. Returns the lower edge of the winning bin of the last
// pass (-1.9838 when values is empty).
float SearchSlopeParameter(std::vector<float> values);

// The slope (rows per column) of a slope parameter; 9999 stands for the vertical line.
float SlopeOfParameter(float parameter);

}  // namespace detail

}  // namespace quno
