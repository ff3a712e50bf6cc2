/*
 * Closing hinges on the view: a false SaveModified() ignores the event, while a frame without a
 * CQUNOView closes unasked.
 */
#include "app/child_frame.h"

#include <QCloseEvent>

#include "view/quno_view.h"

namespace quno {

CQUNOView* CChildFrame::view() const {
  return qobject_cast<CQUNOView*>(widget());
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (CQUNOView* shown = view(); shown && !shown->SaveModified()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace quno
