// Printing the view: what OnDraw paints, one screen pixel to a 96th of an inch, shrunk to fit the
// page when larger.
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "imagestore/imagestore.h"
#include "view/printer.h"
#include "view/quno_view.h"

namespace quno {

namespace {

constexpr double kScreenDpi = 96.0;

// The loaded size comes from the store, not from m_xsize and m_ysize, so it follows the store's
// current image.
QSize DrawingSize(const CQUNOView& view) {
  if (view.m_bLoaded) return QSize(GetXSize(), GetYSize());
  return view.viewport()->size();
}

}  // namespace

void CQUNOView::PrintTo(QPrinter& printer) {
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  const QRect page = painter.viewport();
  const QSize size = DrawingSize(*this);
  // Printer dots per screen pixel: 600 dpi gives 6.25, so 640 pixels take 4000 dots; a page 3000
  // dots wide lowers the scale to 4.6875. One factor for both axes keeps the proportions.
  double scale = printer.resolution() / kScreenDpi;
  if (size.width() > 0 && size.height() > 0)
    scale = std::min(
        {scale, page.width() / double(size.width()), page.height() / double(size.height())});
  painter.scale(scale, scale);
  // Set after scaling, so the clip is in unscaled drawing pixels.
  painter.setClipRect(QRect(QPoint(0, 0), size));
  OnDraw(painter);
}

void CQUNOView::OnFilePrint() {
  QPrintDialog dialog(&SharedPrinter(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(SharedPrinter());
}

void CQUNOView::OnFilePrintDirect() {
  PrintTo(SharedPrinter());
}

void CQUNOView::OnFilePrintPreview() {
  QPrintPreviewDialog preview(&SharedPrinter(), this);
  preview.setWindowTitle(QStringLiteral("打印预览"));
  // Emitted during exec(), again whenever the preview needs its pages redrawn, so PrintTo must be
  // repeatable.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { PrintTo(*printer); });
  preview.exec();
}

}  // namespace quno
