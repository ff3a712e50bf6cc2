// Colour processing as the colour transform, colour segmentation and compositing dialogs and
// quno-cli run it: the luminance / colour-difference model of an image with its pictures and
// their rules, the transformed image, extraction by channel ranges, and blue-screen keys and
// composites.
#pragma once

#include "operations/memory.h"
#include "operations/planes.h"

namespace quno {

// Y, R-Y, B-Y, saturation and hue of every pixel of one image, in integer planes.
struct ColourModel {
  int xsize = 0;
  int ysize = 0;
  IntPlane y, ry, by, sat, hue;

  void Free();
};

// The model of an image, its five planes sized through memory; false when they cannot be had.
bool ComputeColourModel(ColourView image, ColourModel& model, MemoryPolicy& memory = PlainMemory());

// A plane of the model as a picture: below 0 black, above 255 white.
void ClippedPicture(const ColourModel& model, const IntPlane& plane, unsigned char* out);
// The saturation stretched from its smallest to its largest value onto 0 .. 255. A saturation
// that is the same everywhere has no range to stretch: the picture is black.
void SaturationPicture(const ColourModel& model, unsigned char* out);
// The reference colour of the hue picture.
struct HueReference {
  int red = 255;
  int green = 0;
  int blue = 0;
};
// 255 at the hue of the reference colour, 0 opposite it, 0 where there is no saturation. The
// reference components count by their low eight bits: 300 acts as 44.
void HuePicture(const ColourModel& model, int red, int green, int blue, unsigned char* out);

// The gray pictures of the colour transform dialog, in the order of quno-cli's choices.
enum class ColourTransformPicture {
  Luminance,
  RedDifference,
  BlueDifference,
  Saturation,
  Hue,
  Red,
  Green,
  Blue
};
// One of them: a primary of the image, or a picture of its model with the reference colour.
void ColourTransformPictureOf(ColourView image, const ColourModel& model,
                              ColourTransformPicture picture, const HueReference& reference,
                              unsigned char* out);

struct ColourTransformParameters {
  float luminanceGain = 1.0f;
  float saturationGain = 1.0f;
  float hueShift = 45.0f;  // degrees
};

// The image rebuilt from its model with the luminance and the saturation scaled and the hue
// rotated: changed holds the model after the change, sized through memory like the three result
// planes; false when they cannot be had. Always from model, so that changes do not accumulate.
bool TransformColours(const ColourModel& model, const ColourTransformParameters& parameters,
                      ColourModel& changed, Plane& red, Plane& green, Plane& blue,
                      MemoryPolicy& memory = PlainMemory());

// The ranges of colour segmentation: a pixel is kept when each channel lies in its range, both
// ends included.
struct ColourRanges {
  int redMin = 100, redMax = 255;
  int greenMin = 100, greenMax = 255;
  int blueMin = 100, blueMax = 255;
};
// The two-dimensional histogram of red (across) against green or blue (upwards).
enum class VerticalChannel { Green, Blue };
void Histogram2DOf(ColourView image, VerticalChannel vertical, unsigned char* out);

void ExtractColours(ColourView image, const ColourRanges& ranges, unsigned char* red,
                    unsigned char* green, unsigned char* blue);

// Blue-screen compositing. Both keys are computed from the foreground.
enum class KeyKind { Hard, Soft };
struct KeyThresholds {
  int hard = -100;    // the hard key's threshold
  int softMin = -10;  // the soft key's lower and upper thresholds
  int softMax = 100;
};
void ComputeKey(ColourView foreground, KeyKind kind, const KeyThresholds& thresholds,
                unsigned char* key);
// The foreground over the background by the key; without border, the foreground's green stands
// in for its three channels where the key lies strictly between 0 and 255.
void CompositeByKey(ColourView foreground, ColourView background, const unsigned char* key,
                    bool withoutBorder, unsigned char* red, unsigned char* green,
                    unsigned char* blue);

}  // namespace quno
