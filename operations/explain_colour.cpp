// Explanations of the colour operations: Y, R-Y, B-Y, saturation and hue with their roundings, the
// pictures made of them, the transformed colour, the two-dimensional histogram's cell, the channel
// ranges of the extraction, and the keys and composites.
#include "imaging/floating_point.h"

#include <algorithm>
#include <cmath>

#include "imaging/colour_transform.h"
#include "imaging/extended_arithmetic.h"
#include "imaging/truncation.h"
#include "operations/chosen.h"
#include "operations/explain.h"
#include "operations/explain_text.h"

namespace quno {

namespace {

using explain::Builder;
using explain::Hundredths;
using explain::Num;
using explain::Point;
using Extended = long double;

// A double literal widened to Extended. It is slightly larger than pi, and the hue degrees in
// ModelLines are divided by it, so putting a more precise pi here could change the printed θ.
constexpr Extended kPi = 3.1415927410125732;  // pi rounded to single precision
// 30/59 and, below, 11/59. They come from solving Y = 0.3R + 0.59G + 0.11B for G, which gives G =
// Y − 30/59 × (R−Y) − 11/59 × (B−Y).
constexpr Extended kRedOverGreen = 0.5084745762711864;
constexpr Extended kBlueOverGreen = 0.1864406779661017;

// The channels are held as int because the formulas below form differences such as (r + g) / 2 − b
// that may be negative.
struct Rgb {
  int r, g, b;
};

// Colour planes copied, so that an explainer owns what it reads.
class ColourCopy {
 public:
  // Reads size() samples through each of the three pointers, so the view has to be valid here, but
  // At and Line work from the copies afterwards.
  explicit ColourCopy(ColourView in)
      : xsize_(in.xsize),
        red_(in.red, in.red + in.size()),
        green_(in.green, in.green + in.size()),
        blue_(in.blue, in.blue + in.size()) {}

  // Coordinates are not checked; the caller must stay inside the image. Rows lie one after
  // another, so in an image 4 wide the pixel (1, 2) is sample 2 × 4 + 1 = 9. The cast comes before
  // the multiplication so that the product is formed in size_t and not in int.
  Rgb At(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(y) * xsize_ + x;
    return {red_[i], green_[i], blue_[i]};
  }
  std::string Line(int x, int y, const char* what) const {
    const Rgb c = At(x, y);
    return std::string(what) + " " + Point(x, y) + "：R = " + Num(c.r) + "，G = " + Num(c.g) +
           "，B = " + Num(c.b);
  }

 private:
  int xsize_;
  Plane red_, green_, blue_;
};

// Base of the explainers that read a colour image. It gives the image size to PixelExplainer and
// keeps the planes private, so derived classes get input pixels through At and ColourLine.
class ColourExplainer : public PixelExplainer {
 protected:
  explicit ColourExplainer(ColourView in) : PixelExplainer(in.xsize, in.ysize), in_(in) {}

  // The same row-major position that ColourCopy uses, for planes computed from the image, such as
  // those of the colour model.
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * xsize() + x; }
  Rgb At(int x, int y) const { return in_.At(x, y); }
  std::string ColourLine(int x, int y, const char* what = "输入像素") const {
    return in_.Line(x, y, what);
  }

 private:
  ColourCopy in_;
};

// ---- Colour to gray -----------------------------------------------------------------------------

class ToGrayExplainer : public ColourExplainer {
 public:
  explicit ToGrayExplainer(ColourView in) : ColourExplainer(in) {}

