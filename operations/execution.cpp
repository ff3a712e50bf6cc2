/*
 * Turns an operation's name into a result through a table of recipes, functions that read the
 * input and leave their output through a Run. RunInvocation finds the recipe, checks the parameter
 * values and the kind of image, and only then builds the Run and calls the recipe. A recipe that
 * cannot go on throws Refusal, which RunInvocation catches and returns as the result's problem.
 * RunOrigin replays a recorded invocation down the same path, after turning its shared images into
 * views.
 */
#include "operations/execution.h"

#include <algorithm>
#include <functional>

#include "imaging/truncation.h"
#include "operations/colour.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/invocation_parameters.h"
#include "operations/parameter_values.h"
#include "operations/regions.h"
#include "operations/result_table.h"
#include "operations/table_text.h"

namespace quno {

namespace {

std::string SizeText(int xsize, int ysize) {
  return std::to_string(xsize) + " × " + std::to_string(ysize);
}

std::string Quoted(const std::string& text) {
  return "“" + text + "”";
}

// A refusal of the recipe, said instead of a result.
struct Refusal {
  std::string why;
};

// One invocation running on one image: its values, its input and the result it makes.
class Run {
 public:
  // Holds references only, so the operation, values, image and files must outlive the Run.
  // RunInvocation keeps them alive for the whole call.
  Run(const OperationDescription& operation, const ParameterValues& values, const ImageView& image,
      const InvocationFiles& files)
      : operation(operation), values(values), image(image), files_(files) {
    result.kind = operation.result;
  }

  // Neither view tests the kind of the image. RunInvocation has compared it with the operation's
  // input before, and a recipe whose operation takes either kind must look at image.kind first, as
  // ToGray does.
  PlaneView Gray() const { return image.grayView(); }
  ColourView Colour() const { return image.colourView(); }
  int xsize() const { return image.xsize; }
  int ysize() const { return image.ysize; }

  // The gray result plane, sized to the image.
  Plane& GrayResult() {
    // Goes through the overload below, so that kind and size are set in one place. A second call
    // replaces the plane, so pointers into the first one must not be used after it.
    GrayResult(Plane(image.size()));
    return result.image.gray;
  }
  ColourPlanes& ColourResult() {
    ImagePlanes& out = result.image;
    out.kind = ImageKind::Colour;
    out.xsize = image.xsize;
    out.ysize = image.ysize;
    // The planes get their size here because the recipes pass on bare data() pointers, which carry
    // no length.
    for (Plane* plane : {&out.colour.red, &out.colour.green, &out.colour.blue})
      plane->assign(image.size(), 0);
    return out.colour;
  }
  // Takes the plane over without copying. The sizes come from the input, not from the plane, so it
  // must hold image.size() samples.
  void GrayResult(Plane&& plane) {
    ImagePlanes& out = result.image;
    out.kind = ImageKind::Gray;
    out.xsize = image.xsize;
    out.ysize = image.ysize;
    out.gray = std::move(plane);
  }
  // The input's samples as the result: what the dialogs leave shown when they find nothing.
  void GrayInputAsResult() {
    Plane& out = GrayResult();
    // Reads the gray plane directly, so this is for recipes with a gray input only.
    std::copy_n(image.gray, image.size(), out.begin());
  }
  void Table(std::string text) { result.table = std::move(text); }
  void Choose(std::string name, double value) { result.chosen.push_back({std::move(name), value}); }

  // The image of a File parameter, checked to be of the input's size; its gray levels in gray
  // (for a gray image a view of its plane, for a colour one computed into it).
  PlaneView FileGrays(const std::string& name, Plane& gray) const {
    const ImageView& file = File(name);
    // Checked before any sample is read: later steps walk both images with one size.
    CheckSameSize(file, name);
    if (file.kind == ImageKind::Gray) return file.grayView();
    gray.resize(file.size());
    ReadGrayLevels(file.colourView(), gray.data());
    return PlaneView(gray, file.xsize, file.ysize);
  }
  const ImageView& File(const std::string& name) const {
    const auto found = files_.find(name);
    // The map holds what the caller managed to read. A parameter without an entry becomes a
    // refusal naming the option and the path given for it.
    if (found == files_.end())
      throw Refusal{"没有读入 --" + name + " 的图像" + Quoted(values.Text(name))};
    return found->second;
  }

  const OperationDescription& operation;
  const ParameterValues& values;
  const ImageView& image;
  OperationResult result;

