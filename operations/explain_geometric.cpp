// Explanations of the geometric transforms and the Hough lines: the source position of an output
// pixel in centred coordinates, its four neighbours and the bilinear weights (or the nearest
// sample, or the input samples a forward mapping carries here), and the line's equation at the
// pixel.
#include "imaging/floating_point.h"

#include <algorithm>
#include <cmath>

#include "imaging/centred_grid.h"
#include "imaging/geometric_mapping.h"
#include "imaging/hough.h"
#include "operations/chosen.h"
#include "operations/explain.h"
#include "operations/explain_text.h"

namespace quno {

namespace {

using explain::Builder;
using explain::Num;
using explain::PlaneExplainer;
using explain::Point;
using Extended = long double;

// Gray level drawn for the detected line and for the cross mark. The explanation texts spell out
// 128 themselves, so a new value here must be changed in those strings too.
constexpr int kLineLevel = 128;

// Perspective leaves the switch by break and gets the title after it, so the function has a return
// on every path without a default label.
std::string GeometricTitle(GeometricOperation operation, const GeometricParameters& p) {
  const std::string mag = "放大率 X " + Num(p.magX) + "，Y " + Num(p.magY);
  switch (operation) {
    case GeometricOperation::ScaleNearest:
      return "最近旁法（" + mag + "）";
    case GeometricOperation::ScaleLinear:
      return "线行内插法（" + mag + "）";
    case GeometricOperation::ScaleForward:
      return "错误方法（" + mag + "）";
    case GeometricOperation::Translate:
      return "位移【X，Y】（" + Num(p.shiftX) + "，" + Num(p.shiftY) + "）";
    case GeometricOperation::Rotate:
      return "旋转【Z轴】（" + Num(p.rotZ) + "°）";
    case GeometricOperation::Affine:
      return "仿射变换（" + Num(p.rotZ) + "°，" + mag + "，中心 (" + Num(p.shiftX) + ", " +
             Num(p.shiftY) + ")）";
    case GeometricOperation::Perspective:
      break;
  }
  return "透视变换";
}

// Retraces the transform backwards for one output pixel. ExplainInside centres the coordinates and
// picks the operation. Nearest and Forward finish on their own, while the other operations work
// out a float source position and hand it to Bilinear, which writes the result.
class TransformExplainer : public PlaneExplainer {
 public:
  // The cosine and sine are computed in double and then narrowed to float. Later formulas widen
  // them to double again, so the rounding of this step stays in the result. The matrix is filled
  // just for Perspective and is all zeros for any other operation.
  TransformExplainer(PlaneView in, GeometricOperation operation, const GeometricParameters& p)
      : PlaneExplainer(in), operation_(operation), p_(p) {
    const double radians = detail::Radians(p.rotZ);
    cos_ = static_cast<float>(std::cos(radians));
    sin_ = static_cast<float>(std::sin(radians));
    if (operation == GeometricOperation::Perspective)
      matrix_ = PerspectiveMatrix(in.xsize, p.magX, p.magY, p.shiftX, p.shiftY, p.shiftZ, p.rotZ,
                                  p.rotX, p.rotY, p.viewpoint, p.screen);
  }

