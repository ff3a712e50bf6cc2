// The geometric transforms and the Hough line detectors. Every geometric operation writes every
// output sample, from the image as it was given.
#include "cli/operations.h"
#include "imaging/imaging.h"

namespace quno::cli {

namespace {

// Runs transform once from the source's samples into a separate plane of the same size, so it can
// read any input sample after writing output. Callers wrap their parameters in a lambda that
// leaves just the four arguments passed here. The call finishes before Mapped returns, which is
// why those lambdas may capture local variables by reference.
template <class Transform>
Product Mapped(const Source& source, Transform transform) {
  Plane out(source.gray.size(), 0);
  transform(source.gray.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

}  // namespace

Product RunScale(const Source& source, const Arguments& arguments) {
  const std::string method = arguments.Choice("method");
  // The conditional yields one function pointer, so the three functions must keep the same
  // signature. A method other than "nearest" or "forward" selects ScaleLinear.
  const auto scale = method == "nearest"   ? ScaleNearest
                     : method == "forward" ? ScaleForward
                                           : ScaleLinear;
  const float magX = arguments.Real("mag-x");
  const float magY = arguments.Real("mag-y");
  return Mapped(source, [&](const unsigned char* in, unsigned char* out, int xsize, int ysize) {
    scale(in, out, xsize, ysize, magX, magY);
  });
}

Product RunTranslate(const Source& source, const Arguments& arguments) {
  return Mapped(source, [&](const unsigned char* in, unsigned char* out, int xsize, int ysize) {
    Translate(in, out, xsize, ysize, arguments.Real("shift-x"), arguments.Real("shift-y"));
  });
}

Product RunRotate(const Source& source, const Arguments& arguments) {
  return Mapped(source, [&](const unsigned char* in, unsigned char* out, int xsize, int ysize) {
    Rotate(in, out, xsize, ysize, arguments.Real("angle"));
  });
}

Product RunAffine(const Source& source, const Arguments& arguments) {
  return Mapped(source, [&](const unsigned char* in, unsigned char* out, int xsize, int ysize) {
    // The arguments are matched by position and are all read with Real, so a swapped pair would
    // still compile. The angle comes first here, whereas PerspectiveTransform takes the
    // magnifications first.
    AffineTransform(in, out, xsize, ysize, arguments.Real("angle"), arguments.Real("mag-x"),
                    arguments.Real("mag-y"), arguments.Real("shift-x"), arguments.Real("shift-y"));
  });
}

// The angles go in the order Z, X, Y.
Product RunPerspective(const Source& source, const Arguments& arguments) {
  return Mapped(source, [&](const unsigned char* in, unsigned char* out, int xsize, int ysize) {
    // Ten values by position: two magnifications, three shifts, three angles, then viewpoint and
    // screen. Keep the option names in step with the parameter order.
    PerspectiveTransform(in, out, xsize, ysize, arguments.Real("mag-x"), arguments.Real("mag-y"),
                         arguments.Real("shift-x"), arguments.Real("shift-y"),
                         arguments.Real("shift-z"), arguments.Real("angle-z"),
                         arguments.Real("angle-x"), arguments.Real("angle-y"),
                         arguments.Real("viewpoint"), arguments.Real("screen"));
  });
}

// With a known point, the line through it and the point's cross mark, as the dialog draws them
// after the click.
Product RunHough(const Source& source, const Arguments& arguments) {
  Plane out(source.gray.size());
  // The point is optional, and its presence chooses the detector; it must be tested before Point
  // is read, as there is no point to use otherwise.
  if (!arguments.Has("point")) {
    HoughLine(source.gray.data(), out.data(), source.xsize, source.ysize);
    return GrayProduct(source, out);
  }
  const auto [x0, y0] = arguments.Point("point");
  HoughLineThroughPoint(source.gray.data(), out.data(), source.xsize, source.ysize, x0, y0);
  // Draws into the plane that already holds the detector's result, so it comes last and the mark
  // lies on top of the line.
  DrawPointMark(out.data(), source.xsize, source.ysize, x0, y0);
  return GrayProduct(source, out);
}

}  // namespace quno::cli
