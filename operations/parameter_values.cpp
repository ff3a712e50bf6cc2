/*
 * Converts option values between text and numbers, and checks them against the parameter table.
 * The parsers accept a text only when all of it is used up, and ValueProblem builds its messages
 * on them. The constructor of ParameterValues checks a whole invocation and keeps the first
 * problem. The getters then parse the given text or the default again and fall back to 0, the
 * first choice or an empty list without a word, so the problem has to be looked at before the
 * values are used.
 */
#include "operations/parameter_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace quno {

namespace {

// A decimal number and nothing else: a sign, digits with at most one point, and an exponent.
bool IsDecimal(std::string_view text) {
  std::size_t at = 0;
  // Moves past a run of digits and tells whether there was at least one.
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at != start;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    // digits() must stand first: the other way round, a mantissa that is already true would skip
    // the call and leave the 5 of "1.5" unread. "5." and ".5" both pass, a lone point does not.
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An exponent needs digits of its own: "1e-3" passes, "1e" does not.
    if (!digits()) return false;
  }
  return at == text.size();
}

// from_chars takes no leading plus sign.
std::string_view WithoutPlus(std::string_view text) {
  // In "+-5" the plus stays, so that from_chars refuses the text instead of reading -5; a lone "+"
  // stays and is refused too.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// Empty parts are kept: "1,,3" gives three parts and an empty text gives one. The parts are views
// into text and are valid only as long as its characters are.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    // Without a further separator the length is npos, which takes the rest of the text.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string Joined(const std::vector<std::string>& names, std::string_view separator) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += separator;
    text += name;
  }
  return text;
}

std::string Quoted(std::string_view text) {
  return "“" + std::string(text) + "”";
}

}  // namespace

