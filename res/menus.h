// Menus and accelerators of the program.
#pragma once

#include <QKeySequence>
#include <utility>
#include <vector>

#include "framework/menu_template.h"

namespace quno::res {

// Shown while no image window is open.
const fw::MenuTemplate& MainFrameMenu();
// Shown while an image window is open.
const fw::MenuTemplate& ImageMenu();
// The right-click edit menu of the view.
const fw::MenuTemplate& EditPopupMenu();
// Shortcut keys and the commands they reach; a command may have more than one.
const std::vector<std::pair<int, QKeySequence>>& Accelerators();

// The toolbar buttons in order; 0 is a separator.
const std::vector<int>& ToolbarButtons();

}  // namespace quno::res
