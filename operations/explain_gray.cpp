// Explanations of the gray-level operations and the histogram transforms: the comparison of a
// threshold, the 3 x 3 neighbourhood with the weights and sums of the edge operators and filters,
// the table entry of a point transform, and what the whole image decides for equalization,
// thinning and the histogram picture.
#include "imaging/floating_point.h"

#include <algorithm>
#include <cmath>

#include "imaging/binarization.h"
#include "imaging/thinning.h"
#include "imaging/truncation.h"
#include "operations/explain.h"
#include "operations/explain_text.h"

namespace quno {

namespace {

using explain::Builder;
using explain::Num;
using explain::PlaneExplainer;
using explain::Point;
using Extended = long double;

// Serves as the white output level, and as the object level that dilation and thinning compare
// samples with.
constexpr int kWhite = 255;

// ---- Binarization -------------------------------------------------------------------------------

// Otsu's between-class value s(t) = ((w0 w1)(mu0 - mu1))(mu0 - mu1), as the method compares it.
struct OtsuTerms {
  // The weights are pixel counts, not fractions of the image, so s grows with the square of the
  // image size.
  double w0 = 0, w1 = 0, mu0 = 0, mu1 = 0, s = 0;
};

// One pass collects the totals n and m and the share of levels up to t; the upper class follows by
// subtraction. With two pixels at 10, two at 20 and t = 10, w0 = w1 = 2, the means are 10 and 20,
// and s = 2 * 2 * (-10) * (-10) = 400.
OtsuTerms OtsuTermsAt(const Histogram& histogram, int t) {
  double n = 0, m = 0, w0 = 0, m0 = 0;
  for (int i = 0; i < kHistogramLevels; ++i) {
    n += histogram[i];
    m += static_cast<double>(i) * histogram[i];
    if (i <= t) {
      w0 += histogram[i];
      m0 += static_cast<double>(i) * histogram[i];
    }
  }
  OtsuTerms terms;
  terms.w0 = w0;
  terms.w1 = n - w0;
  // An empty class gets mean 0 instead of a division by zero. Its weight of 0 then makes s zero
  // too.
  terms.mu0 = w0 != 0 ? m0 / w0 : 0;
  terms.mu1 = terms.w1 != 0 ? (m - m0) / terms.w1 : 0;
  // Evaluated from left to right in double. Regrouping the factors could change the last digits
  // shown.
  terms.s = terms.w0 * terms.w1 * (terms.mu0 - terms.mu1) * (terms.mu0 - terms.mu1);
  return terms;
}

// Settles the effective thresholds once in the constructor and then compares one sample per call.
// The Otsu method is the one case that needs the histogram of the whole image.
class BinarizeExplainer : public PlaneExplainer {
 public:
  BinarizeExplainer(PlaneView in, const BinarizeParameters& parameters)
      : PlaneExplainer(in), parameters_(parameters) {
    low_ = parameters.low;
    // An upper threshold below the lower one is raised to it, so low 100 with high 50 becomes the
    // range 100 to 100 and just level 100 turns white.
    high_ = std::max(parameters.high, parameters.low);
    if (parameters.method == BinarizationMethod::Otsu) {
      const Histogram histogram = HistogramOf(in);
      // For Otsu the level found replaces the low threshold passed in, so the code below can use
      // low_ for every method. The terms are computed after it, at that level.
      low_ = detail::OtsuLevel(histogram.data());
      otsu_ = OtsuTermsAt(histogram, low_);
    }
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const int v = At(x, y);
    Builder b(Title(), x, y);
    b.Line(SampleLine(x, y));
    bool white = false;
    switch (parameters_.method) {
      case BinarizationMethod::Below:
        white = v <= low_;
        b.Line(Num(v) + (white ? " ≤ " : " > ") + "低阀值 " + Num(low_));
        break;
      case BinarizationMethod::Above:
        white = v >= low_;
        b.Line(Num(v) + (white ? " ≥ " : " < ") + "低阀值 " + Num(low_));
        break;
      case BinarizationMethod::Between:
        white = low_ <= v && v <= high_;
        // Compares the parameters as passed in, because high_ has already been raised and would
        // hide the adjustment from the reader.
        if (parameters_.high < parameters_.low)
          b.Line("高阀值 " + Num(parameters_.high) + " 小于低阀值，取为 " + Num(high_));
        b.Line(white ? Num(low_) + " ≤ " + Num(v) + " ≤ " + Num(high_)
                     : Num(v) + " 不在 " + Num(low_) + " 到 " + Num(high_) + " 之间");
        break;
      case BinarizationMethod::Otsu:
        white = v >= low_;
        // The class split puts level low_ into the lower class, while the comparison above turns a
        // sample of exactly that level white. The text states both rules.
        b.Line("大津法阈值 " + Num(low_) + "：灰度 ≤ " + Num(low_) + " 为一类，其余为另一类，" +
               "类间方差 s = ((w0·w1)·(μ0 − μ1))·(μ0 − μ1) 最大");
        b.Line("w0 = " + Num(otsu_.w0) + "，w1 = " + Num(otsu_.w1) + "，μ0 = " + Num(otsu_.mu0) +
               "，μ1 = " + Num(otsu_.mu1) + "，s = " + Num(otsu_.s));
        b.Line(Num(v) + (white ? " ≥ " : " < ") + "阈值 " + Num(low_));
        break;
    }
    b.Term("阈值", low_, Num(low_));
    b.Line(std::string("结果 ") + (white ? "255（白）" : "0（黑）"));
    return b.Gray(white ? kWhite : 0);
  }

