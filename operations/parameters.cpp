/*
 * Builds the table of operations once and answers questions about it: finding an operation by
 * name, turning an invocation into an argument list and back, and naming the dialog texts it
 * corresponds to. Small helper functions make the parameter entries, taking defaults from the
 * recipes' structs and writing them as text through the functions of parameter_values.h. The three
 * conversions at the end look the operation up first and then go by its parameter list, so the
 * order of the rows' parameters decides the order of their output. They match names and pass
 * values on as text, without checking them against type or range.
 */
#include "operations/parameters.h"

#include <algorithm>
#include <limits>

#include "operations/colour.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/parameter_values.h"
#include "operations/regions.h"

namespace quno {

namespace {

// The recipes' defaults, which the table writes out.
const BinarizeParameters kBinarize;
// A const object without an initialiser compiles only if its type gives its members initial
// values, so these structs have to keep theirs. Objects at namespace scope in one file are
// initialised from top to bottom, so these stand above the parameters that read them.
const ExtractionRanges kExtraction;
const ClassificationParameters kClassification;
const ColourTransformParameters kColourTransform;
const HueReference kReference;
const ColourRanges kRanges;
const KeyThresholds kKeys;
const GeometricParameters kGeometric;
const FourierParameters kFourier;

// The ranges that the kernels give a meaning to.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// Zero and 255 are both valid, since Contains includes its ends.
constexpr ValueRange kSampleRange{0, 255};         // gray levels and colour components
constexpr ValueRange kNotNegative{0, kUnbounded};  // gains, factors, feature bounds
// d = (R + G) / 2 - B of the compositing keys lies in -255 .. 255.
constexpr ValueRange kKeyRange{-255, 255};

// The default is stored as text, the same form in which a given value arrives, so readers handle
// both in one way.
Parameter IntegerOption(std::string name, int defaultValue, std::string help,
                        std::optional<ValueRange> range = std::nullopt) {
  // The values are matched to Parameter's members by position: name, type, default, help, choices,
  // required, range. A member inserted in the struct before range shifts these lists too. Labels
  // come last and stay empty here, so DialogLabelsOf passes over the parameter.
  return {std::move(name),
          ParameterType::Integer,
          IntegerText(defaultValue),
          std::move(help),
          {},
          false,
          range};
}

// Takes a float rather than a double so that RealText sees exactly the value in the recipe's
// struct and writes its shortest form, 1.2 and not the digits of a widened 1.2f.
Parameter RealOption(std::string name, float defaultValue, std::string help,
                     std::optional<ValueRange> range = std::nullopt) {
  return {std::move(name),
          ParameterType::Real,
          RealText(defaultValue),
          std::move(help),
          {},
          false,
          range};
}

// labels: the dialog's text for each choice, in their order.
Parameter ChoiceOption(std::string name, std::vector<std::string> choices, std::string help,
                       std::vector<std::string> labels) {
  // Copied before choices is moved into the parameter below. The list must have at least one
  // entry, since front() of an empty vector is undefined, and reordering a list also changes its
  // default.
  std::string defaultValue = choices.front();
  Parameter parameter{std::move(name), ParameterType::Choice, std::move(defaultValue),
                      std::move(help), std::move(choices)};
  // There must be one label for each choice, in the same order: DialogLabelsOf uses the position
  // of the choice as an index into the labels and does not check their number.
  parameter.labels = std::move(labels);
  return parameter;
}

// The two defaults become one text such as 0:255, while range limits each of the two integers by
// itself. Here range has no default argument, so the caller has to name the limits.
Parameter RangeOption(std::string name, int lowest, int highest, std::string help,
                      ValueRange range) {
  return {std::move(name),
          ParameterType::Range,
          RangeText(lowest, highest),
          std::move(help),
          {},
          false,
          range};
}

// without, with: the dialog's texts for the flag not given and given.
Parameter FlagOption(std::string name, std::string help, std::string without, std::string with) {
  // The empty default stands for a flag that is not given. What counts later is whether the name
  // is among the invocation's values, not the text stored with it.
  Parameter parameter{std::move(name), ParameterType::Flag, "", std::move(help)};
  // The order is fixed: DialogLabelsOf takes entry 0 when the flag is absent and entry 1 when it
  // is present.
  parameter.labels = {std::move(without), std::move(with)};
  return parameter;
}

// The default is empty because no file can be assumed. Only the background of composite passes
// true for required; the original image may be left out.
Parameter FileOption(std::string name, std::string help, bool required) {
  return {std::move(name), ParameterType::File, "", std::move(help), {}, required};
}

// Parameters that several operations share.
const Parameter kSmooth =
    FlagOption("smooth", "用平滑化后的直方图（五级移动平均）", "原数据", "平滑化");
// In the order of the wavelet dialog's buttons (WaveletBand).
const std::vector<std::string> kBandNames = {"low", "right", "below", "diagonal"};
// These shared entries are copied into each operation that lists them, so name, default and help
// stay the same in scale, affine and perspective. A change here reaches all of them.
const Parameter kMagX = RealOption("mag-x", kGeometric.magX, "放大率 X");
const Parameter kMagY = RealOption("mag-y", kGeometric.magY, "放大率 Y");
const Parameter kShiftX = RealOption("shift-x", kGeometric.shiftX, "移动量 X");
const Parameter kShiftY = RealOption("shift-y", kGeometric.shiftY, "移动量 Y");
// Used by rotate and affine. The perspective operation has three angles and so declares its own
// angle-z, which starts from the same rotZ default.
const Parameter kAngleZ = RealOption("angle", kGeometric.rotZ, "旋转角（度，绕 Z 轴，逆时针）");
const Parameter kOriginal =
    FileOption("original", "原图像抽取：在区域内显示这个同样大小图像文件的灰度值", false);
// In the order of the dialog's radio group (RegionFeatureChoice).
const Parameter kFeature =
    ChoiceOption("feature", {"circularity", "area", "perimeter", "centroid"},
                 "分类目标：圆形度、面积、周长或重心", {"圆形度", "面积", "周长", "重心"});
// Zero is inside the range. The upper end follows kMaxRegions, so it moves with that constant.
const Parameter kClasses = IntegerOption("classes", kClassification.classCount,
                                         "分类数（0 到区域数）", ValueRange{0, kMaxRegions});
// Shared by hard-key and composite, so that a threshold tried on the key alone can be given
// unchanged when compositing.
const Parameter kThreshold = IntegerOption("threshold", kKeys.hard, "硬合成键的阀值", kKeyRange);
const Parameter kSoftMin = IntegerOption("min", kKeys.softMin, "软合成键的下阀值", kKeyRange);
const Parameter kSoftMax = IntegerOption("max", kKeys.softMax, "软合成键的上阀值", kKeyRange);

const char* const kKeepsFrame = "3×3 运算不写的边框（一个像素宽）保留输入的样本值，与程序相同。";
// A std::string, unlike kKeepsFrame, because the two texts below append to it with +, which does
// not work on two plain literals. The 155 is typed into the text and does not follow kMaxRegions.
const std::string kBinaryRegions =
    "输入应为二值图像（对象 255，背景 0），通常是二值化的结果。测量前把宽两个像素的边框清为 0；"
    "区域按 8 连通标号，最多 155 个。";
// Has to stay below kBinaryRegions, which must be constructed before it is read here.
const std::string kRegionsPicture = kBinaryRegions + "没有区域时图像原样输出。";
const std::string kRegionsTable = kBinaryRegions + "没有区域时只有表头。";

// Each row gives the members of OperationDescription by position: name, menu, summary, details,
// input, result, parameters and, only for hard-key and soft-key, the group. Names must be unique,
// because FindOperation stops at the first match, and so must parameter names within a row,
// because Find does the same. The order of the rows is the order that callers of OperationTable
// see.
std::vector<OperationDescription> BuildTable() {
  // The elements of a braced list are const, so the rows are copied into the vector instead of
  // moved. This happens once, as OperationTable keeps the result.
  return {
      {"to-gray",
       "彩色转灰度",
       "彩色图像变换成灰度图像",
       "灰度图像原样输出，与程序相同。",
       std::nullopt,
       ResultKind::Image,
       {}},

      {"binarize",
       "二值化",
       "二值化处理：以下、以上、中间或大津法",
       "以下：样本 ≤ 低阀值为 255；以上：样本 ≥ 低阀值为 255；中间：低阀值 ≤ 样本 ≤ 高阀值为 "
       "255。\n大津法自己选阀值，写到标准输出：每个输入一行，文件名、制表符、阀值。",
       ImageKind::Gray,
       ResultKind::Image,
       {IntegerOption("low", kBinarize.low, "低阀值", kSampleRange),
        IntegerOption("high", kBinarize.high, "高阀值，仅 between 用；小于低阀值时取低阀值",
                      kSampleRange),
        ChoiceOption("method", {"below", "above", "between", "otsu"},
                     "处理方法：below 以下、above 以上、between 中间、otsu 大津法",
                     {"以下", "以上", "中间", "大津法"})}},
      {"invert", "二值化", "反转：255 减去样本值", "", ImageKind::Gray, ResultKind::Image, {}},

      {"histogram",
       "直方图",
       "直方图表（CSV：level,count,percent）",
       "percent 是该级像素占全部像素的百分比，与程序的直方图相同。",
       ImageKind::Gray,
       ResultKind::Table,
       {kSmooth}},
      {"brightness",
       "直方图",
       "亮度：样本乘以倍数，超过 255 的取 255",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {RealOption("factor", BrightnessParameters{}.factor, "倍数", kNotNegative)}},
      {"stretch",
       "直方图",
       "扩展亮度范围：最小到最大的灰度线性扩展到 0..255",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {}},
      {"equalize",
       "直方图",
       "直方图均衡化：灰度 255..1 各分到同样多的像素",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {}},
      {"histogram-image",
       "直方图",
       "直方图图像：直方图画成图像大小的柱状图",
       "宽度小于 64 的图像画不出直方图，输出全黑。",
       ImageKind::Gray,
       ResultKind::Image,
       {kSmooth}},

      {"differential",
       "微分处理",
       "微分变换：一阶微分（Roberts）、二阶微分或 Prewitt 法",
       "边框（一个像素宽）为黑色，与程序的微分对话框相同。",
       ImageKind::Gray,
       ResultKind::Image,
       {ChoiceOption("method", {"first", "second", "prewitt"},
                     "变换方法：first 一阶微分、second 二阶微分、prewitt Prewitt 法",
                     {"一阶微分", "二阶微分", "Prewitt法"}),
        RealOption("gain", DifferentialParameters{}.gain, "输出像素倍数", kNotNegative)}},

      {"thinning",
       "细线化",
       "2值图像的细线化处理（Hilditch 法）",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {}},

      {"moving-average",
       "去噪声",
       "移动平均：3×3 邻域的平均值",
       kKeepsFrame,
       ImageKind::Gray,
       ResultKind::Image,
       {}},
      {"median",
       "去噪声",
       "中值法去噪声：3×3 邻域的中值",
       kKeepsFrame,
       ImageKind::Gray,
       ResultKind::Image,
       {}},
      {"dilation",
       "去噪声",
       "2值图像膨胀：邻域有 255 的样本变为 255",
       kKeepsFrame,
       ImageKind::Gray,
       ResultKind::Image,
       {}},
      {"erosion",
       "去噪声",
       "2值图像腐蚀：邻域有 0 的样本变为 0",
       kKeepsFrame,
       ImageKind::Gray,
       ResultKind::Image,
       {}},

      {"regions",
       "特征提取",
       "区域特征表（CSV：number,area,perimeter,circularity,centroid_x,centroid_y）",
       kRegionsTable,
       ImageKind::Gray,
       ResultKind::Table,
       {}},
      {"clear-frame",
       "特征提取",
       "二值图像：测量所用的二值图像，宽两个像素的边框清为 0",
       "即特征提取和模式识别对话框测量之后的“二值图像”。",
       ImageKind::Gray,
       ResultKind::Image,
       {}},
      {"measure",
       "特征提取",
       "测量图像：区域为标号灰度，周长路径和重心为白色",
       kRegionsPicture,
       ImageKind::Gray,
       ResultKind::Image,
       {kOriginal}},
      {"extract-area",
       "特征提取",
       "面积提取：保留面积在范围内的区域（含两端）",
       kRegionsPicture,
       ImageKind::Gray,
       ResultKind::Image,
       {RealOption("upper", kExtraction.areaUpper, "面积上限", kNotNegative),
        RealOption("lower", kExtraction.areaLower, "面积下限", kNotNegative), kOriginal}},
      {"extract-circularity",
       "特征提取",
       "圆形提取：保留圆形度在范围内的区域（含两端）",
       kRegionsPicture,
       ImageKind::Gray,
       ResultKind::Image,
       {RealOption("upper", kExtraction.circularityUpper, "圆形度上限", kNotNegative),
        RealOption("lower", kExtraction.circularityLower, "圆形度下限", kNotNegative), kOriginal}},

      {"colour-picture",
       "颜色变换",
       "颜色变换的图像：原色、亮度 Y、色差 R-Y 和 B-Y、彩度、色相",
       "亮度和色差小于 0 的为黑色，大于 255 的为 255；彩度图像从最小到最大扩展到 0..255"
       "（彩度处处相同时全黑）；色相图像在基准色的色相处为 255，相反的色相处为 0。",
       ImageKind::Colour,
       ResultKind::Image,
       {ChoiceOption("picture", {"y", "r-y", "b-y", "saturation", "hue", "red", "green", "blue"},
                     "图像：y 亮度、r-y 和 b-y 色差、saturation 彩度、hue 色相、red/green/blue "
                     "原色",
                     {"亮度(Y)", "色差(R-Y)", "色差(B-Y)", "彩度图像", "色相图像", "红(R)", "绿(G)",
                      "蓝(B)"}),
        {"reference",
         ParameterType::Colour,
         ColourText(kReference.red, kReference.green, kReference.blue),
         "色相图像的基准色 R,G,B（各取低 8 位）",
         {},
         false,
         kSampleRange}}},
      {"colour-transform",
       "颜色变换",
       "变换图像：亮度和彩度乘以倍数，色相加上角度",
       "",
       ImageKind::Colour,
       ResultKind::Image,
       {RealOption("luminance-gain", kColourTransform.luminanceGain, "亮度 乘", kNotNegative),
        // Hues beyond 0 .. 360 are brought back once in each direction.
        RealOption("hue-shift", kColourTransform.hueShift, "色相 加（度）", ValueRange{-360, 360}),
        RealOption("saturation-gain", kColourTransform.saturationGain, "彩度 乘", kNotNegative)}},

      {"histogram-2d",
       "彩色分割",
       "二维直方图：横轴 R，纵轴 G 或 B",
       "",
       ImageKind::Colour,
       ResultKind::Image,
       {ChoiceOption("vertical", {"green", "blue"}, "纵轴的通道：green 或 blue",
                     {"横轴R-纵轴G", "横轴R-纵轴B"})}},
      {"colour-extract",
       "彩色分割",
       "抽出：R、G、B 都在范围内的像素保留颜色，其余为黑色",
       "范围写作 最小:最大，两端都包括在内。",
       ImageKind::Colour,
       ResultKind::Image,
       {RangeOption("red", kRanges.redMin, kRanges.redMax, "R 的范围", kSampleRange),
        RangeOption("green", kRanges.greenMin, kRanges.greenMax, "G 的范围", kSampleRange),
        RangeOption("blue", kRanges.blueMin, kRanges.blueMax, "B 的范围", kSampleRange)}},

      {"hard-key",
       "图像合成",
       "硬合成键：前景图像（蓝色背景前拍摄）的二值键",
       "d = (R + G) / 2 − B ≥ 阀值处为 255（前景），其余为 0。",
       ImageKind::Colour,
       ResultKind::Image,
       {kThreshold},
       "硬合成"},
      {"soft-key",
       "图像合成",
       "软合成键：在两个阀值之间渐变的键",
       "",
       ImageKind::Colour,
       ResultKind::Image,
       {kSoftMin, kSoftMax},
       "软合成"},
      {"composite",
       "图像合成",
       "合成图像：按键把输入（前景）叠在背景图像上",
       "前景和背景必须大小相同。soft-no-border 即“合成图像(去除边界)”：键在 0 和 255 "
       "之间的边界像素用前景的绿色值代替它的三个通道。",
       ImageKind::Colour,
       ResultKind::Image,
       {FileOption("background", "背景图像（24 位彩色，与前景大小相同）", true),
        ChoiceOption("key", {"hard", "soft", "soft-no-border"},
                     "合成键：hard 硬合成、soft 软合成、soft-no-border 软合成并去除边界",
                     // Without border is the button's own text.
                     {"硬合成", "软合成", "软合成"}),
        kThreshold, kSoftMin, kSoftMax}},

      {"scale",
       "几何变换",
       "放大缩小：最近旁法、线行内插法或错误方法（正向映射）",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {ChoiceOption("method", {"linear", "nearest", "forward"},
                     "方法：linear 线行内插法、nearest 最近旁法、forward 错误方法",
                     {"线行内插法", "最近旁法", "错误方法"}),
        kMagX, kMagY}},
      {"translate",
       "几何变换",
       "位移【X，Y】：图像右移 X、下移 Y 个像素",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {kShiftX, kShiftY}},
      {"rotate",
       "几何变换",
       "旋转【Z轴】：绕图像中心旋转",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {kAngleZ}},
      {"affine",
       "几何变换",
       "仿射变换：以中心放大，再绕 (移动量 X, 移动量 Y) 旋转",
       "",
       ImageKind::Gray,
       ResultKind::Image,
       {kMagX, kMagY, kShiftX, kShiftY, kAngleZ}},
      {"perspective",
       "几何变换",
       "透视变换：图像作为三维空间中的平面，投影到屏幕上",
       "移动量、视点位置和屏幕位置以图像半宽为单位。",
       ImageKind::Gray,
       ResultKind::Image,
       {kMagX, kMagY, kShiftX, kShiftY, RealOption("shift-z", kGeometric.shiftZ, "移动量 Z"),
        RealOption("angle-x", kGeometric.rotX, "旋转 X（度）"),
        RealOption("angle-y", kGeometric.rotY, "旋转 Y（度）"),
        RealOption("angle-z", kGeometric.rotZ, "旋转 Z（度）"),
        RealOption("viewpoint", kGeometric.viewpoint, "视点位置"),
        RealOption("screen", kGeometric.screen, "屏幕位置")}},

      {"hough",
       "Hough变换",
       "Hough 变换：用灰度 128 画出最强的直线",
       "不给 --point 时为一般 Hough 变换；给出时为过已知点 Hough 变换，并画出该点的十字标记。",
       ImageKind::Gray,
       ResultKind::Image,
       // The point is where the user clicks in the program.
       {{"point",
         ParameterType::Point,
         "",
         "已知点 列,行，都大于 0，可在图像之外（过已知点 Hough 变换）",
         {},
         false,
         ValueRange{1, std::numeric_limits<int>::max()}}}},

      {"fourier",
       "傅里叶变换",
       "傅里叶变换：频率图像、滤波后图像或通过域带内的频率图像",
       "图像的长和宽必须是 2 的次方，否则结果没有意义（仍然写出，并给出提示）。",
       ImageKind::Gray,
       ResultKind::Image,
       {ChoiceOption(
            "picture", {"spectrum", "filtered", "band-spectrum"},
            "图像：spectrum 频率图像、filtered 滤波后图像、band-spectrum 通过域带的频率图像",
            {"频率图像", "滤波后图像", "通过域带"}),
        RangeOption("band", kFourier.innerRadius, kFourier.outerRadius,
                    "通过域带 内半径:外半径（filtered 和 band-spectrum）",
                    ValueRange{0, std::numeric_limits<int>::max()})}},

      {"wavelet",
       "小波变换",
       "小波变换：小波图像或恢复图像，可把子带置零",
       "需要长和宽相等的灰度图像。子带：low 低频（左上）、right 右侧、below 下方、diagonal 对角。"
       "\n与对话框的按钮相同：bands 先画小波图像再把 --zero 的子带置零（象限变黑）；reconstruction "
       "先置零再恢复；image 是还没有按这两个按钮时显示的图像本身。--then-zero 的子带在图像画好之后"
       "置零，它们的象限在图像中变黑。",
       ImageKind::Gray,
       ResultKind::Image,
       {ChoiceOption("picture", {"bands", "reconstruction", "image"},
                     "图像：bands 小波图像、reconstruction 恢复图像、image 原来的图像",
                     // The image the dialog opens on, which "原图像" shows.
                     {"小波图像", "恢复图像", "原图像"}),
        {"zero", ParameterType::Bands, "none", "置零的子带，用逗号分开，或 none", kBandNames},
        {"then-zero", ParameterType::Bands, "none", "图像画好之后置零的子带，或 none",
         kBandNames}}},

      {"classify",
       "模式识别",
       "模式识别：按一个特征把区域分类（k 均值），各类画成不同灰度",
       kRegionsPicture,
       ImageKind::Gray,
       ResultKind::Image,
       {kClasses, kFeature}},
      {"classes",
       "模式识别",
       "分类表（CSV：class,region,特征值）",
       kRegionsTable,
       ImageKind::Gray,
       ResultKind::Table,
       {kClasses, kFeature}},
  };
}

}  // namespace

// The comparison is exact and case-sensitive, on the name without its dashes: "low" is found,
// "--low" is not.
const Parameter* OperationDescription::Find(std::string_view parameter) const {
  // Iterates by reference because the address of the element is returned; a copy would be gone
  // after the loop. The pointer holds as long as this description lives and its parameter list is
  // not changed.
  for (const Parameter& candidate : parameters)
    if (candidate.name == parameter) return &candidate;
  return nullptr;
}

// The table is built by the first call and lasts until the program ends. Since callers get only a
// const reference, its rows stay where they are, which is what lets FindOperation and Find hand
// out pointers that may be kept.
const std::vector<OperationDescription>& OperationTable() {
  // Initialising a local static is thread-safe, so simultaneous first calls still build one table.
  // BuildTable reads the namespace constants above, so the first call has to come after they are
  // initialised, not from the initialiser of a global in another source file.
  static const std::vector<OperationDescription> table = BuildTable();
  return table;
}

const OperationDescription* FindOperation(std::string_view name) {
  const std::vector<OperationDescription>& table = OperationTable();
  // A linear search, comparing the whole name.
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const OperationDescription& d) { return d.name == name; });
  // &*found turns the iterator into a pointer to the row in the static table, so nothing is copied
  // and the caller must not delete it. An unknown name gives null, which the three functions below
  // test before use.
  return found == table.end() ? nullptr : &*found;
}

