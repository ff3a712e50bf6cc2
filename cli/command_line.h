// Reading quno-cli's command line: the operation, its options, the inputs and the output; or
// "run" with a script of steps (operations/step_script.h), the inputs and the output.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "cli/operation.h"

namespace quno::cli {

struct Invocation {
  enum class Request { Run, GeneralHelp, OperationHelp, RunScript, ScriptHelp };
  Request request = Request::GeneralHelp;
  const Operation* operation = nullptr;        // none for "run"
  QString script;                              // run: the script's file
  std::map<std::string, std::string> options;  // name without "--" -> value ("" for a flag)
  QStringList inputs;
  QString output;  // -o; empty when not given
  QString format;  // --format; empty when not given
  int jobs = 0;    // -j: inputs worked on at once; 0 when not given (the hardware's threads)
};

// The word that runs a script instead of an operation.
inline constexpr const char* kRunCommand = "run";

// Reads the arguments after the program's name. False with the reason in error on a usage
// error; invocation.operation is then the operation named, if any, for pointing to its help, and
// invocation.request RunScript for "run".
bool ParseCommandLine(const std::vector<std::string>& arguments, Invocation& invocation,
                      QString& error);

}  // namespace quno::cli