 private:
  std::string Title() const {
    switch (parameters_.method) {
      case BinarizationMethod::Below:
        return "二值化：以下";
      case BinarizationMethod::Above:
        return "二值化：以上";
      case BinarizationMethod::Between:
        return "二值化：中间";
      case BinarizationMethod::Otsu:
        break;
    }
    return "二值化：大津法";
  }

  BinarizeParameters parameters_;
  int low_ = 0;
  int high_ = 0;
  // Stays all zero unless the method is Otsu, and is read in that branch alone.
  OtsuTerms otsu_;
};

class InvertExplainer : public PlaneExplainer {
 public:
  explicit InvertExplainer(PlaneView in) : PlaneExplainer(in) {}

 protected:
  // For samples from 0 to 255 the difference stays in the same range, so no clipping step is
  // needed.
  Explanation ExplainInside(int x, int y) const override {
    const int v = At(x, y);
    return Builder("反转", x, y)
        .Line(SampleLine(x, y))
        .Line("255 − " + Num(v) + " = " + Num(255 - v))
        .Gray(255 - v);
  }
};

// ---- Differential -------------------------------------------------------------------------------

// A float response as the operators store it: truncated toward zero, clipped to 0 .. 255.
int ClippedResponse(float response) {
  // Written as a negated comparison so that NaN gives 0 as well. With both ends handled first, the
  // conversion to int sees just values between 0 and 255.
  if (!(response > 0)) return 0;
  if (response >= 255) return 255;
  return static_cast<int>(response);
}

// Puts into words the branch that ClippedResponse took. Both functions must keep the same tests in
// the same order, or the sentence will not match the number shown.
std::string ClipLine(float q, int value) {
  if (!(q > 0)) return "q ≤ 0：结果 0";
  if (q >= 255) return "q ≥ 255：结果 255";
  return "截断取整：" + Num(value);
}

// The weights add up to 0, so a neighbourhood of equal samples gives S = 0.
constexpr std::array<int, 9> kSecondOrderKernel = {-1, -1, -2, 8, -2, -1, -1, 0, 0};

// The eight compass masks M1 .. M8, rows a b c / d e f / g h i.
constexpr std::array<std::array<int, 9>, 8> kPrewittMasks = {{
    {1, 1, 1, 1, -2, 1, -1, -1, -1},
    {1, 1, 1, 1, -2, -1, 1, -1, -1},
    {1, 1, -1, 1, -2, -1, 1, 1, -1},
    {1, -1, -1, 1, -2, -1, 1, 1, 1},
    {-1, -1, -1, 1, -2, 1, 1, 1, 1},
    {-1, -1, 1, -1, -2, 1, 1, 1, 1},
    {-1, 1, 1, -1, -2, 1, -1, 1, 1},
    {1, 1, 1, -1, -2, 1, -1, -1, 1},
}};

// Pairs samples and weights by index, row by row from a to i. With samples up to 255 and the
// weights used here the sum is far inside the range of int.
int Apply(const std::array<int, 9>& samples, const std::array<int, 9>& weights) {
  int sum = 0;
  for (int k = 0; k < 9; ++k) sum += samples[k] * weights[k];
  return sum;
}

// Builds the 3 x 3 grid for one pixel and lets the chosen operator add its masks, sums and text.
// The three operators share the gain line and the final clipping.
class DifferentialExplainer : public PlaneExplainer {
 public:
  DifferentialExplainer(PlaneView in, const DifferentialParameters& parameters)
      : PlaneExplainer(in), parameters_(parameters) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(Title(), x, y);
    // Handled before the window is taken, because a frame pixel lacks neighbours on at least one
    // side.
    if (OnFrame(x, y)) {
      return b.Line("边框（第一行、最后一行、第一列、最后一列）：3×3 运算不写，为黑色 0").Gray(0);
    }
    NeighbourhoodGrid grid;
    grid.samples = Window(x, y);
    switch (parameters_.method) {
      case EdgeOperator::FirstOrder:
        return Roberts(b, grid);
      case EdgeOperator::SecondOrder:
        return SecondOrder(b, grid);
      case EdgeOperator::Prewitt:
        break;
    }
    return Prewitt(b, grid);
  }

