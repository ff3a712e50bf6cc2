// Colour to gray, the pictures of the colour transform dialog, colour segmentation and
// compositing, as the program's command and dialogs show them.
#include <algorithm>

#include "cli/operations.h"
#include "imaging/imaging.h"

namespace quno::cli {

namespace {

// Y, R-Y, B-Y, saturation and hue of every pixel, as the colour transform dialog computes them
// when it opens.
struct ColourModel {
  // All five vectors have one entry per pixel, in the same order. They hold int because colour
  // differences can be negative.
  std::vector<int> y;
  std::vector<int> ry;
  std::vector<int> by;
  std::vector<int> sat;
  std::vector<int> hue;
};

ColourModel ModelOf(const Source& source) {
  // Needs the colour planes of the source, so it suits only operations whose input kind is Colour.
  const std::size_t count = source.colour.red.size();
  ColourModel model{std::vector<int>(count), std::vector<int>(count), std::vector<int>(count),
                    std::vector<int>(count), std::vector<int>(count)};
  ColorDifference(source.colour.red.data(), source.colour.green.data(), source.colour.blue.data(),
                  model.y.data(), model.ry.data(), model.by.data(), source.xsize, source.ysize);
  // Reads the differences just written by ColorDifference, so the two calls cannot change places.
  SaturationHue(model.ry.data(), model.by.data(), model.sat.data(), model.hue.data(), source.xsize,
                source.ysize);
  return model;
}

Product Clipped(const Source& source, const std::vector<int>& values) {
  Plane out(values.size());
  ClipToByte(values.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

// A saturation that is the same everywhere has no range to stretch: the dialog shows black.
Product SaturationPicture(const Source& source, const ColourModel& model) {
  Plane out(model.sat.size(), 0);
  // A nonzero result means no picture was made; the fill then gives black whatever the call left
  // in the plane.
  if (SaturationImage(model.sat.data(), out.data(), source.xsize, source.ysize) != 0)
    std::fill(out.begin(), out.end(), 0);
  return GrayProduct(source, out);
}

// The reference components count by their low eight bits: 300 acts as 44.
Product HuePicture(const Source& source, const ColourModel& model, const std::vector<int>& rgb) {
  // Expects three components in rgb, in the order red, green, blue.
  const double reference =
      ReferenceHue(static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                   static_cast<unsigned char>(rgb[2]));
  Plane out(model.sat.size());
  HueDistanceImage(model.sat.data(), model.hue.data(), out.data(), source.xsize, source.ysize,
                   reference);
  return GrayProduct(source, out);
}

// The foreground's key, computed from the input with the thresholds of the command line.
Plane KeyOf(const Source& source, const Arguments& arguments, bool hard) {
  const ColourPlanes& fore = source.colour;
  Plane key(fore.red.size());
  // Only the options of the chosen key are read: the threshold for a hard key, the two limits for
  // a soft one.
  if (hard)
    HardKey(fore.red.data(), fore.green.data(), fore.blue.data(), key.data(), source.xsize,
            source.ysize, arguments.Integer("threshold"));
  else
    SoftKey(fore.red.data(), fore.green.data(), fore.blue.data(), key.data(), source.xsize,
            source.ysize, arguments.Integer("min"), arguments.Integer("max"));
  return key;
}

}  // namespace

// A gray image stays as it is: the program's command does nothing on it.
Product RunToGray(const Source& source, const Arguments&) {
  if (source.image.bitsPerPixel == kGrayImageType) {
    Product product;
    // The image is passed on whole instead of being rebuilt from its gray plane, so everything it
    // carries is kept.
    product.image = source.image;
    return product;
  }
  return GrayProduct(source, source.gray);
}

Product RunColourPicture(const Source& source, const Arguments& arguments) {
  const std::string picture = arguments.Choice("picture");
  // The plain channels return before the model is built, since they need none of its five vectors.
  if (picture == "red") return GrayProduct(source, source.colour.red);
  if (picture == "green") return GrayProduct(source, source.colour.green);
  if (picture == "blue") return GrayProduct(source, source.colour.blue);
  const ColourModel model = ModelOf(source);
  if (picture == "r-y") return Clipped(source, model.ry);
  if (picture == "b-y") return Clipped(source, model.by);
  if (picture == "saturation") return SaturationPicture(source, model);
  // The reference colour is read only for this picture; the others do not look at the option.
  if (picture == "hue") return HuePicture(source, model, arguments.Colour("reference"));
  // The remaining choice, luminance, falls through to here.
  return Clipped(source, model.y);
}

Product RunColourTransform(const Source& source, const Arguments& arguments) {
  const ColourModel model = ModelOf(source);
  const std::size_t count = model.y.size();
  // The changed values go into a second model, so the call below reads the original vectors while
  // writing to others.
  ColourModel changed{std::vector<int>(count), std::vector<int>(count), std::vector<int>(count),
                      std::vector<int>(count), std::vector<int>(count)};
  // Fills only y, sat and hue of the changed model; its ry and by are still zero after this.
  ModifyLumSatHue(model.y.data(), model.sat.data(), model.hue.data(), changed.y.data(),
                  changed.sat.data(), changed.hue.data(), source.xsize, source.ysize,
                  arguments.Real("luminance-gain"), arguments.Real("saturation-gain"),
                  arguments.Real("hue-shift"));
  // Derives the missing differences from the changed saturation and hue. ColorDifferenceToRGB
  // needs them together with the changed y, so these three steps must keep their order.
  HueToColorDifference(changed.sat.data(), changed.hue.data(), changed.ry.data(), changed.by.data(),
                       source.xsize, source.ysize);
  Plane red(count);
  Plane green(count);
  Plane blue(count);
  ColorDifferenceToRGB(changed.y.data(), changed.ry.data(), changed.by.data(), red.data(),
                       green.data(), blue.data(), source.xsize, source.ysize);
  return ColourProduct(source, red, green, blue);
}

Product RunHistogram2D(const Source& source, const Arguments& arguments) {
  // Red always lies on the other axis; any choice except blue selects green here.
  const Plane& vertical =
      arguments.Choice("vertical") == "blue" ? source.colour.blue : source.colour.green;
  // The diagram has as many pixels as the input and is returned at the input's size, not at a
  // fixed one.
  Plane out(vertical.size());
  Histogram2D(source.colour.red.data(), vertical.data(), out.data(), source.xsize, source.ysize);
  return GrayProduct(source, out);
}

Product RunColourExtract(const Source& source, const Arguments& arguments) {
  // Each range yields its lower and upper limit, which are passed on in the order red, green,
  // blue.
  const auto [rMin, rMax] = arguments.Range("red");
  const auto [gMin, gMax] = arguments.Range("green");
  const auto [bMin, bMax] = arguments.Range("blue");
  const ColourPlanes& in = source.colour;
  Plane red(in.red.size());
  Plane green(in.red.size());
  Plane blue(in.red.size());
  ColorExtract(in.red.data(), in.green.data(), in.blue.data(), red.data(), green.data(),
               blue.data(), source.xsize, source.ysize, rMin, rMax, gMin, gMax, bMin, bMax);
  return ColourProduct(source, red, green, blue);
}

Product RunHardKey(const Source& source, const Arguments& arguments) {
  return GrayProduct(source, KeyOf(source, arguments, true));
}

Product RunSoftKey(const Source& source, const Arguments& arguments) {
  return GrayProduct(source, KeyOf(source, arguments, false));
}

// The input is the foreground; the background must be a colour image of its size.
Product RunComposite(const Source& source, const Arguments& arguments) {
  // The background was loaded once, before the first input, and serves every foreground in the
  // batch.
  const bmp::Image& background = arguments.Image("background");
  const QString backgroundName = arguments.File("background");
  // The Failure is caught where the batch processes an input, so it is reported for this
  // foreground and the next one is still tried.
  if (background.bitsPerPixel != kColourImageType)
    throw Failure(QStringLiteral("背景图像“%1”不是 24 位彩色图像").arg(backgroundName));
  // The compositing functions receive a single width and height for all planes, so a background of
  // another size would be read at the wrong places or beyond its end.
  if (background.width != source.xsize || background.height != source.ysize)
    throw Failure(QStringLiteral("前景是 %1 × %2 的图像，背景图像“%3”是 %4 × %5，大小不同")
                      .arg(source.xsize)
                      .arg(source.ysize)
                      .arg(backgroundName)
                      .arg(background.width)
                      .arg(background.height));
  const std::string keyKind = arguments.Choice("key");
  // Only "hard" selects the hard key; "soft-no-border" uses the same soft key as the plain soft
  // choice and differs just in the function chosen next.
  const Plane key = KeyOf(source, arguments, keyKind == "hard");
  // Both functions take the same parameters, so one pointer serves for the single call below.
  const auto composite = keyKind == "soft-no-border" ? KeyCompositeNoBorder : KeyComposite;
  const ColourPlanes back = ColourPlanesOf(background);
  const ColourPlanes& fore = source.colour;
  Plane red(key.size());
  Plane green(key.size());
  Plane blue(key.size());
  composite(fore.red.data(), fore.green.data(), fore.blue.data(), back.red.data(),
            back.green.data(), back.blue.data(), key.data(), red.data(), green.data(), blue.data(),
            source.xsize, source.ysize);
  return ColourProduct(source, red, green, blue);
}

}  // namespace quno::cli