 protected:
  // The centred system covers 2 * hx columns and 2 * hy rows. With an odd width such as 5, hx is
  // 2, columns 0 to 3 take part, and column 4 is reported as 0 before any source position is
  // computed.
  Explanation ExplainInside(int x, int y) const override {
    Builder b(GeometricTitle(operation_, p_), x, y);
    const int hx = xsize() / 2;
    const int hy = ysize() / 2;
    if (x >= 2 * hx || y >= 2 * hy) {
      return b
          .Line(std::string("奇数") + (x >= 2 * hx ? "宽度的最后一列" : "高度的最后一行") +
                "不在变换范围内：0")
          .Gray(0);
    }
    // Centred coordinates run from -hx to hx - 1, so a width of 6 gives j from -3 to 2. Source
    // positions use the same origin, and hx and hy are added back before a sample is read.
    const int j = x - hx;
    const int i = y - hy;
    b.Line("以图像中心 " + Point(hx, hy) + " 为原点：j = " + Num(j) + "，i = " + Num(i) +
           "（行向下）");
    switch (operation_) {
      case GeometricOperation::ScaleNearest:
        return Nearest(b, j, i);
      case GeometricOperation::ScaleForward:
        return Forward(b, j, i);
      case GeometricOperation::ScaleLinear: {
        // The quotient is formed in double and rounded once to float. Bilinear splits that float,
        // so keeping the double here could move a position across a sample boundary and change the
        // level.
        const float xs = static_cast<float>(j / static_cast<double>(p_.magX));
        const float ys = static_cast<float>(i / static_cast<double>(p_.magY));
        b.Line("源位置 xs = j / 放大率X = " + Num(xs) + "，ys = i / 放大率Y = " + Num(ys) +
               "（单精度）");
        return Bilinear(b, xs, ys, true);
      }
      case GeometricOperation::Translate: {
        // The shift is subtracted because the mapping goes from output to input: with a shift of
        // 10, output j = 15 reads from xs = 5.
        const float xs = static_cast<float>(j - static_cast<double>(p_.shiftX));
        const float ys = static_cast<float>(i - static_cast<double>(p_.shiftY));
        b.Line("源位置 xs = j − 移动量X = " + Num(xs) + "，ys = i − 移动量Y = " + Num(ys) +
               "（单精度）");
        return Bilinear(b, xs, ys, false);
      }
      case GeometricOperation::Rotate: {
        const double c = cos_;
        const double s = sin_;
        // Each sum is formed in double from the widened float cosine and sine, then rounded once
        // to float. For 90 degrees, j = 3 and i = 0 give ys = 3 and xs close to 0.
        const float ys = static_cast<float>(c * i + s * j);
        const float xs = static_cast<float>(c * j - s * i);
        b.Line(TurnLine());
        b.Line("源位置 xs = C·j − S·i = " + Num(xs) + "，ys = C·i + S·j = " + Num(ys) +
               "（单精度）");
        return Bilinear(b, xs, ys, false);
      }
      case GeometricOperation::Affine:
        return Affine(b, j, i);
      case GeometricOperation::Perspective:
        break;
    }
    return Perspective(b, j, i);
  }

 private:
  // Shared by Rotate and Affine. It prints the stored float values, which are the ones the
  // formulas use.
  std::string TurnLine() const {
    return "C = cos " + Num(p_.rotZ) + "° = " + Num(cos_) + "，S = sin " + Num(p_.rotZ) +
           "° = " + Num(sin_) + "（单精度，π 取单精度值）";
  }

  // Works on each axis separately, then needs both to lie inside before it reads a sample.
  Explanation Nearest(Builder& b, int j, int i) const {
    // Half a step is added away from zero and the sum is truncated, so ties round outwards: with
    // magnification 2, c = 3 gives 1.5 + 0.5 = 2 and c = -3 gives -2. For c = 0 the sum is -0.5,
    // which still truncates to 0. The range test precedes the conversion to int, because
    // converting an out-of-range double is undefined, and index keeps its old value when the test
    // fails.
    const auto nearest = [](int c, float mag, int half, int* index) {
      const double source = c / static_cast<double>(mag);
      const double t = c > 0 ? source + 0.5 : source - 0.5;
      const bool inside = detail::TruncatesInside(t, half);
      if (inside) *index = static_cast<int>(t);
      return std::pair<double, bool>(source, inside);
    };
    int ix = 0;
    int iy = 0;
    const auto [u, insideX] = nearest(j, p_.magX, xsize() / 2, &ix);
    const auto [v, insideY] = nearest(i, p_.magY, ysize() / 2, &iy);
    b.Line("源位置 j / 放大率X = " + Num(u) + "，i / 放大率Y = " + Num(v) + "（双精度）");
    b.Line("按 j、i 的符号加减 0.5 后截断（四舍五入，远离 0）");
    if (!insideX || !insideY) return b.Line("最近的样本在图像外：0").Gray(0);
    const int column = ix + xsize() / 2;
    const int row = iy + ysize() / 2;
    b.Line("最近的样本 (" + Num(ix) + ", " + Num(iy) + ")，即像素 " + Point(column, row) + " = " +
           Num(At(column, row)));
    return b.Gray(At(column, row));
  }

