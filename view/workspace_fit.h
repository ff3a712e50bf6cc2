// An image window inside the workspace.
#pragma once

class QMdiSubWindow;

namespace quno {

// Moves frame up and left as far as needed for it to lie inside the workspace and makes it no
// larger than the workspace; the view scrolls what does not fit. Before the workspace is shown
// (files named on the command line) this waits until it is. The window keeps inside a workspace
// that shrinks until it is moved or resized otherwise. A maximised or minimised window is left as
// it is.
void KeepInsideWorkspace(QMdiSubWindow& frame);

}  // namespace quno