 protected:
  // The result comes from GrayLevelOf; the thousandths only feed the printed formula, so the two
  // must keep the same weights and rounding. The weights add up to 1000 and the 500 rounds to
  // nearest: (100, 150, 200) gives 140750, and (140750 + 500) / 1000 = 141.
  Explanation ExplainInside(int x, int y) const override {
    const Rgb c = At(x, y);
    const int thousandths = 299 * c.r + 587 * c.g + 114 * c.b;
    const int gray = GrayLevelOf(c.r, c.g, c.b);
    return Builder("彩色转灰度", x, y)
        .Line(ColourLine(x, y))
        .Line("灰度 = 0.299×R + 0.587×G + 0.114×B，四舍五入")
        .Line("(299×" + Num(c.r) + " + 587×" + Num(c.g) + " + 114×" + Num(c.b) +
              " + 500) / 1000 = (" + Num(thousandths) + " + 500) / 1000 = " + Num(gray))
        .Gray(gray);
  }
};

// ---- The colour model ---------------------------------------------------------------------------

// The lines that show how the model values of one pixel come about. The values themselves are
// the model's (the recipe computed them for the whole image); the decimals are exact.
void ModelLines(Builder& b, const Rgb& c, int y, int ry, int by, int sat, int hue) {
  // The three decimals are kept as whole hundredths so that they print exactly. (200, 100, 50)
  // gives 12450, 7550 and −7450, that is Y = 124.50, R−Y = 75.50 and B−Y = −74.50.
  const long long yh = 30LL * c.r + 59LL * c.g + 11LL * c.b;
  const long long ryh = 70LL * c.r - 59LL * c.g - 11LL * c.b;
  const long long byh = 89LL * c.b - 30LL * c.r - 59LL * c.g;
  // Compares the exact decimal with the model's value and adds the long note when they disagree at
  // a whole number, for example 3000 hundredths against a value of 29. The remainder test also
  // works for negative hundredths, because a whole multiple of 100 leaves 0 with either sign.
  const auto truncation = [](long long hundredths, int value) {
    // A whole decimal value can come out one step nearer zero: the double constants 0.7, 0.59
    // and 0.11 are not exact, and the extended sum then lies just on the zero side.
    if (hundredths % 100 == 0 && hundredths / 100 != value)
      return " → " + Num(value) + "（恰为整数；双精度常数使扩展精度的和略近于 0，截断得 " +
             Num(value) + "）";
    return " → " + Num(value);
  };
  b.Line("Y = 0.3×" + Num(c.r) + " + 0.59×" + Num(c.g) + " + 0.11×" + Num(c.b) + " = " +
         Hundredths(yh) + truncation(yh, y));
  b.Line("R−Y = 0.7×" + Num(c.r) + " − 0.59×" + Num(c.g) + " − 0.11×" + Num(c.b) + " = " +
         Hundredths(ryh) + truncation(ryh, ry));
  b.Line("B−Y = 0.89×" + Num(c.b) + " − 0.3×" + Num(c.r) + " − 0.59×" + Num(c.g) + " = " +
         Hundredths(byh) + truncation(byh, by));
  // Uses the truncated differences, not the decimals above. With R−Y = 75 and B−Y = −74 the sum is
  // 5625 + 5476 = 11101, whose root 105.36 gives a saturation of 105.
  const long long squares = static_cast<long long>(ry) * ry + static_cast<long long>(by) * by;
  b.Line("彩度 = ⌊√((R−Y)² + (B−Y)²)⌋ = ⌊√" + Num(squares) + "⌋ = ⌊" +
         Num(std::sqrt(static_cast<double>(squares))) + "⌋ = " + Num(sat));
  // A saturation of 0 means that both truncated differences are 0, since a single unit in either
  // already makes the root 1. There is then no direction to measure, so the angle is skipped.
  if (sat > 0) {
    // R−Y is the first argument, so the angle is measured from the positive B−Y axis towards R−Y:
    // a pure B−Y lies at 0° and a pure R−Y at 90°. Swapping the arguments would mirror the hues.
    const double angle = std::atan2(static_cast<double>(ry), static_cast<double>(by));
    // The conversion to degrees runs in extended precision and is rounded once, to float.
    const float theta = static_cast<float>(static_cast<Extended>(angle) * 180 / kPi);
    std::string line = "色相 θ = atan2(R−Y, B−Y) × 180 / π = " + Num(theta) + "（单精度）";
    // atan2 gives −180° to 180°, so a negative angle needs one turn added: R−Y = −10 with B−Y = 10
    // gives −45°, shown as 315°.
    if (theta < 0) line += "，加 360 = " + Num(static_cast<float>(theta + Extended{360}));
    b.Line(line + " → " + Num(hue) + "°");
  } else {
    b.Line("彩度为 0：色相取 0");
  }
  b.Term("Y", y, Num(y))
      .Term("R−Y", ry, Num(ry))
      .Term("B−Y", by, Num(by))
      .Term("彩度", sat, Num(sat))
      .Term("色相", hue, Num(hue));
}

// Computes the model of the whole image once, during construction. Constructors of derived classes
// can therefore use model() in their bodies, where this base is already complete.
class ColourModelExplainer : public ColourExplainer {
 protected:
  explicit ColourModelExplainer(ColourView in) : ColourExplainer(in) {
    ComputeColourModel(in, model_);
  }
  void Model(Builder& b, int x, int y) const {
    const std::size_t i = Index(x, y);
    ModelLines(b, At(x, y), model_.y[i], model_.ry[i], model_.by[i], model_.sat[i], model_.hue[i]);
  }
  const ColourModel& model() const { return model_; }

