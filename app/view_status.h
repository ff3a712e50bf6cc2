// The status bar's panes for the active image window: the numbers its last operation chose, its
// marks (the selection, the profile line) or how its compared picture came about, the pixel under
// the mouse with its value, and the zoom factor.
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
  QLabel* marksPane() const { return marks_; }

 private:
  void follow(CQUNOView* view);
  void showZoom();
  void showMarks();
  void showChosen(const QString& text);

  QMdiArea* area_;
  QLabel* chosen_;
  QLabel* readout_;
  QLabel* zoom_;
  QLabel* marks_;
  QPointer<CQUNOView> view_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace quno
