// Option values as they are written on the command line, read by the rules of the program's
// dialogs: integers within the range of an int, decimal numbers (no "nan", "inf" or hexadecimal)
// taken as a 32-bit float with one rounding, whatever the locale.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/operation.h"

namespace quno::cli {

std::optional<int> ParseInteger(std::string_view text);
std::optional<float> ParseReal(std::string_view text);

// count integers separated by separator ("10:100", "255,0,0").
std::optional<std::vector<int>> ParseIntegers(std::string_view text, char separator, int count);

// The band names of a list ("right,below"); "none" is the empty list.
std::optional<std::vector<std::string>> ParseBands(std::string_view text,
                                                   const std::vector<std::string>& names);

// Why text is not a value of the option, or nothing when it is.
std::optional<QString> ValueProblem(const OptionDefinition& option, const std::string& text);

// How a value of the kind is written, for the help texts ("N", "X", "最小:最大", ...).
QString ValuePlaceholder(const OptionDefinition& option);

}  // namespace quno::cli
