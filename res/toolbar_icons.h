// The toolbar's own icons (the toolbar bitmap): new, open, save, cut, copy, paste, the selection,
// the line profile, crop and linked windows, print and about, drawn as vector shapes on a 16-unit
// grid, so that they are sharp at every size and look the same on every desktop. A disabled button
// gets its icon in faded gray.
#pragma once

#include <QIcon>

namespace quno::res {

// The icon of toolbar command id, or a null icon for a command without one.
QIcon ToolbarIcon(int id);

}  // namespace quno::res
