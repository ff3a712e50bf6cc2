// The selectable looks of the main frame, as Qt styles and palettes.
#pragma once

namespace quno {

// Whether id is one of the looks 205 .. 219.
bool IsLook(int id);
// Installs the style and palette of look id for the whole application.
void ApplyLook(int id);

}  // namespace quno
