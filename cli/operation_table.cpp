// quno-cli's operations: the operations' table (operations/parameters.h), in the order of the
// program's menus. Help texts and option checking come from here; the runs from the operations'
// execution.
#include <algorithm>
#include <string>

#include "cli/operation.h"

namespace quno::cli {

namespace {

std::vector<Operation> BuildTable() {
  std::vector<Operation> table;
  for (const OperationDescription& d : OperationTable())
    table.push_back({d.name, d.menu, d.summary, d.details, d.input, d.result, d.parameters});
  return table;
}

}  // namespace

// Returns the same vector on every call, and nothing changes it after it is built. Pointers to an
// entry or to its options therefore stay valid until the program ends, which an Arguments built on
// an entry's options depends on, as it keeps only a pointer.
const std::vector<Operation>& Operations() {
  // Built on the first call, and only once even if threads arrive together. That first call must
  // not come from the static initialiser of another source file, because the shared options above
  // might not exist yet.
  static const std::vector<Operation> table = BuildTable();
  return table;
}

const Operation* FindCliOperation(const std::string& name) {
  const std::vector<Operation>& table = Operations();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Operation& operation) {
    return operation.name == name;
  });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace quno::cli
