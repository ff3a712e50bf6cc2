/*
 * Turns the text values of an invocation into the parameter structs that the recipes take. Each
 * function asks ParameterValues for an option by name and gets the given value or the table's
 * default. Most choices are cast from their index to an enumeration, so the table's choices and
 * the enumerators must stay in the same order. Nothing is reported here: a number that cannot be
 * read arrives as 0.
 */
#include "operations/invocation_parameters.h"

#include <vector>

namespace quno {

namespace {

std::vector<WaveletBand> BandsOf(const ParameterValues& values, const char* name) {
  // Order and repeats are kept as written, and "none" gives an empty list.
  std::vector<WaveletBand> bands;
  // The band names in the order of WaveletBand.
  for (const int band : values.Bands(name)) bands.push_back(static_cast<WaveletBand>(band));
  return bands;
}

}  // namespace

BinarizeParameters BinarizeParametersOf(const ParameterValues& values) {
  // Both thresholds are read whatever the method; Binarize decides which of them count.
  return {static_cast<BinarizationMethod>(values.ChoiceIndex("method")), values.Integer("low"),
          values.Integer("high")};
}

DifferentialParameters DifferentialParametersOf(const ParameterValues& values) {
  return {static_cast<EdgeOperator>(values.ChoiceIndex("method")), values.Real("gain")};
}

ColourTransformParameters ColourTransformParametersOf(const ParameterValues& values) {
  // The struct is filled by position with three floats, so reordering its members would mix up the
  // values without an error.
  return {values.Real("luminance-gain"), values.Real("saturation-gain"), values.Real("hue-shift")};
}

HueReference ReferenceColourOf(const ParameterValues& values) {
  const std::array<int, 3> reference = values.Colour("reference");
  return {reference[0], reference[1], reference[2]};
}

ColourRanges ColourRangesOf(const ParameterValues& values) {
  const auto [rMin, rMax] = values.Range("red");
  const auto [gMin, gMax] = values.Range("green");
  const auto [bMin, bMax] = values.Range("blue");
  return {rMin, rMax, gMin, gMax, bMin, bMax};
}

KeyThresholds KeyThresholdsOf(const OperationDescription& operation,
                              const ParameterValues& values) {
  KeyThresholds thresholds;
  // The Find test comes first because asking ParameterValues for a name that the operation lacks,
  // and that was not given, throws std::logic_error.
  const auto take = [&](const char* name, int& member) {
    if (operation.Find(name)) member = values.Integer(name);
  };
  take("threshold", thresholds.hard);
  take("min", thresholds.softMin);
  take("max", thresholds.softMax);
  return thresholds;
}

GeometricParameters GeometricParametersOf(const OperationDescription& operation,
                                          const ParameterValues& values) {
  GeometricParameters p;
  const auto take = [&](const char* name, float& member) {
    if (operation.Find(name)) member = values.Real(name);
  };
  take("mag-x", p.magX);
  take("mag-y", p.magY);
  take("shift-x", p.shiftX);
  take("shift-y", p.shiftY);
  take("shift-z", p.shiftZ);
  take("angle", p.rotZ);
  // The rotation about Z goes by "angle" or "angle-z" depending on the operation; with both, this
  // later one would win.
  take("angle-z", p.rotZ);
  take("angle-x", p.rotX);
  take("angle-y", p.rotY);
  take("viewpoint", p.viewpoint);
  take("screen", p.screen);
  return p;
}

GeometricOperation ScaleMethodOf(const ParameterValues& values) {
  // A cast would not do here: choice 0 is linear, while the first enumerator is ScaleNearest.
  constexpr GeometricOperation kScaleMethods[] = {GeometricOperation::ScaleLinear,
                                                  GeometricOperation::ScaleNearest,
                                                  GeometricOperation::ScaleForward};
  return kScaleMethods[values.ChoiceIndex("method")];
}

FourierParameters FourierParametersOf(const ParameterValues& values) {
  const auto [inner, outer] = values.Range("band");
  return {static_cast<FourierPicture>(values.ChoiceIndex("picture")), inner, outer};
}

WaveletParameters WaveletParametersOf(const ParameterValues& values) {
  return {static_cast<WaveletPicture>(values.ChoiceIndex("picture")), BandsOf(values, "zero"),
          BandsOf(values, "then-zero")};
}

}  // namespace quno