 private:
  std::string Title() const {
    const std::string gain = "（输出像素倍数 " + Num(parameters_.gain) + "）";
    switch (parameters_.method) {
      case EdgeOperator::FirstOrder:
        return "一阶微分" + gain;
      case EdgeOperator::SecondOrder:
        return "二阶微分" + gain;
      case EdgeOperator::Prewitt:
        break;
    }
    return "Prewitt法" + gain;
  }

  // Takes q as already computed instead of multiplying again, so the text shows the value that is
  // clipped afterwards.
  std::string GainLine(const std::string& what, float q) const {
    return "q = " + what + " × " + Num(parameters_.gain) + " = " + Num(q) + "（单精度）";
  }

  // Uses the centre and its right, lower and lower-right neighbours, as two diagonal differences.
  // With e = 50, i = 20, f = 60 and h = 20, A = 30 and B = 40, so s = 2500, r = 50, and a gain of
  // 2 gives q = 100.
  Explanation Roberts(Builder& b, NeighbourhoodGrid& grid) const {
    const auto& w = grid.samples;
    const int a = w[4] - w[8];  // e - i
    const int c = w[5] - w[7];  // f - h
    const float fa = static_cast<float>(a);
    const float fb = static_cast<float>(c);
    // For samples up to 255 the sum is at most 130050, which a float holds exactly. Rounding first
    // enters with the root, taken in double and narrowed to float.
    const float s = fa * fa + fb * fb;
    const float r = static_cast<float>(std::sqrt(static_cast<double>(s)));
    const float q = r * parameters_.gain;
    const int value = ClippedResponse(q);
    // The masks are added before the grid is given to the builder, together with the sums they
    // produced.
    grid.masks.push_back({"A = e − i", {0, 0, 0, 0, 1, 0, 0, 0, -1}, a});
    grid.masks.push_back({"B = f − h", {0, 0, 0, 0, 0, 1, 0, -1, 0}, c});
    b.Grid(grid)
        .Line("A = e − i = " + Num(w[4]) + " − " + Num(w[8]) + " = " + Num(a))
        .Line("B = f − h = " + Num(w[5]) + " − " + Num(w[7]) + " = " + Num(c))
        .Line("s = A² + B² = " + Num(s) + "（单精度）")
        .Line("r = √s = " + Num(r) + "（单精度）")
        .Line(GainLine("r", q))
        .Line(ClipLine(q, value))
        .Term("A", a, Num(a))
        .Term("B", c, Num(c))
        .Term("q", q, Num(q));
    return b.Gray(value);
  }

