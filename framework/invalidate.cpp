/*
 * Schedules a repaint through Qt's update(), which merges repeated calls; a null window is
 * ignored.
 */
#include "framework/invalidate.h"

#include <QAbstractScrollArea>

namespace quno::fw {

void InvalidateWindow(QWidget* window) {
  if (!window) return;
  if (auto* scrolling = qobject_cast<QAbstractScrollArea*>(window))
    scrolling->viewport()->update();
  else
    window->update();
}

}  // namespace quno::fw