 private:
  ColourModel model_;
};

// Explains one picture derived from the colour model, or a bare channel. What depends on the whole
// image or on the reference colour is worked out in the constructor, so that ExplainInside only
// has to look up one pixel.
class ColourPictureExplainer : public ColourModelExplainer {
 public:
  ColourPictureExplainer(ColourView in, ColourTransformPicture picture,
                         const HueReference& reference)
      : ColourModelExplainer(in), picture_(picture), reference_(reference) {
    // The saturation picture stretches each pixel by the extremes of the entire image, so these
    // have to be known before a single pixel can be explained.
    const SaturationRange range = SaturationRangeOf(model());
    lowest_ = range.lowest;
    highest_ = range.highest;
    referenceHue_ = ReferenceHue(static_cast<unsigned char>(reference.red),
                                 static_cast<unsigned char>(reference.green),
                                 static_cast<unsigned char>(reference.blue));
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(Title(), x, y);
    b.Line(ColourLine(x, y));
    const Rgb c = At(x, y);
    // The plain channels return here, before Model adds its lines, because their values do not
    // depend on the model.
    switch (picture_) {
      case ColourTransformPicture::Red:
        return b.Line("红色平面：" + Num(c.r)).Gray(c.r);
      case ColourTransformPicture::Green:
        return b.Line("绿色平面：" + Num(c.g)).Gray(c.g);
      case ColourTransformPicture::Blue:
        return b.Line("蓝色平面：" + Num(c.b)).Gray(c.b);
      default:
        break;
    }
    Model(b, x, y);
    const std::size_t i = Index(x, y);
    switch (picture_) {
      case ColourTransformPicture::Luminance:
        return Clipped(b, "Y", model().y[i]);
      case ColourTransformPicture::RedDifference:
        return Clipped(b, "R−Y", model().ry[i]);
      case ColourTransformPicture::BlueDifference:
        return Clipped(b, "B−Y", model().by[i]);
      case ColourTransformPicture::Saturation:
        return Saturation(b, model().sat[i]);
      default:
        break;
    }
    // The two switches have returned for the other pictures, so only the hue picture reaches this
    // call. A new picture kind without its own case would end up here too.
    return Hue(b, model().sat[i], model().hue[i]);
  }

 private:
  std::string Title() const {
    switch (picture_) {
      case ColourTransformPicture::Luminance:
        return "亮度(Y)";
      case ColourTransformPicture::RedDifference:
        return "色差(R-Y)";
      case ColourTransformPicture::BlueDifference:
        return "色差(B-Y)";
      case ColourTransformPicture::Saturation:
        return "彩度图像";
      case ColourTransformPicture::Hue:
        return "色相图像";
      case ColourTransformPicture::Red:
        return "红(R)";
      case ColourTransformPicture::Green:
        return "绿(G)";
      case ColourTransformPicture::Blue:
        break;
    }
    // Blue leaves the switch and returns here, which also gives the function a result on every
    // path.
    return "蓝(B)";
  }

  // Clamps instead of shifting, so a negative colour difference cannot be told from 0 in the
  // picture: B−Y = −74 shows as 0. The line added for the value says which of the three ranges
  // applied.
  static Explanation Clipped(Builder& b, const std::string& name, int value) {
    const int shown = std::clamp(value, 0, 255);
    if (value < 0) b.Line(name + " 小于 0：显示为 0（黑）");
    if (value > 255) b.Line(name + " 大于 255：显示为 255");
    if (value >= 0 && value <= 255) b.Line("显示 " + name + " = " + Num(value));
    return b.Gray(shown);
  }

