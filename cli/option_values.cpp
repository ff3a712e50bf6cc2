#include "cli/option_values.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace quno::cli {

namespace {

// A decimal number and nothing else: a sign, digits with at most one point, and an exponent.
bool IsDecimal(std::string_view text) {
  std::size_t at = 0;
  const auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at != start;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits()) return false;
  }
  return at == text.size();
}

// from_chars takes no leading plus sign.
std::string_view WithoutPlus(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

QString ChoicesText(const std::vector<std::string>& choices) {
  QStringList names;
  for (const std::string& choice : choices) names << QString::fromStdString(choice);
  return names.join(QStringLiteral("、"));
}

}  // namespace

std::optional<int> ParseInteger(std::string_view text) {
  text = WithoutPlus(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseReal(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  text = WithoutPlus(text);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::vector<int>> ParseIntegers(std::string_view text, char separator, int count) {
  const std::vector<std::string_view> parts = Split(text, separator);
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
  if (text == "none") return bands;
  for (std::string_view part : Split(text, ',')) {
    if (std::find(names.begin(), names.end(), part) == names.end()) return std::nullopt;
    bands.emplace_back(part);
  }
  return bands;
}

std::optional<QString> ValueProblem(const OptionDefinition& option, const std::string& text) {
  const QString value = QString::fromStdString(text);
  switch (option.type) {
    case ValueKind::Integer:
      if (ParseInteger(text)) return std::nullopt;
      return QStringLiteral("“%1”不是整数").arg(value);
    case ValueKind::Real:
      if (ParseReal(text)) return std::nullopt;
      return QStringLiteral("“%1”不是数").arg(value);
    case ValueKind::Choice:
      if (std::find(option.choices.begin(), option.choices.end(), text) != option.choices.end())
        return std::nullopt;
      return QStringLiteral("“%1”不是 %2 之一").arg(value, ChoicesText(option.choices));
    case ValueKind::Range:
      if (ParseIntegers(text, ':', 2)) return std::nullopt;
      return QStringLiteral("“%1”不是 最小:最大 形式的两个整数").arg(value);
    case ValueKind::Point: {
      const std::optional<std::vector<int>> point = ParseIntegers(text, ',', 2);
      if (!point) return QStringLiteral("“%1”不是 列,行 形式的两个整数").arg(value);
      // The program takes no click on column 0 or row 0 as the point: it goes on waiting.
      if ((*point)[0] <= 0 || (*point)[1] <= 0)
        return QStringLiteral("已知点“%1”的列和行都必须大于 0").arg(value);
      return std::nullopt;
    }
    case ValueKind::Colour:
      if (ParseIntegers(text, ',', 3)) return std::nullopt;
      return QStringLiteral("“%1”不是 R,G,B 形式的三个整数").arg(value);
    case ValueKind::Bands:
      if (ParseBands(text, option.choices)) return std::nullopt;
      return QStringLiteral("“%1”不是用逗号分开的 %2，也不是 none")
          .arg(value, ChoicesText(option.choices));
    case ValueKind::File:
      if (!text.empty()) return std::nullopt;
      return QStringLiteral("缺少文件名");
    case ValueKind::Flag:
      break;
  }
  return std::nullopt;
}

QString ValuePlaceholder(const OptionDefinition& option) {
  switch (option.type) {
    case ValueKind::Integer:
      return QStringLiteral("N");
    case ValueKind::Real:
      return QStringLiteral("X");
    case ValueKind::Choice: {
      QStringList names;
      for (const std::string& choice : option.choices) names << QString::fromStdString(choice);
      return names.join(QLatin1Char('|'));
    }
    case ValueKind::Range:
      return QStringLiteral("最小:最大");
    case ValueKind::Point:
      return QStringLiteral("列,行");
    case ValueKind::Colour:
      return QStringLiteral("R,G,B");
    case ValueKind::Bands:
      return QStringLiteral("子带,...");
    case ValueKind::File:
      return QStringLiteral("文件");
    case ValueKind::Flag:
      break;
  }
  return QString();
}

}  // namespace quno::cli
