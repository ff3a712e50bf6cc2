// Compositing a foreground taken before a blue backdrop over a background of the same size. A key
// computed from the foreground says per pixel how much of it to keep: 0 shows the background only,
// 255 the foreground only. Both keys judge d = (R + G) / 2 - B (the halving in integers), how far
// blue falls short of the mean of red and green; the backdrop has a strongly negative d.
#pragma once

namespace quno {

// 255 where d >= threshold, else 0.
void HardKey(const unsigned char* r, const unsigned char* g, const unsigned char* b,
             unsigned char* key, int xsize, int ysize, int threshold);

// The ramp (d - lower) * 255 / (upper - lower), truncated toward zero and clipped to 0 .. 255,
// computed in 64 bits so that any thresholds give a defined key. A lower threshold above the upper
// one inverts the ramp; equal thresholds give the step 255 where d >= the threshold, else 0.
void SoftKey(const unsigned char* r, const unsigned char* g, const unsigned char* b,
             unsigned char* key, int xsize, int ysize, int lower, int upper);

// Per pixel and channel (fore * k + back * (255 - k)) / 255, truncated.
void KeyComposite(const unsigned char* fr, const unsigned char* fg, const unsigned char* fb,
                  const unsigned char* br, const unsigned char* bg, const unsigned char* bb,
                  const unsigned char* key, unsigned char* r, unsigned char* g, unsigned char* b,
                  int xsize, int ysize);

// KeyComposite, except that where the key lies strictly between 0 and 255 (the border of the
// foreground) the foreground's green stands in for all three of its channels, which removes the
// blue fringe the backdrop leaves there.
void KeyCompositeNoBorder(const unsigned char* fr, const unsigned char* fg, const unsigned char* fb,
                          const unsigned char* br, const unsigned char* bg, const unsigned char* bb,
                          const unsigned char* key, unsigned char* r, unsigned char* g,
                          unsigned char* b, int xsize, int ysize);

}  // namespace quno