  // A forward mapping has no single source for an output pixel, so the input coordinates are
  // searched for those that land here. The two axes are independent. The largest row and largest
  // column together name the sample written last in raster order.
  Explanation Forward(Builder& b, int j, int i) const {
    // The last input coordinate of each axis (in raster order, the larger) that lands here.
    const auto lastLanding = [](int target, float mag, int half, std::string* all) {
      // Starts one below the scanned range as a "none found" mark. The caller tests the collected
      // text for emptiness first, so the mark is not used as an index.
      int last = -half - 1;
      for (int c = -half; c < half; ++c) {
        const double t = c * static_cast<double>(mag);
        // Truncation goes toward zero, so target 0 collects from both sides: magnification 0.5
        // sends c = -1, 0 and 1 all to 0, and 1 is the last. With magnification 2, target 3 gets
        // nothing. The range test must stay first, as it guards the conversion to int.
        if (!detail::TruncatesInside(t, half) || static_cast<int>(t) != target) continue;
        if (!all->empty()) *all += "、";
        *all += Num(c);
        last = c;
      }
      return last;
    };
    std::string columns;
    std::string rows;
    const int hx = xsize() / 2;
    const int hy = ysize() / 2;
    const int c = lastLanding(j, p_.magX, hx, &columns);
    const int r = lastLanding(i, p_.magY, hy, &rows);
    b.Line("正向映射：输入 (c, r) 送到 (trunc(c × 放大率X), trunc(r × 放大率Y))");
    if (columns.empty() || rows.empty())
      return b.Line("没有输入样本落到这里（放大留下的空隙）：0").Gray(0);
    b.Line("落到这里的输入列 c = " + columns + "，行 r = " + rows);
    const int value = At(c + hx, r + hy);
    b.Line("光栅顺序最后一个覆盖前面的：(" + Num(c) + ", " + Num(r) + ")，即像素 " +
           Point(c + hx, r + hy) + " = " + Num(value));
    return b.Gray(value);
  }

  // Moves to the centre point, turns, adds the centre back and divides by the magnification last.
  // The division therefore acts on the centre as well: with centre X 10 and magnification 2, the
  // output point at the centre (dj = di = 0) reads from xs = 10 / 2 = 5.
  Explanation Affine(Builder& b, int j, int i) const {
    const double c = cos_;
    const double s = sin_;
    const double sx = p_.shiftX;
    const double sy = p_.shiftY;
    // The offsets are rounded to float before they are multiplied. Folding them into the formulas
    // below would skip this rounding and could change the last digits of xs and ys.
    const float di = static_cast<float>(i - sy);
    const float dj = static_cast<float>(j - sx);
    const float ys = static_cast<float>((s * dj + c * di + sy) / p_.magY);
    const float xs = static_cast<float>((c * dj - s * di + sx) / p_.magX);
    b.Line(TurnLine());
    b.Line("相对中心点：dj = j − " + Num(p_.shiftX) + " = " + Num(dj) + "，di = i − " +
           Num(p_.shiftY) + " = " + Num(di) + "（单精度）");
    b.Line("源位置 xs = (C·dj − S·di + " + Num(p_.shiftX) + ") / " + Num(p_.magX) + " = " +
           Num(xs) + "，ys = (S·dj + C·di + " + Num(p_.shiftY) + ") / " + Num(p_.magY) + " = " +
           Num(ys) + "（单精度）");
    return Bilinear(b, xs, ys, false);
  }

