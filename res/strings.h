// The string table: status-bar prompts ("prompt\ntooltip") and the application's texts.
#pragma once

#include <QString>

namespace quno::res {

// The text of string id, or an empty string.
QString LoadString(int id);
// The status-bar part of a command prompt (before "\n").
QString StatusPrompt(int id);
// The tooltip part of a command prompt (after "\n"), or an empty string.
QString Tooltip(int id);

}  // namespace quno::res
