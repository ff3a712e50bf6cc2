/*
 * Builds, from the recipes' typed parameters, the operation name and text values that describe the
 * same run; it is the way back from the functions that read parameters out of an invocation.
 * Numbers become text through the helpers of parameter_values, and enumerations become words
 * through Choice, which looks them up in the operation table. Options that have no bearing on the
 * chosen picture, key or transform are mostly left out.
 */
#include "operations/invocations.h"

#include <algorithm>
#include <stdexcept>

#include "operations/parameter_values.h"

namespace quno {

namespace {

// The choice at index of a parameter of the table: the recipes' enumerations are in the order of
// the choices.
std::string Choice(const char* operation, const char* parameter, int index) {
  // An unknown operation and an unknown parameter both end in a null definition, so the one check
  // below covers them and an index outside the choices. It throws a logic error because only a
  // mismatch between code and table can cause it, not a user's input.
  const OperationDescription* description = FindOperation(operation);
  const Parameter* definition = description ? description->Find(parameter) : nullptr;
  if (!definition || index < 0 || index >= static_cast<int>(definition->choices.size()))
    throw std::logic_error(std::string("no choice ") + std::to_string(index) + " of " + operation +
                           " --" + parameter);
  return definition->choices[static_cast<std::size_t>(index)];
}

// Lets an enumerator be passed without a cast. The cast to int inside selects the plain function
// above, which overload resolution prefers to the template, so this does not call itself.
template <class Enumeration>
std::string Choice(const char* operation, const char* parameter, Enumeration value) {
  return Choice(operation, parameter, static_cast<int>(value));
}

// Repeated bands are dropped and the first occurrence sets the order: bands 2, 0, 2 give the names
// of 2 and 0. The words come from the choices of "zero" for "then-zero" as well, so the two
// options must list the same bands in the same order.
std::string BandList(const std::vector<WaveletBand>& bands) {
  std::vector<std::string> names;
  for (const WaveletBand band : bands) {
    std::string name = Choice("wavelet", "zero", static_cast<int>(band));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return BandsText(names);
}

// The operation's name for each direct command, in the order of DirectOperation.
constexpr const char* kDirectOperations[] = {"thinning", "moving-average", "median", "dilation",
                                             "erosion"};

// In the order of GeometricOperation.
constexpr const char* kGeometricOperations[] = {"scale",  "scale",  "scale",      "translate",
                                                "rotate", "affine", "perspective"};

}  // namespace

Invocation ToGrayInvocation() {
  return {"to-gray", {}};
}

Invocation BinarizeInvocation(const BinarizeParameters& parameters) {
  // Both thresholds are written for every method, including Otsu, where the run replaces low by
  // its own.
  return {"binarize",
          {{"low", IntegerText(parameters.low)},
           {"high", IntegerText(parameters.high)},
           {"method", Choice("binarize", "method", parameters.method)}}};
}

Invocation InvertInvocation() {
  return {"invert", {}};
}

Invocation DifferentialInvocation(const DifferentialParameters& parameters) {
  return {"differential",
          {{"method", Choice("differential", "method", parameters.method)},
           {"gain", RealText(parameters.gain)}}};
}

Invocation DirectInvocation(DirectOperation operation) {
  // These operations carry no values, so the name found by the enumerator's number is the whole
  // invocation.
  return {kDirectOperations[static_cast<int>(operation)], {}};
}

Invocation BrightnessInvocation(const BrightnessParameters& parameters) {
  return {"brightness", {{"factor", RealText(parameters.factor)}}};
}

Invocation StretchInvocation() {
  return {"stretch", {}};
}

Invocation EqualizeInvocation() {
  return {"equalize", {}};
}

Invocation HistogramPictureInvocation(bool smoothed) {
  Invocation invocation{"histogram-image", {}};
  // The presence of the key is the setting and its value stays empty; an unsmoothed picture has no
  // key at all, since there is no text for "off".
  if (smoothed) invocation.values["smooth"] = std::string();
  return invocation;
}

Invocation ClearFrameInvocation() {
  return {"clear-frame", {}};
}

Invocation MeasureInvocation() {
  return {"measure", {}};
}

Invocation ExtractionInvocation(ExtractionFeature feature, float lower, float upper) {
  // A feature other than Area is taken as circularity. The bounds are stored by name, so listing
  // upper first changes nothing.
  return {feature == ExtractionFeature::Area ? "extract-area" : "extract-circularity",
          {{"upper", RealText(upper)}, {"lower", RealText(lower)}}};
}

Invocation ClassifyInvocation(const ClassificationParameters& parameters) {
  return {"classify",
          {{"classes", IntegerText(parameters.classCount)},
           {"feature", Choice("classify", "feature", parameters.feature)}}};
}

// The invocation is taken by value, so the caller's own object keeps its values unless it was
// moved in. An "original" that is there already is replaced.
Invocation WithOriginal(Invocation invocation, const std::string& originalFile) {
  invocation.values["original"] = originalFile;
  return invocation;
}

Invocation ColourPictureInvocation(ColourTransformPicture picture, const HueReference& reference) {
  Invocation invocation{"colour-picture",
                        {{"picture", Choice("colour-picture", "picture", picture)}}};
  // Only the hue picture is given a reference colour; for the other pictures the argument is
  // ignored.
  if (picture == ColourTransformPicture::Hue)
    invocation.values["reference"] = ColourText(reference.red, reference.green, reference.blue);
  return invocation;
}

Invocation ColourTransformInvocation(const ColourTransformParameters& parameters) {
  return {"colour-transform",
          {{"luminance-gain", RealText(parameters.luminanceGain)},
           {"hue-shift", RealText(parameters.hueShift)},
           {"saturation-gain", RealText(parameters.saturationGain)}}};
}

Invocation Histogram2DInvocation(VerticalChannel vertical) {
  return {"histogram-2d", {{"vertical", Choice("histogram-2d", "vertical", vertical)}}};
}

Invocation ColourExtractInvocation(const ColourRanges& ranges) {
  // Each channel becomes one text with a colon: 10 and 200 give "10:200", which ColourRangesOf
  // splits again.
  return {"colour-extract",
          {{"red", RangeText(ranges.redMin, ranges.redMax)},
           {"green", RangeText(ranges.greenMin, ranges.greenMax)},
           {"blue", RangeText(ranges.blueMin, ranges.blueMax)}}};
}

Invocation KeyInvocation(KeyKind kind, const KeyThresholds& thresholds) {
  // Only the thresholds of the chosen key are written; a kind other than Hard is taken as soft.
  if (kind == KeyKind::Hard) return {"hard-key", {{"threshold", IntegerText(thresholds.hard)}}};
  return {"soft-key",
          {{"min", IntegerText(thresholds.softMin)}, {"max", IntegerText(thresholds.softMax)}}};
}

Invocation CompositeInvocation(const std::string& backgroundFile, KeyKind kind, bool withoutBorder,
                               const KeyThresholds& thresholds) {
  // Unlike KeyInvocation, the operation stays the same for each key, and the kind of key becomes
  // the value "key".
  Invocation invocation{"composite", {{"background", backgroundFile}}};
  if (kind == KeyKind::Hard) {
    // A hard key ignores withoutBorder.
    invocation.values["key"] = "hard";
    invocation.values["threshold"] = IntegerText(thresholds.hard);
  } else {
    invocation.values["key"] = withoutBorder ? "soft-no-border" : "soft";
    invocation.values["min"] = IntegerText(thresholds.softMin);
    invocation.values["max"] = IntegerText(thresholds.softMax);
  }
  return invocation;
}

// Each transform with the parameters it has, as the table lists them.
Invocation GeometricInvocation(GeometricOperation operation, const GeometricParameters& p) {
  Invocation invocation{kGeometricOperations[static_cast<int>(operation)], {}};
  // Every parameter is offered below, and only those that the table lists for this operation are
  // stored. rotZ is offered as "angle" and as "angle-z" for that reason. The result of
  // FindOperation is used directly, so each name in kGeometricOperations must be in the table.
  const auto set = [&](const char* name, float value) {
    if (FindOperation(invocation.operation)->Find(name)) invocation.values[name] = RealText(value);
  };
  // The three scale operations share the name "scale", so the method has to be written to tell
  // them apart; the other transforms are told by their name alone.
  switch (operation) {
    case GeometricOperation::ScaleNearest:
      invocation.values["method"] = "nearest";
      break;
    case GeometricOperation::ScaleLinear:
      invocation.values["method"] = "linear";
      break;
    case GeometricOperation::ScaleForward:
      invocation.values["method"] = "forward";
      break;
    default:
      break;
  }
  set("mag-x", p.magX);
  set("mag-y", p.magY);
  set("shift-x", p.shiftX);
  set("shift-y", p.shiftY);
  set("shift-z", p.shiftZ);
  set("angle", p.rotZ);
  set("angle-x", p.rotX);
  set("angle-y", p.rotY);
  set("angle-z", p.rotZ);
  set("viewpoint", p.viewpoint);
  set("screen", p.screen);
  return invocation;
}

Invocation HoughInvocation() {
  return {"hough", {}};
}

Invocation HoughThroughPointInvocation(int x0, int y0) {
  // The same operation as the plain line search, told apart by the point. The value check accepts
  // only a column and a row above 0, so a point such as "0,5" is refused when the invocation is
  // read.
  return {"hough", {{"point", PointText(x0, y0)}}};
}

Invocation FourierInvocation(const FourierParameters& parameters) {
  // The radii are joined as inner:outer. Without a band, FourierParametersOf reads the table's
  // default, which the spectrum does not use.
  Invocation invocation{"fourier", {{"picture", Choice("fourier", "picture", parameters.picture)}}};
  // The spectrum does not depend on the band.
  if (parameters.picture != FourierPicture::Spectrum)
    invocation.values["band"] = RangeText(parameters.innerRadius, parameters.outerRadius);
  return invocation;
}

Invocation WaveletInvocation(const WaveletParameters& parameters) {
  // An empty band list is written as "none" and reads back as an empty list.
  return {"wavelet",
          {{"picture", Choice("wavelet", "picture", parameters.picture)},
           {"zero", BandList(parameters.zero)},
           {"then-zero", BandList(parameters.thenZero)}}};
}

}  // namespace quno