  // The nine entries form three linear expressions in j and i: the common divisor w and the
  // numerators u and v. The sums are computed in double and rounded to float, and the divisions
  // then work on the rounded values.
  Explanation Perspective(Builder& b, int j, int i) const {
    double m[9];
    for (int k = 0; k < 9; ++k) m[k] = matrix_[k];
    const float w = static_cast<float>(m[0] * j + m[1] * i + m[2]);
    const float u = static_cast<float>(m[3] * j + m[4] * i + m[5]);
    const float v = static_cast<float>(m[6] * j + m[7] * i + m[8]);
    const float xs = u / w;
    const float ys = v / w;
    std::string entries;
    for (int k = 0; k < 9; ++k) entries += (k ? "，m" : "m") + Num(k) + " = " + Num(matrix_[k]);
    b.Line("逆映射矩阵（单精度）：" + entries);
    b.Line("w = m0·j + m1·i + m2 = " + Num(w) + "，u = m3·j + m4·i + m5 = " + Num(u) +
           "，v = m6·j + m7·i + m8 = " + Num(v) + "（单精度）");
    b.Line("源位置 xs = u / w = " + Num(xs) + "，ys = v / w = " + Num(ys) + "（单精度）");
    return Bilinear(b, xs, ys, false);
  }

  // The shared bilinear sampling; scaling counts a fraction that rounds to 1 as the next sample.
  Explanation Bilinear(Builder& b, float xs, float ys, bool scaling) const {
    // Common last stage of scaling by interpolation, translation, rotation, affine and
    // perspective. It takes centred positions, splits them per axis, reads four neighbours and
    // writes the final gray level.
    const int hx = xsize() / 2;
    const int hy = ysize() / 2;
    detail::AxisPosition column{};
    detail::AxisPosition row{};
    // Both split functions share one signature, so the choice is made once and applies to both
    // axes.
    const auto split = scaling ? detail::SplitScaleCoordinate : detail::SplitSampleCoordinate;
    b.Term("xs", xs, Num(xs)).Term("ys", ys, Num(ys));
    // The row is not split when the column already fails. Nothing on this path may therefore read
    // column or row.
    if (!split(xs, hx, &column) || !split(ys, hy, &row))
      return b
          .Line("源位置不在图像内（左上邻点在 " + Num(-hx) + "..." + Num(hx - 1) + ", " + Num(-hy) +
                "..." + Num(hy - 1) + " 之外）：0")
          .Gray(0);
    b.Line("分成整数和小数：ix = " + Num(column.k) + "，fx = " + Num(column.f) +
           "；iy = " + Num(row.k) + "，fy = " + Num(row.f) +
           (!scaling && (column.f == 1.0f || row.f == 1.0f)
                ? "（整数坐标 ≤ 0 从前一个样本算起，小数为 1，值取下一个样本）"
                : ""));
    // From here on the indices are pixel indices. On the last covered column, k = hx - 1, the
    // right neighbour falls back to x0 itself: with hx = 4 and k = 3, both are 7. An odd extra
    // column is thus not read as a neighbour.
    const int x0 = column.k + hx;
    const int y0 = row.k + hy;
    const int x1 = column.k < hx - 1 ? x0 + 1 : x0;
    const int y1 = row.k < hy - 1 ? y0 + 1 : y0;
    const int a00 = At(x0, y0);
    const int a01 = At(x1, y0);
    const int a10 = At(x0, y1);
    const int a11 = At(x1, y1);
    b.Line("四个邻点：A00 " + Point(x0, y0) + " = " + Num(a00) + "，A01 " + Point(x1, y0) + " = " +
           Num(a01) + "，A10 " + Point(x0, y1) + " = " + Num(a10) + "，A11 " + Point(x1, y1) +
           " = " + Num(a11));
    if (x1 == x0 || y1 == y0) b.Line("（右边或下边的邻点在最后一列或一行之外，取边上的样本）");
    const double keepX = 1.0 - column.f;
    const double takeX = column.f;
    const double keepY = 1.0 - row.f;
    const double takeY = row.f;
    b.Line("权：(1 − fx)(1 − fy) = " + Num(keepX * keepY) + "，fx(1 − fy) = " + Num(takeX * keepY) +
           "，(1 − fx)fy = " + Num(keepX * takeY) + "，fx·fy = " + Num(takeX * takeY));
    // Interpolates along both rows first, then between them. With fx = 0.25, fy = 0.5, an upper
    // row of 100 and 200 and a lower row of 50 and 50, upper is 125, lower is 50 and value is
    // 87.5, which truncates to 87.
    const double upper = keepX * a00 + takeX * a01;
    const double lower = keepX * a10 + takeX * a11;
    const double value = upper * keepY + lower * takeY;
    int level = 0;
    // The comparison is false for NaN as well as for zero and negative values, so these give 0.
    // The conversion to int sees just values between 0 and 255.
    if (value > 0) level = value >= 255 ? 255 : static_cast<int>(value);
    b.Line("值 = ((1 − fx)·A00 + fx·A01)·(1 − fy) + ((1 − fx)·A10 + fx·A11)·fy = " + Num(upper) +
           " × " + Num(keepY) + " + " + Num(lower) + " × " + Num(takeY) + " = " + Num(value) +
           "（双精度）");
    b.Line("截断取整：" + Num(level));
    b.Term("值", value, Num(value));
    return b.Gray(level);
  }

