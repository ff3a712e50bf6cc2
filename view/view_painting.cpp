// Painting the image view and fitting and scrolling it: the store's display bitmap (or the held
// image, or the start banner) drawn at the zoom, and the scroll range over the whole image.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "framework/invalidate.h"
#include "imagestore/imagestore.h"
#include "view/banner.h"
#include "view/frame_minimum.h"
#include "view/quno_view.h"
#include "view/workspace_fit.h"

namespace quno {

// ---- Painting -------------------------------------------------------------------------------

void CQUNOView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.save();
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  if (ShowsImage() && !zoom_.isActualSize()) {
    painter.scale(zoom_.factor(), zoom_.factor());
    // Enlarged pixels stay sharp squares; a reduced image is averaged rather than thinned out.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_.factor() < 1.0);
  }
  OnDraw(painter);
  if (m_bLoaded) PaintRegionOutline(painter);
  painter.restore();
  // Over the image, in screen pixels: the pixel values at high zoom (pixel_values.cpp), then the
  // marks (view_marks.cpp); printing draws the image alone.
  PaintPixelValues(painter);
  PaintOverlay(painter);
}

void CQUNOView::OnDraw(QPainter& painter) {
  if (!document_) return;
  if (!m_bLoaded) {
    DrawBanner(painter);
    return;
  }
  const bool current = HoldsCurrentImage();
  if (current ? GetXSize() <= 0 || GetYSize() <= 0 : held_.empty()) {
    // Compositing before its dialog has loaded an image: the workspace's ground says that nothing
    // is shown yet, where a white page would pass for a white image.
    painter.fillRect(
        viewport()->rect().translated(horizontalScrollBar()->value(), verticalScrollBar()->value()),
        palette().brush(QPalette::Dark));
    return;
  }
  if (!current) {
    painter.drawImage(QPoint(0, 0), held_.picture());
    return;
  }
  if (CDib* dib = GetDib()) {
    dib->UsePalette(&painter, false);
    dib->Draw(&painter, QPoint(0, 0), QSize(GetXSize(), GetYSize()));
  }
}

void CQUNOView::DrawBanner(QPainter& painter) {
  PaintBanner(painter, viewport()->rect().translated(horizontalScrollBar()->value(),
                                                     verticalScrollBar()->value()));
}

// ---- Scrolling and fitting ------------------------------------------------------------------

void CQUNOView::FitToImage(int xsize, int ysize) {
  // The scroll range covers the whole image, so that its last row and column can be scrolled into
  // view when the window is smaller than the image.
  scrollSize_ = QSize(std::max(xsize, 0), std::max(ysize, 0));
  // The window is fitted to the image as it is, one pixel to a screen pixel.
  zoom_.setActualSize();
  emit zoomChanged();
  const QMargins frame = contentsMargins();
  QSize wanted(xsize + frame.left() + frame.right(), ysize + frame.top() + frame.bottom());
  auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (subWindow) {
    // The frame's margins hold its border and title bar, whether or not it is shown yet.
    const QMargins border = subWindow->contentsMargins();
    const QSize frameSize =
        wanted + QSize(border.left() + border.right(), border.top() + border.bottom());
    if (!subWindow->isMaximized()) subWindow->resize(frameSize);
    // A tiny image still gets a window with its title and buttons; the image stays at the top
    // left of the view.
    KeepMinimumFrameSize(*subWindow);
    // A large image opens in a window inside the workspace; the view scrolls the rest.
    KeepInsideWorkspace(*subWindow);
  } else {
    resize(wanted);
  }
  UpdateScrollBars();
}

void CQUNOView::UpdateScrollBars() {
  // Whether a bar is needed is judged on the viewport without bars, not on the present one: a
  // bar shown once would otherwise keep itself by taking room from an image that fits. A bar in
  // one direction takes room from the other, which may then need a bar too.
  const QSize whole = maximumViewportSize();
  const QSize content = zoom_.contentSize(scrollSize_);
  QSize page = whole;
  for (int pass = 0; pass < 2; ++pass) {
    const bool needH = content.width() > page.width();
    const bool needV = content.height() > page.height();
    page = whole - QSize(needV ? verticalScrollBar()->sizeHint().width() : 0,
                         needH ? horizontalScrollBar()->sizeHint().height() : 0);
  }
  horizontalScrollBar()->setRange(0, std::max(0, content.width() - page.width()));
  verticalScrollBar()->setRange(0, std::max(0, content.height() - page.height()));
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setPageStep(page.height());
  horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 100));
  verticalScrollBar()->setSingleStep(std::max(1, page.height() / 100));
}

void CQUNOView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void CQUNOView::scrollContentsBy(int, int) {
  viewport()->update();
  LeadView();
}

void CQUNOView::Invalidate() {
  fw::InvalidateWindow(this);
}

}  // namespace quno
