// The docks of the main frame that measure the active image window's marks: "选区直方图" (the
// selection's histogram and statistics) and "直线剖面" (the samples along the line). A dock
// comes up when its mark is made (or a window with the mark becomes active) and goes when the
// mark is taken back in the window it follows.
#pragma once

#include <QObject>
#include <QPointer>

class QDockWidget;
class QMainWindow;
class QMdiArea;

namespace quno {

class CQUNOView;
class ProfilePanel;
class SelectionPanel;

class MeasurementDocks : public QObject {
  Q_OBJECT
 public:
  MeasurementDocks(QMainWindow* frame, QMdiArea* area);

  QDockWidget* selectionDock() const { return selectionDock_; }
  QDockWidget* profileDock() const { return profileDock_; }
  SelectionPanel* selectionPanel() const { return selection_; }
  ProfilePanel* profilePanel() const { return profile_; }

 private:
  void follow(CQUNOView* view);
  // Shows a dock when the followed window's mark appears, hides it when the mark goes.
  void showMarkedDocks();

  QMdiArea* area_;
  QDockWidget* selectionDock_;
  QDockWidget* profileDock_;
  SelectionPanel* selection_;
  ProfilePanel* profile_;
  QPointer<CQUNOView> view_;
  QMetaObject::Connection marksConnection_;
  bool hadSelection_ = false;
  bool hadLine_ = false;
};

}  // namespace quno
