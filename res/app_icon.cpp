/*
 * Paints the icon with QPainter instead of loading an image; both public functions go through
 * DrawIcon, so a change there shows at every size.
 */
#include "res/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace quno::res {

namespace {

QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap holds undefined pixels, and the corners outside the rounded rectangle are never
  // painted over.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ramp(0, 0, size, size);
  ramp.setColorAt(0, QColor(0, 0, 255));
  ramp.setColorAt(1, QColor(20, 20, 20));
  painter.setBrush(ramp);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
  QFont font;
  font.setBold(true);
  // Integer arithmetic: 16 gives 12 pixels and 48 gives 36. A size of 1 would give 0, which is not
  // a valid font size in Qt.
  font.setPixelSize(size * 3 / 4);
  painter.setFont(font);
  // Text is drawn with the pen, which is still NoPen from the borderless rectangle.
  painter.setPen(QColor(255, 255, 0));
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("Q"));
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(DrawIcon(size));
  return icon;
}

QPixmap AppIconPixmap(int size) {
  return DrawIcon(size);
}

}  // namespace quno::res
