// The values of an invocation's parameters as they are written (operations/parameters.h), read by
// the rules of the program's dialogs: integers within the range of an int, decimal numbers (no
// "nan", "inf" or hexadecimal) taken as a 32-bit float with one rounding, whatever the locale. And
// the other way: values written so that they read back as the same value.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "operations/parameters.h"

namespace quno {

std::optional<int> ParseInteger(std::string_view text);
std::optional<float> ParseReal(std::string_view text);
// count integers separated by separator ("10:100", "255,0,0").
std::optional<std::vector<int>> ParseIntegers(std::string_view text, char separator, int count);
// The band names of a list ("right,below"); "none" is the empty list.
std::optional<std::vector<std::string>> ParseBands(std::string_view text,
                                                   const std::vector<std::string>& names);

// Why text is not a value of the parameter, or nothing when it is (UTF-8, as quno-cli says it).
std::optional<std::string> ValueProblem(const Parameter& parameter, std::string_view text);

// Values as written: an integer; a float in the shortest form that reads back as the same float,
// with a decimal point (1.2, 10.0); two integers as a range (10:100) or a point (120,80); three
// as a colour (255,0,0); band names joined by commas, or "none".
std::string IntegerText(int value);
std::string RealText(float value);
std::string RangeText(int lowest, int highest);
std::string PointText(int x, int y);
std::string ColourText(int red, int green, int blue);
std::string BandsText(const std::vector<std::string>& bands);

// The values of one invocation for its operation: each parameter's given value, else its
// default. problem() says why they cannot be used (a parameter the operation does not have, a
// value that is not of its type, a required one missing); the readers then give zeros.
class ParameterValues {
 public:
  ParameterValues(const OperationDescription& operation, const Invocation& invocation);

  const std::optional<std::string>& problem() const { return problem_; }
  bool Has(const std::string& name) const;
  int Integer(const std::string& name) const;
  float Real(const std::string& name) const;
  const std::string& Text(const std::string& name) const;  // a choice, a file
  // The position of the chosen value among the parameter's choices.
  int ChoiceIndex(const std::string& name) const;
  std::pair<int, int> Range(const std::string& name) const;
  std::pair<int, int> Point(const std::string& name) const;
  std::array<int, 3> Colour(const std::string& name) const;
  // The positions of the bands named among the parameter's band names, in the order written.
  std::vector<int> Bands(const std::string& name) const;

 private:
  const Parameter& Definition(const std::string& name) const;

  const OperationDescription& operation_;
  const Invocation& invocation_;
  std::optional<std::string> problem_;
};

}  // namespace quno
