// Colour to gray, the pictures of the colour transform dialog, colour segmentation and
// compositing, by the recipes of operations/colour.h.
#include "cli/operations.h"
#include "imaging/colour_segmentation.h"
#include "operations/colour.h"

namespace quno::cli {

namespace {

ColourView ViewOf(const Source& source) {
  return ColourView(source.colour, source.xsize, source.ysize);
}

ColourModel ModelOf(const Source& source) {
  ColourModel model;
  ComputeColourModel(ViewOf(source), model);
  return model;
}

// The braces fill KeyThresholds by position, so this order must match the order of its fields.
KeyThresholds ThresholdsOf(const Arguments& arguments) {
  return {arguments.Integer("threshold"), arguments.Integer("min"), arguments.Integer("max")};
}

// Shared by the two key commands and the compositing, so a key shown alone and one used to
// composite come from the same computation. ComputeKey gets a bare pointer, so the plane must have
// its full size beforehand.
Plane KeyOf(const Source& source, const Arguments& arguments, KeyKind kind) {
  Plane key(source.colour.red.size());
  ComputeKey(ViewOf(source), kind, ThresholdsOf(arguments), key.data());
  return key;
}

}  // namespace

// A gray image stays as it is: the program's command does nothing on it.
Product RunToGray(const Source& source, const Arguments&) {
  if (source.image.bitsPerPixel == kGrayImageType) {
    Product product;
    // Passes on the image itself, not a product built from the gray plane.
    product.image = source.image;
    return product;
  }
  return GrayProduct(source, source.gray);
}

Product RunColourPicture(const Source& source, const Arguments& arguments) {
  const std::string picture = arguments.Choice("picture");
  if (picture == "red") return GrayProduct(source, source.colour.red);
  if (picture == "green") return GrayProduct(source, source.colour.green);
  if (picture == "blue") return GrayProduct(source, source.colour.blue);
  // The three channel pictures have returned by now, so the model is computed just for the
  // pictures that read it.
  const ColourModel model = ModelOf(source);
  Plane out(source.colour.red.size());
  if (picture == "saturation") {
    SaturationPicture(model, out.data());
  } else if (picture == "hue") {
    // Asked for in this branch alone. The list must hold at least three components, which are
    // passed on in their order.
    const std::vector<int> reference = arguments.Colour("reference");
    HuePicture(model, reference[0], reference[1], reference[2], out.data());
  } else {
    // A choice that matches none of the names tested ends at model.y.
    ClippedPicture(model,
                   picture == "r-y"   ? model.ry
                   : picture == "b-y" ? model.by
                                      : model.y,
                   out.data());
  }
  return GrayProduct(source, out);
}

Product RunColourTransform(const Source& source, const Arguments& arguments) {
  const ColourTransformParameters parameters{arguments.Real("luminance-gain"),
                                             arguments.Real("saturation-gain"),
                                             arguments.Real("hue-shift")};
  ColourModel changed;
  Plane red, green, blue;
  // The planes go in empty, unlike the sized ones whose pointers the other commands pass, so
  // TransformColours has to size them. The changed model is dropped after the call.
  TransformColours(ModelOf(source), parameters, changed, red, green, blue);
  return ColourProduct(source, red, green, blue);
}

Product RunHistogram2D(const Source& source, const Arguments& arguments) {
  // Red is fixed as one of the two channels; this is the other, blue if chosen and green
  // otherwise. Both branches name existing planes, so the reference binds without a copy.
  const Plane& vertical =
      arguments.Choice("vertical") == "blue" ? source.colour.blue : source.colour.green;
  Plane out(vertical.size());
  Histogram2D(source.colour.red.data(), vertical.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

Product RunColourExtract(const Source& source, const Arguments& arguments) {
  const auto [rMin, rMax] = arguments.Range("red");
  const auto [gMin, gMax] = arguments.Range("green");
  const auto [bMin, bMax] = arguments.Range("blue");
  const std::size_t count = source.colour.red.size();
  Plane red(count), green(count), blue(count);
  // The limits are filled by position, a minimum and maximum for each channel in the order red,
  // green, blue.
  ExtractColours(ViewOf(source), {rMin, rMax, gMin, gMax, bMin, bMax}, red.data(), green.data(),
                 blue.data());
  return ColourProduct(source, red, green, blue);
}

Product RunHardKey(const Source& source, const Arguments& arguments) {
  return GrayProduct(source, KeyOf(source, arguments, KeyKind::Hard));
}

Product RunSoftKey(const Source& source, const Arguments& arguments) {
  return GrayProduct(source, KeyOf(source, arguments, KeyKind::Soft));
}

// The input is the foreground; the background must be a colour image of its size.
Product RunComposite(const Source& source, const Arguments& arguments) {
  const bmp::Image& background = arguments.Image("background");
  const QString backgroundName = arguments.File("background");
  if (background.bitsPerPixel != kColourImageType)
    throw Failure(QStringLiteral("背景图像“%1”不是 24 位彩色图像").arg(backgroundName));
  // Compares each side, not the number of samples: a 480 × 640 background has as many as a 640 ×
  // 480 foreground, but its rows would not line up. The background's view below takes its size
  // from the source and relies on this check.
  if (background.width != source.xsize || background.height != source.ysize)
    throw Failure(QStringLiteral("前景是 %1 × %2 的图像，背景图像“%3”是 %4 × %5，大小不同")
                      .arg(source.xsize)
                      .arg(source.ysize)
                      .arg(backgroundName)
                      .arg(background.width)
                      .arg(background.height));
  const std::string keyKind = arguments.Choice("key");
  // Both soft and soft-no-border make the soft key here. What tells them apart is the flag given
  // to CompositeByKey, true for soft-no-border alone.
  const Plane key = KeyOf(source, arguments, keyKind == "hard" ? KeyKind::Hard : KeyKind::Soft);
  const ColourPlanes back = ColourPlanesOf(background);
  Plane red(key.size()), green(key.size()), blue(key.size());
  CompositeByKey(ViewOf(source), ColourView(back, source.xsize, source.ysize), key.data(),
                 keyKind == "soft-no-border", red.data(), green.data(), blue.data());
  return ColourProduct(source, red, green, blue);
}

}  // namespace quno::cli
