// The smallest an image window may be: its title bar shows the title (up to a length) and its
// buttons, and a strip of the view shows below it, however small the image.
#pragma once

#include <QSize>

class QMdiSubWindow;

namespace quno {

QSize MinimumFrameSize(const QMdiSubWindow& frame);

// Keeps frame at least at its minimum size, now and whenever the user resizes it.
void KeepMinimumFrameSize(QMdiSubWindow& frame);

}  // namespace quno
