// The explainer of an invocation: its operation by name and its values read as running it reads
// them (operations/invocation_parameters.h), so that the explanation is of the very image that
// the invocation made.
#include <functional>
#include <map>

#include "operations/explain.h"
#include "operations/explain_text.h"
#include "operations/invocation_parameters.h"

namespace quno {

namespace {

using explain::Builder;
using explain::Num;
using explain::Point;

// What an explainer is made from.
struct Made {
  // The members are references, so a Made is valid only while the maker call it is passed to runs.
  // A maker hands views of these images to an Explain function and must not keep the Made itself.
  const OperationDescription& operation;
  const ParameterValues& values;
  const ImageView& input;
  const InvocationFiles& files;
  // The image the invocation produced. Only the equalize and wavelet makers pass it on; the others
  // work from the input and the values.
  const ImageView& result;

  // Neither accessor looks at the image's kind. ExplainInvocation has already compared the kind
  // with the one the operation declares, and an operation that declares none has to test it in its
  // maker, as to-gray does.
  PlaneView Gray() const { return input.grayView(); }
  ColourView Colour() const { return input.colourView(); }
  // The gray levels of a File parameter's image of the input's size, in gray; none without it.
  PlaneView FileGrays(const std::string& name, Plane& gray) const {
    // The parameter must be set in the values and its image present among the files; either one
    // missing gives the empty view, which RegionsExplainer recognises by its samples pointer.
    const auto found = files.find(name);
    if (!values.Has(name) || found == files.end()) return {};
    const ImageView& file = found->second;
    if (file.xsize != input.xsize || file.ysize != input.ysize) return {};
    if (file.kind == ImageKind::Gray) return file.grayView();
    // A colour file is converted into the caller's buffer and the returned view points into that
    // buffer, so gray must outlive the view. For a gray file the view is of the file itself and
    // the buffer stays as it was.
    gray.resize(file.size());
    ReadGrayLevels(file.colourView(), gray.data());
    return PlaneView(gray, file.xsize, file.ysize);
  }
};

using Maker = std::function<ExplainerPointer(const Made&)>;

// The operation is captured by value because the returned function is stored in the static table,
// long after this call has ended.
Maker Direct(DirectOperation operation) {
  return [operation](const Made& m) { return ExplainDirect(m.Gray(), operation); };
}

// Builds the maker for one region picture. Only the values that picture uses are read, so the
// remaining fields of the parameters keep their defaults.
Maker Regions(RegionPicture picture) {
  return [picture](const Made& m) {
    RegionPictureParameters parameters;
    parameters.picture = picture;
    // Backing store for a converted original. It is destroyed when the maker returns, which is
    // enough because the RegionsExplainer constructor copies the samples.
    Plane grays;
    if (picture == RegionPicture::ExtractByArea || picture == RegionPicture::ExtractByCircularity) {
      parameters.lower = m.values.Real("lower");
      parameters.upper = m.values.Real("upper");
    }
    if (picture == RegionPicture::Classes) {
      parameters.feature = m.values.ChoiceIndex("feature");
      parameters.classCount = m.values.Integer("classes");
    }
    // Asks whether the operation declares an original at all before its value is looked up;
    // FileGrays then deals with one that is declared but not given.
    if (m.operation.Find("original")) parameters.original = m.FileGrays("original", grays);
    return ExplainRegions(m.Gray(), parameters);
  };
}

Maker Mapped(GeometricOperation operation) {
  return [operation](const Made& m) {
    return ExplainTransform(m.Gray(), operation, GeometricParametersOf(m.operation, m.values));
  };
}

// Returns null, meaning no explanation, unless the background is a colour image of exactly the
// input's size; the later reads at one shared position depend on that.
ExplainerPointer Composite(const Made& m) {
  const auto found = m.files.find("background");
  if (found == m.files.end() || found->second.kind != ImageKind::Colour ||
      found->second.xsize != m.input.xsize || found->second.ysize != m.input.ysize)
    return nullptr;
  const std::string& key = m.values.Text("key");
  // Any key text other than hard or soft selects SoftWithoutBorder, so a new choice added to the
  // operation table would end up there until it is handled here.
  const CompositeKey kind = key == "hard"   ? CompositeKey::Hard
                            : key == "soft" ? CompositeKey::Soft
                                            : CompositeKey::SoftWithoutBorder;
  return ExplainComposite(m.Colour(), found->second.colourView(), kind,
                          KeyThresholdsOf(m.operation, m.values));
}

ExplainerPointer Hough(const Made& m) {
  // The point is optional: without it the explanation is of the line found over the whole image,
  // with it of the line through that point.
  if (!m.values.Has("point")) return ExplainHoughLine(m.Gray());
  const auto [x0, y0] = m.values.Point("point");
  return ExplainHoughLineThroughPoint(m.Gray(), x0, y0);
}

// By the table's operation names; the tables (histogram, regions, classes) are not pictures.
const std::map<std::string, Maker>& Makers() {
  // Built on the first call and shared by later ones. The keys must match the invocation's
  // operation names exactly, since a name without an entry makes ExplainInvocation return null.
  static const std::map<std::string, Maker> makers = {
      {"to-gray",
       [](const Made& m) {
         // This operation takes both kinds of image. A gray input has nothing to convert and gets
         // the explainer that repeats its samples.
         if (m.input.kind == ImageKind::Gray)
           return ExplainUnchanged(m.input, "灰度图像：原样输出");
         return ExplainToGray(m.Colour());
       }},
      {"binarize",
       [](const Made& m) { return ExplainBinarize(m.Gray(), BinarizeParametersOf(m.values)); }},
      {"invert", [](const Made& m) { return ExplainInvert(m.Gray()); }},
      {"brightness",
       [](const Made& m) { return ExplainBrightness(m.Gray(), {m.values.Real("factor")}); }},
      {"stretch", [](const Made& m) { return ExplainStretch(m.Gray()); }},
      {"equalize", [](const Made& m) { return ExplainEqualize(m.Gray(), m.result.grayView()); }},
      {"histogram-image",
       [](const Made& m) { return ExplainHistogramPicture(m.Gray(), m.values.Has("smooth")); }},
      {"differential",
       [](const Made& m) {
         return ExplainDifferential(m.Gray(), DifferentialParametersOf(m.values));
       }},
      {"thinning", Direct(DirectOperation::Thinning)},
      {"moving-average", Direct(DirectOperation::MovingAverage)},
      {"median", Direct(DirectOperation::Median)},
      {"dilation", Direct(DirectOperation::Dilation)},
      {"erosion", Direct(DirectOperation::Erosion)},
      {"clear-frame", Regions(RegionPicture::ClearedFrame)},
      {"measure", Regions(RegionPicture::Measurement)},
      {"extract-area", Regions(RegionPicture::ExtractByArea)},
      {"extract-circularity", Regions(RegionPicture::ExtractByCircularity)},
      {"classify", Regions(RegionPicture::Classes)},
      {"colour-picture",
       [](const Made& m) {
         // The choice index is cast straight to the enumeration, so the order of the parameter's
         // choices and the order of the enumerators have to stay the same.
         return ExplainColourPicture(
             m.Colour(), static_cast<ColourTransformPicture>(m.values.ChoiceIndex("picture")),
             ReferenceColourOf(m.values));
       }},
      {"colour-transform",
       [](const Made& m) {
         return ExplainColourTransform(m.Colour(), ColourTransformParametersOf(m.values));
       }},
      {"histogram-2d",
       [](const Made& m) {
         return ExplainHistogram2D(m.Colour(), m.values.ChoiceIndex("vertical") == 1);
       }},
      {"colour-extract",
       [](const Made& m) { return ExplainColourExtract(m.Colour(), ColourRangesOf(m.values)); }},
      {"hard-key",
       [](const Made& m) {
         return ExplainKey(m.Colour(), KeyKind::Hard, KeyThresholdsOf(m.operation, m.values));
       }},
      {"soft-key",
       [](const Made& m) {
         return ExplainKey(m.Colour(), KeyKind::Soft, KeyThresholdsOf(m.operation, m.values));
       }},
      {"composite", Composite},
      {"scale",
       [](const Made& m) {
         // Mapped cannot serve here: it fixes the operation when the table is built, while scaling
         // takes its method from the values of each invocation.
         return ExplainTransform(m.Gray(), ScaleMethodOf(m.values),
                                 GeometricParametersOf(m.operation, m.values));
       }},
      {"translate", Mapped(GeometricOperation::Translate)},
      {"rotate", Mapped(GeometricOperation::Rotate)},
      {"affine", Mapped(GeometricOperation::Affine)},
      {"perspective", Mapped(GeometricOperation::Perspective)},
      {"hough", Hough},
      {"fourier",
       [](const Made& m) { return ExplainFourier(m.Gray(), FourierParametersOf(m.values)); }},
      {"wavelet",
       [](const Made& m) {
         return ExplainWavelet(m.Gray(), WaveletParametersOf(m.values), m.result.grayView());
       }},
  };
  return makers;
}

// Explains an image that is output as it is. It copies the samples when constructed, so the views
// it was made from may disappear before a pixel is asked about.
class UnchangedExplainer : public PixelExplainer {
 public:
  UnchangedExplainer(const ImageView& in, std::string why)
      : PixelExplainer(in.xsize, in.ysize), colour_(in.kind == ImageKind::Colour), why_(why) {
    if (colour_) {
      planes_ = {Plane(in.red, in.red + in.size()), Plane(in.green, in.green + in.size()),
                 Plane(in.blue, in.blue + in.size())};
    } else {
      // A gray image is held in the red plane alone, leaving green and blue empty; ExplainInside
      // must therefore test colour_ before it reads them.
      planes_.red.assign(in.gray, in.gray + in.size());
    }
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    // Samples lie row by row: in an image 10 wide, column 3 of row 2 is sample 2 × 10 + 3 = 23.
    // The cast comes first so that the product is computed in std::size_t.
    const std::size_t i = static_cast<std::size_t>(y) * xsize() + x;
    Builder b("原样", x, y);
    b.Line(why_);
    if (!colour_)
      return b.Line("像素 " + Point(x, y) + " 的灰度 " + Num(planes_.red[i])).Gray(planes_.red[i]);
    return b
        .Line("像素 " + Point(x, y) + "：R = " + Num(planes_.red[i]) +
              "，G = " + Num(planes_.green[i]) + "，B = " + Num(planes_.blue[i]))
        .Rgb(planes_.red[i], planes_.green[i], planes_.blue[i]);
  }