// For histogram without values the result is 原数据, and with smooth given it is 平滑化. For hard-key it
// is 硬合成, which comes from the group alone, since its threshold has no labels.
std::vector<std::string> DialogLabelsOf(const Invocation& invocation) {
  const OperationDescription* operation = FindOperation(invocation.operation);
  // An unknown operation gives an empty list, the same as a known one that has neither group nor
  // labels, such as invert.
  if (!operation) return {};
  std::vector<std::string> labels;
  if (!operation->group.empty()) labels.push_back(operation->group);
  for (const Parameter& parameter : operation->parameters) {
    // Numbers, files, colours, points and bands carry no labels and add nothing, whether given or
    // not.
    if (parameter.labels.empty()) continue;
    const auto given = invocation.values.find(parameter.name);
    if (parameter.type == ParameterType::Flag) {
      // Flags are settled here, before the search among the choices: a flag has no choices, so
      // that search would find nothing for it.
      labels.push_back(parameter.labels[given == invocation.values.end() ? 0 : 1]);
      continue;
    }
    // Both sides are const strings that outlive the loop step, one in the invocation and one in
    // the table, so the reference is bound without a copy.
    const std::string& value =
        given == invocation.values.end() ? parameter.defaultValue : given->second;
    const auto choice = std::find(parameter.choices.begin(), parameter.choices.end(), value);
    // The test must come before the indexing. A value that is not among the choices would
    // otherwise give the position one past the last label. For binarize, otsu is at position 3 and
    // gives 大津法. Two choices may share a label, as soft and soft-no-border of composite do.
    if (choice != parameter.choices.end())
      labels.push_back(
          parameter.labels[static_cast<std::size_t>(choice - parameter.choices.begin())]);
  }
  return labels;
}