  Explanation Saturation(Builder& b, int sat) const {
    b.Line("整幅图像的彩度从 " + Num(lowest_) + " 到 " + Num(highest_) +
           "（最小值从 255、最大值从 0 找起）");
    b.Term("最小彩度", lowest_, Num(lowest_)).Term("最大彩度", highest_, Num(highest_));
    // With equal extremes the division below would be by zero, so a uniformly saturated image is
    // explained as black.
    if (lowest_ == highest_) return b.Line("彩度处处相同，无从扩展：黑").Gray(0);
    const long long range = static_cast<long long>(highest_) - lowest_;
    // Maps the lowest saturation to 0 and the highest to 255, dropping the fraction. For a range
    // of 10 to 110, a saturation of 60 gives 50 × 255 / 100 = 127.
    const long long level = (static_cast<long long>(sat) - lowest_) * 255 / range;
    b.Line("(" + Num(sat) + " − " + Num(lowest_) + ") × 255 / " + Num(range) + " = " + Num(level) +
           "（整数除法）");
    return b.Gray(static_cast<int>(level));
  }

  // Brightness falls linearly with the angular distance from the reference hue: 255 at the same
  // hue, 0 at the opposite one.
  Explanation Hue(Builder& b, int sat, int hue) const {
    b.Line("基准色 (" + Num(reference_.red) + ", " + Num(reference_.green) + ", " +
           Num(reference_.blue) + ") 的色相 h = " + Num(referenceHue_) + "°（双精度，不取整）");
    b.Term("基准色相", referenceHue_, Num(referenceHue_));
    // A gray pixel has hue 0 only by convention. Without this return it would be shown as bright
    // when the reference hue is near 0°.
    if (sat <= 0) return b.Line("彩度为 0：结果 0").Gray(0);
    double distance = static_cast<double>(std::fabs(hue - static_cast<Extended>(referenceHue_)));
    std::string line = "d = |" + Num(hue) + " − h| = " + Num(distance);
    // Takes the shorter way round the circle. Hue 350 against a reference of 10 is 340 apart at
    // first, then 20; without this step near neighbours on both sides of 0° would come out dark.
    if (distance > 180) {
      distance = static_cast<double>(360 - static_cast<Extended>(distance));
      line += "，大于 180，取 360 − d = " + Num(distance);
    }
    b.Line(line);
    // For a distance of 20 this is 255 − 28.33 = 226.67, truncated to 226 below.
    const double value = static_cast<double>(255 - static_cast<Extended>(distance) * 255 / 180);
    int level = 0;
    if (value > 0) level = value >= 255 ? 255 : static_cast<int>(value);
    b.Line("255 − d × 255 / 180 = " + Num(value) + " → " + Num(level));
    return b.Gray(level);
  }

