// The mouse in the image view: the context menu, and left clicks handed to the Hough dialog as
// its known point, in image coordinates; the marks' drags are in view_marks.cpp.
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "dialogs/hough_trans_dlg.h"
#include "framework/menu_template.h"
#include "res/hough_dlg_template.h"
#include "res/menus.h"
#include "res/resource.h"
#include "view/quno_view.h"

namespace quno {

// ---- Context menu ---------------------------------------------------------------------------

void CQUNOView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* popup = new QMenu(this);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  fw::ActionRegistry actions(popup);
  fw::FillMenu(popup, res::EditPopupMenu().front().items, actions);
  // Of cut, copy and paste the view handles copy, of what it shows.
  for (QAction* action : actions.all()) {
    const int id = fw::CommandId(action);
    action->setEnabled(id == res::ID_EDIT_COPY && ShowsImage());
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  }
  popup->popup(event->globalPos());
}

// ---- Mouse ----------------------------------------------------------------------------------

void CQUNOView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    OnLButtonDown(at);
    // The tool in hand makes or adjusts a mark (view_marks.cpp).
    marks_.press(CurrentMarkTool(), at, Placement());
  }
  QAbstractScrollArea::mousePressEvent(event);
}

// The Hough dialog takes each click as its known point, in image coordinates.
void CQUNOView::OnLButtonDown(QPoint point) {
  if (!m_pHoughDlg || !m_pHoughDlg->IsWindow()) return;
  const QPoint imagePoint = ImagePointAt(point);
  OnActivateView();
  // The click completes the dialog's line through a point: a step under that button's name.
  history_->Begin(m_pHoughDlg->GetDlgItemText(res::IDC_HOUGH_THROUGH_POINT));
  CommandStarts();
  m_pHoughDlg->OnViewClick(imagePoint.x(), imagePoint.y());
  history_->End();
  CommandEnded();
}

// The image is drawn zoomed at the origin of the scrolled area (paintEvent).
QPoint CQUNOView::ImagePointAt(QPoint viewportPoint) const {
  return zoom_.imagePointAt(viewportPoint +
                            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

}  // namespace quno