  Explanation SecondOrder(Builder& b, NeighbourhoodGrid& grid) const {
    const int sum = Apply(grid.samples, kSecondOrderKernel);
    const float q = static_cast<float>(sum) * parameters_.gain;
    // The sign is dropped for the result but kept in the printed q: S = -60 with a gain of 2 shows
    // q = -120 and ends as 120.
    const int value = ClippedResponse(std::fabs(q));
    grid.masks.push_back({"S", kSecondOrderKernel, sum});
    b.Grid(grid)
        .Line("S = " + explain::WeightedSum(grid.samples, kSecondOrderKernel) + " = " + Num(sum))
        .Line(GainLine("S", q))
        .Line("|q| = " + Num(std::fabs(q)))
        .Line(ClipLine(std::fabs(q), value))
        .Term("S", sum, Num(sum))
        .Term("q", q, Num(q));
    return b.Gray(value);
  }

  // Each mask has five weights of 1, three of -1 and -2 in the centre, so equal samples give 0 for
  // all eight.
  Explanation Prewitt(Builder& b, NeighbourhoodGrid& grid) const {
    // Starting from 0 means negative sums do not count: a centre of 100 among zeros gives -200 for
    // every mask, and the result is 0.
    int largest = 0;
    for (int k = 0; k < 8; ++k) {
      const int sum = Apply(grid.samples, kPrewittMasks[k]);
      std::string name = "M";
      name += Num(k + 1);
      grid.masks.push_back({name, kPrewittMasks[k], sum});
      b.Line(name + " = " + explain::WeightedSum(grid.samples, kPrewittMasks[k]) + " = " +
             Num(sum));
      b.Term(name, sum, Num(sum));
      largest = std::max(largest, sum);
    }
    const float q = static_cast<float>(largest) * parameters_.gain;
    const int value = ClippedResponse(q);
    b.Grid(grid)
        .Line("m = max(0, M1 … M8) = " + Num(largest))
        .Line(GainLine("m", q))
        .Line(ClipLine(q, value))
        .Term("m", largest, Num(largest))
        .Term("q", q, Num(q));
    return b.Gray(value);
  }

  DifferentialParameters parameters_;
};

// ---- Noise removal and thinning -----------------------------------------------------------------

std::string JoinSamples(const std::array<int, 9>& samples, const char* separator) {
  // The separator goes in front of each sample but the first, so the text has no trailing sign.
  std::string text;
  for (int k = 0; k < 9; ++k) text += (k == 0 ? "" : separator) + Num(samples[k]);
  return text;
}

// Covers the 3 x 3 operations whose result depends on the input window alone. Dilation and erosion
// share Morphology, and the average and the median have their own methods.
class FilterExplainer : public PlaneExplainer {
 public:
  FilterExplainer(PlaneView in, DirectOperation operation)
      : PlaneExplainer(in), operation_(operation) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(Title(), x, y);
    // Frame pixels keep their input value here, unlike in the differential operators, which report
    // 0 for them.
    if (OnFrame(x, y)) {
      return b.Line(SampleLine(x, y))
          .Line("边框：3×3 运算不写边框，保留输入的样本值 " + Num(At(x, y)))
          .Gray(At(x, y));
    }
    NeighbourhoodGrid grid;
    grid.samples = Window(x, y);
    b.Grid(grid);
    // Thinning is listed to complete the switch; ExplainDirect sends it to ThinningExplainer, so
    // it does not arrive here by that route.
    switch (operation_) {
      case DirectOperation::MovingAverage:
        return Average(b, grid.samples);
      case DirectOperation::Median:
        return Median(b, grid.samples);
      case DirectOperation::Dilation:
      case DirectOperation::Erosion:
      case DirectOperation::Thinning:
        break;
    }
    return Morphology(b, grid.samples);
  }

 private:
  std::string Title() const {
    switch (operation_) {
      case DirectOperation::MovingAverage:
        return "移动平均";
      case DirectOperation::Median:
        return "中值法";
      case DirectOperation::Dilation:
        return "2值图像膨胀";
      case DirectOperation::Erosion:
      case DirectOperation::Thinning:
        break;
    }
    return "2值图像腐蚀";
  }

  // Integer division drops the remainder: a sum of 50 gives 5 with remainder 5, not 6.
  Explanation Average(Builder& b, const std::array<int, 9>& w) const {
    int sum = 0;
    for (const int v : w) sum += v;
    return b.Line("九个样本之和 = " + JoinSamples(w, " + ") + " = " + Num(sum))
        .Line(Num(sum) + " / 9 = " + Num(sum / 9) + "（整数除法，舍去余数 " + Num(sum % 9) + "）")
        .Term("和", sum, Num(sum))
        .Gray(sum / 9);
  }