  ColourTransformPicture picture_;
  HueReference reference_;
  int lowest_ = 255;
  int highest_ = 0;
  double referenceHue_ = 0;
};

// ---- The transformed image ----------------------------------------------------------------------

class TransformExplainer : public ColourModelExplainer {
 public:
  // Transforms the whole image once; the changed model values are then available for each pixel
  // explained.
  TransformExplainer(ColourView in, const ColourTransformParameters& parameters)
      : ColourModelExplainer(in), parameters_(parameters) {
    TransformColours(model(), parameters, changed_, red_, green_, blue_);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b("变换图像（亮度 乘 " + Num(parameters_.luminanceGain) + "，彩度 乘 " +
                  Num(parameters_.saturationGain) + "，色相 加 " + Num(parameters_.hueShift) +
                  "°）",
              x, y);
    b.Line(ColourLine(x, y));
    Model(b, x, y);
    // The original values come from model() and the transformed ones from changed_. The lines
    // below print the formula next to the stored result, so both must refer to the same index.
    const std::size_t i = Index(x, y);
    const int lum = model().y[i];
    const int sat = model().sat[i];
    const int hue = model().hue[i];
    const int lum2 = changed_.y[i];
    const int sat2 = changed_.sat[i];
    const int hue2 = changed_.hue[i];
    const int ry2 = changed_.ry[i];
    const int by2 = changed_.by[i];
    b.Line("Y′ = trunc(" + Num(lum) + " × " + Num(parameters_.luminanceGain) + ") = trunc(" +
           Num(static_cast<Extended>(lum) * parameters_.luminanceGain) + ") = " + Num(lum2));
    b.Line("彩度′ = trunc(" + Num(sat) + " × " + Num(parameters_.saturationGain) + ") = trunc(" +
           Num(static_cast<Extended>(sat) * parameters_.saturationGain) + ") = " + Num(sat2));
    // The sum before any wrapping, recomputed for display. A hue of 350 shifted by 20 gives 370,
    // and the line then mentions subtracting 360 to reach 10.
    const int shifted = detail::TruncateToInt(detail::ExtendedSum(hue, parameters_.hueShift));
    std::string hueLine =
        "色相′ = trunc(" + Num(hue) + " + " + Num(parameters_.hueShift) + ") = " + Num(shifted);
    // Exactly 360 is left as it is, because the test is strict.
    if (shifted > 360) hueLine += "，大于 360，减 360";
    // Tests the value as it stands after the possible subtraction. A hue of 10 shifted by −30
    // gives −20, so the line mentions adding 360, which makes 340.
    if ((shifted > 360 ? shifted - 360 : shifted) < 0) hueLine += "，小于 0，加 360";
    b.Line(hueLine + " → " + Num(hue2) + "°");
    // The angle is a float, and is widened to double only for the sine and cosine printed below.
    // Computing it in double would show other digits.
    const float angle = detail::HueAngle(hue2);
    b.Line("a = " + Num(hue2) + " × π / 180 = " + Num(angle) + "（单精度）");
    b.Line("(R−Y)′ = trunc(sin a × " + Num(sat2) + ") = trunc(" + Num(std::sin(double{angle})) +
           " × " + Num(sat2) + ") = " + Num(ry2));
    b.Line("(B−Y)′ = trunc(cos a × " + Num(sat2) + ") = trunc(" + Num(std::cos(double{angle})) +
           " × " + Num(sat2) + ") = " + Num(by2));
    // The sums are kept unclamped so that the lines can show the value before it is limited to
    // 0..255.
    const long long redSum = static_cast<long long>(lum2) + ry2;
    const long long blueSum = static_cast<long long>(lum2) + by2;
    const int red = static_cast<int>(std::clamp<long long>(redSum, 0, 255));
    const int blue = static_cast<int>(std::clamp<long long>(blueSum, 0, 255));
    // Green is not stored in the model, so it is recovered from Y′ and both differences. With Y′ =
    // 124, (R−Y)′ = 75 and (B−Y)′ = −74 it is 124 − 38.14 + 13.80 = 99.66, hence 99.
    const double green = static_cast<double>(static_cast<Extended>(lum2) - kRedOverGreen * ry2 -
                                             kBlueOverGreen * by2);
    int g = 0;
    // The limits are tested before the cast, so only a value between 0 and 255 is converted to
    // int.
    if (green > 0) g = green >= 255 ? 255 : static_cast<int>(green);
    b.Line("R = Y′ + (R−Y)′ = " + Num(redSum) + " → " + Num(red) + "（限于 0..255）");
    b.Line("G = Y′ − 30/59 × (R−Y)′ − 11/59 × (B−Y)′ = " + Num(green) + " → " + Num(g));
    b.Line("B = Y′ + (B−Y)′ = " + Num(blueSum) + " → " + Num(blue));
    return b.Rgb(red, g, blue);
  }

