// Scaling about the image centre: nearest neighbour, bilinear and the forward-mapped wrong one.
#pragma once

namespace quno {

// Scaling about the image centre with separate horizontal and vertical magnifications (above 1
// enlarges, below 1 shrinks; zero, negative and non-finite values run through the same formulas).
// The output has the input's size; it is cleared first, and the last column of an odd width and
// the last row of an odd height stay 0. Positions that take no input sample are 0.

// Inverse mapping: each output sample takes the input sample nearest to where it comes from.
void ScaleNearest(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                  float magY);

// Inverse mapping: each output sample interpolates the four input samples around where it comes
// from.
void ScaleLinear(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                 float magY);

// Forward mapping, the method shown as the wrong one: each input sample is carried to one output
// position, so an enlargement leaves empty rows and columns and, on shrinking, the last input
// sample in raster order that lands on a position wins.
void ScaleForward(const unsigned char* in, unsigned char* out, int xsize, int ysize, float magX,
                  float magY);

}  // namespace quno