  Explanation Median(Builder& b, const std::array<int, 9>& w) const {
    // Sorts a copy, because the window passed in is const and in position order. The median is the
    // fifth of nine values, index 4.
    std::array<int, 9> sorted = w;
    std::sort(sorted.begin(), sorted.end());
    return b.Line("九个样本从小到大：" + JoinSamples(sorted, " ≤ "))
        .Line("第五个（中值）：" + Num(sorted[4]))
        .Gray(sorted[4]);
  }

  // One neighbour at the wanted level is enough: 255 for dilation, 0 for erosion. The centre is
  // left out of the count and survives unchanged otherwise, so a centre of 100 with no such
  // neighbour stays 100.
  Explanation Morphology(Builder& b, const std::array<int, 9>& w) const {
    const bool dilation = operation_ == DirectOperation::Dilation;
    const int wanted = dilation ? kWhite : 0;
    int found = 0;
    for (int k = 0; k < 9; ++k)
      if (k != 4 && w[k] == wanted) ++found;
    b.Line(std::string("八个邻点（不含中心 ") + Num(w[4]) + "）中值为 " + Num(wanted) + " 的有 " +
           Num(found) + " 个");
    if (found > 0) return b.Line("结果 " + Num(wanted)).Gray(wanted);
    return b.Line("没有：保留中心的值 " + Num(w[4])).Gray(w[4]);
  }

  DirectOperation operation_;
};

// Thinning depends on the whole image through repeated passes, so it is run once in the
// constructor while the pass that deleted each sample is recorded. ExplainInside then looks that
// record up.
class ThinningExplainer : public PlaneExplainer {
 public:
  // Both buffers are sized to the image in the initializer list, before the body passes their raw
  // pointers to the thinning routine.
  explicit ThinningExplainer(PlaneView in)
      : PlaneExplainer(in), passOf_(in.size()), thinned_(in.size()) {
    passes_ =
        detail::ThinningWithPasses(in.samples, thinned_.data(), in.xsize, in.ysize, passOf_.data());
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b("细线化", x, y);
    b.WholeImage("细线化逐遍进行，每个样本取决于整幅图像：这里给出它在哪一遍被删除");
    b.Line(SampleLine(x, y));
    b.Term("遍数", passes_, Num(passes_));
    const int v = At(x, y);
    if (v != kWhite) return b.Line("不是对象（255）：结果 0").Gray(0);
    // The row is widened to std::size_t before the multiplication, so the index of a large image
    // is not computed in int.
    const int pass = passOf_[static_cast<std::size_t>(y) * xsize() + x];
    // Passes are counted from 1, and 0 marks a sample that was not deleted. The test for objects
    // comes first, since a background sample has no deleting pass to report.
    if (pass > 0) {
      b.Term("删除的遍", pass, Num(pass));
      return b.Line("在第 " + Num(pass) + " 遍被删除（边界上、删去不改变连通性、不是端点）：结果 0")
          .Gray(0);
    }
    return b
        .Line("共 " + Num(passes_) + " 遍都没有删除它" +
              (OnFrame(x, y) ? "（边框上的样本不参与）" : "") + "：保留 255")
        .Gray(kWhite);
  }

 private:
  // One entry per pixel in row order, filled by the constructor and read by ExplainInside.
  std::vector<int> passOf_;
  Plane thinned_;
  int passes_ = 0;
};

// ---- Histogram transforms -----------------------------------------------------------------------