 private:
  ColourTransformParameters parameters_;
  ColourModel changed_;
  Plane red_, green_, blue_;
};

// ---- Colour segmentation ------------------------------------------------------------------------

// The cell of each value along one axis of the two-dimensional histogram: trunc(position / s),
// s = 256 / size rounded to a float, the quotient extended and rounded once to double.
std::array<int, 256> CellsAlong(int size, bool upsideDown) {
  // The size must be at least 1. For 128 cells the scale is 2 and each cell takes two values; for
  // 512 cells it is 0.5, so the values land on every second cell and those between stay empty.
  const float scale = static_cast<float>(Extended{256} / size);
  std::array<int, 256> cells{};
  for (int value = 0; value < 256; ++value) {
    // Turning the values round puts 255 in the top row, so that the vertical axis grows upwards.
    const int position = upsideDown ? 255 - value : value;
    const auto quotient = static_cast<double>(position / static_cast<Extended>(scale));
    // The minimum keeps the index inside the axis should the rounded quotient reach the size.
    cells[value] = std::min(static_cast<int>(quotient), size - 1);
  }
  return cells;
}

// The histogram picture has the size of the input image, and each of its pixels is one cell. The
// constructor fills the cells from the whole image; ExplainInside then treats x and y as a cell,
// not as an input pixel.
class Histogram2DExplainer : public ColourExplainer {
 public:
  Histogram2DExplainer(ColourView in, bool blueVertical)
      : ColourExplainer(in), blueVertical_(blueVertical), counts_(in.size(), 0) {
    columns_ = CellsAlong(in.xsize, false);
    rows_ = CellsAlong(in.ysize, true);
    const unsigned char* vertical = blueVertical ? in.blue : in.green;
    for (std::size_t i = 0; i < in.size(); ++i) {
      // Red selects the column, green or blue the row. Counting stops at 255, so cells with more
      // pixels than that cannot be told apart.
      int& count =
          counts_[static_cast<std::size_t>(rows_[vertical[i]]) * in.xsize + columns_[in.red[i]]];
      count = std::min(count + 1, 255);
    }
    // Has to run after the counting is finished, since it is the divisor for every cell's level.
    for (const int count : counts_) largest_ = std::max(largest_, count);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const char* axis = blueVertical_ ? "B" : "G";
    Builder b(std::string("二维直方图（横轴R-纵轴") + axis + "）", x, y);
    b.WholeImage("二维直方图的每一格数遍整幅图像：这里给出这一格的计数");
    // The axes are drawn over the cells, so they are tested before the count: a count in column 1
    // or in the last row but one is hidden. Images less than 2 wide or high lack the axis
    // concerned.
    if (xsize() >= 2 && x == 1) return b.Line("第 1 列是纵轴：255").Gray(255);
    if (ysize() >= 2 && y == ysize() - 2) return b.Line("倒数第二行是横轴：255").Gray(255);
    b.Line("横轴 R 的 " + ValuesIn(columns_, x) + " 在第 " + Num(x) + " 列，纵轴 " + axis + " 的 " +
           ValuesIn(rows_, y) + " 在第 " + Num(y) + " 行");
    const int count = counts_[static_cast<std::size_t>(y) * xsize() + x];
    b.Line("这一格的像素 " + Num(count) + " 个（数到 255 为止），最多的一格 " + Num(largest_) +
           " 个");
    b.Term("计数", count, Num(count)).Term("最大计数", largest_, Num(largest_));
    // Beyond this point count is at least 1, and so is largest_, which makes the division below
    // valid.
    if (count == 0) return b.Line("空格：0").Gray(0);
    // The 128 lifts even the rarest occupied cell clearly above the black of an empty one. A count
    // of 10 with a largest count of 50 gives 51 + 128 = 179; counts from about half the largest
    // upwards reach 255.
    const int level = std::min(255, count * 255 / largest_ + 128);
    b.Line("min(255, " + Num(count) + " × 255 / " + Num(largest_) + " + 128) = " + Num(level));
    return b.Gray(level);
  }

 private:
  // Inverts the table from CellsAlong for the text. That table runs in one direction, so the
  // values of a cell are contiguous and the first and last describe them all: with 128 columns,
  // cell 5 holds the values 10..11. Larger axes have cells without a value.
  static std::string ValuesIn(const std::array<int, 256>& cells, int cell) {
    int first = -1;
    int last = -1;
    for (int value = 0; value < 256; ++value) {
      if (cells[value] != cell) continue;
      if (first < 0) first = value;
      last = value;
    }
    if (first < 0) return "（没有值）";
    if (first == last) return "值 " + Num(first);
    return "值 " + Num(std::min(first, last)) + ".." + Num(std::max(first, last));
  }