std::optional<int> ParseInteger(std::string_view text) {
  text = WithoutPlus(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end is compared because from_chars stops quietly at the first character it cannot use, as
  // in "12abc". A number too large for int comes back as an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseReal(std::string_view text) {
  // from_chars alone would also accept words such as "inf" and "nan".
  if (!IsDecimal(text)) return std::nullopt;
  text = WithoutPlus(text);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A well-formed number beyond the range of float, such as 1e99, is refused here.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::vector<int>> ParseIntegers(std::string_view text, char separator, int count) {
  const std::vector<std::string_view> parts = Split(text, separator);
  // The number of parts must match exactly, so "1:2:3" is no range.
  if (static_cast<int>(parts.size()) != count) return std::nullopt;
  std::vector<int> values;
  for (std::string_view part : parts) {
    const std::optional<int> value = ParseInteger(part);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::optional<std::vector<std::string>> ParseBands(std::string_view text,
                                                   const std::vector<std::string>& names) {
  std::vector<std::string> bands;
  // An empty list is a valid answer and differs from nullopt, which means that a name is unknown.
  if (text == "none") return bands;
  for (std::string_view part : Split(text, ',')) {
    if (std::find(names.begin(), names.end(), part) == names.end()) return std::nullopt;
    bands.emplace_back(part);
  }
  return bands;
}

// Returns nothing for an acceptable text and otherwise the message for the user.
std::optional<std::string> ValueProblem(const Parameter& parameter, std::string_view text) {
  switch (parameter.type) {
    case ParameterType::Integer:
      if (ParseInteger(text)) return std::nullopt;
      return Quoted(text) + "不是整数";
    case ParameterType::Real:
      if (ParseReal(text)) return std::nullopt;
      return Quoted(text) + "不是数";
    case ParameterType::Choice:
      if (std::find(parameter.choices.begin(), parameter.choices.end(), text) !=
          parameter.choices.end())
        return std::nullopt;
      return Quoted(text) + "不是 " + Joined(parameter.choices, "、") + " 之一";
    case ParameterType::Range:
      if (ParseIntegers(text, ':', 2)) return std::nullopt;
      return Quoted(text) + "不是 最小:最大 形式的两个整数";
    case ParameterType::Point: {
      const std::optional<std::vector<int>> point = ParseIntegers(text, ',', 2);
      if (!point) return Quoted(text) + "不是 列,行 形式的两个整数";
      // The program takes no click on column 0 or row 0 as the point: it goes on waiting.
      if ((*point)[0] <= 0 || (*point)[1] <= 0)
        return "已知点" + Quoted(text) + "的列和行都必须大于 0";
      return std::nullopt;
    }
    case ParameterType::Colour:
      if (ParseIntegers(text, ',', 3)) return std::nullopt;
      return Quoted(text) + "不是 R,G,B 形式的三个整数";
    case ParameterType::Bands:
      if (ParseBands(text, parameter.choices)) return std::nullopt;
      return Quoted(text) + "不是用逗号分开的 " + Joined(parameter.choices, "、") + "，也不是 none";
    case ParameterType::File:
      if (!text.empty()) return std::nullopt;
      return "缺少文件名";
    case ParameterType::Flag:
      if (text.empty()) return std::nullopt;
      return "不带值";
  }
  // Reached only by a type that the switch does not list, which then counts as having no problem.
  return std::nullopt;
}

std::string IntegerText(int value) {
  return std::to_string(value);
}

std::string RealText(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  // Marks whole numbers as real: 2 becomes "2.0", while "0.5" and "1e+20" stay as they are.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string RangeText(int lowest, int highest) {
  return IntegerText(lowest) + ':' + IntegerText(highest);
}

std::string PointText(int x, int y) {
  return IntegerText(x) + ',' + IntegerText(y);
}

std::string ColourText(int red, int green, int blue) {
  return IntegerText(red) + ',' + IntegerText(green) + ',' + IntegerText(blue);
}

std::string BandsText(const std::vector<std::string>& bands) {
  // An empty text would not do for an empty list, since ParseBands would see one part without a
  // name.
  return bands.empty() ? std::string("none") : Joined(bands, ",");
}

ParameterValues::ParameterValues(const OperationDescription& operation,
                                 const Invocation& invocation)
    : operation_(operation), invocation_(invocation) {
  // Later problems are dropped, so the first one found is the one reported.
  const auto fail = [this](std::string why) {
    if (!problem_) problem_ = std::move(why);
  };
  for (const auto& [name, value] : invocation.values) {
    const Parameter* parameter = operation.Find(name);
    if (!parameter) {
      fail(operation.name + " 没有选项 --" + name);
    } else if (parameter->type == ParameterType::Flag && !value.empty()) {
      fail("选项 --" + name + " 不带值");
    } else if (const std::optional<std::string> why = ValueProblem(*parameter, value)) {
      fail("选项 --" + name + "：" + *why);
    }
  }
  // Checked after the given values, so an unknown option or a bad value is reported before a
  // missing one.
  for (const Parameter& parameter : operation.parameters)
    if (parameter.required && !Has(parameter.name))
      fail(operation.name + " 需要选项 --" + parameter.name);
}

bool ParameterValues::Has(const std::string& name) const {
  return invocation_.values.count(name) > 0;
}

const Parameter& ParameterValues::Definition(const std::string& name) const {
  const Parameter* parameter = operation_.Find(name);
  if (!parameter) throw std::logic_error(operation_.name + " has no parameter " + name);
  return *parameter;
}

const std::string& ParameterValues::Text(const std::string& name) const {
  // A given value is returned without a look at the table; only a name that was not given goes
  // through Definition, which throws if the operation lacks it.
  if (const auto given = invocation_.values.find(name); given != invocation_.values.end())
    return given->second;
  return Definition(name).defaultValue;
}

int ParameterValues::Integer(const std::string& name) const {
  return ParseInteger(Text(name)).value_or(0);
}

float ParameterValues::Real(const std::string& name) const {
  return ParseReal(Text(name)).value_or(0.0f);
}

int ParameterValues::ChoiceIndex(const std::string& name) const {
  const std::vector<std::string>& choices = Definition(name).choices;
  const auto found = std::find(choices.begin(), choices.end(), Text(name));
  // A word that is not among the choices gives 0, the same as the first choice.
  return found == choices.end() ? 0 : static_cast<int>(found - choices.begin());
}

std::pair<int, int> ParameterValues::Range(const std::string& name) const {
  // The fallback holds two zeros because both elements are read below; "10:200" gives 10 and 200.
  const std::vector<int> values = ParseIntegers(Text(name), ':', 2).value_or(std::vector{0, 0});
  return {values[0], values[1]};
}

std::pair<int, int> ParameterValues::Point(const std::string& name) const {
  const std::vector<int> values = ParseIntegers(Text(name), ',', 2).value_or(std::vector{0, 0});
  return {values[0], values[1]};
}

std::array<int, 3> ParameterValues::Colour(const std::string& name) const {
  const std::vector<int> values = ParseIntegers(Text(name), ',', 3).value_or(std::vector{0, 0, 0});
  return {values[0], values[1], values[2]};
}

std::vector<int> ParameterValues::Bands(const std::string& name) const {
  const std::vector<std::string>& names = Definition(name).choices;
  std::vector<int> bands;
  // ParseBands has already matched each name against the same list, so this search finds it and
  // the distance is a valid index.
  for (const std::string& band : ParseBands(Text(name), names).value_or(std::vector<std::string>{}))
    bands.push_back(static_cast<int>(std::find(names.begin(), names.end(), band) - names.begin()));
  return bands;
}

}  // namespace quno