class BrightnessExplainer : public PlaneExplainer {
 public:
  BrightnessExplainer(PlaneView in, const BrightnessParameters& parameters)
      : PlaneExplainer(in), factor_(parameters.factor) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const int v = At(x, y);
    // An 8-bit level times a float needs at most 32 significant bits, so the product is exact even
    // where long double is no wider than double.
    const Extended product = static_cast<Extended>(v) * factor_;
    Builder b("亮度（倍数 " + Num(factor_) + "）", x, y);
    b.Line(SampleLine(x, y));
    b.Line("表项 " + Num(v) + "：" + Num(v) + " × " + Num(factor_) + " = " + Num(product) +
           "（扩展精度，精确）");
    int value = 0;
    // The negated test catches NaN together with negative products. A product of exactly 0 passes
    // on and truncates to 0. The upper test uses 256 because 255.5 still truncates to 255: a
    // factor of 1.5 takes 171 to 256.5, which is clipped to 255.
    if (!(product >= 0)) {
      b.Line("积不大于 0：结果 0");
    } else if (product >= kHistogramLevels) {
      value = kWhite;
      b.Line("截断后大于 255：结果 255");
    } else {
      value = static_cast<int>(product);
      b.Line("截断取整：" + Num(value));
    }
    return b.Gray(value);
  }

 private:
  float factor_;
};

// Maps the smallest level of the image to 0 and the largest to 255. The range is taken from the
// whole image once, in the constructor.
class StretchExplainer : public PlaneExplainer {
 public:
  explicit StretchExplainer(PlaneView in) : PlaneExplainer(in), range_(LevelRangeOf(in)) {}

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const int v = At(x, y);
    const int hi = range_.largest;
    const int lo = range_.smallest;
    Builder b("扩展亮度范围", x, y);
    b.Line(SampleLine(x, y));
    b.Line("图像的最小灰度 " + Num(lo) + "，最大灰度 " + Num(hi));
    b.Term("最小", lo, Num(lo)).Term("最大", hi, Num(hi));
    // Must stay ahead of the slope, which divides by hi - lo.
    if (hi == lo) return b.Line("最大等于最小（只有一个灰度）：结果 0").Gray(0);
    // The roundings follow a fixed chain: quotient to double, product in long double, result to
    // float. With lo = 50, hi = 200 and v = 100, the double nearest 1.7 is slightly below it, but
    // rounding 50 * k to float gives 85, so truncation yields 85 and not 84.
    const double slope = static_cast<double>(255.0L / (static_cast<long long>(hi) - lo));
    const float value =
        static_cast<float>(static_cast<Extended>(static_cast<long long>(v) - lo) * slope);
    b.Line("k = 255 / (" + Num(hi) + " − " + Num(lo) + ") = " + Num(slope) + "（双精度）");
    b.Line("表项 " + Num(v) + "：(" + Num(v) + " − " + Num(lo) + ") × k = " + Num(value) +
           "（单精度）");
    int level = 0;
    // Just values strictly above 255 are clipped here; exactly 255 takes the next branch and
    // truncates to itself.
    if (value > 255) {
      level = kWhite;
      b.Line("大于 255：结果 255");
    } else if (value >= 0) {
      level = static_cast<int>(value);
      b.Line("截断取整：" + Num(level));
    } else {
      b.Line("小于 0：结果 0");
    }
    return b.Gray(level);
  }

 private:
  LevelRange range_;
};

