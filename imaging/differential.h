// Differential edge extraction: Roberts, a second-order kernel and the Prewitt compass.
#pragma once

namespace quno {

// 3 x 3 edge operators. They write only the interior of out (rows and columns 1 .. size - 2);
// the caller owns the frame. Results are scaled by gain and clipped to 0 .. 255.
void FirstOrderDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                            float gain);
void SecondOrderDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                             float gain);
void PrewittDifferential(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                         float gain);

}  // namespace quno
