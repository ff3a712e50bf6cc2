#include "app/measurement_docks.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "view/measurement_panels.h"
#include "view/quno_view.h"

namespace quno {

namespace {

QDockWidget* AddDock(QMainWindow* frame, const QString& title, const QString& name,
                     QWidget* panel) {
  auto* dock = new QDockWidget(title, frame);
  dock->setObjectName(name);
  dock->setWidget(panel);
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  frame->addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->hide();
  return dock;
}

}  // namespace

MeasurementDocks::MeasurementDocks(QMainWindow* frame, QMdiArea* area)
    : QObject(frame), area_(area) {
  selection_ = new SelectionPanel;
  profile_ = new ProfilePanel;
  selectionDock_ =
      AddDock(frame, QStringLiteral("选区直方图"), QStringLiteral("selectionDock"), selection_);
  profileDock_ =
      AddDock(frame, QStringLiteral("直线剖面"), QStringLiteral("profileDock"), profile_);
  connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    // Without an active window (the frame inactive) the docks keep the last one.
    if (!window && !area_->subWindowList().isEmpty()) return;
    follow(window ? qobject_cast<CQUNOView*>(window->widget()) : nullptr);
  });
}

void MeasurementDocks::follow(CQUNOView* view) {
  if (view == view_) return;
  disconnect(marksConnection_);
  view_ = view;
  selection_->follow(view);
  profile_->follow(view);
  if (view)
    marksConnection_ =
        connect(view, &CQUNOView::marksChanged, this, &MeasurementDocks::showMarkedDocks);
  // Another window shows a dock for its marks but hides none: the workspace does not change width
  // (and tiled windows do not overflow it) as the user goes from window to window.
  hadSelection_ = view && view->marks().selection();
  hadLine_ = view && view->marks().line();
  if (hadSelection_) selectionDock_->show();
  if (hadLine_) profileDock_->show();
}

void MeasurementDocks::showMarkedDocks() {
  if (!view_) return;
  const bool selection = view_->marks().selection().has_value();
  const bool line = view_->marks().line().has_value();
  if (selection != hadSelection_) selectionDock_->setVisible(selection);
  if (line != hadLine_) profileDock_->setVisible(line);
  hadSelection_ = selection;
  hadLine_ = line;
}

}  // namespace quno
