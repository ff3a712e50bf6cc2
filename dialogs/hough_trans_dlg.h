// The modeless Hough dialog: the strongest straight line of a binary image, or the strongest line
// through a point that the user clicks in the view.
#pragma once

#include <QWidget>
#include <functional>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"

namespace quno {

class CHoughTransDlg : public fw::Dialog {
 public:
  // The view owns one object for its whole life and creates the window on each command.
  explicit CHoughTransDlg(QWidget* view);

  // The view reports every left-button press while the window exists, in image coordinates
  // (column, row). While the dialog waits for its known point, a press at a column and row above
  // 0 ends the wait and runs the transform through that point; other presses are only stored.
  void OnViewClick(int x, int y);

  // Whether "过已知点Hough变换" is waiting for the user to click the known point in the view.
  bool IsWaitingForClick() const { return m_waitingForClick; }
  // Told whenever the wait begins or ends, so that the view can show that it expects a click.
  void SetWaitObserver(std::function<void(bool waiting)> observer);

  QWidget* m_pView;
  // The last point clicked in the view while the window exists.
  int m_clickX = 0;
  int m_clickY = 0;

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnGeneral();
  void OnThroughPoint();
  void RunThroughPoint();
  void SetWaiting(bool waiting);
  PlaneView Input() const;

  Plane m_pOutput;
  StoreSnapshot m_snapshot;
  // The wait is a state, not a loop: nothing runs while the dialog waits, and a closed window or
  // a closed view simply ends it.
  bool m_waitingForClick = false;
  std::function<void(bool)> m_waitObserver;
};

}  // namespace quno