// Exact equalization hands out the pixels from the brightest level down, floor(n / 256) to each
// output level 255 .. 1. A level's pixels therefore take the places after those of all brighter
// pixels; only where a level is split between two output levels do the surroundings decide.
class EqualizeExplainer : public PlaneExplainer {
 public:
  // The result plane is copied and must have the same size as the input, because both are indexed
  // with the same x, y and width.
  EqualizeExplainer(PlaneView in, PlaneView result)
      : PlaneExplainer(in), result_(result.samples, result.samples + result.size()) {
    histogram_ = HistogramOf(in);
    // Whole pixels per output level, rounded down: 1000 pixels give a quota of 3. The pixels left
    // over end up at level 0.
    quota_ = static_cast<long long>(in.size()) / kHistogramLevels;
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    const int v = At(x, y);
    Builder b("直方图均衡化", x, y);
    b.WholeImage("均衡化按整幅图像的直方图分配灰度，一级内部按邻域亮度分：这里给出这一级的位置");
    b.Line(SampleLine(x, y));
    const long long n = static_cast<long long>(input().size());
    b.Line("每个输出灰度 255 … 1 分到 T = " + Num(n) + " / 256 = " + Num(quota_) + " 个像素");
    b.Term("T", static_cast<double>(quota_), Num(quota_));
    // Also protects LevelOfPlace, which divides by the quota.
    if (quota_ == 0) return b.Line("像素不到 256 个：全部为 0").Gray(0);
    long long brighter = 0;
    // Counting the strictly brighter pixels gives the first place, numbered from 0, that this gray
    // level can take.
    for (int level = v + 1; level < kHistogramLevels; ++level) brighter += histogram_[level];
    const long long count = histogram_[v];
    b.Line("比 " + Num(v) + " 亮的像素 " + Num(brighter) + " 个，灰度 " + Num(v) + " 的像素 " +
           Num(count) + " 个");
    b.Term("更亮的像素", static_cast<double>(brighter), Num(brighter));
    // The level fills the places from brighter to brighter + count - 1, and count is at least 1
    // because this pixel belongs to it. With a quota of 4, 6 brighter pixels and 5 of this level,
    // places 6 to 10 give output levels 254 down to 253. The text numbers places from 1, so it
    // says 7 to 11.
    const int first = LevelOfPlace(brighter);
    const int last = LevelOfPlace(brighter + count - 1);
    b.Term("最高", first, Num(first)).Term("最低", last, Num(last));
    if (first == last) {
      b.Line("第 " + Num(brighter + 1) + " 到第 " + Num(brighter + count) + " 位，都在输出灰度 " +
             Num(first));
    } else {
      b.Line("第 " + Num(brighter + 1) + " 到第 " + Num(brighter + count) + " 位，分到输出灰度 " +
             Num(first) + " 到 " + Num(last));
      b.Line("邻域更亮的像素先分到较高的灰度；本像素的 8 邻域和 = " +
             Num(NeighbourKey(input().data(), xsize(), ysize(), x, y)));
    }
    // Read from the finished result, because within a split level the place depends on the
    // surroundings, which the histogram cannot tell.
    const int shown = result_[static_cast<std::size_t>(y) * xsize() + x];
    return b.Line("结果 " + Num(shown)).Gray(shown);
  }

 private:
  // The output level of the place'th pixel handed out (0 first); 0 beyond the 255 levels.
  int LevelOfPlace(long long place) const {
    // The quotient counts how many full output levels have been handed out. With a quota of 4,
    // place 1019 gives 254 and so level 1, while place 1020 gives 255 and so level 0.
    const long long level = place / quota_;
    return level < 255 ? static_cast<int>(255 - level) : 0;
  }

  Plane result_;
  Histogram histogram_{};
  long long quota_ = 0;
};