  bool blueVertical_;
  std::array<int, 256> columns_{};
  std::array<int, 256> rows_{};
  std::vector<int> counts_;
  int largest_ = 0;
};

class ExtractExplainer : public ColourExplainer {
 public:
  ExtractExplainer(ColourView in, const ColourRanges& ranges)
      : ColourExplainer(in), ranges_(ranges) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const Rgb c = At(x, y);
    Builder b("抽出", x, y);
    b.Line(ColourLine(x, y));
    // Both bounds are inclusive. If low exceeds high, no value passes.
    const auto check = [&b](const char* name, int value, int low, int high) {
      const bool inside = low <= value && value <= high;
      b.Line(std::string(name) + "：" + Num(low) + " ≤ " + Num(value) + " ≤ " + Num(high) +
             (inside ? " 成立" : " 不成立"));
      return inside;
    };
    // The three checks run before the decision, so that the explanation lists all of them even
    // when the first one fails.
    const bool red = check("R", c.r, ranges_.redMin, ranges_.redMax);
    const bool green = check("G", c.g, ranges_.greenMin, ranges_.greenMax);
    const bool blue = check("B", c.b, ranges_.blueMin, ranges_.blueMax);
    if (red && green && blue) return b.Line("三个都在范围内：保留颜色").Rgb(c.r, c.g, c.b);
    return b.Line("有一个不在范围内：黑").Rgb(0, 0, 0);
  }

 private:
  ColourRanges ranges_;
};

// ---- Compositing --------------------------------------------------------------------------------

int SoftKeyOf(int d, int lower, int upper) {
  // Equal thresholds would make the ramp divide by zero, so the key becomes a step at that value.
  if (lower == upper) return d >= lower ? 255 : 0;
  // Rises linearly from 0 at lower to 255 at upper. With thresholds 20 and 60, d = 30 gives 10 ×
  // 255 / 40 = 63. If lower is the larger one, both differences change sign and the ramp falls
  // with d instead.
  const long long ramp =
      (static_cast<long long>(d) - lower) * 255 / (static_cast<long long>(upper) - lower);
  return static_cast<int>(std::clamp<long long>(ramp, 0, 255));
}

// The key of a foreground pixel, with its lines.
int KeyLines(Builder& b, const Rgb& c, KeyKind kind, const KeyThresholds& thresholds) {
  // High for yellowish pixels and low for blue ones: (30, 40, 200) gives 35 − 200 = −165. With a
  // threshold above that, such a pixel gets key 0 and the background shows through.
  const int d = (c.r + c.g) / 2 - c.b;
  b.Line("d = (R + G) / 2 − B = (" + Num(c.r) + " + " + Num(c.g) + ") / 2 − " + Num(c.b) + " = " +
         Num(d) + "（整数除法）");
  b.Term("d", d, Num(d));
  if (kind == KeyKind::Hard) {
    const int key = d >= thresholds.hard ? 255 : 0;
    b.Line("硬合成键：" + Num(d) + (key ? " ≥ " : " < ") + "阀值 " + Num(thresholds.hard) + " → " +
           Num(key));
    return key;
  }
  const int key = SoftKeyOf(d, thresholds.softMin, thresholds.softMax);
  if (thresholds.softMin == thresholds.softMax) {
    b.Line("软合成键：两个阀值相等，d ≥ " + Num(thresholds.softMin) + " 为 255，否则 0 → " +
           Num(key));
  } else {
    // The ramp is repeated from SoftKeyOf to show its value before the limit, so a change to one
    // formula has to be made in the other. The branch above keeps equal thresholds away from this
    // division.
    const long long ramp = (static_cast<long long>(d) - thresholds.softMin) * 255 /
                           (static_cast<long long>(thresholds.softMax) - thresholds.softMin);
    b.Line("软合成键：(" + Num(d) + " − " + Num(thresholds.softMin) + ") × 255 / (" +
           Num(thresholds.softMax) + " − " + Num(thresholds.softMin) + ") = " + Num(ramp) +
           "（整数除法）→ " + Num(key) + "（限于 0..255）");
  }
  return key;
}

// The key picture shows the value from KeyLines directly as a gray level; CompositeExplainer uses
// the same function for its weights.
class KeyExplainer : public ColourExplainer {
 public:
  KeyExplainer(ColourView in, KeyKind kind, const KeyThresholds& thresholds)
      : ColourExplainer(in), kind_(kind), thresholds_(thresholds) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(kind_ == KeyKind::Hard ? "硬合成键" : "软合成键", x, y);
    b.Line(ColourLine(x, y, "前景像素"));
    return b.Gray(KeyLines(b, At(x, y), kind_, thresholds_));
  }

 private:
  KeyKind kind_;
  KeyThresholds thresholds_;
};

