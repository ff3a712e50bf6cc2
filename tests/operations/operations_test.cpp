// The recipes of operations/ on small planes with hand-worked answers, their rules as table rows,
// and the parameter table that quno-cli and the dialogs read.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "imaging/hough.h"
#include "operations/colour.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/parameters.h"
#include "operations/planes.h"
#include "operations/regions.h"

namespace quno {
namespace {

// ---- Planes and images ----------------------------------------------------------------------

struct GrayCase {
  // Channel levels from 0 to 255. The test shifts them into one packed colour, so a larger value
  // would spill into the neighbouring channel.
  int r, g, b;
  int gray;
};

class GrayLevel : public ::testing::TestWithParam<GrayCase> {};

// Each row goes through both overloads, the three channels and the packed colour, so the two can't
// drift apart.
TEST_P(GrayLevel, IsTheRoundedLuminance) {
  const GrayCase c = GetParam();
  EXPECT_EQ(GrayLevelOf(c.r, c.g, c.b), c.gray);
  // Red goes to bits 16 to 23, green to 8 to 15 and blue to the lowest eight: 255, 0, 0 becomes
  // 0xFF0000. The casts make the shifts unsigned.
  const std::uint32_t colour = (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
  EXPECT_EQ(GrayLevelOf(colour), c.gray);
}

// 299 r + 587 g + 114 b, plus 500, over 1000.
INSTANTIATE_TEST_SUITE_P(WorkedValues, GrayLevel,
                         ::testing::Values(GrayCase{0, 0, 0, 0}, GrayCase{255, 255, 255, 255},
                                           GrayCase{255, 0, 0, 76}, GrayCase{0, 255, 0, 150},
                                           GrayCase{0, 0, 255, 29}, GrayCase{77, 77, 77, 77},
                                           GrayCase{1, 1, 2, 1}));

// Index 5 lies past the two palette entries, so it must read as black in the gray, colour and
// single-pixel readers rather than reach outside the palette.
TEST(ImagePixels, PaletteImagesReadThroughTheirEntriesAndPastThePaletteBlack) {
  const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00};
  const std::vector<unsigned char> indices = {0, 1, 5};
  const ImagePixels pixels{indices.size(), indices.data(), palette, nullptr};
  // The readers write through bare pointers, so each plane needs its three samples before the
  // call.
  Plane gray(3), red(3), green(3), blue(3);
  ReadGrayLevels(pixels, gray.data());
  ReadColours(pixels, red.data(), green.data(), blue.data());
  EXPECT_EQ(gray, (Plane{76, 150, 0}));
  EXPECT_EQ(red, (Plane{255, 0, 0}));
  EXPECT_EQ(green, (Plane{0, 255, 0}));
  EXPECT_EQ(ColourAt(pixels, 2), 0u);
  // Over the gray ramp the indices are the levels themselves.
  const ImagePixels ramp{indices.size(), indices.data(), GrayRamp(), nullptr};
  ReadGrayLevels(ramp, gray.data());
  EXPECT_EQ(gray, indices);
  EXPECT_TRUE(IsGrayPalette(GrayRamp()));
  EXPECT_FALSE(IsGrayPalette(palette));
}

TEST(ImageKinds, OnlyEightAndTwentyFourBitsAreAKind) {
  EXPECT_EQ(KindOfImageType(8), ImageKind::Gray);
  EXPECT_EQ(KindOfImageType(24), ImageKind::Colour);
  for (const int other : {0, 1, 4, 16, 32}) EXPECT_EQ(KindOfImageType(other), std::nullopt);
  EXPECT_EQ(ImageTypeOf(ImageKind::Gray), kGrayImageType);
}

// ---- Gray operations ------------------------------------------------------------------------

struct BinarizeCase {
  // Becomes the suffix of the test's name through the lambda at the end of the suite, so it must
  // be unique and hold only letters and digits.
  const char* name;
  BinarizeParameters parameters;
  Plane expected;
  // The thresholds the recipe reports having applied, which can differ from those asked for:
  // between 100 and 50 comes back as 100 and 100.
  BinarizeResult used;
};

class Binarization : public ::testing::TestWithParam<BinarizeCase> {};

TEST_P(Binarization, AppliesAndKeepsTheThresholds) {
  const BinarizeCase& c = GetParam();
  // The levels 99, 100 and 101 straddle the threshold of 100 used by the rows, which shows that
  // the bound itself counts as inside: 100 turns 255 under Below, Above and Between alike.
  const Plane in = {10, 99, 100, 101, 200};
  Plane out(in.size());
  const BinarizeResult used = Binarize(PlaneView(in, 5, 1), c.parameters, out.data());
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(used.low, c.used.low);
  EXPECT_EQ(used.high, c.used.high);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, Binarization,
    ::testing::Values(
        BinarizeCase{"Below", {BinarizationMethod::Below, 100, 0}, {255, 255, 255, 0, 0}, {100, 0}},
        BinarizeCase{"Above", {BinarizationMethod::Above, 100, 0}, {0, 0, 255, 255, 255}, {100, 0}},
        // A high threshold below the low one is raised to it.
        BinarizeCase{"BetweenRaisesHigh",
                     {BinarizationMethod::Between, 100, 50},
                     {0, 0, 255, 0, 0},
                     {100, 100}},
        // Otsu's method chooses the threshold and says which.
        BinarizeCase{"Otsu", {BinarizationMethod::Otsu, 0, 0}, {0, 0, 0, 0, 255}, {128, 0}}),
    [](const auto& info) { return info.param.name; });

// In a 3 x 3 plane only the centre has all eight neighbours; the other eight samples are frame.
// The output starts at 7, a level neither result contains, so a frame sample left unwritten would
// show.
TEST(FrameRules, DirectCommandsKeepTheFrameAndEdgesHaveABlackOne) {
  const Plane in(9, 200);
  Plane out(9, 7);
  RunDirect(PlaneView(in, 3, 3), DirectOperation::Erosion, out.data());
  EXPECT_EQ(out, Plane(9, 200));
  // The plane is flat, so the centre has no edge and is 0 as well. The frame must be overwritten,
  // since the erosion before it left 200 there.
  Differential(PlaneView(in, 3, 3), {}, out.data());
  EXPECT_EQ(out, (Plane{0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The click's one run must give the command's picture, whatever the objects' shapes.
TEST(Thinning, CountingGivesTheCommandsPictureAndItsDeletions) {
  // The fixed seed gives the same planes on every run, so a failing size can be reproduced.
  std::mt19937 random(27);
  // The first pair is spelled out because the element type of the list is deduced from it; the
  // plain braces after it then convert. The sizes include 1 x 1, which has no interior at all.
  for (const auto& [xsize, ysize] : {std::pair{1, 1}, {5, 3}, {31, 17}, {64, 64}}) {
    Plane in(static_cast<std::size_t>(xsize) * ysize);
    for (auto& sample : in) sample = random() % 3 == 0 ? 0 : 255;
    const PlaneView view(in, xsize, ysize);
    const ThinningResult counted = ThinCounting(view);
    const Plane thinned = RunDirect(view, DirectOperation::Thinning);
    EXPECT_EQ(counted.thinned, thinned) << xsize << " x " << ysize;
    const auto objects = [](const Plane& plane) {
      return std::count_if(plane.begin(), plane.end(), [](int sample) { return sample != 0; });
    };
    // Thinning only removes object samples, so the deletions must equal the objects before less
    // those after.
    EXPECT_EQ(counted.deleted, objects(in) - objects(thinned)) << xsize << " x " << ysize;
  }
}

TEST(LevelRange, IsSearchedFromZeroAndFrom255) {
  const Plane in = {40, 7, 90};
  const LevelRange range = LevelRangeOf(PlaneView(in, 3, 1));
  EXPECT_EQ(range.largest, 90);
  EXPECT_EQ(range.smallest, 7);
  // An empty view leaves both searches at their starting values, so the smallest level, 255,
  // exceeds the largest, 0. Code that subtracts the two has to expect that.
  const LevelRange none = LevelRangeOf(PlaneView());
  EXPECT_EQ(none.largest, 0);
  EXPECT_EQ(none.smallest, 255);
}

// ---- Regions --------------------------------------------------------------------------------

// 10 x 8: a 2 x 2 square at (3, 3), a single sample at (7, 4), and objects in the two-pixel frame
// that the recipe clears.
Plane RegionsFixture() {
  Plane plane(80, 0);
  // An index is y * 10 + x, so 33, 34, 43 and 44 form the square and 47 is the single sample at
  // (7, 4).
  for (const int i : {33, 34, 43, 44, 47}) plane[i] = 255;
  // Index 18 is (8, 1), in the second row and the second column from the right, so it disappears
  // only if the cleared frame is really two pixels wide.
  for (const int i : {0, 1, 18, 79}) plane[i] = 255;
  return plane;
}

TEST(RegionMeasurement, ClearsTheFrameLabelsAndMeasures) {
  Plane binary = RegionsFixture();
  RegionMeasurement regions;
  // The plane is passed as writable data because the frame is cleared in place. Callers that still
  // need the original must keep a copy.
  ASSERT_EQ(MeasureRegionsOf(binary.data(), 10, 8, regions), MeasureOutcome::Measured);
  EXPECT_EQ(binary[0], 0);
  EXPECT_EQ(binary[79], 0);
  ASSERT_EQ(regions.count, 2);
  EXPECT_EQ(regions.area, (std::vector<float>{4, 1}));
  // The square covers columns 3 and 4, so its mean is 3.5 and the stored integer is 3: centroids
  // are cut down, not rounded.
  EXPECT_EQ(regions.centroidX, (std::vector<int>{3, 7}));
  EXPECT_EQ(regions.centroidY, (std::vector<int>{3, 4}));
  EXPECT_EQ(regions.label[33], kFirstRegionLabel);
  // Region i carries the label kFirstRegionLabel + i, while area and the centroids are indexed by
  // i itself.
  EXPECT_EQ(regions.label[47], kFirstRegionLabel + 1);

  Plane kept(80);
  // The bounds 2 to 10 admit the area of 4 and drop the area of 1. Kept samples hold their
  // region's label, not 255.
  ExtractRegionsByFeature(regions, ExtractionFeature::Area, 2, 10, kept.data());
  Plane expected(80, 0);
  for (const int i : {33, 34, 43, 44}) expected[i] = kFirstRegionLabel;
  EXPECT_EQ(kept, expected);
}

// Dots two apart don't touch, even diagonally, so each is a region of its own. Coordinates 2 to 36
// stay clear of the two-pixel frame, giving 18 * 18 = 324 dots.
TEST(RegionMeasurement, RefusesMoreRegionsThanLabels) {
  Plane dots(40 * 40, 0);
  int placed = 0;
  for (int y = 2; y < 38; y += 2)
    for (int x = 2; x < 38; x += 2, ++placed) dots[y * 40 + x] = 255;
  // Guards the test itself: if kMaxRegions were raised to 324 or more, the plane would no longer
  // provoke the refusal and must grow.
  ASSERT_GT(placed, kMaxRegions);
  RegionMeasurement regions;
  EXPECT_EQ(MeasureRegionsOf(dots.data(), 40, 40, regions), MeasureOutcome::TooManyRegions);
  EXPECT_EQ(regions.count, 0);
}

TEST(Classification, TakesZeroToTheRegionCountOfClasses) {
  Plane binary = RegionsFixture();
  RegionMeasurement regions;
  MeasureRegionsOf(binary.data(), 10, 8, regions);
  // The fixture has two regions, so -1 and 3 are the nearest counts outside the permitted range.
  EXPECT_FALSE(ClassifyRegionsBy(regions, kByArea, -1));
  EXPECT_FALSE(ClassifyRegionsBy(regions, kByArea, 3));
  const std::optional<Classification> two = ClassifyRegionsBy(regions, kByArea, 2);
  ASSERT_TRUE(two);
  ASSERT_EQ(two->classes.size(), 2u);
  EXPECT_EQ(two->classes[0].memberCount, 1);
  // Members are region indices counted from zero, not labels. With two classes for two regions,
  // each region ends up alone in its class.
  EXPECT_EQ(two->classes[0].members[0], 0);
  EXPECT_EQ(two->classes[1].members[0], 1);
}

// ---- Colour ---------------------------------------------------------------------------------

ColourModel ModelOf(const ColourPlanes& planes, int xsize, int ysize) {
  ColourModel model;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so can't be used in a
  // function that returns a model.
  EXPECT_TRUE(ComputeColourModel(ColourView(planes, xsize, ysize), model));
  return model;
}

TEST(ColourModel, WorkedValuesOfOnePixel) {
  // Y = 0.3 * 255 = 76, R-Y = 255 - 76.5 truncated, B-Y = -76, hue from the B-Y axis.
  const ColourModel model = ModelOf({{255}, {0}, {0}}, 1, 1);
  EXPECT_EQ(model.y, (IntPlane{76}));
  EXPECT_EQ(model.ry, (IntPlane{178}));
  EXPECT_EQ(model.by, (IntPlane{-76}));
  // This agrees with the length of the truncated differences: the root of 178 * 178 + 76 * 76 is
  // 193.5, cut to 193. The untruncated 178.5 and 76.5 would give 194, so the order of truncation
  // matters.
  EXPECT_EQ(model.sat, (IntPlane{193}));
}

// Gray pixels have equal saturations, leaving no range to spread over the levels. The output
// starts at 9, so the zeros must have been written.
TEST(ColourRules, EqualSaturationsShowBlackAndTheReferenceEntersByItsLowEightBits) {
  const ColourModel grays = ModelOf({{10, 20}, {10, 20}, {10, 20}}, 2, 1);
  Plane out = {9, 9};
  SaturationPicture(grays, out.data());
  EXPECT_EQ(out, (Plane{0, 0}));

  const ColourModel colours = ModelOf({{255, 0, 40}, {0, 255, 200}, {30, 10, 0}}, 3, 1);
  Plane wrapped(3), low(3);
  // 300 - 256 = 44 and 256 - 256 = 0, so the two calls use the same low eight bits and must give
  // the same picture.
  HuePicture(colours, 300, 0, 256, wrapped.data());
  HuePicture(colours, 44, 0, 0, low.data());
  EXPECT_EQ(wrapped, low);
}

// Without saturation the colour differences vanish: every channel is the luminance,
// Y = 0.3 * 200 + 0.59 * 100 + 0.11 * 50 = 124.5, truncated.
TEST(ColourTransform, NoSaturationLeavesTheLuminanceInEveryChannel) {
  const ColourPlanes planes{{200, 0}, {100, 0}, {50, 0}};
  ColourModel changed;
  // Left empty on purpose: unlike the planes handed over as pointers, these are sized by the
  // transform.
  Plane r, g, b;
  ASSERT_TRUE(TransformColours(ModelOf(planes, 2, 1), {1.0f, 0.0f, 45.0f}, changed, r, g, b));
  EXPECT_EQ(r, (Plane{124, 0}));
  EXPECT_EQ(g, (Plane{124, 0}));
  EXPECT_EQ(b, (Plane{124, 0}));
}

// ---- Hough ----------------------------------------------------------------------------------

// The recipe draws the line it reports: the same picture as the kernel, on random binary planes.
TEST(HoughLine, KeepsTheLineTheKernelDraws) {
  std::mt19937 random(22);
  for (int trial = 0; trial < 20; ++trial) {
    // The sizes run from 8 x 30 to 27 x 11, so planes taller than wide, square and wider than tall
    // are all tried.
    const int xsize = 8 + trial, ysize = 30 - trial;
    Plane in(static_cast<std::size_t>(xsize) * ysize);
    for (unsigned char& sample : in) sample = random() % 7 == 0 ? 255 : 0;
    Plane kernel(in.size()), recipe(in.size());
    HoughLine(in.data(), kernel.data(), xsize, ysize);
    const detail::HoughPeak peak = HoughLineOf(PlaneView(in, xsize, ysize), recipe.data());
    EXPECT_EQ(recipe, kernel) << xsize << " x " << ysize;
    // The reported peak is checked against a separate search of the same plane, so a right picture
    // with a wrong report still fails.
    EXPECT_EQ(peak, detail::StrongestHoughLine(in.data(), xsize, ysize));
  }
}

// ---- The parameter table --------------------------------------------------------------------

TEST(ParameterTable, WritesTheRecipesDefaults) {
  const struct {
    const char* operation;
    const char* parameter;
    const char* value;
  } kDefaults[] = {
      {"binarize", "method", "below"},
      {"binarize", "low", "100"},
      {"binarize", "high", "120"},
      {"differential", "gain", "1.0"},
      {"extract-area", "lower", "1.0"},
      {"extract-circularity", "lower", "0.1"},
      {"colour-transform", "hue-shift", "45.0"},
      {"colour-picture", "reference", "255,0,0"},
      {"colour-extract", "red", "100:255"},
      {"composite", "threshold", "-100"},
      {"composite", "min", "-10"},
      {"soft-key", "max", "100"},
      {"scale", "mag-x", "1.2"},
      {"perspective", "viewpoint", "50.0"},
      {"fourier", "band", "10:100"},
      {"classify", "classes", "2"},
  };
  // Defaults are compared as text, so the spelling counts: "1.0" is not "1". The two ASSERTs stop
  // the test before a missing operation or parameter is dereferenced.
  for (const auto& d : kDefaults) {
    const OperationDescription* operation = FindOperation(d.operation);
    ASSERT_TRUE(operation) << d.operation;
    const Parameter* parameter = operation->Find(d.parameter);
    ASSERT_TRUE(parameter) << d.operation << " " << d.parameter;
    EXPECT_EQ(parameter->defaultValue, d.value) << d.operation << " " << d.parameter;
  }
}

TEST(ParameterTable, NamesEveryOperationOnceWithChoicesInTheRecipesOrder) {
  std::set<std::string> names;
  for (const OperationDescription& operation : OperationTable())
    EXPECT_TRUE(names.insert(operation.name).second) << operation.name;
  EXPECT_EQ(FindOperation("binarize")->Find("method")->choices,
            (std::vector<std::string>{"below", "above", "between", "otsu"}));
  // The enumerator serves as an index into the choices, so reordering the list would silently
  // select another feature.
  EXPECT_EQ(FindOperation("classify")->Find("feature")->choices[kByCentroid], "centroid");
  EXPECT_EQ(FindOperation("to-gray")->input, std::nullopt);
  EXPECT_EQ(FindOperation("hard-key")->input, ImageKind::Colour);
}

// A label for each choice, in their order, or none; a flag's two, without and with it.
TEST(ParameterTable, LabelsEveryChoiceOrNone) {
  for (const OperationDescription& operation : OperationTable()) {
    for (const Parameter& parameter : operation.parameters) {
      if (parameter.labels.empty()) continue;
      const std::size_t expected =
          parameter.type == ParameterType::Flag ? 2 : parameter.choices.size();
      EXPECT_TRUE(parameter.type == ParameterType::Choice || parameter.type == ParameterType::Flag)
          << operation.name << " --" << parameter.name;
      EXPECT_EQ(parameter.labels.size(), expected) << operation.name << " --" << parameter.name;
    }
  }
  // Labels pair with choices by position, so the last label must belong to the last choice, otsu.
  EXPECT_EQ(FindOperation("binarize")->Find("method")->labels.back(), "大津法");
}

TEST(Invocation, IsWrittenAsArgumentsAndReadBack) {
  const Invocation invocation{"hough", {{"point", "120,80"}}};
  EXPECT_EQ(ArgumentsOf(invocation), (std::vector<std::string>{"hough", "--point", "120,80"}));
  EXPECT_EQ(InvocationOf(ArgumentsOf(invocation)), invocation);
  // A flag has no value and is held with an empty string, which must survive the round trip.
  const Invocation flags{"histogram", {{"smooth", ""}}};
  EXPECT_EQ(InvocationOf(ArgumentsOf(flags)), flags);
  // A value may follow an equals sign or come as the next argument, and the parameters keep the
  // order in which they were given.
  EXPECT_EQ(InvocationOf({"binarize", "--low=90", "--method", "otsu"}),
            (Invocation{"binarize", {{"low", "90"}, {"method", "otsu"}}}));
  std::string problem;
  // In turn: an unknown operation, an unknown parameter, a flag given a value, and a parameter
  // whose value is missing. Each yields no invocation and a message in problem.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"nothing"},
                                             {"binarize", "--nothing", "1"},
                                             {"histogram", "--smooth=1"},
                                             {"binarize", "--low"}}) {
    EXPECT_EQ(InvocationOf(wrong, &problem), std::nullopt) << wrong.back();
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
}  // namespace quno