  GeometricOperation operation_;
  GeometricParameters p_;
  // Kept as float, since the width of these two fields is part of the computed result.
  float cos_ = 1;
  float sin_ = 0;
  // Entries 0 to 2 give w, 3 to 5 give u and 6 to 8 give v, each as the factor of j, the factor of
  // i and the constant.
  std::array<float, 9> matrix_{};
};

// ---- Hough --------------------------------------------------------------------------------------

// Degrees to radians with pi rounded to a float, as the transform converts them.
double HoughRadians(int theta) {
  // The constant is pi rounded to float, written as a double. Distances are truncated to an
  // integer and compared with ρ, so a more exact pi could move a pixel on or off the line.
  return theta * 3.1415927410125732 / 180.0;
}

// The line is chosen once from the whole image in the constructor. Each explained pixel then just
// tests its own distance against the stored angle and ρ.
class HoughExplainer : public PlaneExplainer {
 public:
  // The peak must be found first, because the cosine, the sine and the vote count are derived from
  // it.
  explicit HoughExplainer(PlaneView in) : PlaneExplainer(in) {
    peak_ = detail::StrongestHoughLine(in.samples, in.xsize, in.ysize);
    cos_ = std::cos(HoughRadians(peak_.theta));
    sin_ = std::sin(HoughRadians(peak_.theta));
    votes_ = HoughVotes(in, peak_);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b("一般Hough变换", x, y);
    b.WholeImage("直线由整幅图像的白色像素投票选出：这里给出选出的直线在本像素的方程");
    b.Line("最强的直线：θ = " + Num(peak_.theta) + "°，ρ = " + Num(peak_.rho) + "，票数 " +
           Num(votes_));
    b.Term("θ", peak_.theta, Num(peak_.theta))
        .Term("ρ", peak_.rho, Num(peak_.rho))
        .Term("票数", votes_, Num(votes_));
    const double value = x * cos_ + y * sin_;
    const int distance = Distance(x, y);
    b.Line("|x cos θ + y sin θ| = |" + Num(x) + " × " + Num(cos_) + " + " + Num(y) + " × " +
           Num(sin_) + "| = " + Num(std::fabs(value)) + " → " + Num(distance));
    // Equality of truncated distances draws a band one unit wide: ρ = 5 takes distances from 5 up
    // to but not including 6. At θ = 0 that is column 5.
    if (distance == peak_.rho) return b.Line("等于 ρ：在直线上，画成 128").Gray(kLineLevel);
    return b.Line("不等于 ρ：保留输入 " + Num(At(x, y))).Gray(At(x, y));
  }

 private:
  // The sign is dropped before truncation, so positions at 5.4 and -5.4 both count as distance 5.
  int Distance(int x, int y) const { return static_cast<int>(std::fabs(x * cos_ + y * sin_)); }

