// Invocations run on images by operations/execution.h: what comes back (planes of the input's
// size, tables, the numbers an operation chose, warnings), and every reason it refuses to run.
#include <gtest/gtest.h>

#include <random>

#include "imaging/hough.h"
#include "operations/execution.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/parameter_values.h"
#include "operations/regions.h"

namespace quno {
namespace {

// 10 x 8: a 2 x 2 square at (3, 3) and a single sample at (7, 4), inside the two-pixel frame, and
// objects in the frame that measuring clears.
Plane TwoRegions() {
  Plane plane(80, 0);
  // Indexes are y * 10 + x: 33, 34, 43 and 44 are the square, 47 is (7, 4). The two objects do not
  // touch, so measuring finds two regions, of area 4 and 1.
  for (const int i : {33, 34, 43, 44, 47}) plane[i] = 255;
  // These lie at (0, 0), (1, 0), (8, 1) and (9, 7), all within two samples of an edge. A test that
  // counted them would find more than two regions.
  for (const int i : {0, 1, 18, 79}) plane[i] = 255;
  return plane;
}

// The view points at the samples of gray, so gray has to live until the call returns. A Plane
// written straight into the argument list does, and the planes read afterwards belong to the
// result.
OperationResult RunOnGray(const Invocation& invocation, const Plane& gray, int xsize, int ysize,
                          const InvocationFiles& files = {}) {
  return RunInvocation(invocation, ImageView::Gray(gray.data(), xsize, ysize), files);
}

// One invocation that has to be refused. The name becomes part of the test's name, so it is kept
// to letters and has to be unique.
struct ProblemCase {
  const char* name;
  Invocation invocation;
  // Chooses between the two 10 x 8 images of the test body: pure red if true, TwoRegions() if
  // false.
  bool colourInput;
  std::string told;  // part of the problem's text
};

class Problems : public ::testing::TestWithParam<ProblemCase> {};

// Said instead of a result, in quno-cli's words; nothing else comes back.
TEST_P(Problems, AreSaidInsteadOfAResult) {
  const ProblemCase& c = GetParam();
  const Plane binary = TwoRegions();
  const Plane red(80, 255), other(80, 0);
  const ImageView image = c.colourInput
                              ? ImageView::Colour(red.data(), other.data(), other.data(), 10, 8)
                              : ImageView::Gray(binary.data(), 10, 8);
  const Plane small(4, 0);
  // Files are keyed by parameter name, not by file name. Every case is offered a 2 x 2 "original";
  // a case that names a background finds none, which is how FileNotRead is refused although it
  // gives a name. The file name in a message can therefore come only from the invocation.
  const OperationResult result =
      RunInvocation(c.invocation, image, {{"original", ImageView::Gray(small.data(), 2, 2)}});
  // An assertion, because the next line reads through the optional.
  ASSERT_TRUE(result.problem);
  EXPECT_NE(result.problem->find(c.told), std::string::npos) << *result.problem;
  EXPECT_TRUE(result.image.gray.empty());
  EXPECT_TRUE(result.chosen.empty());
}

// Several cases lean on the shared input: three classes are too many because TwoRegions() has two
// regions, and the wavelet is refused because 10 x 8 is not square.
INSTANTIATE_TEST_SUITE_P(
    Invocations, Problems,
    ::testing::Values(
        ProblemCase{"NoSuchOperation", {"sharpen", {}}, false, "“sharpen”"},
        ProblemCase{"NoSuchParameter", {"binarize", {{"gain", "2"}}}, false, "--gain"},
        ProblemCase{"NotANumber", {"differential", {{"gain", "half"}}}, false, "“half”不是数"},
        ProblemCase{"FlagWithAValue", {"histogram", {{"smooth", "1"}}}, false, "不带值"},
        ProblemCase{"PointOnColumnZero", {"hough", {{"point", "0,3"}}}, false, "大于 0"},
        ProblemCase{"RequiredFileMissing", {"composite", {}}, true, "--background"},
        ProblemCase{"FileNotRead", {"composite", {{"background", "back.bmp"}}}, true, "“back.bmp”"},
        ProblemCase{"ColourToAGrayOperation", {"median", {}}, true, "median 只处理灰度图像"},
        ProblemCase{"GrayToAColourOperation", {"hard-key", {}}, false, "只处理 24 位彩色图像"},
        ProblemCase{"OriginalOfAnotherSize",
                    {"extract-area", {{"original", "small.bmp"}}},
                    false,
                    "“small.bmp”是 2 × 2 的图像，与输入的 10 × 8 大小不同"},
        ProblemCase{"MoreClassesThanRegions",
                    {"classify", {{"classes", "3"}}},
                    false,
                    "分类数 3 不在 0 到区域数 2 之间"},
        ProblemCase{"WaveletOfANonSquare", {"wavelet", {}}, false, "10 × 8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Problems, MoreRegionsThanLabels) {
  Plane dots(40 * 40, 0);
  // Dots stand at the even positions 2 to 36, so 18 x 18 = 324 regions, well past 155. A black
  // sample between neighbours keeps them from joining, and stopping at 36 keeps them out of the
  // two-pixel frame, where they would be cleared.
  for (int y = 2; y < 38; y += 2)
    for (int x = 2; x < 38; x += 2) dots[y * 40 + x] = 255;
  const OperationResult result = RunOnGray({"measure", {}}, dots, 40, 40);
  ASSERT_TRUE(result.problem);
  EXPECT_NE(result.problem->find("区域超过 155 个"), std::string::npos);
}

// ---- The numbers an operation chose ---------------------------------------------------------

TEST(Chosen, OtsusThresholdTheRegionCountAndTheStretchedRange) {
  // The best split, {0, 20} and {200 .. 255}, holds for t = 20 .. 199: Otsu's rule keeps its
  // first candidate, 128, and 200 and above become white.
  const Plane levels = {0, 20, 200, 220, 240, 255};
  const OperationResult otsu = RunOnGray({"binarize", {{"method", "otsu"}}}, levels, 6, 1);
  // Chosen() gives a null pointer for a number that was not chosen, so the pointer is checked
  // before it is read.
  ASSERT_TRUE(otsu.Chosen("threshold"));
  EXPECT_EQ(otsu.Chosen("threshold")->value, 128);
  EXPECT_EQ(otsu.image.gray, (Plane{0, 0, 255, 255, 255, 255}));
  // Only 10 and 50: every split between them is as good, and the smallest wins over 128.
  const OperationResult twoLevels =
      RunOnGray({"binarize", {{"method", "otsu"}}}, Plane{10, 50, 50, 10, 50}, 5, 1);
  EXPECT_EQ(twoLevels.Chosen("threshold")->value, 10);
  // A sample equal to the threshold becomes white: with 10 chosen, both 10 and 50 do.
  EXPECT_EQ(twoLevels.image.gray, Plane(5, 255));
  // Thresholds that were given are not chosen.
  EXPECT_EQ(RunOnGray({"binarize", {}}, levels, 6, 1).Chosen("threshold"), nullptr);

  const OperationResult stretched = RunOnGray({"stretch", {}}, Plane{90, 10, 50}, 3, 1);
  // The vectors are compared in order, so the largest has to be reported before the smallest.
  EXPECT_EQ(stretched.chosen, (std::vector<ChosenValue>{{"largest", 90}, {"smallest", 10}}));

  const OperationResult regions = RunOnGray({"regions", {}}, TwoRegions(), 10, 8);
  EXPECT_EQ(regions.kind, ResultKind::Table);
  EXPECT_EQ(regions.Chosen("regions")->value, 2);
  // rfind with position 0 can match only at the start of the text, which makes this a prefix test:
  // the header, then region 0 with the square's area of 4.
  EXPECT_EQ(regions.table.rfind("number,area,perimeter,circularity,centroid_x,centroid_y\n0,4,", 0),
            0u);
}

// The line the result shows is the one it reports, on random binary planes.
TEST(Chosen, TheHoughLineIsTheStrongest) {
  std::mt19937 random(6);
  for (int trial = 0; trial < 10; ++trial) {
    // Sizes run from 12 x 20 through 16 x 16 at trial 4 to 21 x 11, so tall, square and wide
    // planes all occur.
    const int xsize = 12 + trial, ysize = 20 - trial;
    Plane in(static_cast<std::size_t>(xsize) * ysize);
    for (unsigned char& sample : in) sample = random() % 5 == 0 ? 255 : 0;
    const OperationResult result = RunOnGray({"hough", {}}, in, xsize, ysize);
    // The peak is searched for again on the same plane, apart from the invocation, and the line is
    // drawn again below. The reported numbers and the shown picture are thus each checked against
    // the same input.
    const detail::HoughPeak peak = detail::StrongestHoughLine(in.data(), xsize, ysize);
    EXPECT_EQ(result.chosen, (std::vector<ChosenValue>{{"theta", static_cast<double>(peak.theta)},
                                                       {"rho", static_cast<double>(peak.rho)}}));
    Plane drawn(in.size());
    HoughLineOf(PlaneView(in, xsize, ysize), drawn.data());
    EXPECT_EQ(result.image.gray, drawn);
  }
}

// ---- Results --------------------------------------------------------------------------------

TEST(Results, HaveTheInputsSizeAndKind) {
  const Plane gray = {0, 64, 128, 255};
  const OperationResult toGray = RunOnGray({"to-gray", {}}, gray, 2, 2);
  EXPECT_TRUE(toGray.inputUnchanged);
  EXPECT_EQ(toGray.image, (ImagePlanes{ImageKind::Gray, 2, 2, gray, {}}));

  const Plane red = {255, 0}, green = {0, 255}, blue = {0, 0};
  const ImageView colour = ImageView::Colour(red.data(), green.data(), blue.data(), 2, 1);
  const OperationResult fromColour = RunInvocation({"to-gray", {}}, colour);
  EXPECT_FALSE(fromColour.inputUnchanged);
  EXPECT_EQ(fromColour.image.gray, (Plane{76, 150}));
  const OperationResult extracted = RunInvocation(
      {"colour-extract", {{"red", "0:255"}, {"green", "0:100"}, {"blue", "0:0"}}}, colour);
  EXPECT_EQ(extracted.image.kind, ImageKind::Colour);
  // Pixel 0 is (255, 0, 0) and fits all three ranges. Pixel 1 is (0, 255, 0): its green lies above
  // 100, and one failing channel blackens the whole pixel.
  EXPECT_TRUE(extracted.image.colour == (ColourPlanes{{255, 0}, {0, 0}, {0, 0}}));
}

// "二值图像" after measuring, and "原图像抽取" of the measurement image and of an extraction.
TEST(Results, TheBinaryAsMeasuredAndTheFilesGraysInsideTheRegions) {
  const Plane binary = TwoRegions();
  Plane cleared = binary;
  for (const int i : {0, 1, 18, 79}) cleared[i] = 0;
  EXPECT_EQ(RunOnGray({"clear-frame", {}}, binary, 10, 8).image.gray, cleared);

  Plane file(80);
  // Samples are 1 to 80, distinct and never 0, so a sample taken from the file cannot be mistaken
  // for a cleared one or for its neighbour.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<unsigned char>(i + 1);
  const InvocationFiles files = {{"original", ImageView::Gray(file.data(), 10, 8)}};
  // A lower bound of 2 drops the single sample at (7, 4), whose area is 1, and leaves the square.
  const Invocation squareOnly{"extract-area", {{"lower", "2"}, {"original", "file.bmp"}}};
  Plane expected(80, 0);
  for (const int i : {33, 34, 43, 44}) expected[i] = file[i];
  EXPECT_EQ(RunOnGray(squareOnly, binary, 10, 8, files).image.gray, expected);
  // Over the measurement image: wherever it is not black.
  const Plane measured = RunOnGray({"measure", {}}, binary, 10, 8).image.gray;
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = measured[i] != 0 ? file[i] : 0;
  EXPECT_EQ(RunOnGray({"measure", {{"original", "file.bmp"}}}, binary, 10, 8, files).image.gray,
            expected);
}

// The wavelet dialog's display after its buttons: the picture, then bands set to zero after it;
// from the image itself before any picture.
TEST(Results, WaveletPicturesFollowTheDialogsButtons) {
  const int side = 8;
  Plane in(side * side);
  // 37 and the prime 251 share no factor, so the 64 samples all differ and stay below 251.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 37 % 251);
  const PlaneView view(in, side, side);
  WaveletBands bands;
  ASSERT_TRUE(DecomposeWavelet(view, bands));
  Plane display = in;
  // The bands are shared by both halves of this test: the right band suppressed here has to stay
  // suppressed when the picture is reconstructed below.
  SuppressBand(bands, WaveletBand::kRight, display.data());
  EXPECT_EQ(
      RunOnGray({"wavelet", {{"picture", "image"}, {"zero", "right"}}}, in, side, side).image.gray,
      display);
  // Order matters: "zero" acts before the reconstruction and "then-zero" after it, so the right
  // band is already gone from the rebuilt picture while the band below is cleared in the finished
  // display.
  ReconstructWavelet(bands, display.data());
  SuppressBand(bands, WaveletBand::kBelow, display.data());
  EXPECT_EQ(RunOnGray({"wavelet",
                       {{"picture", "reconstruction"}, {"zero", "right"}, {"then-zero", "below"}}},
                      in, side, side)
                .image.gray,
            display);
}

TEST(Results, FourierOfASideThatIsNotAPowerOfTwoWarns) {
  // Width 6 is not a power of two though height 4 is; one such side is enough for the warning, and
  // the operation still runs.
  const Plane in(6 * 4, 9);
  const OperationResult result = RunOnGray({"fourier", {}}, in, 6, 4);
  EXPECT_FALSE(result.problem);
  EXPECT_EQ(result.warnings,
            std::vector<std::string>{"长和宽（6 × 4）不是 2 的次方，傅里叶图像没有意义"});
  EXPECT_TRUE(RunOnGray({"fourier", {}}, Plane(16, 9), 4, 4).warnings.empty());
}

// ---- Values ---------------------------------------------------------------------------------

TEST(Values, ReadBackAsTheSameValue) {
  // The comparison is exact, so the text must carry enough digits to pick out the same float, up
  // to the largest finite one.
  for (const float value : {1.2f, 10.0f, -0.1f, 3.4028235e38f, 1e-7f})
    EXPECT_EQ(ParseReal(RealText(value)), value) << RealText(value);
  EXPECT_EQ(RealText(10.0f), "10.0");
  EXPECT_EQ(BandsText({}), "none");
  // The bands come back in the order they were written, not in the order of the list of allowed
  // names.
  EXPECT_EQ(ParseBands(BandsText({"right", "low"}), {"low", "right"}),
            (std::vector<std::string>{"right", "low"}));
  // The lower end is negative: its minus sign has to survive beside the colon.
  EXPECT_EQ(ParseIntegers(RangeText(-3, 7), ':', 2), (std::vector<int>{-3, 7}));
}

}  // namespace
}  // namespace quno
