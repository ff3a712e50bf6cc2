// The "窗口" menu's part that the main frame handles: cascading and tiling the image windows, and
// the list of the open windows.
#pragma once

#include <QRect>
#include <Qt>
#include <vector>

class QMdiArea;
class QMenuBar;

namespace quno {

namespace fw {
class ActionRegistry;
class CommandMap;
}  // namespace fw

// "层叠", "左右平铺" and "上下平铺" on the windows of area.
void RegisterWindowArrangement(fw::CommandMap& commands, QMdiArea* area);

// The places of count windows tiled over area: side by side (Qt::Horizontal) or one above the
// other (Qt::Vertical), the pixels that do not divide evenly going to the first windows.
std::vector<QRect> TiledRects(const QRect& area, int count, Qt::Orientation orientation);

// Each time the menu of the bar that holds the "层叠" command opens, it lists the open windows
// after its commands ("1 coins.bmp", the active one checked); choosing one activates it.
void ListWindowsInMenu(QMenuBar* bar, const fw::ActionRegistry& actions, QMdiArea* area);

}  // namespace quno
