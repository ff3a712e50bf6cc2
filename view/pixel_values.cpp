// The values of the pixels written on them when the view is zoomed in far enough to read them:
// the gray level on a gray image, R, G and B on three lines on any other, each in black or white,
// whichever stands out from the pixel.
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "view/quno_view.h"

namespace quno {

namespace {

// A pixel this many screen pixels wide holds three lines of three digits in a font that can
// still be read.
constexpr int kPixelValuesFrom = 28;

struct ShownPixel {
  int red = 0, green = 0, blue = 0;
  int gray = 0;
};

// The largest font, in pixels, in which lines lines of "255" fit into a cell.
QFont FittingFont(QFont font, int cell, int lines) {
  for (int size = cell / lines; size > 4; --size) {
    font.setPixelSize(size);
    const QFontMetrics metrics(font);
    if (metrics.height() * lines <= cell - 2 &&
        metrics.horizontalAdvance(QStringLiteral("255")) <= cell - 4)
      return font;
  }
  font.setPixelSize(4);
  return font;
}

}  // namespace

void CQUNOView::PaintPixelValues(QPainter& painter) const {
  if (!ShowsImage() || zoom_.denominator() != 1 || zoom_.numerator() < kPixelValuesFrom) return;
  const bool current = HoldsCurrentImage();
  const QImage* held = current ? nullptr : &held_.picture();
  const QSize image = current ? QSize(GetXSize(), GetYSize()) : held->size();
  const bool gray = (current ? GetImageType() : held_.type()) == kGrayImageType;
  const int cell = zoom_.numerator();
  const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRect shown = viewport()->rect().translated(scroll);
  const int firstColumn = std::max(0, shown.left() / cell);
  const int firstRow = std::max(0, shown.top() / cell);
  const int lastColumn = std::min(image.width() - 1, shown.right() / cell);
  const int lastRow = std::min(image.height() - 1, shown.bottom() / cell);

  painter.save();
  painter.resetTransform();
  painter.setFont(FittingFont(font(), cell, gray ? 1 : 3));
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = firstColumn; x <= lastColumn; ++x) {
      ShownPixel pixel;
      if (current) {
        PixelValue value;
        if (!ReadPixel(x, y, value)) continue;
        pixel = {value.red, value.green, value.blue, value.gray};
      } else {
        const QRgb colour = held->pixel(x, y);
        pixel = {qRed(colour), qGreen(colour), qBlue(colour), 0};
        pixel.gray = GrayLevelOf(pixel.red, pixel.green, pixel.blue);
      }
      const int luminance = GrayLevelOf(pixel.red, pixel.green, pixel.blue);
      painter.setPen(luminance >= 128 ? Qt::black : Qt::white);
      const QRect area(x * cell - scroll.x(), y * cell - scroll.y(), cell, cell);
      const QString text =
          gray ? QString::number(pixel.gray)
               : QStringLiteral("%1\n%2\n%3").arg(pixel.red).arg(pixel.green).arg(pixel.blue);
      painter.drawText(area, Qt::AlignCenter, text);
    }
  }
  painter.restore();
}

}  // namespace quno