 private:
  bool colour_;
  std::string why_;
  ColourPlanes planes_;
};

}  // namespace

ExplainerPointer ExplainUnchanged(const ImageView& in, std::string why) {
  return std::make_unique<UnchangedExplainer>(in, std::move(why));
}

// Returns null whenever no faithful explanation can be made, so callers must test the pointer. The
// checks run from the name through the values to the images, and a maker is called only after all
// of them pass.
ExplainerPointer ExplainInvocation(const Invocation& invocation, const ImageView& input,
                                   const InvocationFiles& files, const ImageView& result) {
  const OperationDescription* operation = FindOperation(invocation.operation);
  const auto maker = Makers().find(invocation.operation);
  if (!operation || maker == Makers().end()) return nullptr;
  // Constructed after the null test because it needs the operation's description. An invocation
  // whose values have a problem is turned down before a maker reads them.
  const ParameterValues values(*operation, invocation);
  if (values.problem()) return nullptr;
  if (operation->input && *operation->input != input.kind) return nullptr;
  // The wavelet is defined here for square images only, and the operation's declared input kind
  // does not express that.
  if (operation->name == "wavelet" && input.xsize != input.ysize) return nullptr;
  // Explanations are given per input pixel, so a result of another size has no matching positions
  // and is turned down.
  if (result.xsize != input.xsize || result.ysize != input.ysize) return nullptr;
  return maker->second(Made{*operation, values, input, files, result});
}

}  // namespace quno
