#include "view/workspace_fit.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>

namespace quno {

namespace {

// Keeps a fitted window inside its workspace while the workspace shrinks (a main frame maximised
// by the window manager after it was shown), until the window is moved or resized otherwise.
class WorkspaceFit : public QObject {
 public:
  explicit WorkspaceFit(QMdiSubWindow& frame) : QObject(&frame), frame_(frame) {}

  void fit() {
    QMdiArea* area = frame_.mdiArea();
    if (!area || !area->isVisible() || frame_.isMaximized() || frame_.isMinimized()) return;
    if (area->viewport() != watched_) {
      if (watched_) watched_->removeEventFilter(this);
      watched_ = area->viewport();
      watched_->installEventFilter(this);
    }
    // The workspace without the scroll bars that a window larger than it may have called up.
    const QSize room = area->maximumViewportSize();
    const QSize size = frame_.size().boundedTo(room);
    const QPoint at(std::clamp(frame_.x(), 0, std::max(0, room.width() - size.width())),
                    std::clamp(frame_.y(), 0, std::max(0, room.height() - size.height())));
    frame_.setGeometry(QRect(at, size));
    fitted_ = frame_.geometry();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == watched_ && event->type() == QEvent::Resize && frame_.geometry() == fitted_)
      fit();
    return false;
  }

 private:
  QMdiSubWindow& frame_;
  QPointer<QWidget> watched_;
  QRect fitted_;
};

}  // namespace

void KeepInsideWorkspace(QMdiSubWindow& frame) {
  WorkspaceFit* fit = nullptr;
  for (QObject* child : frame.children())
    if (!fit) fit = dynamic_cast<WorkspaceFit*>(child);
  if (!fit) fit = new WorkspaceFit(frame);
  if (frame.mdiArea() && frame.mdiArea()->isVisible()) {
    fit->fit();
    return;
  }
  // The workspace places and sizes its windows when it is shown: fit after that.
  QMetaObject::invokeMethod(
      fit, [fit] { fit->fit(); }, Qt::QueuedConnection);
}

}  // namespace quno
