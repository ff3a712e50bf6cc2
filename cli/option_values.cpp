/*
 * Puts the rules for option values into Qt text for the command line: ValueProblem passes on the
 * verdict of the operations' own check, and ValuePlaceholder picks the pattern shown in help by
 * the option's type.
 */
#include "cli/option_values.h"

#include <QStringList>

#include "operations/parameter_values.h"

namespace quno::cli {

std::optional<QString> ValueProblem(const OptionDefinition& option, const std::string& text) {
  // Without quno:: the call would also find this very function.
  if (const std::optional<std::string> problem = quno::ValueProblem(option, text))
    return QString::fromStdString(*problem);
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
      // The choices "below" and "above" give "below|above".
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
    // A flag has no value to write, so its placeholder is empty.
    case ValueKind::Flag:
      break;
  }
  return QString();
}

}  // namespace quno::cli
