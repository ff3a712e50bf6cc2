// Repainting a window: the framework's way of marking its client area invalid.
#pragma once

class QWidget;

namespace quno::fw {

// Marks the whole client area of a window for repainting, background included. For a scrolling
// view the client area is its viewport.
void InvalidateWindow(QWidget* window);

}  // namespace quno::fw
