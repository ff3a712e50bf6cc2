// The help texts of quno-cli, made from the table of operations.
#pragma once

#include <QString>

#include "cli/operation.h"

namespace quno::cli {

// Every operation under the menu it comes from, the common options and the exit codes.
QString GeneralHelp();

// One operation: what it does, the image it takes, what it writes, its options and defaults.
QString OperationHelp(const Operation& operation);

// quno-cli run: the script's format, its inputs and outputs.
QString ScriptHelp();

// The usage lines, for a usage error.
QString UsageLines();

}  // namespace quno::cli
