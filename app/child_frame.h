// The frame of an image window in the workspace.
#pragma once

#include <QMdiSubWindow>

namespace quno {

class CQUNOView;

// The frame of one image window; it holds one view.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit CChildFrame(QWidget* parent = nullptr) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
  }
  CQUNOView* view() const;

 protected:
  // A window whose image differs from its file asks first; it stays open when the user cancels.
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace quno