// Recomputes the bars of the histogram picture and tests whether one pixel lies in a tick mark, in
// a bar or in neither. The image supplies both the counts and the size of the picture.
class HistogramPictureExplainer : public PlaneExplainer {
 public:
  HistogramPictureExplainer(PlaneView in, bool smoothed) : PlaneExplainer(in), smoothed_(smoothed) {
    histogram_ = HistogramOf(in);
    // Smoothing comes before the levels are grouped, so it acts on all 256 levels and not on the
    // bars.
    if (smoothed) histogram_ = SmoothedHistogram(histogram_);
    // Each bar is one column wide, so the width limits how many fit: width 300 gives 256 bars of
    // one level, 200 gives 128 bars of two, and 100 gives 64 bars of four.
    bars_ = in.xsize >= 256 ? 256 : (in.xsize >= 128 ? 128 : 64);
    const int perBar = kHistogramLevels / bars_;
    for (int level = 0; level < kHistogramLevels; ++level)
      values_[level / perBar] += histogram_[level];
    for (int bar = 0; bar < bars_; ++bar) largest_ = std::max(largest_, values_[bar]);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(std::string("直方图图像") + (smoothed_ ? "（平滑化）" : ""), x, y);
    // Both size tests come before the layout, which needs at least 64 columns and the 5 rows set
    // aside for the ticks.
    if (xsize() < 64) return b.Line("图像宽度小于 64：画不出直方图，全黑").Gray(0);
    if (ysize() < 5) return b.Line("图像高度小于 5：没有画柱的地方，全黑").Gray(0);
    const int baseline = ysize() - 5;
    b.Line("底线在第 " + Num(baseline) + " 行，下面 5 行放刻度");
    // Checked before the test for columns right of the bars, because the last tick stands at
    // column bars_, just past the last bar.
    if (y >= baseline && IsTick(x)) {
      b.Line("第 " + Num(x) + " 列是刻度列，从底线到最后一行为 255");
      return b.Gray(kWhite);
    }
    if (x >= bars_) return b.Line("第 " + Num(x) + " 列在柱的右边：0").Gray(0);
    const int perBar = kHistogramLevels / bars_;
    const long long value = values_[x];
    const std::string levels =
        perBar == 1 ? "灰度 " + Num(x * perBar)
                    : "灰度 " + Num(x * perBar) + " 到 " + Num(x * perBar + perBar - 1);
    b.Line("第 " + Num(x) + " 列是" + levels + " 的柱，计数 " + Num(value) + "，最大的柱 " +
           Num(largest_));
    // The largest count passes through float, which rounds whole numbers above 16777216, while the
    // division itself is done in long double.
    const Extended exact =
        static_cast<Extended>(value) / static_cast<float>(largest_) * static_cast<float>(baseline);
    // A height of -1 stands for no bar, as even height 0 fills the baseline row.
    int height = -1;
    // Truncated and capped at the baseline: a count of 30 against a largest of 120 with baseline
    // 95 gives 23.75, so the height is 23.
    if (exact > -1) height = exact >= baseline ? baseline : static_cast<int>(exact);
    b.Line("高度 = " + Num(value) + " / " + Num(largest_) + " × " + Num(baseline) + " = " +
           Num(exact) + " → " + Num(height));
    // Both ends are included, so height 23 over baseline 95 fills rows 72 to 95, which is 24 rows.
    // An empty bar still shows its baseline pixel.
    const bool inBar = height >= 0 && y <= baseline && y >= baseline - height;
    b.Line(inBar ? "本像素在柱内：255" : "本像素不在柱内：0");
    return b.Gray(inBar ? kWhite : 0);
  }

 private:
  // Ticks stand at the quarters of the bar range. The last is pulled back to the final column when
  // the picture is no wider than the bars: with width 256 it moves from 256 to 255.
  bool IsTick(int x) const {
    for (const int tick : {0, bars_ / 4, bars_ / 2, 3 * bars_ / 4, bars_})
      if (std::min(tick, xsize() - 1) == x) return true;
    return false;
  }

  bool smoothed_;
  Histogram histogram_{};
  int bars_ = 0;
  // Sized for the largest number of bars; with 128 or 64 bars the entries beyond bars_ stay 0.
  std::array<long long, kHistogramLevels> values_{};
  long long largest_ = 0;
};

}  // namespace

ExplainerPointer ExplainBinarize(PlaneView in, const BinarizeParameters& parameters) {
  return std::make_unique<BinarizeExplainer>(in, parameters);
}

ExplainerPointer ExplainInvert(PlaneView in) {
  return std::make_unique<InvertExplainer>(in);
}

ExplainerPointer ExplainDifferential(PlaneView in, const DifferentialParameters& parameters) {
  return std::make_unique<DifferentialExplainer>(in, parameters);
}

ExplainerPointer ExplainDirect(PlaneView in, DirectOperation operation) {
  // Thinning needs a run over the whole image and so has its own explainer. The other direct
  // operations are explained from the window alone.
  if (operation == DirectOperation::Thinning) return std::make_unique<ThinningExplainer>(in);
  return std::make_unique<FilterExplainer>(in, operation);
}

ExplainerPointer ExplainBrightness(PlaneView in, const BrightnessParameters& parameters) {
  return std::make_unique<BrightnessExplainer>(in, parameters);
}

ExplainerPointer ExplainStretch(PlaneView in) {
  return std::make_unique<StretchExplainer>(in);
}

// The caller passes the equalized plane along with the input, since the explainer reports the
// final level from it instead of repeating the equalization.
ExplainerPointer ExplainEqualize(PlaneView in, PlaneView result) {
  return std::make_unique<EqualizeExplainer>(in, result);
}

ExplainerPointer ExplainHistogramPicture(PlaneView in, bool smoothed) {
  return std::make_unique<HistogramPictureExplainer>(in, smoothed);
}

}  // namespace quno
