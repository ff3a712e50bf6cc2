/*
 * Font size and line positions are computed afresh from the paint device's metrics at each paint;
 * nothing is cached. The size is settled first, against the widest line, and only then are the
 * lines placed, because their widths depend on it.
 */
#include "view/banner.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace quno {

namespace {

constexpr int kAreaWidth = 640;  // the start window's client width
constexpr int kMargin = 20;
constexpr double kPoints = 25.6;

struct Line {
  int x, y;
  const char* text;
};

const Line kLines[] = {
    {50, 100, "数字图像处理教学工作台"},
    {130, 140, "QUNO 1.0"},
    {50, 250, "打开一幅位图，在菜单中选择处理方法"},
    {150, 290, "（8 位灰度图像或 24 位彩色图像）"},
    {90, 350, "从“文件 → 打开”开始"},
};

QFont BannerFont(double points) {
  QFont font;
  font.setFamilies(
      {"Times New Roman", "Liberation Serif", "Noto Serif CJK SC", "Noto Sans CJK SC"});
  font.setPointSizeF(points);
  return font;
}

// Width of a line's text including any ink that overhangs its advance.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
  // QRect::right() is the last column inside the rectangle, so + 1 makes it comparable with an
  // advance.
  return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
}

int WidestLine(const QFont& font, const QPaintDevice* device) {
  const QFontMetrics metrics(font, device);
  int widest = 0;
  for (const Line& line : kLines)
    widest = std::max(widest, TextWidth(metrics, QString::fromUtf8(line.text)));
  return widest;
}

}  // namespace

BannerLayout LayOutBanner(const QPaintDevice* device) {
  constexpr int room = kAreaWidth - 2 * kMargin;
  double points = kPoints;
  QFont font = BannerFont(points);
  // Text does not scale exactly with its size: shrink in small steps until the widest line fits.
  for (int widest = WidestLine(font, device); widest > room && points > 6;
       widest = WidestLine(font, device)) {
    // Shrinks in proportion, but by at least half a point, so the loop ends even if the measured
    // width stops changing. With 600 pixels of room, a widest line of 750 takes 25.6 to 20.48; one
    // of 606 would give about 25.35, so 25.1 is used.
    points = std::min(points - 0.5, points * room / widest);
    font = BannerFont(points);
  }
  BannerLayout layout{font, {}};
  const QFontMetrics metrics(font, device);
  for (const Line& line : kLines) {
    const QString text = QString::fromUtf8(line.text);
    // The left margin wins: a line too wide even at the smallest size starts at 20 and runs past
    // the right one. A 500-pixel line meant for x = 150 moves to 120.
    const int x =
        std::max(kMargin, std::min(line.x, kAreaWidth - kMargin - TextWidth(metrics, text)));
    layout.lines.push_back({QPoint(x, line.y), text});
  }
  return layout;
}

void PaintBanner(QPainter& painter, const QRect& client) {
  painter.fillRect(client, QColor(0, 0, 255));
  painter.save();
  painter.setPen(QColor(255, 255, 0));
  const BannerLayout layout = LayOutBanner(painter.device());
  painter.setFont(layout.font);
  for (const BannerLine& line : layout.lines)
    painter.drawText(QRect(line.topLeft, QSize(2000, 200)), Qt::AlignLeft | Qt::AlignTop,
                     line.text);
  painter.restore();
}

}  // namespace quno
