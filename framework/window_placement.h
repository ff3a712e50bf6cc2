// Where top-level windows go on the screen: dialogs beside the window whose image they change,
// boxes no larger than the screen.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quno::fw {

// A window that the dialogs opened on it keep clear of where they can (an image window).
class DialogNeighbour {
 public:
  virtual ~DialogNeighbour() = default;
  // The part of the screen, in global coordinates, that a dialog should not cover; empty when
  // there is nothing to keep clear.
  virtual QRect AreaToKeepClear() const = 0;
};

// The screen's area for windows (without task bars and docks) where widget is, or the primary
// screen's.
QRect AvailableScreenArea(const QWidget* widget);

// The title bar and borders that the window system puts around a top-level window, as they are
// around the shown window of widget (without one, the active window); the style's own title bar
// and frame when no window shows them yet.
QMargins WindowDecoration(const QWidget* widget);

// The top left corner for a window of outer size (decoration included) on screen: beside
// keepClear where the screen has room for it (right of it, else left, below, above, aligned with
// its top or left edge), else where it covers least of keepClear. The window stays on the screen
// where it fits; a window larger than the screen keeps its top left corner on it.
QPoint PlaceBeside(QSize outer, const QRect& keepClear, const QRect& screen);

// Places a dialog window before it is shown: beside the area its parent keeps clear when the
// parent is a DialogNeighbour showing something, else centred on the parent's top-level window.
void PlaceDialogWindow(QWidget& dialog, const QWidget& parent);

}  // namespace quno::fw
