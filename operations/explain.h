// How one pixel of a result was computed: its inputs and the arithmetic with the actual numbers,
// ending in the value the result shows there. An explainer is made once for an operation, its
// parameters and its input image; it works out what the whole image decides (Otsu's threshold, the
// regions, the strongest line) then, and each pixel's own arithmetic when asked. The arithmetic is
// that of the operation, step by step as it rounds, and the value it ends in is the operation's
// output at that pixel (the tests check every sample of random planes). Operations whose output
// sample depends on the whole image say so and show what can be shown. No Qt: the texts are UTF-8.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "operations/colour.h"
#include "operations/execution.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/planes.h"
#include "operations/regions.h"

namespace quno {

// The value a result shows at a pixel: a gray level, or red, green and blue.
struct ShownValue {
  bool colour = false;
  std::array<int, 3> channels{};  // the gray level in the first

  static ShownValue Gray(int level) { return {false, {level, 0, 0}}; }
  static ShownValue Rgb(int red, int green, int blue) { return {true, {red, green, blue}}; }
  bool operator==(const ShownValue&) const = default;
};

// A 3 x 3 neighbourhood as the operators see it, row y - 1 first (a b c / d e f / g h i), and the
// weights of each mask the operation applies to it with the sum it gives.
struct NeighbourhoodGrid {
  struct Mask {
    std::string name;
    std::array<int, 9> weights{};
    int sum = 0;
  };
  std::array<int, 9> samples{};
  std::vector<Mask> masks;
};

// A named number of the arithmetic, as the text shows it ("A", "-20").
struct ExplanationTerm {
  std::string name;
  double value = 0;
  std::string text;
};

struct Explanation {
  std::string operation;  // the operation as its menu or button names it, with its parameters
  int x = 0;
  int y = 0;
  // The steps, one per line, from the inputs to the value.
  std::vector<std::string> lines;
  std::optional<NeighbourhoodGrid> grid;
  std::vector<ExplanationTerm> terms;
  // The sample depends on the whole image: the first line says so, the others show what can be
  // shown.
  bool wholeImage = false;
  ShownValue value;

  // The term of that name, or null.
  const ExplanationTerm* Find(const std::string& name) const;
  // All lines, joined by newlines.
  std::string Text() const;
};

// Explains the pixels of one result. Made from the operation's input (copied: the explainer owns
// what it reads) and, for the operations whose samples depend on the whole image, the result.
class PixelExplainer {
 public:
  virtual ~PixelExplainer() = default;
  int xsize() const { return xsize_; }
  int ysize() const { return ysize_; }
  // Nothing outside the image.
  std::optional<Explanation> Explain(int x, int y) const;

 protected:
  PixelExplainer(int xsize, int ysize) : xsize_(xsize), ysize_(ysize) {}
  virtual Explanation ExplainInside(int x, int y) const = 0;

 private:
  int xsize_;
  int ysize_;
};

using ExplainerPointer = std::unique_ptr<PixelExplainer>;

// ---- Gray-level operations and histogram transforms -------------------------------------------

ExplainerPointer ExplainBinarize(PlaneView in, const BinarizeParameters& parameters);
ExplainerPointer ExplainInvert(PlaneView in);
ExplainerPointer ExplainDifferential(PlaneView in, const DifferentialParameters& parameters);
// The 3 x 3 filters (moving average, median, dilation, erosion), and thinning, whose samples
// depend on the whole image: it says in which pass a sample was deleted.
ExplainerPointer ExplainDirect(PlaneView in, DirectOperation operation);
ExplainerPointer ExplainBrightness(PlaneView in, const BrightnessParameters& parameters);
ExplainerPointer ExplainStretch(PlaneView in);
// Equalization splits levels by their surroundings over the whole image: result is its output.
ExplainerPointer ExplainEqualize(PlaneView in, PlaneView result);
ExplainerPointer ExplainHistogramPicture(PlaneView in, bool smoothed);

// ---- Shapes -------------------------------------------------------------------------------------

enum class RegionPicture {
  ClearedFrame,
  Measurement,
  ExtractByArea,
  ExtractByCircularity,
  Classes
};
struct RegionPictureParameters {
  RegionPicture picture = RegionPicture::Measurement;
  float lower = 0;  // the extraction's range
  float upper = 0;
  int feature = kByCircularity;  // the classification's
  int classCount = 2;
  // The gray levels of an image file shown inside the regions ("原图像抽取"); none without samples.
  PlaneView original = {};
};
// The input is the binary image as shown, before the two-pixel frame is cleared.
ExplainerPointer ExplainRegions(PlaneView in, const RegionPictureParameters& parameters);

// ---- An invocation ---------------------------------------------------------------------------

// The explainer of the image that invocation made from input (with the images its File parameters
// name); result is that image. Null when the operation makes a table, not a picture, or cannot
// run on input.
ExplainerPointer ExplainInvocation(const Invocation& invocation, const ImageView& input,
                                   const InvocationFiles& files, const ImageView& result);
// Every pixel shows the input's, for the reason why (an image as it was opened).
ExplainerPointer ExplainUnchanged(const ImageView& in, std::string why);

// ---- Colour -------------------------------------------------------------------------------------

ExplainerPointer ExplainToGray(ColourView in);
ExplainerPointer ExplainColourPicture(ColourView in, ColourTransformPicture picture,
                                      const HueReference& reference = {});
ExplainerPointer ExplainColourTransform(ColourView in, const ColourTransformParameters& parameters);
// vertical: green (false) or blue (true) against red.
ExplainerPointer ExplainHistogram2D(ColourView in, bool blueVertical);
ExplainerPointer ExplainColourExtract(ColourView in, const ColourRanges& ranges);
ExplainerPointer ExplainKey(ColourView foreground, KeyKind kind, const KeyThresholds& thresholds);
enum class CompositeKey { Hard, Soft, SoftWithoutBorder };
ExplainerPointer ExplainComposite(ColourView foreground, ColourView background, CompositeKey key,
                                  const KeyThresholds& thresholds);

// ---- Geometric transforms and Hough -----------------------------------------------------------

ExplainerPointer ExplainTransform(PlaneView in, GeometricOperation operation,
                                  const GeometricParameters& parameters);
ExplainerPointer ExplainHoughLine(PlaneView in);
ExplainerPointer ExplainHoughLineThroughPoint(PlaneView in, int x0, int y0);

// ---- Frequency domain ---------------------------------------------------------------------------

// The Fourier pictures, whose samples depend on the whole image: the explainer transforms it.
ExplainerPointer ExplainFourier(PlaneView in, const FourierParameters& parameters);
// The wavelet dialog's picture of a square image; a reconstruction's samples result gives.
ExplainerPointer ExplainWavelet(PlaneView in, const WaveletParameters& parameters,
                                PlaneView result);

}  // namespace quno