// Mixes foreground and background by the key of the foreground pixel. The background is read at
// the same coordinates, so it must cover the foreground's area.
class CompositeExplainer : public ColourExplainer {
 public:
  CompositeExplainer(ColourView foreground, ColourView background, CompositeKey key,
                     const KeyThresholds& thresholds)
      : ColourExplainer(foreground), back_(background), key_(key), thresholds_(thresholds) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const char* title = key_ == CompositeKey::Hard   ? "合成图像（硬合成）"
                        : key_ == CompositeKey::Soft ? "合成图像（软合成）"
                                                     : "合成图像(去除边界)";
    Builder b(title, x, y);
    b.Line(ColourLine(x, y, "前景像素"));
    const Rgb back = back_.At(x, y);
    b.Line(back_.Line(x, y, "背景像素"));
    // Both soft variants use the same soft key; they differ only in the treatment of the border
    // below.
    const int k = KeyLines(b, At(x, y), key_ == CompositeKey::Hard ? KeyKind::Hard : KeyKind::Soft,
                           thresholds_);
    Rgb fore = At(x, y);
    // Partly covered pixels carry some of the backdrop's colour. Replacing all three channels by
    // green makes them neutral: (60, 90, 180) becomes (90, 90, 90). This comes after KeyLines,
    // because the key has to be taken from the original colour.
    if (key_ == CompositeKey::SoftWithoutBorder && k != 0 && k != 255) {
      b.Line("键在 0 和 255 之间（边界）：前景的三个通道都用它的绿色值 " + Num(fore.g));
      fore = {fore.g, fore.g, fore.g};
    }
    const auto blend = [&b, k](const char* name, int f, int bg) {
      // The weights add up to 255, so key 255 gives exactly the foreground and key 0 exactly the
      // background. With f = 200, bg = 50 and k = 63 the result is (12600 + 9600) / 255 = 87, the
      // fraction being dropped.
      const int value = (f * k + bg * (255 - k)) / 255;
      b.Line(std::string(name) + " = (" + Num(f) + " × " + Num(k) + " + " + Num(bg) + " × " +
             Num(255 - k) + ") / 255 = " + Num(value));
      return value;
    };
    const int red = blend("R", fore.r, back.r);
    const int green = blend("G", fore.g, back.g);
    const int blue = blend("B", fore.b, back.b);
    return b.Rgb(red, green, blue);
  }

 private:
  ColourCopy back_;
  CompositeKey key_;
  KeyThresholds thresholds_;
};

}  // namespace

ExplainerPointer ExplainToGray(ColourView in) {
  return std::make_unique<ToGrayExplainer>(in);
}

// The model, the saturation range and the reference hue are computed during this call, whichever
// picture is asked for.
ExplainerPointer ExplainColourPicture(ColourView in, ColourTransformPicture picture,
                                      const HueReference& reference) {
  return std::make_unique<ColourPictureExplainer>(in, picture, reference);
}

ExplainerPointer ExplainColourTransform(ColourView in,
                                        const ColourTransformParameters& parameters) {
  return std::make_unique<TransformExplainer>(in, parameters);
}

// Counts the whole image during this call; blueVertical selects blue instead of green for the
// vertical axis.
ExplainerPointer ExplainHistogram2D(ColourView in, bool blueVertical) {
  return std::make_unique<Histogram2DExplainer>(in, blueVertical);
}

ExplainerPointer ExplainColourExtract(ColourView in, const ColourRanges& ranges) {
  return std::make_unique<ExtractExplainer>(in, ranges);
}

ExplainerPointer ExplainKey(ColourView foreground, KeyKind kind, const KeyThresholds& thresholds) {
  return std::make_unique<KeyExplainer>(foreground, kind, thresholds);
}

// The planes of both images are copied here, so neither view is needed after the call.
ExplainerPointer ExplainComposite(ColourView foreground, ColourView background, CompositeKey key,
                                  const KeyThresholds& thresholds) {
  return std::make_unique<CompositeExplainer>(foreground, background, key, thresholds);
}

}  // namespace quno
