// Noise removal: moving average, median, dilation and erosion on 3 x 3 neighbourhoods.
#pragma once

namespace quno {

// 3 x 3 neighbourhood filters. They write only the interior of out (rows and columns
// 1 .. size - 2); the caller owns the frame.
void MovingAverage(const unsigned char* in, unsigned char* out, int xsize, int ysize);
void MedianFilter(const unsigned char* in, unsigned char* out, int xsize, int ysize);
void Dilation(const unsigned char* in, unsigned char* out, int xsize, int ysize);
void Erosion(const unsigned char* in, unsigned char* out, int xsize, int ysize);

}  // namespace quno
