/*
 * Provides the shared parts of pixel explanations: the bounds check in front of an explainer's own
 * arithmetic, the number formatting, and the Builder that gathers them. Builder's calls chain and
 * fill one Explanation; Gray or Rgb ends the chain by setting the value and giving the Explanation
 * away.
 */
#include "operations/explain.h"

#include <charconv>
#include <cstdlib>

#include "operations/explain_text.h"

namespace quno {

const ExplanationTerm* Explanation::Find(const std::string& name) const {
  for (const ExplanationTerm& term : terms)
    if (term.name == name) return &term;
  return nullptr;
}

std::string Explanation::Text() const {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::optional<Explanation> PixelExplainer::Explain(int x, int y) const {
  // Implementations of ExplainInside can thus index their planes without checking x and y again.
  if (x < 0 || y < 0 || x >= xsize_ || y >= ysize_) return std::nullopt;
  return ExplainInside(x, y);
}

namespace explain {

namespace {

template <class Number>
std::string Shortest(Number value) {
  // Without a precision, to_chars writes the shortest text that reads back as the same value, in
  // any locale: 0.1f gives "0.1". It adds no terminating zero, hence the string made from the
  // range.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

std::string Num(int value) {
  return Shortest(value);
}
std::string Num(long long value) {
  return Shortest(value);
}
std::string Num(float value) {
  return Shortest(value);
}
std::string Num(double value) {
  return Shortest(value);
}
std::string Num(long double value) {
  return Shortest(static_cast<double>(value));
}

std::string Point(int x, int y) {
  std::string text = "(";
  text += Num(x);
  text += ", ";
  text += Num(y);
  return text + ")";
}

std::string Plus(const std::string& left, long long right) {
  return right < 0 ? left + " − " + Num(-right) : left + " + " + Num(right);
}

// Zero weights are skipped, a factor of 1 is not written, and the sign becomes the joining
// operator: samples 10, 20, 30 with weights -1, 0, 2 and zeros after them give "−10 + 2×30".
std::string WeightedSum(const std::array<int, 9>& samples, const std::array<int, 9>& weights) {
  std::string text;
  for (int k = 0; k < 9; ++k) {
    const int weight = weights[k];
    if (weight == 0) continue;
    const int magnitude = std::abs(weight);
    const std::string term = (magnitude == 1 ? "" : Num(magnitude) + "×") + Num(samples[k]);
    if (text.empty())
      text = (weight < 0 ? "−" : "") + term;
    else
      text += (weight < 0 ? " − " : " + ") + term;
  }
  return text.empty() ? "0" : text;
}

std::string Hundredths(long long hundredths) {
  // The sign is kept apart because -5 / 100 is 0 and would lose it: -5 gives "-0.05", while 1250
  // gives "12.5".
  const bool negative = hundredths < 0;
  const long long magnitude = negative ? -hundredths : hundredths;
  std::string text = Num(magnitude / 100);
  const long long fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return negative ? "-" + text : text;
}

Builder::Builder(std::string operation, int x, int y) {
  e_.operation = std::move(operation);
  e_.x = x;
  e_.y = y;
}

Builder& Builder::Line(std::string text) {
  e_.lines.push_back(std::move(text));
  return *this;
}

Builder& Builder::Term(std::string name, double value, std::string text) {
  e_.terms.push_back({std::move(name), value, std::move(text)});
  return *this;
}

Builder& Builder::Grid(NeighbourhoodGrid grid) {
  e_.grid = std::move(grid);
  return *this;
}

Builder& Builder::WholeImage(std::string why) {
  e_.wholeImage = true;
  // Inserted in front, so the reason comes first even when lines were added before.
  e_.lines.insert(e_.lines.begin(), std::move(why));
  return *this;
}

Explanation Builder::Gray(int level) {
  return Finish(ShownValue::Gray(level));
}

Explanation Builder::Rgb(int red, int green, int blue) {
  return Finish(ShownValue::Rgb(red, green, blue));
}

Explanation Builder::Finish(ShownValue value) {
  e_.value = value;
  // Moves the content out, so a Builder serves for one explanation only.
  return std::move(e_);
}

}  // namespace explain

}  // namespace quno
