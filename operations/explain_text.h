// How the explanations write their numbers and formulas: exact values (a float in the shortest form
// that reads back as the same float, so that a student can redo the step), the real minus sign
// between terms, and an explanation built line by line; and the explainer of an operation on one
// gray plane. Internal to the explanation sources.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "operations/explain.h"

namespace quno::explain {

std::string Num(int value);
std::string Num(long long value);
std::string Num(float value);
std::string Num(double value);
std::string Num(long double value);  // as the double it rounds to

// "(120, 45)"
std::string Point(int x, int y);
// "a op b" with the real minus sign for a negative b: "10 − 3", "10 + 3".
std::string Plus(const std::string& left, long long right);
// The weighted sum of nine samples, "a + b − 2×e …", terms of weight 0 left out.
std::string WeightedSum(const std::array<int, 9>& samples, const std::array<int, 9>& weights);
// A whole number of hundredths as a decimal: 17850 -> "178.5", -7 -> "-0.07".
std::string Hundredths(long long hundredths);

// An explanation under construction.
class Builder {
 public:
  Builder(std::string operation, int x, int y);
  Builder& Line(std::string text);
  // A term, also named in the text.
  Builder& Term(std::string name, double value, std::string text);
  Builder& Grid(NeighbourhoodGrid grid);
  Builder& WholeImage(std::string why);
  Explanation Gray(int level);
  Explanation Rgb(int red, int green, int blue);
  Explanation Finish(ShownValue value);

 private:
  Explanation e_;
};

// An explainer of an operation on one gray plane: the input copied, so that the explainer owns
// what it reads, and read by column and row.
class PlaneExplainer : public PixelExplainer {
 protected:
  explicit PlaneExplainer(PlaneView in)
      : PixelExplainer(in.xsize, in.ysize), in_(in.samples, in.samples + in.size()) {}
  int At(int x, int y) const { return in_[static_cast<std::size_t>(y) * xsize() + x]; }
  // On the frame that the 3 x 3 operations do not write.
  bool OnFrame(int x, int y) const {
    return xsize() < 3 || ysize() < 3 || x == 0 || y == 0 || x == xsize() - 1 || y == ysize() - 1;
  }
  // a .. i around (x, y), row y - 1 first.
  std::array<int, 9> Window(int x, int y) const {
    return {At(x - 1, y - 1), At(x, y - 1),     At(x + 1, y - 1), At(x - 1, y),    At(x, y),
            At(x + 1, y),     At(x - 1, y + 1), At(x, y + 1),     At(x + 1, y + 1)};
  }
  std::string SampleLine(int x, int y) const {
    return "输入样本 " + Point(x, y) + " = " + Num(At(x, y));
  }
  const Plane& input() const { return in_; }

 private:
  Plane in_;
};

}  // namespace quno::explain
