// Scripts of steps: the text read into steps (sources, options, quoting), its problems with their
// lines, the text written and read back, and the steps run on small planes against the same
// invocations run one by one.
#include <gtest/gtest.h>

#include "operations/execution.h"
#include "operations/invocations.h"
#include "operations/step_script.h"

namespace quno {
namespace {

// Checks a small step language from both ends: text parsed into steps, and steps written as text,
// named and executed. The text tests compare parsed steps with hand-built ones, or write a script
// and parse it again, so the parser and the writer are held to each other. The running tests take
// parsed text to RunStepScript and set its images, table or problem beside RunInvocation results
// or fixed values. Steps are numbered from 1 in references and problems, while the run callback
// counts from 0. Text lines are counted separately, so a step's line and its number can differ.
ScriptStep Step(ImageReference source, std::optional<Invocation> invocation, int line) {
  // The first field stays empty because parsed steps are compared whole: a comment in the text,
  // such as "# exercise", does not become part of the step after it.
  return {"", std::move(source), std::move(invocation), line};
}

TEST(StepScriptText, ReadsSourcesOptionsAndQuotedWords) {
  const std::string text =
      "\xEF\xBB\xBF# exercise\r\n"
      "binarize --method otsu   # the threshold is chosen\r\n"
      "\n"
      "  thinning\n"
      "@1 binarize --method=below --low 100\n"
      "@input\n"
      "measure --original '/tmp/my dir/it'\\''s #1.bmp'\n"
      "@4 extract-area --lower 5 --upper \"1e3\" --original @input\n"
      "@\"/tmp/a b/fore.bmp\" composite --background /tmp/back.bmp --key soft\n"
      "histogram --smooth";
  const ParsedScript parsed = ParseStepScript(text);
  ASSERT_FALSE(parsed.problem) << parsed.problem->message;
  // A reference used as an option value stays the plain text "@input", whereas one at the start of
  // a line becomes an ImageReference. A flag such as --smooth is held with an empty value.
  const std::vector<ScriptStep> expected = {
      Step(ImageReference::Input(), Invocation{"binarize", {{"method", "otsu"}}}, 2),
      Step(ImageReference::Step(1), Invocation{"thinning", {}}, 4),
      Step(ImageReference::Step(1), Invocation{"binarize", {{"method", "below"}, {"low", "100"}}},
           5),
      Step(ImageReference::Input(), std::nullopt, 6),
      Step(ImageReference::Step(4),
           Invocation{"measure", {{"original", "/tmp/my dir/it's #1.bmp"}}}, 7),
      Step(ImageReference::Step(4),
           Invocation{"extract-area", {{"lower", "5"}, {"upper", "1e3"}, {"original", "@input"}}},
           8),
      Step(ImageReference::File("/tmp/a b/fore.bmp"),
           Invocation{"composite", {{"background", "/tmp/back.bmp"}, {"key", "soft"}}}, 9),
      Step(ImageReference::Step(7), Invocation{"histogram", {{"smooth", ""}}}, 10),
  };
  // The last line has no newline at its end and must still give step 8.
  EXPECT_EQ(parsed.script.steps, expected);
}

struct BadScript {
  const char* name;
  const char* text;
  int line;
  // Compared in full, so rewording a parser message means changing it here too.
  const char* message;
};

class BadScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScripts, AreRefusedWithTheirLine) {
  const ParsedScript parsed = ParseStepScript(GetParam().text);
  // Stops here when the text was accepted, since the next checks dereference the problem.
  ASSERT_TRUE(parsed.problem);
  EXPECT_EQ(parsed.problem->line, GetParam().line);
  EXPECT_EQ(parsed.problem->message, GetParam().message);
}

// The names become test name suffixes, so they must be unique and hold just letters, digits or
// underscores. The reference cases pin both ends of the range: step n may name steps 1 to n-1, so
// step 2 refuses @2 and @3, and step 1 refuses @0 and @1. A table that is not last is told on its
// own line, not on that of the step after it.
INSTANTIATE_TEST_SUITE_P(
    Problems, BadScripts,
    ::testing::Values(
        BadScript{"UnknownOperation", "# one\nthinning\nsharpen --amount 2\n", 3,
                  "没有操作“sharpen”"},
        BadScript{"UnknownOption", "binarize --level 3", 1, "binarize 没有选项 --level"},
        BadScript{"BadValue", "thinning\n\nbinarize --low ten", 3, "选项 --low：“ten”不是整数"},
        BadScript{"BadChoice", "binarize --method mean", 1,
                  "选项 --method：“mean”不是 below、above、between、otsu 之一"},
        BadScript{"MissingValue", "binarize --low", 1, "选项 --low 缺少值"},
        BadScript{"FlagWithValue", "histogram-image --smooth=yes", 1, "选项 --smooth 不带值"},
        BadScript{"TwoStepsOnALine", "thinning dilation", 1,
                  "“dilation”不是选项（选项以 -- 开头，一行只写一步）"},
        BadScript{"RequiredOption", "composite --key hard", 1, "composite 需要选项 --background"},
        BadScript{"LaterStep", "thinning\n@3 dilation\nerosion", 2,
                  "@3 不是前面的步骤（这是第 2 步）"},
        BadScript{"ItsOwnStep", "thinning\n@2", 2, "@2 不是前面的步骤（这是第 2 步）"},
        BadScript{"StepZero", "@0 thinning", 1, "@0 不是前面的步骤（这是第 1 步）"},
        BadScript{"LaterStepAsFile", "measure --original @1", 1,
                  "@1 不是前面的步骤（这是第 1 步）"},
        BadScript{"BareAt", "@ thinning", 1, "“@”后面应是 input、前面步骤的号码或图像文件名"},
        BadScript{"OpenQuote", "measure --original '/tmp/a.bmp", 1, "单引号没有结束"},
        BadScript{"OpenDoubleQuote", "measure --original \"/tmp/a.bmp", 1, "双引号没有结束"},
        BadScript{"LineContinued", "binarize \\", 1, "行末不能是反斜杠（一步写在一行里）"},
        BadScript{"TableNotLast", "regions\nthinning", 1, "regions 的结果是表格，只能是最后一步"},
        BadScript{"NoSteps", "# nothing\n\n", 0, "没有处理步骤"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(StepScriptText, WrittenTextReadsBackAsTheSameSteps) {
  StepScript script;
  // The line break inside the second entry has to become a space; otherwise "lines" would leave
  // the comment and be read as an operation.
  script.header = {"QUNO 处理步骤", "two\nlines"};
  // Holds a space, both kinds of quote, a dollar sign, a backslash, a # and characters outside
  // ASCII, so that the path survives only if the writer's quoting and the parser's agree.
  const std::string awkward = "/tmp/-x/it's \"a\" $HOME\\ #1 图像.bmp";
  script.steps = {
      {"二值化 → 二值处理", ImageReference::Input(),
       Invocation{"binarize", {{"method", "otsu"}, {"low", "-100"}}}, 0},
      {"细线化", ImageReference::Step(1), Invocation{"thinning", {}}, 0},
      {"二值化 → 原图像", ImageReference::Input(), std::nullopt, 0},
      {"特征提取 → 原图像抽取", ImageReference::Step(2),
       Invocation{"measure", {{"original", awkward}}}, 0},
      {"", ImageReference::Step(4), std::nullopt, 0},
      {"图像合成 → 合成图像", ImageReference::File(awkward),
       Invocation{"composite", {{"background", "@input"}}}, 0},
  };
  const ScriptText text = StepScriptText(script);
  ASSERT_FALSE(text.problem);
  // The title becomes a numbered comment. The first step is written without @input because that is
  // its default source, and low comes before method although it was given second. The value -100
  // starts with a dash and must still be read as a value.
  EXPECT_NE(text.text.find("# 1. 二值化 → 二值处理\nbinarize --low -100 --method otsu\n"),
            std::string::npos)
      << text.text;
  EXPECT_NE(text.text.find("# two lines\n"), std::string::npos);
  const ParsedScript parsed = ParseStepScript(text.text);
  ASSERT_FALSE(parsed.problem) << parsed.problem->message << "\n" << text.text;
  // The loop below indexes both lists by the same i, so differing lengths must end the test here.
  ASSERT_EQ(parsed.script.steps.size(), script.steps.size());
  // Compared part by part, not as whole steps: the titles come back as mere comments, and the line
  // numbers, 0 in the built script, are real ones after parsing.
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    EXPECT_EQ(parsed.script.steps[i].source, script.steps[i].source) << i;
    EXPECT_EQ(parsed.script.steps[i].invocation, script.steps[i].invocation) << i;
  }
}

// A step has to fit on one line, so quoting cannot carry a line break within a word. The writer
// reports a problem instead, giving the step counted from 1.
TEST(StepScriptText, AWordWithALineBreakIsNotWritten) {
  StepScript script;
  script.steps = {
      {"", ImageReference::Input(), Invocation{"thinning", {}}, 0},
      {"", ImageReference::Step(1), Invocation{"measure", {{"original", "/tmp/a\nb.bmp"}}}, 0}};
  const ScriptText text = StepScriptText(script);
  ASSERT_TRUE(text.problem);
  EXPECT_EQ(text.problem->step, 2);
}

// A step's name says what the dialog showed for the choices its button used, as the dialog's
// invocation gives them, and not again what the button's own text says.
TEST(StepName, AddsTheDialogsChoicesThatTheButtonDoesNotSay) {
  // The band is zeroed through thenZero here, while another case below passes it as the third
  // member. Either way the name must end with the picture that was shown, not with the band, which
  // the button already says.
  WaveletParameters zeroedAfterReconstruction{WaveletPicture::Reconstruction, {}, {}};
  zeroedAfterReconstruction.thenZero = {WaveletBand::kRight};
  const struct {
    const char* calledAs;
    Invocation invocation;
    // Equal to calledAs where nothing is to be added; otherwise calledAs followed by the choice in
    // full-width brackets.
    const char* name;
  } kCases[] = {
      {"二值化 → 二值处理", BinarizeInvocation({BinarizationMethod::Otsu, 100, 120}),
       "二值化 → 二值处理（大津法）"},
      {"二值化 → 二值处理", BinarizeInvocation({}), "二值化 → 二值处理（以下）"},
      {"二值化 → 反转", InvertInvocation(), "二值化 → 反转"},
      {"微分处理 → 执行", DifferentialInvocation({EdgeOperator::Prewitt, 1.0f}),
       "微分处理 → 执行（Prewitt法）"},
      {"直方图 → 直方图图像", HistogramPictureInvocation(true), "直方图 → 直方图图像（平滑化）"},
      {"直方图 → 直方图图像", HistogramPictureInvocation(false), "直方图 → 直方图图像（原数据）"},
      {"模式识别 → 模式识别", ClassifyInvocation({kByArea, 3}), "模式识别 → 模式识别（面积）"},
      // The button names the method, the picture or the channel itself.
      {"几何变换 → 最近旁法", GeometricInvocation(GeometricOperation::ScaleNearest, {}),
       "几何变换 → 最近旁法"},
      {"几何变换 → 旋转【Z轴】", GeometricInvocation(GeometricOperation::Rotate, {}),
       "几何变换 → 旋转【Z轴】"},
      {"彩色处理 → 颜色变换 → 色差(R-Y)",
       ColourPictureInvocation(ColourTransformPicture::RedDifference, {}),
       "彩色处理 → 颜色变换 → 色差(R-Y)"},
      {"彩色处理 → 彩色分割 → 横轴R-纵轴B", Histogram2DInvocation(VerticalChannel::Blue),
       "彩色处理 → 彩色分割 → 横轴R-纵轴B"},
      {"傅里叶变换 → 频率图像", FourierInvocation({FourierPicture::Spectrum, 10, 100}),
       "傅里叶变换 → 频率图像"},
      {"傅里叶变换 → 表示", FourierInvocation({FourierPicture::BandSpectrum, 10, 100}),
       "傅里叶变换 → 表示（通过域带）"},
      // A zeroing button blackens a quadrant of whatever picture is shown.
      {"小波变换 → 右侧", WaveletInvocation(zeroedAfterReconstruction),
       "小波变换 → 右侧（恢复图像）"},
      {"小波变换 → 右侧", WaveletInvocation({WaveletPicture::Image, {}, {WaveletBand::kRight}}),
       "小波变换 → 右侧（原图像）"},
      // The compositing dialog's buttons of one text in the groups of the two keys.
      {"彩色处理 → 图像合成 → 合成键", KeyInvocation(KeyKind::Soft, {}),
       "彩色处理 → 图像合成 → 合成键（软合成）"},
      {"彩色处理 → 图像合成 → 合成图像", CompositeInvocation("b.bmp", KeyKind::Hard, false, {}),
       "彩色处理 → 图像合成 → 合成图像（硬合成）"},
      {"彩色处理 → 图像合成 → 合成图像(去除边界)",
       CompositeInvocation("b.bmp", KeyKind::Soft, true, {}),
       "彩色处理 → 图像合成 → 合成图像(去除边界)（软合成）"},
      // Read from a step file: a choice not given is its default.
      {"微分处理 → 执行", Invocation{"differential", {}}, "微分处理 → 执行（一阶微分）"},
  };
  // A failed case does not stop the others, and calledAs in the message tells which one it was.
  for (const auto& c : kCases) EXPECT_EQ(StepName(c.calledAs, c.invocation), c.name) << c.calledAs;
}

// A step without an invocation merely passes on its source, so references are followed until a
// step with an operation or the input is reached: 3 leads to 2 and then to 1, which is thinning,
// while 4 leads to the input.
TEST(StepScript, ReferencesResolveThroughStepsThatAreTheirSource) {
  StepScript script;
  script.steps = {{"", ImageReference::Input(), Invocation{"thinning", {}}, 0},
                  {"", ImageReference::Step(1), std::nullopt, 0},
                  {"", ImageReference::Step(2), std::nullopt, 0},
                  {"", ImageReference::Input(), std::nullopt, 0}};
  EXPECT_EQ(ResolvedReference(script, ImageReference::Step(3)), ImageReference::Step(1));
  EXPECT_EQ(ResolvedReference(script, ImageReference::Step(4)), ImageReference::Input());
  EXPECT_FALSE(EndsInOperation(script));
  // Step 3 is now the last. It has no operation of its own, but it resolves to step 1, so the
  // script counts as ending in one.
  script.steps.pop_back();
  EXPECT_TRUE(EndsInOperation(script));
}

// ---- Running ----------------------------------------------------------------------------------

// A 6 x 6 gray image with a 3 x 3 bright square and a single bright sample.
std::shared_ptr<const ImagePlanes> SmallImage() {
  ImagePlanes image{ImageKind::Gray, 6, 6, Plane(36, 20), {}};
  // Sets rows and columns 1 to 3, indices 7 to 9, 13 to 15 and 19 to 21, leaving a dark border
  // around the square.
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) image.gray[static_cast<std::size_t>(y * 6 + x)] = 200;
  // Index 28, row 4 and column 4, touches the square's corner at index 21 diagonally.
  image.gray[4 * 6 + 4] = 180;
  return std::make_shared<const ImagePlanes>(std::move(image));
}

// Gives the expected images by running one invocation directly, without the script code. Files are
// keyed by the option that names them, not by path.
ImagePlanes RunOne(const Invocation& invocation, const ImagePlanes& image,
                   const InvocationFiles& files = {}) {
  OperationResult result = RunInvocation(invocation, image.view(), files);
  // An ASSERT cannot be used in a function that returns a value. The problem is dereferenced only
  // when the check fails, that is, when there is one.
  EXPECT_FALSE(result.problem) << *result.problem;
  // The image is a member of a local, which a return does not move by itself; without std::move it
  // would be copied.
  return std::move(result.image);
}

TEST(StepScript, RunsEachStepOnTheImageItNames) {
  const ParsedScript parsed = ParseStepScript(
      "binarize --method otsu\n"
      "dilation\n"
      "@1 invert\n"
      "@input\n"
      "@3 measure --original @4\n");
  ASSERT_FALSE(parsed.problem);
  const auto input = SmallImage();
  std::vector<ImagePlanes> seen;
  const ScriptRun run =
      RunStepScript(parsed.script, input, {}, [&](std::size_t step, const ImagePlanes& image) {
        // The index must equal the number of images seen so far, which proves that steps are
        // reported in order from 0 with none left out, including step 4, which has no operation.
        EXPECT_EQ(step, seen.size());
        seen.push_back(image);
      });
  ASSERT_FALSE(run.problem) << run.problem->message;
  const ImagePlanes binary = RunOne({"binarize", {{"method", "otsu"}}}, *input);
  const ImagePlanes inverted = RunOne({"invert", {}}, binary);
  // Step 3 inverts the image of step 1, not the dilated one before it. Step 5 measures that result
  // with step 4 as its original; as step 4 is the input itself, the direct run is handed the
  // input's view.
  const std::vector<ImagePlanes> expected = {
      binary, RunOne({"dilation", {}}, binary), inverted, *input,
      RunOne({"measure", {{"original", "@4"}}}, inverted, {{"original", input->view()}})};
  EXPECT_EQ(seen, expected);
  ASSERT_TRUE(run.image);
  EXPECT_EQ(*run.image, expected.back());
  ASSERT_EQ(run.chosen.size(), 2u);  // Otsu's threshold, then the regions measured
  EXPECT_EQ(run.chosen[0].name, "threshold");
}

TEST(StepScript, ATableIsTheLastStepsResult) {
  const ParsedScript parsed = ParseStepScript("binarize --method otsu\nregions\n");
  ASSERT_FALSE(parsed.problem);
  const auto input = SmallImage();
  const ScriptRun run = RunStepScript(parsed.script, input, {});
  ASSERT_FALSE(run.problem);
  EXPECT_EQ(run.kind, ResultKind::Table);
  // The expected table comes from regions run directly on the binarized image, the same chain as
  // in the script.
  EXPECT_EQ(run.table, RunInvocation({"regions", {}},
                                     RunOne({"binarize", {{"method", "otsu"}}}, *input).view())
                           .table);
}

TEST(StepScript, AStepThatCannotRunIsToldWithItsLineAndStep) {
  const ParsedScript parsed = ParseStepScript(
      "# a colour operation on a gray image\n"
      "thinning\n"
      "colour-transform\n");
  ASSERT_FALSE(parsed.problem);
  const ScriptRun run = RunStepScript(parsed.script, SmallImage(), {});
  ASSERT_TRUE(run.problem);
  EXPECT_EQ(run.problem->line, 3);
  EXPECT_EQ(run.problem->step, 2);
  EXPECT_EQ(run.problem->message, "这是灰度图像，colour-transform 只处理 24 位彩色图像");
  // Thinning had already succeeded, but its image is not handed back as the result of a failed
  // run.
  EXPECT_FALSE(run.image);
}

TEST(StepScript, FilesAreTheCallersAndAMissingOneIsAProblem) {
  const ParsedScript parsed =
      ParseStepScript("binarize --method otsu\nmeasure --original /tmp/o.bmp\n@/tmp/o.bmp\n");
  ASSERT_FALSE(parsed.problem);
  // The path is used by step 2 as an option and by step 3 as a source, yet it is listed once, with
  // the line and step of its first use.
  const std::vector<NamedFile> files = {{"/tmp/o.bmp", 2, 2}};
  EXPECT_EQ(FilesOfScript(parsed.script), files);
  const auto input = SmallImage();
  // With no files passed in, the run fails at the first step that needs one instead of reading the
  // path itself.
  const ScriptRun missing = RunStepScript(parsed.script, input, {});
  ASSERT_TRUE(missing.problem);
  EXPECT_EQ(missing.problem->line, 2);
  EXPECT_EQ(missing.problem->message, "没有读入图像文件“/tmp/o.bmp”");
  const ScriptRun run = RunStepScript(parsed.script, input, {{"/tmp/o.bmp", input}});
  ASSERT_FALSE(run.problem);
  // The last step is the file itself, so the run ends with the planes passed under that path,
  // unchanged by the measuring before it.
  EXPECT_EQ(*run.image, *input);
}

}  // namespace
}  // namespace quno
