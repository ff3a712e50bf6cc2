// The luminance / colour-difference model of a colour image:
//   Y = 0.3 R + 0.59 G + 0.11 B, the differences R-Y and B-Y,
//   saturation = the length of (B-Y, R-Y), hue = its angle in whole degrees from the B-Y axis
//   towards the R-Y axis (0 .. 359).
// Model values live in integer planes: the layout of a plane with one int per sample.
//
// Every formula is evaluated with extended (long double) intermediates from the double constants,
// rounded once to double and truncated toward zero; the steps that round to a 32-bit float say so.
// The truncated values depend on these roundings: R = 3, G = 0, B = 10 gives R-Y = 0, not 1.
// Integer planes may hold any int: results beyond the int range saturate, never overflow.
#pragma once

namespace quno {

// Y, R-Y and B-Y of every pixel (0 .. 255, -178 .. 178, -226 .. 226); the differences are formed
// from R, G and B, not from the truncated Y.
void ColorDifference(const unsigned char* r, const unsigned char* g, const unsigned char* b, int* y,
                     int* ry, int* by, int xsize, int ysize);

// Saturation floor(sqrt(u^2 + v^2)) of u = R-Y and v = B-Y, and hue trunc(theta) with
// theta = atan2(u, v) * 180 / pi rounded to a float (pi itself rounded to a float), 360 added
// (again rounded to a float) when negative. Hue 0 where the saturation is 0.
void SaturationHue(const int* ry, const int* by, int* sat, int* hue, int xsize, int ysize);

// The hue of one colour in degrees as an unrounded double (0 for gray): the reference of
// HueDistanceImage. A caller holding ints passes their low eight bits (300 acts as 44).
double ReferenceHue(unsigned char r, unsigned char g, unsigned char b);

// 0 where sat <= 0, else trunc(255 - d * 255 / 180) with d the distance of hue from refHue around
// the circle: 255 at the reference hue, 0 opposite it. Only a hue or a reference outside 0 .. 360
// can leave 0 .. 255; such samples are clipped, and a NaN reference gives 0.
void HueDistanceImage(const int* sat, const int* hue, unsigned char* out, int xsize, int ysize,
                      double refHue);

// Stretches the saturation onto 0 .. 255: (S - min) * 255 / (max - min), where the scan for min
// starts at 255 and the one for max at 0. Returns 0, or -1 without writing out when min == max.
int SaturationImage(const int* sat, unsigned char* out, int xsize, int ysize);

// Values below 0 give 0, above 255 give 255; no offset.
void ClipToByte(const int* in, unsigned char* out, int xsize, int ysize);

// y2 = trunc(y * lumGain), sat2 = trunc(sat * satGain), hue2 = trunc(hue + hueShift) brought back
// by at most one 360 in each direction (above 360: minus 360; then below 0: plus 360; 360 stays).
// NaN products give 0.
void ModifyLumSatHue(const int* y, const int* sat, const int* hue, int* y2, int* sat2, int* hue2,
                     int xsize, int ysize, float lumGain, float satGain, float hueShift);

// R-Y = trunc(sin(a) * sat) and B-Y = trunc(cos(a) * sat), with the angle a = hue * pi / 180
// rounded to a float and its sine and cosine taken in double.
void HueToColorDifference(const int* sat, const int* hue, int* ry, int* by, int xsize, int ysize);

// R = Y + (R-Y), B = Y + (B-Y), G = trunc(Y - 0.5084745762711864 (R-Y) - 0.1864406779661017 (B-Y))
// (the doubles nearest 30/59 and 11/59), each clipped to 0 .. 255.
void ColorDifferenceToRGB(const int* y, const int* ry, const int* by, unsigned char* r,
                          unsigned char* g, unsigned char* b, int xsize, int ysize);

}  // namespace quno