  detail::HoughPeak peak_;
  double cos_ = 1;
  double sin_ = 0;
  int votes_ = 0;
};

// Explains a line forced through a known point. The constructor reduces the whole image to one
// slope, and ExplainInside finds where that slope meets the pixel's row.
class HoughPointExplainer : public PlaneExplainer {
 public:
  // Each step feeds the next: the list of slope parameters, the parameter found by the search, and
  // the slope derived from it. The vote count is the length of that list.
  HoughPointExplainer(PlaneView in, int x0, int y0) : PlaneExplainer(in), x0_(x0), y0_(y0) {
    const std::vector<float> values =
        detail::SlopeParameters(in.samples, in.xsize, in.ysize, x0, y0);
    votes_ = static_cast<int>(values.size());
    parameter_ = detail::SearchSlopeParameter(values);
    slope_ = detail::SlopeOfParameter(parameter_);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b("过已知点Hough变换", x, y);
    b.WholeImage("斜率由整幅图像的白色像素（" + Num(votes_) + " 个）逐级细分选出：这里给出" +
                 "选出的直线在本行的位置");
    b.Line("已知点 " + Point(x0_, y0_) + "，斜率参数 p = " + Num(parameter_) + "，斜率 " +
           Num(slope_) + "（行/列，9999 为竖直）");
    b.Term("斜率", slope_, Num(slope_));
    // The cross has arms one pixel wide and 20 long, with one pixel more before the point than
    // after it: x0 = 50 covers columns 40 to 59.
    const bool onMark =
        (x == x0_ && y >= y0_ - 10 && y <= y0_ + 9) || (y == y0_ && x >= x0_ - 10 && x <= x0_ + 9);
    bool onLine = false;
    // Tested before the division below, which needs a slope other than 0.
    if (slope_ == 0) {
      b.Line("斜率为 0：不画直线");
    } else {
      // The slope is rows per column, so dividing the row offset by it gives a column offset: with
      // the point (10, 20), slope 2 and y = 26, the column is 6 / 2 + 10 = 13.
      const Extended column = (static_cast<Extended>(y) - y0_) / slope_ + x0_;
      // The lower bound is -1 and not 0 because truncation toward zero takes -0.5 to column 0. The
      // test also guards the conversion to int in the next line.
      const bool inside = column > -1 && column < xsize();
      // A row gets at most one line pixel, so a flat slope such as 0.5 leaves gaps of one column
      // between neighbouring rows.
      onLine = inside && static_cast<int>(column) == x;
      b.Line("第 " + Num(y) + " 行：x = (y − y0) / 斜率 + x0 = (" + Num(y) + " − " + Num(y0_) +
             ") / " + Num(slope_) + " + " + Num(x0_) + " = " + Num(column) +
             (inside ? " → 第 " + Num(static_cast<int>(column)) + " 列" : "，在图像外"));
    }
    // Where the mark and the line overlap, the mark is named as the reason; the gray level is the
    // same either way.
    if (onMark) return b.Line("在已知点的十字标记上：128").Gray(kLineLevel);
    if (onLine) return b.Line("在直线上：128").Gray(kLineLevel);
    return b.Line("不在直线上：保留输入 " + Num(At(x, y))).Gray(At(x, y));
  }

 private:
  int x0_;
  int y0_;
  int votes_ = 0;
  float parameter_ = 0;
  float slope_ = 0;
};

}  // namespace

ExplainerPointer ExplainTransform(PlaneView in, GeometricOperation operation,
                                  const GeometricParameters& parameters) {
  return std::make_unique<TransformExplainer>(in, operation, parameters);
}

// The search over the whole image runs in the constructor, so the cost falls here and not on each
// explained pixel.
ExplainerPointer ExplainHoughLine(PlaneView in) {
  return std::make_unique<HoughExplainer>(in);
}

ExplainerPointer ExplainHoughLineThroughPoint(PlaneView in, int x0, int y0) {
  return std::make_unique<HoughPointExplainer>(in, x0, y0);
}

}  // namespace quno
