// The table of quno-cli's operations, in the order of the program's menus. Help texts, option
// checking and the runs all come from here; the defaults are the program's.
#include <algorithm>
#include <string>

#include "cli/operations.h"

namespace quno::cli {

namespace {

OptionDefinition IntegerOption(std::string name, std::string defaultValue, std::string help) {
  return {std::move(name), ValueKind::Integer, std::move(defaultValue), std::move(help)};
}

OptionDefinition RealOption(std::string name, std::string defaultValue, std::string help) {
  return {std::move(name), ValueKind::Real, std::move(defaultValue), std::move(help)};
}

OptionDefinition ChoiceOption(std::string name, std::vector<std::string> choices,
                              std::string help) {
  std::string defaultValue = choices.front();
  return {std::move(name), ValueKind::Choice, std::move(defaultValue), std::move(help),
          std::move(choices)};
}

OptionDefinition RangeOption(std::string name, std::string defaultValue, std::string help) {
  return {std::move(name), ValueKind::Range, std::move(defaultValue), std::move(help)};
}

OptionDefinition FlagOption(std::string name, std::string help) {
  return {std::move(name), ValueKind::Flag, "", std::move(help)};
}

OptionDefinition FileOption(std::string name, std::string help, bool required) {
  return {std::move(name), ValueKind::File, "", std::move(help), {}, required};
}

// Options that several operations share.
const OptionDefinition kSmooth = FlagOption("smooth", "用平滑化后的直方图（五级移动平均）");
const OptionDefinition kMagX = RealOption("mag-x", "1.2", "放大率 X");
const OptionDefinition kMagY = RealOption("mag-y", "1.2", "放大率 Y");
const OptionDefinition kShiftX = RealOption("shift-x", "1.0", "移动量 X");
const OptionDefinition kShiftY = RealOption("shift-y", "1.0", "移动量 Y");
const OptionDefinition kAngleZ = RealOption("angle", "10.0", "旋转角（度，绕 Z 轴，逆时针）");
const OptionDefinition kOriginal =
    FileOption("original", "原图像抽取：在提取的区域内显示这个同样大小图像文件的灰度值", false);
const OptionDefinition kFeature =
    ChoiceOption("feature", {"circularity", "area", "perimeter", "centroid"},
                 "分类目标：圆形度、面积、周长或重心");
const OptionDefinition kClasses = IntegerOption("classes", "2", "分类数（0 到区域数）");
const OptionDefinition kThreshold = IntegerOption("threshold", "-100", "硬合成键的阀值");
const OptionDefinition kSoftMin = IntegerOption("min", "-10", "软合成键的下阀值");
const OptionDefinition kSoftMax = IntegerOption("max", "100", "软合成键的上阀值");

const char* const kKeepsFrame = "3×3 运算不写的边框（一个像素宽）保留输入的样本值，与程序相同。";
const std::string kBinaryRegions =
    "输入应为二值图像（对象 255，背景 0），通常是二值化的结果。测量前把宽两个像素的边框清为 0；"
    "区域按 8 连通标号，最多 155 个。";
const std::string kRegionsPicture = kBinaryRegions + "没有区域时图像原样输出。";
const std::string kRegionsTable = kBinaryRegions + "没有区域时只有表头。";

std::vector<Operation> BuildTable() {
  return {
      {"to-gray",
       "彩色转灰度",
       "彩色图像变换成灰度图像",
       "灰度图像原样输出，与程序相同。",
       InputKind::GrayOrColour,
       OutputKind::Image,
       {},
       RunToGray},

      {"binarize",
       "二值化",
       "二值化处理：以下、以上、中间或大津法",
       "以下：样本 ≤ 低阀值为 255；以上：样本 ≥ 低阀值为 255；中间：低阀值 ≤ 样本 ≤ 高阀值为 "
       "255。\n大津法自己选阀值，写到标准输出：每个输入一行，文件名、制表符、阀值。",
       InputKind::Gray,
       OutputKind::Image,
       {ChoiceOption("method", {"below", "above", "between", "otsu"},
                     "处理方法：below 以下、above 以上、between 中间、otsu 大津法"),
        IntegerOption("low", "100", "低阀值"),
        IntegerOption("high", "120", "高阀值，仅 between 用；小于低阀值时取低阀值")},
       RunBinarize},
      {"invert",
       "二值化",
       "反转：255 减去样本值",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunInvert},

      {"histogram",
       "直方图",
       "直方图表（CSV：level,count,percent）",
       "percent 是该级像素占全部像素的百分比，与程序的直方图相同。",
       InputKind::Gray,
       OutputKind::Table,
       {kSmooth},
       RunHistogramTable},
      {"brightness",
       "直方图",
       "亮度：样本乘以倍数，超过 255 的取 255",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {RealOption("factor", "1.0", "倍数")},
       RunBrightness},
      {"stretch",
       "直方图",
       "扩展亮度范围：最小到最大的灰度线性扩展到 0..255",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunStretch},
      {"equalize",
       "直方图",
       "直方图均衡化：灰度 255..1 各分到同样多的像素",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunEqualize},
      {"histogram-image",
       "直方图",
       "直方图图像：直方图画成图像大小的柱状图",
       "宽度小于 64 的图像画不出直方图，输出全黑。",
       InputKind::Gray,
       OutputKind::Image,
       {kSmooth},
       RunHistogramImage},

      {"differential",
       "微分处理",
       "微分变换：一阶微分（Roberts）、二阶微分或 Prewitt 法",
       "边框（一个像素宽）为黑色，与程序的微分对话框相同。",
       InputKind::Gray,
       OutputKind::Image,
       {ChoiceOption("method", {"first", "second", "prewitt"},
                     "变换方法：first 一阶微分、second 二阶微分、prewitt Prewitt 法"),
        RealOption("gain", "1.0", "输出像素倍数")},
       RunDifferential},

      {"thinning",
       "细线化",
       "2值图像的细线化处理（Hilditch 法）",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunThinning},

      {"moving-average",
       "去噪声",
       "移动平均：3×3 邻域的平均值",
       kKeepsFrame,
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunMovingAverage},
      {"median",
       "去噪声",
       "中值法去噪声：3×3 邻域的中值",
       kKeepsFrame,
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunMedian},
      {"dilation",
       "去噪声",
       "2值图像膨胀：邻域有 255 的样本变为 255",
       kKeepsFrame,
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunDilation},
      {"erosion",
       "去噪声",
       "2值图像腐蚀：邻域有 0 的样本变为 0",
       kKeepsFrame,
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunErosion},

      {"regions",
       "特征提取",
       "区域特征表（CSV：number,area,perimeter,circularity,centroid_x,centroid_y）",
       kRegionsTable,
       InputKind::Gray,
       OutputKind::Table,
       {},
       RunRegionTable},
      {"measure",
       "特征提取",
       "测量图像：区域为标号灰度，周长路径和重心为白色",
       kRegionsPicture,
       InputKind::Gray,
       OutputKind::Image,
       {},
       RunMeasure},
      {"extract-area",
       "特征提取",
       "面积提取：保留面积在范围内的区域（含两端）",
       kRegionsPicture,
       InputKind::Gray,
       OutputKind::Image,
       {RealOption("lower", "1", "面积下限"), RealOption("upper", "100", "面积上限"), kOriginal},
       RunExtractByArea},
      {"extract-circularity",
       "特征提取",
       "圆形提取：保留圆形度在范围内的区域（含两端）",
       kRegionsPicture,
       InputKind::Gray,
       OutputKind::Image,
       {RealOption("lower", "0.1", "圆形度下限"), RealOption("upper", "1.0", "圆形度上限"),
        kOriginal},
       RunExtractByCircularity},

      {"colour-picture",
       "颜色变换",
       "颜色变换的图像：原色、亮度 Y、色差 R-Y 和 B-Y、彩度、色相",
       "亮度和色差小于 0 的为黑色，大于 255 的为 255；彩度图像从最小到最大扩展到 0..255"
       "（彩度处处相同时全黑）；色相图像在基准色的色相处为 255，相反的色相处为 0。",
       InputKind::Colour,
       OutputKind::Image,
       {ChoiceOption("picture", {"y", "r-y", "b-y", "saturation", "hue", "red", "green", "blue"},
                     "图像：y 亮度、r-y 和 b-y 色差、saturation 彩度、hue 色相、red/green/blue "
                     "原色"),
        {"reference", ValueKind::Colour, "255,0,0", "色相图像的基准色 R,G,B（各取低 8 位）"}},
       RunColourPicture},
      {"colour-transform",
       "颜色变换",
       "变换图像：亮度和彩度乘以倍数，色相加上角度",
       "",
       InputKind::Colour,
       OutputKind::Image,
       {RealOption("luminance-gain", "1.0", "亮度 乘"),
        RealOption("saturation-gain", "1.0", "彩度 乘"),
        RealOption("hue-shift", "45.0", "色相 加（度）")},
       RunColourTransform},

      {"histogram-2d",
       "彩色分割",
       "二维直方图：横轴 R，纵轴 G 或 B",
       "",
       InputKind::Colour,
       OutputKind::Image,
       {ChoiceOption("vertical", {"green", "blue"}, "纵轴的通道：green 或 blue")},
       RunHistogram2D},
      {"colour-extract",
       "彩色分割",
       "抽出：R、G、B 都在范围内的像素保留颜色，其余为黑色",
       "范围写作 最小:最大，两端都包括在内。",
       InputKind::Colour,
       OutputKind::Image,
       {RangeOption("red", "100:255", "R 的范围"), RangeOption("green", "100:255", "G 的范围"),
        RangeOption("blue", "100:255", "B 的范围")},
       RunColourExtract},

      {"hard-key",
       "图像合成",
       "硬合成键：前景图像（蓝色背景前拍摄）的二值键",
       "d = (R + G) / 2 − B ≥ 阀值处为 255（前景），其余为 0。",
       InputKind::Colour,
       OutputKind::Image,
       {kThreshold},
       RunHardKey},
      {"soft-key",
       "图像合成",
       "软合成键：在两个阀值之间渐变的键",
       "",
       InputKind::Colour,
       OutputKind::Image,
       {kSoftMin, kSoftMax},
       RunSoftKey},
      {"composite",
       "图像合成",
       "合成图像：按键把输入（前景）叠在背景图像上",
       "前景和背景必须大小相同。soft-no-border 即“合成图像(去除边界)”：键在 0 和 255 "
       "之间的边界像素用前景的绿色值代替它的三个通道。",
       InputKind::Colour,
       OutputKind::Image,
       {FileOption("background", "背景图像（24 位彩色，与前景大小相同）", true),
        ChoiceOption("key", {"hard", "soft", "soft-no-border"},
                     "合成键：hard 硬合成、soft 软合成、soft-no-border 软合成并去除边界"),
        kThreshold, kSoftMin, kSoftMax},
       RunComposite},

      {"scale",
       "几何变换",
       "放大缩小：最近旁法、线行内插法或错误方法（正向映射）",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {ChoiceOption("method", {"linear", "nearest", "forward"},
                     "方法：linear 线行内插法、nearest 最近旁法、forward 错误方法"),
        kMagX, kMagY},
       RunScale},
      {"translate",
       "几何变换",
       "位移【X，Y】：图像右移 X、下移 Y 个像素",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {kShiftX, kShiftY},
       RunTranslate},
      {"rotate",
       "几何变换",
       "旋转【Z轴】：绕图像中心旋转",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {kAngleZ},
       RunRotate},
      {"affine",
       "几何变换",
       "仿射变换：以中心放大，再绕 (移动量 X, 移动量 Y) 旋转",
       "",
       InputKind::Gray,
       OutputKind::Image,
       {kAngleZ, kMagX, kMagY, kShiftX, kShiftY},
       RunAffine},
      {"perspective",
       "几何变换",
       "透视变换：图像作为三维空间中的平面，投影到屏幕上",
       "移动量、视点位置和屏幕位置以图像半宽为单位。",
       InputKind::Gray,
       OutputKind::Image,
       {kMagX, kMagY, kShiftX, kShiftY, RealOption("shift-z", "1.0", "移动量 Z"),
        RealOption("angle-z", "10.0", "旋转 Z（度）"),
        RealOption("angle-x", "10.0", "旋转 X（度）"),
        RealOption("angle-y", "10.0", "旋转 Y（度）"), RealOption("viewpoint", "50.0", "视点位置"),
        RealOption("screen", "10.0", "屏幕位置")},
       RunPerspective},

      {"hough",
       "Hough变换",
       "Hough 变换：用灰度 128 画出最强的直线",
       "不给 --point 时为一般 Hough 变换；给出时为过已知点 Hough 变换，并画出该点的十字标记。",
       InputKind::Gray,
       OutputKind::Image,
       {{"point", ValueKind::Point, "",
         "已知点 列,行，都大于 0，可在图像之外（过已知点 Hough 变换）"}},
       RunHough},

      {"fourier",
       "傅里叶变换",
       "傅里叶变换：频率图像、滤波后图像或通过域带内的频率图像",
       "图像的长和宽必须是 2 的次方，否则结果没有意义（仍然写出，并给出提示）。",
       InputKind::Gray,
       OutputKind::Image,
       {ChoiceOption(
            "picture", {"spectrum", "filtered", "band-spectrum"},
            "图像：spectrum 频率图像、filtered 滤波后图像、band-spectrum 通过域带的频率图像"),
        RangeOption("band", "10:100", "通过域带 内半径:外半径（filtered 和 band-spectrum）")},
       RunFourier},

      {"wavelet",
       "小波变换",
       "小波变换：小波图像或恢复图像，可把子带置零",
       "需要长和宽相等的灰度图像。子带：low 低频（左上）、right 右侧、below 下方、diagonal 对角。",
       InputKind::Gray,
       OutputKind::Image,
       {ChoiceOption("picture", {"bands", "reconstruction"},
                     "图像：bands 小波图像、reconstruction 恢复图像"),
        {"zero",
         ValueKind::Bands,
         "none",
         "置零的子带，用逗号分开，或 none",
         {"low", "right", "below", "diagonal"}}},
       RunWavelet},

      {"classify",
       "模式识别",
       "模式识别：按一个特征把区域分类（k 均值），各类画成不同灰度",
       kRegionsPicture,
       InputKind::Gray,
       OutputKind::Image,
       {kFeature, kClasses},
       RunClassify},
      {"classes",
       "模式识别",
       "分类表（CSV：class,region,特征值）",
       kRegionsTable,
       InputKind::Gray,
       OutputKind::Table,
       {kFeature, kClasses},
       RunClassTable},
  };
}

}  // namespace

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> table = BuildTable();
  return table;
}

const Operation* FindOperation(const std::string& name) {
  const std::vector<Operation>& table = Operations();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Operation& operation) {
    return operation.name == name;
  });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace quno::cli
