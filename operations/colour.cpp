/*
 * Converts RGB planes into a model of luminance, two colour differences, saturation and hue, draws
 * pictures from it, and turns an altered model back into RGB. ComputeColourModel has to succeed
 * before the model is drawn or passed to TransformColours, which fills a second model and three
 * colour planes. The histogram, colour extraction and keying work directly on RGB and need no
 * model. The per-pixel arithmetic is left to the imaging kernels; the code here sizes the planes,
 * picks the kernel and fixes the order of the steps. Functions that write through a raw pointer
 * expect the caller to have provided the room.
 */
#include "operations/colour.h"

#include <algorithm>

#include "imaging/colour_segmentation.h"
#include "imaging/colour_transform.h"
#include "imaging/compositing.h"

namespace quno {

void ColourModel::Free() {
  // The swap hands each plane's storage to an empty temporary, which releases it at the end of the
  // statement. xsize and ysize stay as they were, so they don't tell whether the model still holds
  // data.
  for (IntPlane* plane : {&y, &ry, &by, &sat, &hue}) IntPlane().swap(*plane);
}

bool ComputeColourModel(ColourView image, ColourModel& model, MemoryPolicy& memory) {
  // On failure the function returns before the sizes are set or a sample is computed, so the model
  // must not be read after false.
  if (!ResizeAll(memory, image.size(), model.y, model.ry, model.by, model.sat, model.hue))
    return false;
  model.xsize = image.xsize;
  model.ysize = image.ysize;
  ColorDifference(image.red, image.green, image.blue, model.y.data(), model.ry.data(),
                  model.by.data(), image.xsize, image.ysize);
  // Reads the ry and by that ColorDifference has just written, so the two calls cannot change
  // places.
  SaturationHue(model.ry.data(), model.by.data(), model.sat.data(), model.hue.data(), image.xsize,
                image.ysize);
  return true;
}

void ClippedPicture(const ColourModel& model, const IntPlane& plane, unsigned char* out) {
  ClipToByte(plane.data(), out, model.xsize, model.ysize);
}

void SaturationPicture(const ColourModel& model, unsigned char* out) {
  // A non-zero return from the kernel is answered by blackening the whole picture, so out does not
  // keep its earlier content.
  if (SaturationImage(model.sat.data(), out, model.xsize, model.ysize) != 0)
    std::fill_n(out, PlaneSamples(model.xsize, model.ysize), 0);
}

void HuePicture(const ColourModel& model, int red, int green, int blue, unsigned char* out) {
  const double reference =
      ReferenceHue(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                   static_cast<unsigned char>(blue));
  HueDistanceImage(model.sat.data(), model.hue.data(), out, model.xsize, model.ysize, reference);
}

// The red, green and blue cases copy from image and never touch the model; the others read only
// the model and take their size from it. Image and model must therefore agree in size for out to
// fit every choice.
void ColourTransformPictureOf(ColourView image, const ColourModel& model,
                              ColourTransformPicture picture, const HueReference& reference,
                              unsigned char* out) {
  const std::size_t samples = image.size();
  switch (picture) {
    case ColourTransformPicture::Red:
      std::copy_n(image.red, samples, out);
      return;
    case ColourTransformPicture::Green:
      std::copy_n(image.green, samples, out);
      return;
    case ColourTransformPicture::Blue:
      std::copy_n(image.blue, samples, out);
      return;
    case ColourTransformPicture::Luminance:
      return ClippedPicture(model, model.y, out);
    case ColourTransformPicture::RedDifference:
      return ClippedPicture(model, model.ry, out);
    case ColourTransformPicture::BlueDifference:
      return ClippedPicture(model, model.by, out);
    case ColourTransformPicture::Saturation:
      return SaturationPicture(model, out);
    case ColourTransformPicture::Hue:
      return HuePicture(model, reference.red, reference.green, reference.blue, out);
  }
}

bool TransformColours(const ColourModel& model, const ColourTransformParameters& parameters,
                      ColourModel& changed, Plane& red, Plane& green, Plane& blue,
                      MemoryPolicy& memory) {
  const std::size_t samples = PlaneSamples(model.xsize, model.ysize);
  // All eight planes are sized before the first kernel runs, so a shortage of memory is reported
  // before any result is computed.
  if (!ResizeAll(memory, samples, changed.y, changed.ry, changed.by, changed.sat, changed.hue) ||
      !ResizeAll(memory, samples, red, green, blue))
    return false;
  changed.xsize = model.xsize;
  changed.ysize = model.ysize;
  const int xsize = model.xsize;
  const int ysize = model.ysize;
  // Only y, sat and hue are taken from the source model; its ry and by are not used, because the
  // changed ones are rebuilt below.
  ModifyLumSatHue(model.y.data(), model.sat.data(), model.hue.data(), changed.y.data(),
                  changed.sat.data(), changed.hue.data(), xsize, ysize, parameters.luminanceGain,
                  parameters.saturationGain, parameters.hueShift);
  // The reverse direction of ComputeColourModel: colour differences now come from saturation and
  // hue. It must follow the gain and shift step and precede the RGB conversion, which reads ry and
  // by.
  HueToColorDifference(changed.sat.data(), changed.hue.data(), changed.ry.data(), changed.by.data(),
                       xsize, ysize);
  ColorDifferenceToRGB(changed.y.data(), changed.ry.data(), changed.by.data(), red.data(),
                       green.data(), blue.data(), xsize, ysize);
  return true;
}

void Histogram2DOf(ColourView image, VerticalChannel vertical, unsigned char* out) {
  // Red is one channel in either case; a value other than Blue selects green as the second.
  Histogram2D(image.red, vertical == VerticalChannel::Blue ? image.blue : image.green, out,
              image.xsize, image.ysize);
}

void ExtractColours(ColourView image, const ColourRanges& ranges, unsigned char* red,
                    unsigned char* green, unsigned char* blue) {
  ColorExtract(image.red, image.green, image.blue, red, green, blue, image.xsize, image.ysize,
               ranges.redMin, ranges.redMax, ranges.greenMin, ranges.greenMax, ranges.blueMin,
               ranges.blueMax);
}

void ComputeKey(ColourView foreground, KeyKind kind, const KeyThresholds& thresholds,
                unsigned char* key) {
  // The hard key uses one threshold and the soft key a pair, so the thresholds of the kind not
  // chosen have no effect.
  if (kind == KeyKind::Hard)
    HardKey(foreground.red, foreground.green, foreground.blue, key, foreground.xsize,
            foreground.ysize, thresholds.hard);
  else
    SoftKey(foreground.red, foreground.green, foreground.blue, key, foreground.xsize,
            foreground.ysize, thresholds.softMin, thresholds.softMax);
}

void CompositeByKey(ColourView foreground, ColourView background, const unsigned char* key,
                    bool withoutBorder, unsigned char* red, unsigned char* green,
                    unsigned char* blue) {
  // Both kernels share one signature, so the choice is a function pointer and the long argument
  // list is written once.
  const auto composite = withoutBorder ? KeyCompositeNoBorder : KeyComposite;
  // The foreground alone gives the dimensions; background and key must have the same layout, since
  // their sizes are not consulted.
  composite(foreground.red, foreground.green, foreground.blue, background.red, background.green,
            background.blue, key, red, green, blue, foreground.xsize, foreground.ysize);
}

}  // namespace quno
