// The status bar's panes for the active image window: the numbers its last operation chose, the
// pixel under the mouse with its value, and the zoom factor.
#pragma once

#include <QObject>
#include <QPointer>

class QLabel;
class QMdiArea;
class QStatusBar;

namespace quno {

class CQUNOView;

class ViewStatusPanes : public QObject {
  Q_OBJECT
 public:
  // Adds the panes to the bar (before the indicators, when made first) and follows the area's
  // active window.
  ViewStatusPanes(QStatusBar* bar, QMdiArea* area);

  QLabel* chosenPane() const { return chosen_; }
  QLabel* readoutPane() const { return readout_; }
  QLabel* zoomPane() const { return zoom_; }

 private:
  void follow(CQUNOView* view);
  void showZoom();

  QMdiArea* area_;
  QLabel* chosen_;
  QLabel* readout_;
  QLabel* zoom_;
  QPointer<CQUNOView> view_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace quno
