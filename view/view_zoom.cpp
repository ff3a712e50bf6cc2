// Zooming the image view (the "查看" commands and Ctrl + wheel), where on the screen it shows its
// image, and the copy command (what it copies is in view_marks.cpp).
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "imagestore/imagestore.h"
#include "res/resource.h"
#include "view/pixel_readout.h"
#include "view/quno_view.h"

namespace quno {

namespace {

// One notch of a mouse wheel; touchpads send smaller steps that add up.
constexpr int kWheelStep = 120;

}  // namespace

void CQUNOView::RegisterViewCommands() {
  const auto centre = [this] { return viewport()->rect().center(); };
  commands_.on(res::ID_VIEW_ZOOM_IN, [this, centre] { ZoomStep(true, centre()); });
  commands_.on(res::ID_VIEW_ZOOM_OUT, [this, centre] { ZoomStep(false, centre()); });
  commands_.on(res::ID_VIEW_ACTUAL_SIZE, [this, centre] {
    if (ShowsImage()) ZoomAbout(ViewZoom(), centre());
  });
  commands_.on(res::ID_VIEW_FIT_WINDOW, [this] {
    if (!ShowsImage()) return;
    ViewZoom fitted;
    fitted.fitInto(QSize(GetXSize(), GetYSize()), maximumViewportSize());
    ZoomAbout(fitted, QPoint(0, 0));
  });
  commands_.on(res::ID_EDIT_COPY, [this] { OnEditCopy(); });
}

bool CQUNOView::ShowsImage() const {
  return m_bLoaded && GetXSize() > 0 && GetYSize() > 0;
}

QString CQUNOView::ZoomText() const {
  return ShowsImage() ? zoom_.text() : QString();
}

void CQUNOView::ZoomStep(bool in, QPoint anchor) {
  if (!ShowsImage()) return;
  ViewZoom next = zoom_;
  if (in ? next.zoomIn() : next.zoomOut()) ZoomAbout(next, anchor);
}

void CQUNOView::ZoomAbout(const ViewZoom& zoom, QPoint anchor) {
  // The centre of the pixel under the anchor goes to the anchor's screen pixel: enlarged, the
  // anchor then lies inside the same image pixel (unless the scroll range stops it).
  const QPointF pixel = QPointF(ImagePointAt(anchor)) + QPointF(0.5, 0.5);
  zoom_ = zoom;
  UpdateScrollBars();
  const QPointF content = zoom_.contentPointOf(pixel);
  horizontalScrollBar()->setValue(static_cast<int>(std::floor(content.x())) - anchor.x());
  verticalScrollBar()->setValue(static_cast<int>(std::floor(content.y())) - anchor.y());
  viewport()->update();
  readout_->refresh();
  emit zoomChanged();
  LeadView();
}

void CQUNOView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  event->accept();
  wheelAngle_ += event->angleDelta().y();
  const QPoint anchor = event->position().toPoint();
  for (; wheelAngle_ >= kWheelStep; wheelAngle_ -= kWheelStep) ZoomStep(true, anchor);
  for (; wheelAngle_ <= -kWheelStep; wheelAngle_ += kWheelStep) ZoomStep(false, anchor);
}

QRect CQUNOView::AreaToKeepClear() const {
  if (!ShowsImage()) return {};
  const QRect shown(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRect image = QRect(shown.topLeft() - scroll, zoom_.contentSize(scrollSize_)) & shown;
  const QWidget* window = parentWidget() ? parentWidget() : this;
  QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
  // A window larger than its image (maximised, or enlarged by the user) gives the room beside
  // the image to the dialog.
  if (image.right() < shown.right()) area.setRight(image.right());
  if (image.bottom() < shown.bottom()) area.setBottom(image.bottom());
  if (const QWidget* workspace = window->parentWidget())
    area &= QRect(workspace->mapToGlobal(QPoint(0, 0)), workspace->size());
  return area;
}

}  // namespace quno
