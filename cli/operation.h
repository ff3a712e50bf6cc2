// What an operation of quno-cli is: its description in the operations' table (its name, menu,
// image, result and options with their defaults). Every operation runs through the operations'
// execution (operations/execution.h); quno-cli reads the files and writes the results.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "operations/parameters.h"

namespace quno::cli {

// Options are the parameters of the operations' table (operations/parameters.h).
using OptionDefinition = Parameter;
using ValueKind = ParameterType;
using OutputKind = ResultKind;

struct Operation {
  std::string name;
  std::string menu;                // the program's menu the operation comes from
  std::string summary;             // one line
  std::string details;             // more lines for OPERATION --help; may be empty
  std::optional<ImageKind> input;  // none: either kind, read as gray
  OutputKind output;
  std::vector<OptionDefinition> options;
};

const std::vector<Operation>& Operations();
const Operation* FindCliOperation(const std::string& name);

}  // namespace quno::cli
