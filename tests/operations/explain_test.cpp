// The pixel explanations: on random planes of every kind, the value each explanation ends in is
// the operation's output at every sample; worked values of the Parts show in the terms.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <string>

#include "imaging/binarization.h"
#include "imaging/histogram.h"
#include "operations/chosen.h"
#include "operations/colour.h"
#include "operations/execution.h"
#include "operations/explain.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/invocations.h"
#include "operations/regions.h"

namespace quno {
namespace {

// ---- Random inputs ------------------------------------------------------------------------------

enum class Content { Levels, FewLevels, Binary, Colour };

// One set of random images of a common size. The views point into the planes held here, so an
// Inputs has to outlive every view taken from it, and with it any explainer that keeps such a
// view.
struct Inputs {
  int xsize = 0;
  int ysize = 0;
  Plane gray;
  ColourPlanes colour;
  ColourPlanes background;

  PlaneView plane() const { return PlaneView(gray, xsize, ysize); }
  ColourView image() const { return ColourView(colour, xsize, ysize); }
  ColourView back() const { return ColourView(background, xsize, ysize); }
};

// Draws one plane of the given content. Levels and Colour share the default branch, as both want
// any level from 0 to 255.
Plane RandomPlane(std::mt19937& random, std::size_t count, Content content) {
  Plane plane(count);
  // The standard fixes the numbers of mt19937 but not how distributions use them, so the planes
  // may differ between standard libraries. Tests on them compare an output with its explanation
  // and never rely on particular samples.
  std::uniform_int_distribution<int> level(0, 255);
  std::uniform_int_distribution<int> few(0, 3);
  std::bernoulli_distribution white(0.3);
  for (unsigned char& sample : plane) {
    switch (content) {
      case Content::FewLevels:
        // Four levels, 0, 85, 170 and 255. With so few, equal neighbours and ties are common,
        // which planes of 256 levels seldom show.
        sample = static_cast<unsigned char>(few(random) * 85);
        break;
      case Content::Binary:
        sample = white(random) ? 255 : 0;
        break;
      default:
        sample = static_cast<unsigned char>(level(random));
        break;
    }
  }
  return plane;
}

// The content governs the gray plane alone; the colour image and the background are drawn from all
// levels whatever it is. All seven planes come from one generator in a fixed order, so a plane
// added or moved here changes those drawn after it.
Inputs RandomInputs(std::mt19937& random, int xsize, int ysize, Content content) {
  Inputs inputs;
  inputs.xsize = xsize;
  inputs.ysize = ysize;
  const std::size_t count = PlaneSamples(xsize, ysize);
  inputs.gray = RandomPlane(random, count, content);
  for (ColourPlanes* planes : {&inputs.colour, &inputs.background}) {
    planes->red = RandomPlane(random, count, Content::Levels);
    planes->green = RandomPlane(random, count, Content::Levels);
    planes->blue = RandomPlane(random, count, Content::Levels);
  }
  return inputs;
}

// ---- The operations and their explainers
// ----------------------------------------------------------

// An operation's output and the explainer of it.
struct Explained {
  // Either gray or the colour planes are filled, never both: the test takes a result for gray when
  // colour.red is empty.
  Plane gray;
  ColourPlanes colour;  // colour results only
  ExplainerPointer explainer;
};

using Operation = std::function<Explained(const Inputs&)>;

// Runs a gray operation and then builds its explainer, in that order, because explain is handed
// the finished output. Equalize and the wavelet make use of it; the other callers ignore the
// argument.
Explained GrayResult(const Inputs& in, const std::function<void(unsigned char*)>& run,
                     const std::function<ExplainerPointer(const Plane&)>& explain) {
  Explained e;
  // Filled with 7 rather than black, so that a sample which run leaves unwritten does not pass for
  // a black one.
  e.gray.assign(PlaneSamples(in.xsize, in.ysize), 7);
  run(e.gray.data());
  // The explainer may be given a view of e.gray. Returning e keeps that view good because a moved
  // Plane hands on its buffer; a copy would leave the view on memory that is gone.
  e.explainer = explain(e.gray);
  return e;
}

// The colour counterpart of GrayResult. The explainer arrives ready made, since it needs the input
// and the parameters but not the output.
Explained ColourResult(const Inputs& in, const std::function<void(ColourPlanes&)>& run,
                       ExplainerPointer explainer) {
  Explained e;
  const std::size_t count = PlaneSamples(in.xsize, in.ysize);
  // The planes get their full size first, as run writes through bare pointers to them and cannot
  // make them grow.
  e.colour = {Plane(count), Plane(count), Plane(count)};
  run(e.colour);
  e.explainer = std::move(explainer);
  return e;
}

// The image that the invocation makes from the inputs, by the one recipe of its operation: from
// the colour image where the operation takes one (or either kind), with the background as the
// file it names.
OperationResult Invoke(const Inputs& in, const Invocation& invocation) {
  // The name has to be in the operation table, because the pointer found is used directly.
  const OperationDescription* operation = FindOperation(invocation.operation);
  // An operation that takes either kind has no input kind set. An empty optional does not equal
  // Gray, so such an operation gets the colour image.
  const ImageView image = operation->input == ImageKind::Gray
                              ? ImageView::Gray(in.gray.data(), in.xsize, in.ysize)
                              : ImageView::Colour(in.colour.red.data(), in.colour.green.data(),
                                                  in.colour.blue.data(), in.xsize, in.ysize);
  // The background is offered to each operation under the parameter name "background"; the file
  // name in an invocation is never opened here.
  const InvocationFiles files = {
      {"background", ImageView::Colour(in.background.red.data(), in.background.green.data(),
                                       in.background.blue.data(), in.xsize, in.ysize)}};
  return RunInvocation(invocation, image, files);
}

// Pairs the output of RunInvocation with an explainer made straight from the typed parameters, so
// a value read differently on the way through the invocation's text shows as a mismatch between
// the two.
Explained Invoked(const Inputs& in, const Invocation& invocation, ExplainerPointer explainer) {
  OperationResult result = Invoke(in, invocation);
  // The message is evaluated only when the expectation fails, which is exactly when the optional
  // holds a problem to read.
  EXPECT_FALSE(result.problem) << *result.problem;
  Explained e;
  if (result.image.kind == ImageKind::Gray)
    e.gray = std::move(result.image.gray);
  else
    e.colour = std::move(result.image.colour);
  e.explainer = std::move(explainer);
  return e;
}

// Like the other makers below, returns a function that holds its own copy of the parameters. The
// list of cases is built long before a test runs, when the arguments given here no longer exist.
Operation Binarization(BinarizeParameters parameters) {
  return [=](const Inputs& in) {
    // The inner functions may capture by reference because GrayResult calls them before it
    // returns.
    return GrayResult(
        in, [&](unsigned char* out) { Binarize(in.plane(), parameters, out); },
        [&](const Plane&) { return ExplainBinarize(in.plane(), parameters); });
  };
}

Operation Edges(EdgeOperator method, float gain) {
  return [=](const Inputs& in) {
    const DifferentialParameters parameters{method, gain};
    return GrayResult(
        in, [&](unsigned char* out) { Differential(in.plane(), parameters, out); },
        [&](const Plane&) { return ExplainDifferential(in.plane(), parameters); });
  };
}

Operation Direct(DirectOperation operation) {
  return [=](const Inputs& in) {
    return GrayResult(
        in, [&](unsigned char* out) { RunDirect(in.plane(), operation, out); },
        [&](const Plane&) { return ExplainDirect(in.plane(), operation); });
  };
}

Operation Geometric(GeometricOperation operation, GeometricParameters parameters) {
  return [=](const Inputs& in) {
    return GrayResult(
        in, [&](unsigned char* out) { Transform(in.plane(), operation, parameters, out); },
        [&](const Plane&) { return ExplainTransform(in.plane(), operation, parameters); });
  };
}

// Turns the typed parameters into the invocation that makes the same picture. Measurement leaves
// the switch and shares the return at the end, so that the function returns a value on every path.
Invocation RegionsInvocation(const RegionPictureParameters& p) {
  switch (p.picture) {
    case RegionPicture::ClearedFrame:
      return ClearFrameInvocation();
    case RegionPicture::Measurement:
      break;
    case RegionPicture::ExtractByArea:
      return ExtractionInvocation(ExtractionFeature::Area, p.lower, p.upper);
    case RegionPicture::ExtractByCircularity:
      return ExtractionInvocation(ExtractionFeature::Circularity, p.lower, p.upper);
    case RegionPicture::Classes:
      return ClassifyInvocation({p.feature, p.classCount});
  }
  return MeasureInvocation();
}

// A class count beyond the regions found is refused; its explanation shows the measurement image,
// which the dialog leaves shown.
Operation RegionsPicture(RegionPictureParameters parameters) {
  return [=](const Inputs& in) {
    const Invocation invocation = RegionsInvocation(parameters);
    // A trial run, made just to learn whether the invocation is refused; Invoked runs the chosen
    // invocation again for its image. A 1 x 1 plane is all frame and has no region, so two classes
    // are refused there.
    const bool refused = Invoke(in, invocation).problem.has_value();
    // The explainer is given the original parameters even when the request was refused: it has to
    // find out by itself that the class count is too large and explain the measurement image
    // instead.
    return Invoked(in, refused ? MeasureInvocation() : invocation,
                   ExplainRegions(in.plane(), parameters));
  };
}

Operation Picture(ColourTransformPicture picture, HueReference reference = {}) {
  return [=](const Inputs& in) {
    return GrayResult(
        in,
        [&](unsigned char* out) {
          // The picture is made from the model, so the model is computed first. The explainer gets
          // only the image and has to arrive at the same numbers.
          ColourModel model;
          ComputeColourModel(in.image(), model);
          ColourTransformPictureOf(in.image(), model, picture, reference, out);
        },
        [&](const Plane&) { return ExplainColourPicture(in.image(), picture, reference); });
  };
}

Operation HistogramPictureOf(bool smoothed) {
  return [=](const Inputs& in) {
    return Invoked(in, HistogramPictureInvocation(smoothed),
                   ExplainHistogramPicture(in.plane(), smoothed));
  };
}

Operation ColourTransform(ColourTransformParameters parameters) {
  return [=](const Inputs& in) {
    return Invoked(in, ColourTransformInvocation(parameters),
                   ExplainColourTransform(in.image(), parameters));
  };
}

Operation Histogram2DPicture(VerticalChannel vertical) {
  return [=](const Inputs& in) {
    // The explainer takes the vertical axis as a flag, true for blue, where the invocation takes
    // the channel itself.
    return Invoked(in, Histogram2DInvocation(vertical),
                   ExplainHistogram2D(in.image(), vertical == VerticalChannel::Blue));
  };
}

Operation Key(KeyKind kind, KeyThresholds thresholds) {
  return [=](const Inputs& in) {
    return GrayResult(
        in, [&](unsigned char* out) { ComputeKey(in.image(), kind, thresholds, out); },
        [&](const Plane&) { return ExplainKey(in.image(), kind, thresholds); });
  };
}

// Three composite keys become a key kind and a flag: Hard is the hard key, while Soft and
// SoftWithoutBorder are both the soft key and differ in the border flag alone. The file name is a
// mere label, as Invoke supplies the background.
Operation Composite(CompositeKey key, KeyThresholds thresholds) {
  return [=](const Inputs& in) {
    return Invoked(in,
                   CompositeInvocation("background.bmp",
                                       key == CompositeKey::Hard ? KeyKind::Hard : KeyKind::Soft,
                                       key == CompositeKey::SoftWithoutBorder, thresholds),
                   ExplainComposite(in.image(), in.back(), key, thresholds));
  };
}

Operation Fourier(FourierParameters parameters) {
  return [=](const Inputs& in) {
    return GrayResult(
        in, [&](unsigned char* out) { FourierPictureOf(in.plane(), parameters, out); },
        [&](const Plane&) { return ExplainFourier(in.plane(), parameters); });
  };
}

Operation Wavelet(WaveletParameters parameters) {
  return [=](const Inputs& in) {
    return GrayResult(
        in, [&](unsigned char* out) { WaveletPictureOf(in.plane(), parameters, out); },
        [&](const Plane& out) {
          // The explainer is given the picture as well as the input, so the output has to be
          // complete before it is built.
          return ExplainWavelet(in.plane(), parameters, PlaneView(out, in.xsize, in.ysize));
        });
  };
}

struct ExplainCase {
  std::string name;
  Content content;
  Operation operation;
  // Set for the wavelet, which refuses an image whose sides differ; the test then skips such
  // sizes.
  bool squareOnly = false;
};

// GoogleTest finds this by its name and prints a case through it. Without it, a failing case would
// be shown as the raw bytes of the structure.
void PrintTo(const ExplainCase& c, std::ostream* os) {
  *os << c.name;
}

// Left as constructed, so it carries whatever defaults GeometricParameters gives its members.
const GeometricParameters kDialogDefaults;

// Sets the five values of the plane. The depth shift, the rotations about the other two axes, the
// viewpoint and the screen keep their defaults, which matters when Perspective runs with these
// sets.
GeometricParameters With(float magX, float magY, float shiftX, float shiftY, float rotZ) {
  GeometricParameters p;
  p.magX = magX;
  p.magY = magY;
  p.shiftX = shiftX;
  p.shiftY = shiftY;
  p.rotZ = rotZ;
  return p;
}

std::vector<ExplainCase> Cases() {
  using G = GeometricOperation;
  // Cases aim at branches as well as at operations. "BinarizeBetweenRaised" has its upper
  // threshold, 120, below the lower, 150, and so is run with 150 for both.
  // "SoftKeyEqualThresholds" leaves no range between its thresholds, 5 and 5.
  std::vector<ExplainCase> cases = {
      {"BinarizeBelow", Content::Levels, Binarization({BinarizationMethod::Below, 100, 120})},
      {"BinarizeAbove", Content::Levels, Binarization({BinarizationMethod::Above, 37, 0})},
      {"BinarizeBetweenRaised", Content::Levels,
       Binarization({BinarizationMethod::Between, 150, 120})},
      {"BinarizeOtsu", Content::Levels, Binarization({BinarizationMethod::Otsu, 100, 120})},
      {"BinarizeOtsuFewLevels", Content::FewLevels,
       Binarization({BinarizationMethod::Otsu, 100, 120})},
      {"Invert", Content::Levels,
       [](const Inputs& in) {
         return GrayResult(
             in, [&](unsigned char* out) { InvertGray(in.gray.data(), out, in.xsize, in.ysize); },
             [&](const Plane&) { return ExplainInvert(in.plane()); });
       }},
      {"Roberts", Content::Levels, Edges(EdgeOperator::FirstOrder, 1.0f)},
      {"RobertsGain", Content::Levels, Edges(EdgeOperator::FirstOrder, 0.37f)},
      {"SecondOrder", Content::Levels, Edges(EdgeOperator::SecondOrder, 1.0f)},
      {"SecondOrderNegativeGain", Content::Levels, Edges(EdgeOperator::SecondOrder, -2.5f)},
      {"Prewitt", Content::Levels, Edges(EdgeOperator::Prewitt, 1.0f)},
      {"PrewittHalf", Content::FewLevels, Edges(EdgeOperator::Prewitt, 0.5f)},
      {"MovingAverage", Content::Levels, Direct(DirectOperation::MovingAverage)},
      {"Median", Content::Levels, Direct(DirectOperation::Median)},
      {"Dilation", Content::Binary, Direct(DirectOperation::Dilation)},
      {"DilationOfGray", Content::FewLevels, Direct(DirectOperation::Dilation)},
      {"Erosion", Content::Binary, Direct(DirectOperation::Erosion)},
      {"Thinning", Content::Binary, Direct(DirectOperation::Thinning)},
      {"ThinningOfGray", Content::FewLevels, Direct(DirectOperation::Thinning)},
      {"Brightness", Content::Levels,
       [](const Inputs& in) {
         return GrayResult(
             in,
             [&](unsigned char* out) {
               // At 1.7, levels from 151 up go past 255 (1.7 x 151 = 256.7), so this case takes in
               // the upper end of the range as well as the plain product.
               ScaleBrightness(in.gray.data(), out, in.xsize, in.ysize, 1.7f);
             },
             [&](const Plane&) { return ExplainBrightness(in.plane(), {1.7f}); });
       }},
      {"BrightnessNegative", Content::Levels,
       [](const Inputs& in) {
         return GrayResult(
             in,
             [&](unsigned char* out) {
               // With a factor of -1 every sample except 0 gives a product below 0, so this case
               // is about the lower end of the range.
               ScaleBrightness(in.gray.data(), out, in.xsize, in.ysize, -1.0f);
             },
             [&](const Plane&) { return ExplainBrightness(in.plane(), {-1.0f}); });
       }},
      {"Stretch", Content::FewLevels,
       [](const Inputs& in) {
         return GrayResult(
             in, [&](unsigned char* out) { Stretch(in.plane(), out); },
             [&](const Plane&) { return ExplainStretch(in.plane()); });
       }},
      {"Equalize", Content::FewLevels,
       [](const Inputs& in) {
         return GrayResult(
             in, [&](unsigned char* out) { Equalize(in.plane(), out); },
             [&](const Plane& out) {
               // Equalize can give pixels of one input level different output levels, so the input
               // sample alone does not settle the value: the explainer is given the output too.
               return ExplainEqualize(in.plane(), PlaneView(out, in.xsize, in.ysize));
             });
       }},
      {"HistogramPicture", Content::Levels, HistogramPictureOf(false)},
      {"HistogramPictureSmoothed", Content::FewLevels, HistogramPictureOf(true)},
      {"Measure", Content::Binary, RegionsPicture({RegionPicture::Measurement})},
      {"ExtractByArea", Content::Binary,
       RegionsPicture({RegionPicture::ExtractByArea, 2.0f, 6.0f})},
      {"ExtractByCircularity", Content::Binary,
       RegionsPicture({RegionPicture::ExtractByCircularity, 0.1f, 0.5f})},
      {"ClassesByArea", Content::Binary,
       RegionsPicture({RegionPicture::Classes, 0, 0, kByArea, 2})},
      {"ClassesByCentroid", Content::Binary,
       RegionsPicture({RegionPicture::Classes, 0, 0, kByCentroid, 3})},
      {"ToGray", Content::Colour,
       [](const Inputs& in) { return Invoked(in, ToGrayInvocation(), ExplainToGray(in.image())); }},
      {"PictureY", Content::Colour, Picture(ColourTransformPicture::Luminance)},
      {"PictureRY", Content::Colour, Picture(ColourTransformPicture::RedDifference)},
      {"PictureBY", Content::Colour, Picture(ColourTransformPicture::BlueDifference)},
      {"PictureSaturation", Content::Colour, Picture(ColourTransformPicture::Saturation)},
      {"PictureHue", Content::Colour, Picture(ColourTransformPicture::Hue)},
      {"PictureHueOtherReference", Content::Colour,
       Picture(ColourTransformPicture::Hue, {300, 40, 255})},
      {"PictureGreen", Content::Colour, Picture(ColourTransformPicture::Green)},
      {"ColourTransform", Content::Colour, ColourTransform({1.3f, 0.8f, -400.0f})},
      {"ColourTransformDefaults", Content::Colour, ColourTransform({})},
      {"Histogram2DGreen", Content::Colour, Histogram2DPicture(VerticalChannel::Green)},
      {"Histogram2DBlue", Content::Colour, Histogram2DPicture(VerticalChannel::Blue)},
      {"ColourExtract", Content::Colour,
       [](const Inputs& in) {
         const ColourRanges ranges{30, 200, 60, 255, 0, 180};
         return ColourResult(
             in,
             [&](ColourPlanes& out) {
               ExtractColours(in.image(), ranges, out.red.data(), out.green.data(),
                              out.blue.data());
             },
             ExplainColourExtract(in.image(), ranges));
       }},
      {"HardKey", Content::Colour, Key(KeyKind::Hard, {})},
      {"SoftKey", Content::Colour, Key(KeyKind::Soft, {})},
      {"SoftKeyEqualThresholds", Content::Colour, Key(KeyKind::Soft, {0, 5, 5})},
      {"CompositeHard", Content::Colour, Composite(CompositeKey::Hard, {-20, -10, 100})},
      {"CompositeSoft", Content::Colour, Composite(CompositeKey::Soft, {})},
      {"CompositeWithoutBorder", Content::Colour,
       Composite(CompositeKey::SoftWithoutBorder, {0, -60, 60})},
      {"HoughLine", Content::Binary,
       [](const Inputs& in) {
         return GrayResult(
             in, [&](unsigned char* out) { HoughLineOf(in.plane(), out); },
             [&](const Plane&) { return ExplainHoughLine(in.plane()); });
       }},
      {"HoughThroughPoint", Content::Binary,
       [](const Inputs& in) {
         // Adding 1 keeps both coordinates above 0, as the operation asks, even where the division
         // gives 0: a 1 x 1 plane has the point (1, 1).
         const int x0 = in.xsize / 2 + 1;
         const int y0 = in.ysize / 3 + 1;
         return GrayResult(
             in, [&](unsigned char* out) { HoughLineThroughPointOf(in.plane(), x0, y0, out); },
             [&](const Plane&) { return ExplainHoughLineThroughPoint(in.plane(), x0, y0); });
       }},
      {"HoughThroughPointOutside", Content::Binary,
       [](const Inputs& in) {
         // Column 40 lies outside all the sizes tested except 64 x 48, where the point falls
         // inside the plane.
         return GrayResult(
             in, [&](unsigned char* out) { HoughLineThroughPointOf(in.plane(), 40, 3, out); },
             [&](const Plane&) { return ExplainHoughLineThroughPoint(in.plane(), 40, 3); });
       }},
      {"FourierSpectrum", Content::Levels, Fourier({FourierPicture::Spectrum, 10, 100})},
      {"FourierFiltered", Content::Levels, Fourier({FourierPicture::Filtered, 2, 5})},
      {"FourierBandSpectrum", Content::FewLevels, Fourier({FourierPicture::BandSpectrum, 1, 4})},
      {"WaveletBands", Content::Levels, Wavelet({WaveletPicture::Bands, {}, {}}), true},
      {"WaveletBandsZeroed", Content::FewLevels,
       Wavelet({WaveletPicture::Bands, {WaveletBand::kRight, WaveletBand::kLowLow}, {}}), true},
      {"WaveletReconstruction", Content::Levels,
       Wavelet({WaveletPicture::Reconstruction, {WaveletBand::kDiagonal}, {WaveletBand::kBelow}}),
       true},
      {"WaveletImageZeroed", Content::Levels,
       Wavelet({WaveletPicture::Image, {WaveletBand::kRight}, {}}), true},
  };
  // The sets cover no change, enlarging, shrinking, shifts by part of a sample and, in "Negative",
  // a mirrored x together with a y magnification of exactly 0.
  const std::pair<const char*, GeometricParameters> parameterSets[] = {
      {"Defaults", kDialogDefaults},
      {"Identity", With(1.0f, 1.0f, 0.0f, 0.0f, 0.0f)},
      {"Enlarged", With(2.0f, 3.0f, 1.5f, -0.25f, 90.0f)},
      {"Shrunk", With(0.5f, 0.7f, -2.0f, 3.0f, -37.5f)},
      {"Negative", With(-1.3f, 0.0f, 0.5f, 0.5f, 200.0f)},
  };
  const std::pair<const char*, G> operations[] = {{"ScaleNearest", G::ScaleNearest},
                                                  {"ScaleLinear", G::ScaleLinear},
                                                  {"ScaleForward", G::ScaleForward},
                                                  {"Translate", G::Translate},
                                                  {"Rotate", G::Rotate},
                                                  {"Affine", G::Affine},
                                                  {"Perspective", G::Perspective}};
  for (const auto& [operationName, operation] : operations) {
    for (const auto& [setName, parameters] : parameterSets) {
      // Seven operations times five sets give 35 cases, named by joining the two parts, such as
      // "RotateShrunk".
      cases.push_back({std::string(operationName) + setName, Content::Levels,
                       Geometric(operation, parameters)});
    }
  }
  GeometricParameters perspective;  // viewpoint equal to screen: the identity
  // The viewpoint distance equals the screen distance, and the magnifications, shifts and
  // rotations set below are all neutral, so nothing moves a sample.
  perspective.viewpoint = perspective.screen = 10;
  perspective.magX = perspective.magY = 1;
  perspective.shiftX = perspective.shiftY = perspective.shiftZ = 0;
  perspective.rotX = perspective.rotY = perspective.rotZ = 0;
  cases.push_back(
      {"PerspectiveViewpointAtScreen", Content::Levels, Geometric(G::Perspective, perspective)});
  return cases;
}

class ExplanationsEndInTheOutput : public ::testing::TestWithParam<ExplainCase> {};

// Every sample of planes from 1 x 1 up, odd and even sides.
TEST_P(ExplanationsEndInTheOutput, AtEverySample) {
  const ExplainCase& c = GetParam();
  // Each case starts from the same seed, so a failing case can be run alone and meets the same
  // planes. No state passes from one case to the next.
  std::mt19937 random(20240611);
  // In 1 x 1 and 2 x 3 no sample has all eight neighbours, so edge handling is all there is. 16 x
  // 16 is the first size with 256 pixels, below which equalization turns everything black. 8 x 8
  // and 16 x 16 suit the Fourier transform, and 33 x 33 is an odd square for the wavelet.
  const std::pair<int, int> sizes[] = {{1, 1},   {2, 3},  {3, 3},   {7, 5},  {8, 8},
                                       {16, 16}, {17, 9}, {64, 48}, {33, 33}};
  for (const auto& [xsize, ysize] : sizes) {
    if (c.squareOnly && xsize != ysize) continue;
    for (int round = 0; round < 2; ++round) {
      // The inputs are declared before the explainer and so outlive it; views of these planes stay
      // good through the loops below.
      const Inputs in = RandomInputs(random, xsize, ysize, c.content);
      const Explained e = c.operation(in);
      ASSERT_EQ(e.explainer->xsize(), xsize);
      for (int y = 0; y < ysize; ++y) {
        for (int x = 0; x < xsize; ++x) {
          const std::optional<Explanation> explanation = e.explainer->Explain(x, y);
          // Has to hold before the value is read through the optional.
          ASSERT_TRUE(explanation.has_value());
          const std::size_t i = static_cast<std::size_t>(y) * xsize + x;
          // The kind of the result is told from the planes themselves: a gray result leaves
          // colour.red empty.
          const ShownValue expected =
              e.colour.red.empty()
                  ? ShownValue::Gray(e.gray[i])
                  : ShownValue::Rgb(e.colour.red[i], e.colour.green[i], e.colour.blue[i]);
          // An assertion, so a case stops at its first wrong sample, with the whole explanation
          // printed, instead of reporting thousands.
          ASSERT_EQ(explanation->value, expected) << xsize << " x " << ysize << " at (" << x << ", "
                                                  << y << "): " << explanation->Text();
          ASSERT_FALSE(explanation->lines.empty());
        }
      }
      // One column past the right edge and one row above the top: a position outside the image has
      // no explanation, rather than that of the nearest sample.
      EXPECT_FALSE(e.explainer->Explain(xsize, 0).has_value());
      EXPECT_FALSE(e.explainer->Explain(0, -1).has_value());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ExplanationsEndInTheOutput, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// ---- Invocations
// ---------------------------------------------------------------------------------

// Every picture of the operation table, run as an invocation, is explained by the explainer of
// that invocation, sample for sample: the values are read alike.
class InvocationsAreExplained : public ::testing::TestWithParam<Invocation> {};

// Differs from the test above in how the explainer is made: ExplainInvocation reads the parameters
// from the same text as RunInvocation, so defaults and parsing are compared too.
TEST_P(InvocationsAreExplained, AtEverySample) {
  const Invocation& invocation = GetParam();
  const OperationDescription* operation = FindOperation(invocation.operation);
  ASSERT_NE(operation, nullptr);
  std::mt19937 random(7);
  // 17 x 12 is the size whose sides differ and are not both powers of two; the Fourier transform
  // merely warns there, but the wavelet would refuse it.
  for (const auto& [xsize, ysize] : {std::pair{1, 1}, {8, 8}, {24, 24}, {17, 12}}) {
    if (invocation.operation == "wavelet" && xsize != ysize) continue;
    // Operations on regions, lines and shapes get black and white planes; the rest get all levels.
    const bool binary = operation->menu == "特征提取" || operation->menu == "模式识别" ||
                        invocation.operation == "hough" || invocation.operation == "thinning";
    const Inputs in =
        RandomInputs(random, xsize, ysize, binary ? Content::Binary : Content::Levels);
    for (const ImageView& image : {ImageView::Gray(in.gray.data(), xsize, ysize),
                                   ImageView::Colour(in.colour.red.data(), in.colour.green.data(),
                                                     in.colour.blue.data(), xsize, ysize)}) {
      // Skips the image of the wrong kind, which would be refused. An operation with no kind set
      // passes both times and is checked on gray and on colour.
      if (operation->input && *operation->input != image.kind) continue;
      // Both files are offered in every run, under their parameter names and in the size of the
      // input, since an original of another size is refused.
      const InvocationFiles files = {
          {"background", ImageView::Colour(in.background.red.data(), in.background.green.data(),
                                           in.background.blue.data(), xsize, ysize)},
          {"original", ImageView::Gray(in.background.green.data(), xsize, ysize)}};
      const OperationResult result = RunInvocation(invocation, image, files);
      ASSERT_FALSE(result.problem) << *result.problem;
      // A view into result, which therefore has to stay alive as long as the explainer and the
      // comparisons below.
      const ImageView made = result.image.view();
      const ExplainerPointer explainer = ExplainInvocation(invocation, image, files, made);
      ASSERT_NE(explainer, nullptr);
      for (int y = 0; y < ysize; ++y) {
        for (int x = 0; x < xsize; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * xsize + x;
          const ShownValue expected =
              made.kind == ImageKind::Gray
                  ? ShownValue::Gray(made.gray[i])
                  : ShownValue::Rgb(made.red[i], made.green[i], made.blue[i]);
          // Read without a check, as x and y stay within the image, where an explanation exists.
          const Explanation e = *explainer->Explain(x, y);
          ASSERT_EQ(e.value, expected)
              << xsize << " x " << ysize << " at (" << x << ", " << y << "):\n"
              << e.Text();
        }
      }
    }
  }
}

// Each operation of the table that makes an image, run with its defaults, followed by a few with
// parameters that lead to other branches. An operation added to the table is covered without a
// change here.
std::vector<Invocation> TableInvocations() {
  std::vector<Invocation> invocations;
  for (const OperationDescription& operation : OperationTable()) {
    // Operations that give a table have no pixels to explain; a later test covers them.
    if (operation.result != ResultKind::Image) continue;
    Invocation invocation{operation.name, {}};
    // The composite is refused without a background, so its default run needs this one value.
    if (operation.name == "composite") invocation.values["background"] = "background.bmp";
    invocations.push_back(invocation);
  }
  // From here on come second forms of operations. The file names are mere labels: the test
  // supplies the images under the parameter names "background" and "original".
  invocations.push_back({"hough", {{"point", "3,2"}}});
  invocations.push_back({"extract-area", {{"original", "file.bmp"}, {"lower", "1"}}});
  invocations.push_back({"measure", {{"original", "file.bmp"}}});
  invocations.push_back({"composite", {{"background", "b.bmp"}, {"key", "soft-no-border"}}});
  invocations.push_back({"wavelet", {{"picture", "reconstruction"}, {"zero", "right"}}});
  invocations.push_back({"colour-picture", {{"picture", "hue"}}});
  return invocations;
}

// The index keeps names distinct when an operation occurs twice, as hough does. A hyphen is not
// allowed in a test name and becomes an underscore. The cast is needed because isalnum is
// undefined for a negative char.
INSTANTIATE_TEST_SUITE_P(TheTable, InvocationsAreExplained, ::testing::ValuesIn(TableInvocations()),
                         [](const auto& info) {
                           std::string name = std::to_string(info.index) + "_";
                           for (const char c : info.param.operation)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(InvocationsAreExplained, TablesHaveNoPixels) {
  const Plane in(16, 255);
  const ImageView image = ImageView::Gray(in.data(), 4, 4);
  // A null explainer is the answer for a table, so callers have to test the pointer before they
  // ask about a pixel.
  for (const char* table : {"histogram", "regions", "classes"})
    EXPECT_EQ(ExplainInvocation({table, {}}, image, {}, image), nullptr) << table;
}

// ---- Worked values ------------------------------------------------------------------------------

double TermOf(const Explanation& e, const std::string& name) {
  // Uses an expectation, as the assertions of GoogleTest cannot leave a function that returns a
  // value. A missing term has already failed the test when -1 is returned, so the -1 serves only
  // to let the test go on.
  const ExplanationTerm* term = e.Find(name);
  EXPECT_NE(term, nullptr) << name << " in\n" << e.Text();
  return term ? term->value : -1;
}

TEST(WorkedExplanations, OtsuThresholdOfTwoLevels) {
  // Only 10 and 50: every t from 10 to 49 separates them alike, and the smallest wins.
  const Plane in = {10, 50, 10, 50, 50, 10};
  const auto explainer = ExplainBinarize(PlaneView(in, 3, 2), {BinarizationMethod::Otsu, 0, 0});
  const Explanation e = *explainer->Explain(0, 0);
  EXPECT_EQ(TermOf(e, "阈值"), 10);
  // The sample at (0, 0) is 10, equal to the threshold, and counts as white.
  EXPECT_EQ(e.value, ShownValue::Gray(255));
}

TEST(WorkedExplanations, EdgeOperatorsOnTheExamplesOfTheirRules) {
  // A vertical step from 0 to 100: Roberts gives sqrt(20000) = 141 in the last dark column.
  Plane step(5 * 5, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 3; x < 5; ++x) step[y * 5 + x] = 100;
  const Explanation roberts =
      *ExplainDifferential(PlaneView(step, 5, 5), {EdgeOperator::FirstOrder, 1.0f})->Explain(2, 2);
  // This difference and the one across it each contribute 100 x 100 = 10000 to the sum under the
  // root; sqrt(20000) = 141.4 is cut to 141.
  EXPECT_EQ(TermOf(roberts, "A"), -100);
  EXPECT_EQ(roberts.value, ShownValue::Gray(141));

  // A single 100 on black: every compass mask gives -200 there, so Prewitt shows 0; the
  // second-order kernel gives |-2 x 100| there and 8 x 100, clipped, to the right.
  Plane dot(25, 0);
  // Index 12 is 2 * 5 + 2, the centre (2, 2).
  dot[12] = 100;
  const Explanation prewitt =
      *ExplainDifferential(PlaneView(dot, 5, 5), {EdgeOperator::Prewitt, 1.0f})->Explain(2, 2);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(TermOf(prewitt, "M" + std::to_string(k)), -200);
  // The largest of eight equal values is -200 itself, and a negative maximum is shown as black,
  // not by its size. The second-order operator below differs: it shows |-200| as 200.
  EXPECT_EQ(prewitt.value, ShownValue::Gray(0));
  ASSERT_TRUE(prewitt.grid.has_value());
  EXPECT_EQ(prewitt.grid->masks.size(), 8u);
  // The grid holds the 3 x 3 neighbourhood row by row, so index 4 is the sample being explained.
  EXPECT_EQ(prewitt.grid->samples[4], 100);
  const auto second = ExplainDifferential(PlaneView(dot, 5, 5), {EdgeOperator::SecondOrder, 1.0f});
  EXPECT_EQ(second->Explain(2, 2)->value, ShownValue::Gray(200));
  EXPECT_EQ(second->Explain(3, 2)->value, ShownValue::Gray(255));

  // Gain 0.5 on a Prewitt maximum of 301 gives 150.5, truncated.
  const Plane ring = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The best mask adds the top row and the sample left of the centre: 100 + 100 + 100 + 1 = 301.
  // The odd sum is what makes half of it fall between two levels.
  Plane maximum = {100, 100, 100, 1, 0, 0, 0, 0, 0};
  const Explanation half =
      *ExplainDifferential(PlaneView(maximum, 3, 3), {EdgeOperator::Prewitt, 0.5f})->Explain(1, 1);
  EXPECT_EQ(TermOf(half, "m"), 301);
  EXPECT_EQ(half.value, ShownValue::Gray(150));
  EXPECT_EQ(ExplainDifferential(PlaneView(ring, 3, 3), {})->Explain(0, 0)->value,
            ShownValue::Gray(0));
}

TEST(WorkedExplanations, MedianShowsTheSortedNine) {
  // The numbers 1 to 9 in mixed order, with 7 in the centre: the median 5 differs from the sample
  // it replaces, so a result that merely kept the input would be noticed.
  const Plane in = {9, 1, 8, 2, 7, 3, 6, 4, 5};
  const Explanation e = *ExplainDirect(PlaneView(in, 3, 3), DirectOperation::Median)->Explain(1, 1);
  EXPECT_NE(e.Text().find("1 ≤ 2 ≤ 3 ≤ 4 ≤ 5 ≤ 6 ≤ 7 ≤ 8 ≤ 9"), std::string::npos) << e.Text();
  EXPECT_EQ(e.value, ShownValue::Gray(5));
  // The frame keeps the input's sample.
  EXPECT_EQ(ExplainDirect(PlaneView(in, 3, 3), DirectOperation::Median)->Explain(0, 0)->value,
            ShownValue::Gray(9));
}

TEST(WorkedExplanations, PureRedAndBlueInTheColourModel) {
  const Plane red = {255, 0};
  const Plane green = {0, 0};
  const Plane blue = {0, 255};
  const ColourView image(red.data(), green.data(), blue.data(), 2, 1);
  const auto hue = ExplainColourPicture(image, ColourTransformPicture::Hue);
  const Explanation r = *hue->Explain(0, 0);
  // Red's numbers hang together: the saturation is sqrt(178 x 178 + 76 x 76) = 193.5, cut to 193,
  // and the hue is the angle of the point (-76, 178), 113.1 degrees, cut to 113.
  EXPECT_EQ(TermOf(r, "Y"), 76);
  EXPECT_EQ(TermOf(r, "R−Y"), 178);
  EXPECT_EQ(TermOf(r, "B−Y"), -76);
  EXPECT_EQ(TermOf(r, "彩度"), 193);
  EXPECT_EQ(TermOf(r, "色相"), 113);
  EXPECT_EQ(r.value, ShownValue::Gray(254));  // red against the reference red
  const Explanation b = *hue->Explain(1, 0);
  EXPECT_EQ(TermOf(b, "彩度"), 227);
  // Blue's angle lies just below the positive axis, about -7 degrees. Hue is counted from 0 to
  // 360, so it comes out as 352 and not as a negative number.
  EXPECT_EQ(TermOf(b, "色相"), 352);
  // Red with multipliers 1 and no shift comes back as (253, 0, 1).
  const Explanation back = *ExplainColourTransform(image, {1, 1, 0})->Explain(0, 0);
  // What is lost comes from cutting to whole numbers twice. 193 sin 113 = 177.7 and 193 cos 113 =
  // -75.4 become 177 and -75; added to Y = 76 they give red 253 and blue 1.
  EXPECT_EQ(back.value, ShownValue::Rgb(253, 0, 1));
}

TEST(WorkedExplanations, ColourDifferenceThatIsWholeComesOutNearerZero) {
  // R = 3, G = 0, B = 10: R-Y is exactly 0.7 x 3 - 0.11 x 10 = 1, and the model gives 0.
  const Plane red = {3}, green = {0}, blue = {10};
  const Explanation e =
      *ExplainColourPicture(ColourView(red.data(), green.data(), blue.data(), 1, 1),
                            ColourTransformPicture::RedDifference)
           ->Explain(0, 0);
  EXPECT_EQ(TermOf(e, "R−Y"), 0);
  // The explanation has to say that the exact result is 1 and the output 0; otherwise its own
  // arithmetic would seem to contradict the value it ends in.
  EXPECT_NE(e.Text().find("= 1 → 0（恰为整数"), std::string::npos) << e.Text();
}

TEST(WorkedExplanations, RotationShowsItsSourceAndWeights) {
  // 90 degrees: the output at centred (j, i) shows the input at (-i, j), exactly.
  Plane in(8 * 8);
  // The samples run from 0 to 189, so they fit a byte and all differ: a wrong source position
  // would show in the value.
  for (std::size_t k = 0; k < in.size(); ++k) in[k] = static_cast<unsigned char>(k * 3);
  GeometricParameters p;
  p.rotZ = 90;
  const Explanation e = *ExplainTransform(PlaneView(in, 8, 8), GeometricOperation::Rotate, p)
                             ->Explain(6, 5);  // j = 2, i = 1
  // The cosine of 90 degrees rounded to a float is not 0: the source lies a hair off (-1, 2).
  EXPECT_NEAR(TermOf(e, "xs"), -1.0, 1e-6);
  EXPECT_NEAR(TermOf(e, "ys"), 2.0, 1e-6);
  // Since the source lies slightly off the grid, the value is blended from neighbours, and the
  // text has to say so.
  EXPECT_NE(e.Text().find("四个邻点"), std::string::npos);
}

TEST(WorkedExplanations, EqualizationPlacesALevelAfterTheBrighterPixels) {
  // 16 x 16, levels 0 and 255 in halves: T = 1, the bright half takes 255 .. 128.
  Plane in(256, 0);
  // Index 128 is the start of row 8, so rows 0 to 7 are dark and rows 8 to 15 bright.
  std::fill(in.begin() + 128, in.end(), 255);
  Plane out(256);
  Equalize(PlaneView(in, 16, 16), out.data());
  const auto explainer = ExplainEqualize(PlaneView(in, 16, 16), PlaneView(out, 16, 16));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Explanation e = *explainer->Explain(x, y);
      // The value depends on the other pixels of the image and not on this sample alone, and the
      // explanation has to be marked as such.
      EXPECT_TRUE(e.wholeImage);
      const int level = e.value.channels[0];
      // The explanation gives the range its level is spread over, not the exact place of this
      // pixel, so the output is checked against both ends.
      EXPECT_LE(level, TermOf(e, "最高"));
      EXPECT_GE(level, TermOf(e, "最低"));
    }
  }
  EXPECT_EQ(TermOf(*explainer->Explain(0, 15), "最高"), 255);
  // The last of the 256 places lies beyond the 255 output levels: 0.
  EXPECT_EQ(TermOf(*explainer->Explain(0, 0), "最低"), 0);
}

TEST(WorkedExplanations, ThinningSaysInWhichPassASampleWent) {
  // A 5 x 5 square becomes its centre sample; its corners go in the first pass.
  Plane in(9 * 9, 0);
  for (int y = 2; y < 7; ++y)
    for (int x = 2; x < 7; ++x) in[y * 9 + x] = 255;
  const auto explainer = ExplainDirect(PlaneView(in, 9, 9), DirectOperation::Thinning);
  // (2, 2) is a corner of the square, and the passes are counted from 1.
  EXPECT_EQ(TermOf(*explainer->Explain(2, 2), "删除的遍"), 1);
  EXPECT_EQ(explainer->Explain(4, 4)->value, ShownValue::Gray(255));
  // A sample that survives has no such term at all, so a caller has to expect a null pointer here
  // rather than a pass of 0.
  EXPECT_EQ(explainer->Explain(4, 4)->Find("删除的遍"), nullptr);
}

TEST(WorkedExplanations, RegionsNameTheirFeatures) {
  // A 3 x 3 square and a single sample, away from the two-pixel frame.
  Plane in(12 * 8, 0);
  for (int y = 2; y < 5; ++y)
    for (int x = 2; x < 5; ++x) in[y * 12 + x] = 255;
  // Row 3, column 8: inside the frame, and too far from the square to join it.
  in[3 * 12 + 8] = 255;
  const auto explainer = ExplainRegions(PlaneView(in, 12, 8), {RegionPicture::Measurement});
  const Explanation square = *explainer->Explain(2, 2);
  EXPECT_EQ(TermOf(square, "区域"), 0);
  EXPECT_EQ(TermOf(square, "面积"), 9);
  // 13.6569 is 8 + 4 sqrt 2 to four decimals, hence the tolerance.
  EXPECT_NEAR(TermOf(square, "周长"), 13.6569, 1e-4);
  // Regions are numbered from 0 but drawn from kFirstRegionLabel up, so region 0 can be told from
  // the black background.
  EXPECT_EQ(square.value, ShownValue::Gray(kFirstRegionLabel));
  EXPECT_EQ(TermOf(*explainer->Explain(8, 3), "区域"), 1);
  // (3, 3) is the middle of the square and so its centroid; the text there has to mention it.
  EXPECT_NE(explainer->Explain(3, 3)->Text().find("重心"), std::string::npos);
}

TEST(WorkedExplanations, HoughLineNamesItsEquation) {
  // A horizontal line at row 4: theta 90 and one vote per pixel, but rho 3: with pi rounded to a
  // float, 4 sin 90 degrees lies just below 4.
  Plane in(10 * 8, 0);
  for (int x = 0; x < 10; ++x) in[4 * 10 + x] = 255;
  const auto explainer = ExplainHoughLine(PlaneView(in, 10, 8));
  const Explanation e = *explainer->Explain(3, 4);
  EXPECT_EQ(TermOf(e, "θ"), 90);
  // The position is cut to a whole number, not rounded: a value a hair below 4 becomes 3. Rounding
  // it would change the reported line as well as the drawn one.
  EXPECT_EQ(TermOf(e, "ρ"), 3);
  EXPECT_EQ(TermOf(e, "票数"), 10);
  EXPECT_EQ(e.value, ShownValue::Gray(128));
}

// ---- The numbers an operation chose, in words
// ----------------------------------------------------

TEST(ChosenNumbers, SayWhatTheRecipesChose) {
  // The first argument holds the thresholds as typed, the second those that were used. A sentence
  // is made when the operation settled one itself, and the text is empty otherwise.
  EXPECT_EQ(ChosenByBinarize({BinarizationMethod::Otsu, 0, 0}, {107, 0}), "大津法阈值：107");
  EXPECT_EQ(ChosenByBinarize({BinarizationMethod::Between, 150, 120}, {150, 150}),
            "高阀值取为 150");
  // Thresholds typed and used as typed: nothing chosen.
  EXPECT_EQ(ChosenByBinarize({BinarizationMethod::Between, 100, 120}, {100, 120}), "");
  EXPECT_EQ(ChosenByBinarize({BinarizationMethod::Below, 100, 120}, {100, 120}), "");

  const Plane range = {50, 90, 150, 70};
  EXPECT_EQ(ChosenByStretch(PlaneView(range, 2, 2)), "扩展亮度范围：最小 50，最大 150");
  const Plane levels(16 * 17, 9);
  // 16 x 17 = 272 pixels over 255 levels leave one whole pixel for each level. Levels 255 to 1
  // take 255 pixels, and the remaining 272 - 255 = 17 become 0.
  EXPECT_EQ(ChosenByEqualize(PlaneView(levels, 16, 17)),
            "均衡化：灰度 255 到 1 各 1 个像素，其余 17 个为 0");
  // Four pixels cannot give even one to each of 255 levels, so nothing is placed and the picture
  // is black.
  EXPECT_EQ(ChosenByEqualize(PlaneView(range, 2, 2)), "均衡化：像素不到 256 个，全部为 0");

  // A 5 x 5 square thins to its centre in two passes: 24 samples deleted.
  Plane square(9 * 9, 0);
  for (int y = 2; y < 7; ++y)
    for (int x = 2; x < 7; ++x) square[y * 9 + x] = 255;
  // The square has 25 samples and its centre stays, so 24 go. The number of passes is part of the
  // sentence, so a change in the order of deletion can fail this even if the final picture is the
  // same.
  EXPECT_EQ(ChosenByThinning(PlaneView(square, 9, 9)), "细线化：2 遍，删除 24 个像素");

  // The horizontal line of row 4 wins with all its ten pixels.
  Plane line(10 * 8, 0);
  for (int x = 0; x < 10; ++x) line[4 * 10 + x] = 255;
  Plane drawn(line.size());
  // The peak reported is the one HoughLineOf returns while drawing, so the sentence below speaks
  // of the line in the picture and not of a second search.
  const detail::HoughPeak peak = HoughLineOf(PlaneView(line, 10, 8), drawn.data());
  EXPECT_EQ(ChosenByHoughLine(PlaneView(line, 10, 8), peak), "直线：θ = 90°，ρ = 3，票数 10");
  // A vertical line has no finite slope; 9999 takes its place, and the sentence names it as
  // vertical.
  EXPECT_EQ(ChosenByHoughPoint(12, 7, 9999.0f), "过点 (12, 7) 的直线：斜率 9999（竖直）");

  // Red, green and blue share one plane, so the image has no colour and its saturation is 0
  // throughout. There is then no largest saturation to stretch by, and the sentence has to say so.
  const Plane gray(4, 80);
  ColourModel model;
  ASSERT_TRUE(ComputeColourModel(ColourView(gray.data(), gray.data(), gray.data(), 2, 2), model));
  EXPECT_EQ(ChosenBySaturationPicture(model), "彩度处处为 0：无从扩展");
}

}  // namespace
}  // namespace quno
