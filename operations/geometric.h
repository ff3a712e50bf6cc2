// The geometric transforms of the geometric transform dialog and quno-cli, with the dialog's one
// set of parameters, and the Hough line detectors with the line they found.
#pragma once

#include "imaging/hough.h"
#include "operations/planes.h"

namespace quno {

enum class GeometricOperation {
  ScaleNearest,
  ScaleLinear,
  ScaleForward,
  Translate,
  Rotate,
  Affine,
  Perspective
};

// In the dialog's order. Distances of the perspective in half image widths, angles in degrees.
struct GeometricParameters {
  float screen = 10.0f;
  float viewpoint = 50.0f;
  float magX = 1.2f;
  float magY = 1.2f;
  float shiftX = 1.0f;
  float shiftY = 1.0f;
  float shiftZ = 1.0f;
  float rotX = 10.0f;
  float rotY = 10.0f;
  float rotZ = 10.0f;
};

// Every output sample is written, from in as it is.
void Transform(PlaneView in, GeometricOperation operation, const GeometricParameters& parameters,
               unsigned char* out);

// The strongest line of a binary image drawn over it in gray 128, and that line: the angle of its
// normal and its distance from the origin.
detail::HoughPeak HoughLineOf(PlaneView in, unsigned char* out);

// The strongest line through a known point drawn over the image with the point's cross mark, and
// its slope in rows per column (9999 for a vertical line).
float HoughLineThroughPointOf(PlaneView in, int x0, int y0, unsigned char* out);

}  // namespace quno
