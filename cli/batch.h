// Running one operation over every input of a command line.
#pragma once

#include "cli/command_line.h"

namespace quno::cli {

// Exit codes.
constexpr int kAllSucceeded = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

// Runs invocation.operation on every input and writes each result; an input that fails is told
// on standard error with its name and reason and the others go on. Returns the exit code.
int RunBatch(const Invocation& invocation);

}  // namespace quno::cli
