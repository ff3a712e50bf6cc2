// quno-cli run: the steps of a script (operations/step_script.h) on every input, in one process,
// as the exported shell script runs them one quno-cli command at a time.
#pragma once

#include "cli/command_line.h"

namespace quno::cli {

// Reads invocation.script and runs its steps on every input; a script that cannot be read is a
// usage error naming its line, a step that fails on an input is told with the input's name and
// the step's line. Returns the exit code.
int RunScript(const Invocation& invocation);

}  // namespace quno::cli
