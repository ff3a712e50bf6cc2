// The memory the dialogs give the recipes: every allocation through the store's checks
// (imagestore/allocation.h), so that a dialog short of memory tells the user and changes nothing.
#pragma once

#include "operations/memory.h"

namespace quno {

MemoryPolicy& CheckedMemory();

}  // namespace quno