// Goes through the table's parameters and not through the map, which is sorted by name. Values
// low=50 and high=200 for binarize come out as binarize --low 50 --high 200, although the map
// holds high first. A value whose name the operation does not have is left out.
std::vector<std::string> ArgumentsOf(const Invocation& invocation) {
  std::vector<std::string> arguments{invocation.operation};
  const OperationDescription* operation = FindOperation(invocation.operation);
  // Without a row there is no order or type to go by, so only the operation's name is returned,
  // and the values are dropped.
  if (!operation) return arguments;
  for (const Parameter& parameter : operation->parameters) {
    const auto given = invocation.values.find(parameter.name);
    // Defaults are not filled in, so that reading the arguments back gives the same set of values
    // and not a larger one.
    if (given == invocation.values.end()) continue;
    arguments.push_back("--" + parameter.name);
    // Name and value are separate arguments, so a value that contains "=" or starts with a dash,
    // such as -100, comes back whole: InvocationOf takes the argument after a name as it is. A
    // flag must stand alone, or its value would be read as the next parameter.
    if (parameter.type != ParameterType::Flag) arguments.push_back(given->second);
  }
  return arguments;
}

// Reads from left to right and stops at the first argument that does not fit, so the caller gets
// one reason and no partial invocation. Required parameters that are absent are not reported here.
std::optional<Invocation> InvocationOf(const std::vector<std::string>& arguments,
                                       std::string* problem) {
  // Every failure leaves through this, so the reason and the empty result go together. A null
  // problem is allowed, and on success the string it points to keeps its earlier content.
  const auto fail = [&](std::string why) -> std::optional<Invocation> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // Has to come before arguments.front(), which is undefined on an empty list.
  if (arguments.empty()) return fail("no operation");
  const OperationDescription* operation = FindOperation(arguments.front());
  if (!operation) return fail("no operation " + arguments.front());
  Invocation invocation{operation->name, {}};
  // Starts at 1 because the first argument is the operation. The step is not always one: a value
  // in an argument of its own advances at a second time.
  for (std::size_t at = 1; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the rest. It also ensures the two characters that substr(2) below skips.
    if (argument.rfind("--", 0) != 0) return fail("not a parameter: " + argument);
    // Only the first "=" separates, so --original=a=b.png gives the value a=b.png.
    const std::size_t equals = argument.find('=');
    // For --low=50 equals is 5, and three characters from position 2 give low. Without "=", npos
    // is passed on and takes the rest of the text. The subtraction cannot wrap, as the first two
    // characters are dashes and equals is at least 2.
    const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
    const Parameter* parameter = operation->Find(name);
    if (!parameter) return fail(operation->name + " has no parameter " + name);
    if (parameter->type == ParameterType::Flag) {
      if (equals != std::string::npos) return fail("--" + name + " takes no value");
      // The empty string only marks the flag as present, in the form that DialogLabelsOf and
      // ArgumentsOf look for.
      invocation.values[name] = std::string();
    } else if (equals != std::string::npos) {
      // With nothing after "=" the value is the empty string, which is accepted here. A parameter
      // given twice keeps its last value, as the assignment replaces the earlier one.
      invocation.values[name] = argument.substr(equals + 1);
    } else if (at + 1 < arguments.size()) {
      // The increment takes the next argument as the value, and the loop's own increment then
      // moves past it. It is not examined, so --min -100 works, but a forgotten value makes the
      // following --name the value.
      invocation.values[name] = arguments[++at];
    } else {
      // Reached only when the name is the last argument and has no "=".
      return fail("--" + name + " has no value");
    }
  }
  return invocation;
}

}  // namespace quno
