#include "view/workspace_fit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <algorithm>

namespace quno {

namespace {

void FitInto(QMdiSubWindow& frame, const QMdiArea& area) {
  if (frame.isMaximized() || frame.isMinimized()) return;
  // The workspace without the scroll bars that a window larger than it may have called up.
  const QSize room = area.maximumViewportSize();
  const QSize size = frame.size().boundedTo(room);
  const QPoint at(std::clamp(frame.x(), 0, std::max(0, room.width() - size.width())),
                  std::clamp(frame.y(), 0, std::max(0, room.height() - size.height())));
  frame.setGeometry(QRect(at, size));
}

}  // namespace

void KeepInsideWorkspace(QMdiSubWindow& frame) {
  QMdiArea* area = frame.mdiArea();
  if (!area) return;
  if (area->isVisible()) {
    FitInto(frame, *area);
    return;
  }
  // The workspace places and sizes its windows when it is shown: fit after that.
  QMetaObject::invokeMethod(
      &frame,
      [&frame] {
        if (QMdiArea* shown = frame.mdiArea(); shown && shown->isVisible()) FitInto(frame, *shown);
      },
      Qt::QueuedConnection);
}

}  // namespace quno