 private:
  void CheckSameSize(const ImageView& file, const std::string& name) const {
    // Both sides are compared, not the number of samples: 200 × 100 and 100 × 200 both have 20000
    // samples but do not match.
    if (file.xsize == image.xsize && file.ysize == image.ysize) return;
    throw Refusal{"原图像" + Quoted(values.Text(name)) + "是 " + SizeText(file.xsize, file.ysize) +
                  " 的图像，与输入的 " + SizeText(image.xsize, image.ysize) + " 大小不同"};
  }

  const InvocationFiles& files_;
};

// ---- Gray-level operations and histogram transforms -------------------------------------------

void ToGray(Run& run) {
  Plane& out = run.GrayResult();
  if (run.image.kind == ImageKind::Gray) {
    std::copy_n(run.image.gray, run.image.size(), out.begin());
    // Set only for gray input. The samples are still copied, so a caller that ignores the flag
    // gets a complete image.
    run.result.inputUnchanged = true;
  } else {
    ReadGrayLevels(run.Colour(), out.data());
  }
}

void RunBinarize(Run& run) {
  const BinarizeParameters parameters = BinarizeParametersOf(run.values);
  const BinarizeResult used = Binarize(run.Gray(), parameters, run.GrayResult().data());
  // Only Otsu's method finds a threshold of its own, handed back in low; for the other methods
  // nothing is reported.
  if (parameters.method == BinarizationMethod::Otsu) run.Choose("threshold", used.low);
}

void RunInvert(Run& run) {
  Invert(run.Gray(), run.GrayResult().data());
}

void RunDifferential(Run& run) {
  Differential(run.Gray(), DifferentialParametersOf(run.values), run.GrayResult().data());
}

std::function<void(Run&)> Direct(DirectOperation operation) {
  // The operation is captured by value because the function is kept in the static recipe table
  // long after Direct has returned.
  return [operation](Run& run) { RunDirect(run.Gray(), operation, run.GrayResult().data()); };
}

// The input's histogram, smoothed when the invocation asks for it.
Histogram ChosenHistogram(const Run& run) {
  const Histogram histogram = HistogramOf(run.Gray());
  return run.values.Has("smooth") ? SmoothedHistogram(histogram) : histogram;
}

void RunHistogramTable(Run& run) {
  const Histogram histogram = ChosenHistogram(run);
  const HistogramShares shares = SharesOf(histogram);
  TableText table({"level", "count", "percent"});
  // Levels that do not occur get a row too, so the table has kHistogramLevels rows for every
  // image.
  for (int level = 0; level < kHistogramLevels; ++level)
    table.AddRow({Cell(level), Cell(histogram[level]), Cell(shares.percent[level])});
  run.Table(table.text());
}

void RunBrightness(Run& run) {
  // The braces build the brightness parameters from the single factor.
  Brightness(run.Gray(), {run.values.Real("factor")}, run.GrayResult().data());
}

void RunStretch(Run& run) {
  const LevelRange range = Stretch(run.Gray(), run.GrayResult().data());
  run.Choose("largest", range.largest);
  run.Choose("smallest", range.smallest);
}

void RunEqualize(Run& run) {
  Equalize(run.Gray(), run.GrayResult().data());
}

void RunHistogramImage(Run& run) {
  HistogramPicture(ChosenHistogram(run), run.xsize(), run.ysize(), run.GrayResult().data());
}

// ---- Shape features and recognition -----------------------------------------------------------

// The regions of the input, its frame cleared in a copy of its own.
RegionMeasurement Measure(Run& run) {
  // Copied because the measuring gets a writable plane, while the input belongs to the caller and
  // is const.
  Plane binary(run.image.gray, run.image.gray + run.image.size());
  RegionMeasurement regions;
  if (MeasureRegionsOf(binary.data(), run.xsize(), run.ysize(), regions) ==
      MeasureOutcome::TooManyRegions)
    throw Refusal{"区域超过 " + std::to_string(kMaxRegions) +
                  " 个，无法标号（输入应为对象 255、背景 0 的二值图像）"};
  // Reported before the recipes look at the count, so a result that merely shows the input still
  // carries "regions" with the value 0.
  run.Choose("regions", regions.count);
  return regions;
}

// A picture of the regions as the result, inside the regions the file's gray values when the
// invocation names an original.
void RegionsPicture(Run& run, Plane&& picture) {
  if (!run.values.Has("original")) {
    run.GrayResult(std::move(picture));
    return;
  }
  // Declared outside the call because original may be a view into it, which KeepOriginalInRegions
  // still reads.
  Plane grays;
  const PlaneView original = run.FileGrays("original", grays);
  KeepOriginalInRegions(original, picture.data(), run.GrayResult().data());
}

void RunRegionTable(Run& run) {
  run.Table(RegionTable(Measure(run)).Csv());
}

void RunClearFrame(Run& run) {
  ClearFrame(run.Gray(), run.GrayResult().data());
}

// Without regions the dialogs leave the shown image as it is: the input.
void RunMeasure(Run& run) {
  RegionMeasurement regions = Measure(run);
  if (regions.count == 0) return run.GrayInputAsResult();
  // The measured plane is moved out, so regions must not be used for anything further here.
  RegionsPicture(run, std::move(regions.measured));
}

std::function<void(Run&)> Extract(ExtractionFeature feature) {
  return [feature](Run& run) {
    const RegionMeasurement regions = Measure(run);
    // Comes before the extraction, so the range is applied only when there is something to select
    // from.
    if (regions.count == 0) return run.GrayInputAsResult();
    Plane kept(run.image.size());
    ExtractRegionsByFeature(regions, feature, run.values.Real("lower"), run.values.Real("upper"),
                            kept.data());
    RegionsPicture(run, std::move(kept));
  };
}

// A class count beyond the regions would start classes at regions that do not exist; the
// pattern recognition dialog refuses it too. The choice's index is the dialog's radio index.
Classification Classify(const Run& run, const RegionMeasurement& regions) {
  const int classCount = run.values.Integer("classes");
  std::optional<Classification> classification =
      ClassifyRegionsBy(regions, run.values.ChoiceIndex("feature"), classCount);
  // An empty optional means the class count was not accepted. With 3 regions, for example, the
  // text gives 0 to 3 as the range.
  if (!classification)
    throw Refusal{"分类数 " + std::to_string(classCount) + " 不在 0 到区域数 " +
                  std::to_string(regions.count) + " 之间"};
  return std::move(*classification);
}

// The class picture is painted over the measurement image.
void RunClassify(Run& run) {
  RegionMeasurement regions = Measure(run);
  if (regions.count == 0) return run.GrayInputAsResult();
  // The classification is an argument, so it is complete before the painting starts to overwrite
  // the measured plane. If it refuses, nothing has been painted.
  PaintClassification(regions, Classify(run, regions), regions.measured.data());
  run.GrayResult(std::move(regions.measured));
}

// One row per member, class by class in member order, as the class report lists them; only the
// header without regions.
void RunClassTable(Run& run) {
  const RegionMeasurement regions = Measure(run);
  // Stands in when there are no regions, where Classify could refuse the class count instead of
  // giving an empty table. The feature is still filled in for ClassTable.
  Classification none;
  none.feature = run.values.ChoiceIndex("feature");
  const Classification classification = regions.count > 0 ? Classify(run, regions) : none;
  run.Table(ClassTable(regions, classification).Csv());
}

// ---- Colour processing ------------------------------------------------------------------------

ColourModel ModelOf(const Run& run) {
  ColourModel model;
  ComputeColourModel(run.Colour(), model);
  return model;
}

void RunColourPicture(Run& run) {
  // The choice's index is cast straight to the enum, so the order of the choices in the
  // operation's table must match the enumerators: 0 is Luminance, 5 is Red. Reordering either side
  // alone would show the wrong picture.
  const auto picture = static_cast<ColourTransformPicture>(run.values.ChoiceIndex("picture"));
  const bool primary = picture == ColourTransformPicture::Red ||
                       picture == ColourTransformPicture::Green ||
                       picture == ColourTransformPicture::Blue;
  // The primaries come from the image itself, so the model is not computed for them and an empty
  // one is passed. The temporary model lives until the call returns.
  ColourTransformPictureOf(run.Colour(), primary ? ColourModel{} : ModelOf(run), picture,
                           ReferenceColourOf(run.values), run.GrayResult().data());
}

void RunColourTransform(Run& run) {
  const ColourTransformParameters parameters = ColourTransformParametersOf(run.values);
  // Needed by TransformColours for the model after the change; only the three result planes are
  // kept.
  ColourModel changed;
  ColourPlanes& out = run.ColourResult();
  TransformColours(ModelOf(run), parameters, changed, out.red, out.green, out.blue);
}

void RunHistogram2D(Run& run) {
  // Another cast by position: choice 0 must be green and choice 1 blue.
  Histogram2DOf(run.Colour(), static_cast<VerticalChannel>(run.values.ChoiceIndex("vertical")),
                run.GrayResult().data());
}

void RunColourExtract(Run& run) {
  ColourPlanes& out = run.ColourResult();
  ExtractColours(run.Colour(), ColourRangesOf(run.values), out.red.data(), out.green.data(),
                 out.blue.data());
}

// Shared by the key pictures and the composite, so both read their thresholds in the same way.
KeyThresholds ThresholdsOf(const Run& run) {
  return KeyThresholdsOf(run.operation, run.values);
}

std::function<void(Run&)> Key(KeyKind kind) {
  return [kind](Run& run) {
    ComputeKey(run.Colour(), kind, ThresholdsOf(run), run.GrayResult().data());
  };
}

// The input is the foreground; the background must be a colour image of its size.
void RunComposite(Run& run) {
  const ImageView& background = run.File("background");
  const std::string& name = run.values.Text("background");
  // The kind is tested first, since the background is read as colour planes further down.
  if (background.kind != ImageKind::Colour)
    throw Refusal{"背景图像" + Quoted(name) + "不是 24 位彩色图像"};
  if (background.xsize != run.xsize() || background.ysize != run.ysize())
    throw Refusal{"前景是 " + SizeText(run.xsize(), run.ysize()) + " 的图像，背景图像" +
                  Quoted(name) + "是 " + SizeText(background.xsize, background.ysize) +
                  "，大小不同"};
  const std::string& keyKind = run.values.Text("key");
  Plane key(run.image.size());
  // Everything but "hard" uses the soft key. "soft-no-border" therefore gets the same key as the
  // plain soft one and differs only in the flag given to CompositeByKey.
  ComputeKey(run.Colour(), keyKind == "hard" ? KeyKind::Hard : KeyKind::Soft, ThresholdsOf(run),
             key.data());
  ColourPlanes& out = run.ColourResult();
  CompositeByKey(run.Colour(), background.colourView(), key.data(), keyKind == "soft-no-border",
                 out.red.data(), out.green.data(), out.blue.data());
}

// ---- Geometric transforms and the Hough transform ---------------------------------------------

std::function<void(Run&)> Mapped(GeometricOperation operation) {
  return [operation](Run& run) {
    Transform(run.Gray(), operation, GeometricParametersOf(run.operation, run.values),
              run.GrayResult().data());
  };
}

void RunScale(Run& run) {
  // The scaling method is a parameter, not part of the operation's name, so the mapping function
  // is made for this one call instead of standing in the table.
  Mapped(ScaleMethodOf(run.values))(run);
}

// With a known point, the line through it and the point's cross mark, as the dialog draws them
// after the click.
void RunHough(Run& run) {
  Plane& out = run.GrayResult();
  // The two forms report different numbers: theta and rho for the line that is searched for, slope
  // for the line through the given point.
  if (!run.values.Has("point")) {
    const detail::HoughPeak line = HoughLineOf(run.Gray(), out.data());
    run.Choose("theta", line.theta);
    run.Choose("rho", line.rho);
    return;
  }
  const auto [x0, y0] = run.values.Point("point");
  run.Choose("slope", HoughLineThroughPointOf(run.Gray(), x0, y0, out.data()));
}

// ---- Frequency-domain transforms --------------------------------------------------------------

void RunFourier(Run& run) {
  const FourierParameters parameters = FourierParametersOf(run.values);
  if (!FourierPictureOf(run.Gray(), parameters, run.GrayResult().data()))
    throw Refusal{"内存不足，无法完成傅里叶变换"};
  // Only a warning, as the picture has been made by now. One side is enough to cause it: 512 × 256
  // passes, 384 × 256 does not.
  if (!IsPowerOfTwo(run.xsize()) || !IsPowerOfTwo(run.ysize()))
    run.result.warnings.push_back("长和宽（" + SizeText(run.xsize(), run.ysize()) +
                                  "）不是 2 的次方，傅里叶图像没有意义");
}

void RunWavelet(Run& run) {
  // Refused outright, unlike the Fourier sizes, and before any plane is allocated.
  if (run.xsize() != run.ysize())
    throw Refusal{"这是 " + SizeText(run.xsize(), run.ysize()) +
                  " 的图像，小波变换需要长和宽相等的灰度图像"};
  const WaveletParameters parameters = WaveletParametersOf(run.values);
  WaveletPictureOf(run.Gray(), parameters, run.GrayResult().data());
}

// ---- The operations by name -------------------------------------------------------------------

const std::map<std::string, std::function<void(Run&)>>& Recipes() {
  // Built once, on the first call. Each key must also be a name that FindOperation knows, because
  // RunInvocation needs both; a new operation has to be entered in both tables.
  static const std::map<std::string, std::function<void(Run&)>> recipes = {
      {"to-gray", ToGray},
      {"binarize", RunBinarize},
      {"invert", RunInvert},
      {"histogram", RunHistogramTable},
      {"brightness", RunBrightness},
      {"stretch", RunStretch},
      {"equalize", RunEqualize},
      {"histogram-image", RunHistogramImage},
      {"differential", RunDifferential},
      {"thinning", Direct(DirectOperation::Thinning)},
      {"moving-average", Direct(DirectOperation::MovingAverage)},
      {"median", Direct(DirectOperation::Median)},
      {"dilation", Direct(DirectOperation::Dilation)},
      {"erosion", Direct(DirectOperation::Erosion)},
      {"regions", RunRegionTable},
      {"clear-frame", RunClearFrame},
      {"measure", RunMeasure},
      {"extract-area", Extract(ExtractionFeature::Area)},
      {"extract-circularity", Extract(ExtractionFeature::Circularity)},
      {"colour-picture", RunColourPicture},
      {"colour-transform", RunColourTransform},
      {"histogram-2d", RunHistogram2D},
      {"colour-extract", RunColourExtract},
      {"hard-key", Key(KeyKind::Hard)},
      {"soft-key", Key(KeyKind::Soft)},
      {"composite", RunComposite},
      {"scale", RunScale},
      {"translate", Mapped(GeometricOperation::Translate)},
      {"rotate", Mapped(GeometricOperation::Rotate)},
      {"affine", Mapped(GeometricOperation::Affine)},
      {"perspective", Mapped(GeometricOperation::Perspective)},
      {"hough", RunHough},
      {"fourier", RunFourier},
      {"wavelet", RunWavelet},
      {"classify", RunClassify},
      {"classes", RunClassTable},
  };
  return recipes;
}

std::optional<std::string> KindProblem(const OperationDescription& operation,
                                       const ImageView& image) {
  // An operation without a set input kind takes either. Past this line the kinds differ, so one
  // that wants gray has met a colour image.
  if (!operation.input || *operation.input == image.kind) return std::nullopt;
  if (*operation.input == ImageKind::Gray)
    return "这是彩色图像，" + operation.name + " 只处理灰度图像（可先用 to-gray 变换）";
  return "这是灰度图像，" + operation.name + " 只处理 24 位彩色图像";
}

// Starts from a fresh result, so everything except the problem keeps its default.
OperationResult Problem(std::string why) {
  OperationResult result;
  result.problem = std::move(why);
  return result;
}

}  // namespace

// Gives the first value of that name, or null when the operation chose none. The pointer leads
// into chosen and is valid only while this result and its list stay unchanged.
const ChosenValue* OperationResult::Chosen(const std::string& name) const {
  for (const ChosenValue& value : chosen)
    if (value.name == name) return &value;
  return nullptr;
}

OperationResult RunInvocation(const Invocation& invocation, const ImageView& image,
                              const InvocationFiles& files) {
  const OperationDescription* operation = FindOperation(invocation.operation);
  const auto recipe = Recipes().find(invocation.operation);
  // Must come before the description is dereferenced for the values.
  if (!operation || recipe == Recipes().end())
    return Problem("没有操作" + Quoted(invocation.operation));
  const ParameterValues values(*operation, invocation);
  if (values.problem()) return Problem(*values.problem());
  // The recipes take their gray or colour view without asking, so a wrong kind has to stop here.
  if (std::optional<std::string> why = KindProblem(*operation, image)) return Problem(*why);
  Run run(*operation, values, image, files);
  try {
    recipe->second(run);
  } catch (const Refusal& refusal) {
    // The unfinished result is dropped: when Classify refuses, the "regions" value already chosen
    // does not reach the caller. Other exceptions, such as std::bad_alloc, pass through.
    return Problem(refusal.why);
  }
  // A member is not moved on return by itself; without std::move the planes would be copied.
  return std::move(run.result);
}

OperationResult RunOrigin(const ImageOrigin& origin) {
  if (!origin.input) return Problem("没有输入图像");
  if (!origin.invocation) {
    OperationResult result;
    // Copies the planes, since the result owns its image while the origin only shares it.
    result.image = *origin.input;
    result.inputUnchanged = true;
    return result;
  }
  InvocationFiles files;
  // A null image is left out, so a recipe that asks for it refuses by the parameter's name. The
  // views point into images that the origin keeps alive during the call.
  for (const auto& [name, image] : origin.files)
    if (image) files.emplace(name, image->view());
  return RunInvocation(*origin.invocation, origin.input->view(), files);
}

}  // namespace quno
