/*
 * Runs one geometric transform or Hough line search on a plane of samples and writes the picture
 * into a buffer that the caller owns. Transform only dispatches: it unpacks the view and hands
 * each kernel the part of the shared parameter set that it takes. The two Hough functions also
 * return the line as numbers, a peak or a slope.
 */
#include "operations/geometric.h"

#include <algorithm>

#include "imaging/geometric_mapping.h"
#include "imaging/scaling.h"

namespace quno {

void Transform(PlaneView in, GeometricOperation operation, const GeometricParameters& p,
               unsigned char* out) {
  const unsigned char* samples = in.samples;
  const int xsize = in.xsize;
  const int ysize = in.ysize;
  switch (operation) {
    case GeometricOperation::ScaleNearest:
      return ScaleNearest(samples, out, xsize, ysize, p.magX, p.magY);
    case GeometricOperation::ScaleLinear:
      return ScaleLinear(samples, out, xsize, ysize, p.magX, p.magY);
    case GeometricOperation::ScaleForward:
      return ScaleForward(samples, out, xsize, ysize, p.magX, p.magY);
    case GeometricOperation::Translate:
      return Translate(samples, out, xsize, ysize, p.shiftX, p.shiftY);
    case GeometricOperation::Rotate:
      return Rotate(samples, out, xsize, ysize, p.rotZ);
    case GeometricOperation::Affine:
      // The angle comes before the magnifications here and after them in the perspective call; all
      // are floats, so a swap would compile unnoticed.
      return AffineTransform(samples, out, xsize, ysize, p.rotZ, p.magX, p.magY, p.shiftX,
                             p.shiftY);
    case GeometricOperation::Perspective:
      // The angles go in the order Z, X, Y.
      return PerspectiveTransform(samples, out, xsize, ysize, p.magX, p.magY, p.shiftX, p.shiftY,
                                  p.shiftZ, p.rotZ, p.rotX, p.rotY, p.viewpoint, p.screen);
  }
}

detail::HoughPeak HoughLineOf(PlaneView in, unsigned char* out) {
  // An empty plane gives a default peak and leaves out untouched.
  if (in.size() == 0) return {};
  // What HoughLine draws, with the line it found kept.
  std::copy_n(in.samples, in.size(), out);
  const detail::HoughPeak peak = detail::StrongestHoughLine(in.samples, in.xsize, in.ysize);
  detail::DrawHoughLine(out, in.xsize, in.ysize, peak);
  return peak;
}

float HoughLineThroughPointOf(PlaneView in, int x0, int y0, unsigned char* out) {
  HoughLineThroughPoint(in.samples, out, in.xsize, in.ysize, x0, y0);
  // Drawn after the line, so that the cross stays on top where the two meet.
  DrawPointMark(out, in.xsize, in.ysize, x0, y0);
  // The slope comes from a search of its own over the input samples, not from the picture just
  // drawn.
  return detail::SlopeOfParameter(detail::SearchSlopeParameter(
      detail::SlopeParameters(in.samples, in.xsize, in.ysize, x0, y0)));
}

}  // namespace quno
