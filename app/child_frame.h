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
};

}  // namespace quno
