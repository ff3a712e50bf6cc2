/*
 * Turns mouse, scroll and paint events of a view into a text signal. The event filter remembers
 * the last mouse position, refresh() maps it to an image pixel and formats the value, and show()
 * passes on only text that differs from the last.
 */
#include "view/pixel_readout.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "imagestore/imagestore.h"
#include "view/quno_view.h"

namespace quno {

QString PixelReadoutText(QPoint imagePoint) {
  PixelValue value;
  if (!ReadPixel(imagePoint.x(), imagePoint.y(), value)) return {};
  const QString where = QStringLiteral("x=%1, y=%2  ").arg(imagePoint.x()).arg(imagePoint.y());
  if (GetImageType() == kGrayImageType) return where + QStringLiteral("灰度=%1").arg(value.gray);
  return where + QStringLiteral("R=%1 G=%2 B=%3").arg(value.red).arg(value.green).arg(value.blue);
}

PixelReadout::PixelReadout(CQUNOView* view) : QObject(view), view_(view) {
  // Without tracking, Qt sends mouse moves only while a button is held down.
  view->viewport()->setMouseTracking(true);
  view->viewport()->installEventFilter(this);
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PixelReadout::refresh);
  connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &PixelReadout::refresh);
}

void PixelReadout::refresh() {
  // The banner and an image not yet shown have no pixels to read.
  if (!mouse_ || !view_->m_bLoaded) {
    show(QString());
    return;
  }
  show(PixelReadoutText(view_->ImagePointAt(*mouse_)));
}

bool PixelReadout::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      mouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
      refresh();
      break;
    case QEvent::Leave:
      mouse_.reset();
      refresh();
      break;
    // The filter runs before the viewport paints, which does no harm: the value comes from the
    // image store, not from the screen.
    case QEvent::Paint:
      // A new picture (an operation's result, another image) may show another value here.
      if (mouse_) refresh();
      break;
    default:
      break;
  }
  // The events are only observed; returning true would keep them from the view.
  return false;
}

void PixelReadout::show(const QString& text) {
  // Repaints and moves within one pixel often give the same text, and stop here.
  if (text == text_) return;
  text_ = text;
  emit changed(text_);
}

}  // namespace quno
