// The geometric transforms and the Hough line detectors, by the recipes of
// operations/geometric.h. Every geometric operation writes every output sample, from the image as
// it was given.
#include "cli/operations.h"
#include "operations/geometric.h"

namespace quno::cli {

namespace {

// The options that each transform has; the others keep the dialog's defaults.
GeometricParameters ParametersOf(const Arguments& arguments) {
  GeometricParameters p;
  const auto take = [&](const char* name, float& member) {
    if (arguments.Defines(name)) member = arguments.Real(name);
  };
  take("mag-x", p.magX);
  take("mag-y", p.magY);
  take("shift-x", p.shiftX);
  take("shift-y", p.shiftY);
  take("shift-z", p.shiftZ);
  take("angle", p.rotZ);
  take("angle-z", p.rotZ);
  take("angle-x", p.rotX);
  take("angle-y", p.rotY);
  take("viewpoint", p.viewpoint);
  take("screen", p.screen);
  return p;
}

Product Mapped(const Source& source, const Arguments& arguments, GeometricOperation operation) {
  Plane out(source.gray.size());
  Transform(PlaneView(source.gray, source.xsize, source.ysize), operation, ParametersOf(arguments),
            out.data());
  return GrayProduct(source, out);
}

}  // namespace

Product RunScale(const Source& source, const Arguments& arguments) {
  const std::string method = arguments.Choice("method");
  return Mapped(source, arguments,
                method == "nearest"   ? GeometricOperation::ScaleNearest
                : method == "forward" ? GeometricOperation::ScaleForward
                                      : GeometricOperation::ScaleLinear);
}

Product RunTranslate(const Source& source, const Arguments& arguments) {
  return Mapped(source, arguments, GeometricOperation::Translate);
}

Product RunRotate(const Source& source, const Arguments& arguments) {
  return Mapped(source, arguments, GeometricOperation::Rotate);
}

Product RunAffine(const Source& source, const Arguments& arguments) {
  return Mapped(source, arguments, GeometricOperation::Affine);
}

Product RunPerspective(const Source& source, const Arguments& arguments) {
  return Mapped(source, arguments, GeometricOperation::Perspective);
}

// With a known point, the line through it and the point's cross mark, as the dialog draws them
// after the click.
Product RunHough(const Source& source, const Arguments& arguments) {
  Plane out(source.gray.size());
  const PlaneView in(source.gray, source.xsize, source.ysize);
  if (!arguments.Has("point")) {
    HoughLineOf(in, out.data());
  } else {
    const auto [x0, y0] = arguments.Point("point");
    HoughLineThroughPointOf(in, x0, y0, out.data());
  }
  return GrayProduct(source, out);
}

}  // namespace quno::cli
