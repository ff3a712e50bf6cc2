// Option values as they are written on the command line, checked by the rules of the operations'
// parameters (operations/parameter_values.h), in quno-cli's words.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "cli/operation.h"

namespace quno::cli {

// Why text is not a value of the option, or nothing when it is.
std::optional<QString> ValueProblem(const OptionDefinition& option, const std::string& text);

// How a value of the kind is written, for the help texts ("N", "X", "最小:最大", ...).
QString ValuePlaceholder(const OptionDefinition& option);

}  // namespace quno::cli
