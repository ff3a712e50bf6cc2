/*
 * Computes the coordinates of a line-profile plot and paints them. LayoutProfilePlot sets the
 * sample count and the curves' rectangle first, because it places ticks, grid lines and labels
 * through xOf and yOf, which read both. PaintProfilePlot maps the samples through the same two
 * functions, so curves, grid and mark agree, and indexAt inverts xOf for a pixel column. A layout
 * that is not drawn holds no ticks, grid or labels, and painting it only whitens its rectangle.
 */
#include "drawing/profile_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quno {

namespace {

constexpr int kTopMargin = 8;
constexpr int kRightMargin = 10;
constexpr int kTickLength = 4;
constexpr int kLabelGap = 4;
constexpr int kMinPlotWidth = 40;
constexpr int kMinPlotHeight = 40;
constexpr int kValueLabels[] = {0, 50, 100, 150, 200, 250};
// From this spacing on, each sample is drawn as a dot on its curve as well.
constexpr double kDotSpacing = 6.0;

int Digits(int value) {
  return static_cast<int>(QString::number(value).size());
}

// The smallest step of 1, 2, 5, 10, 20, 50, ... that leaves room for every label: each takes the
// width of the last index's digits and as much again between labels.
int LabelStep(int count, int width, const LabelMetrics& metrics) {
  // For 256 samples, 7-pixel digits and a width of 400, each label needs 2 * 3 * 7 = 42 pixels.
  // Step 20 gives 13 labels (546 pixels), step 50 gives 6 (252 pixels), so 50 is returned.
  const int labelRoom = 2 * std::max(Digits(count - 1), 1) * metrics.digitWidth;
  for (long long magnitude = 1;; magnitude *= 10)
    for (const long long factor : {1, 2, 5}) {
      const long long step = factor * magnitude;
      const long long labels = (count - 1) / step + 1;
      // The second condition ends the search in a plot too narrow for even one label; index 0 is
      // then the only one labelled.
      if (labels * labelRoom <= width || step >= count) return static_cast<int>(step);
    }
}

}  // namespace

double ProfilePlotLayout::xOf(int index) const {
  // A single sample sits in the middle, which also avoids dividing by count - 1 = 0.
  if (count <= 1) return plot.left() + (plot.width() - 1) / 2.0;
  return plot.left() + static_cast<double>(index) * (plot.width() - 1) / (count - 1);
}

double ProfilePlotLayout::yOf(double value) const {
  // Pixel rows grow downward, so larger values are subtracted from the bottom edge. At a height of
  // 256 each value has its own row.
  return plot.bottom() - value * (plot.height() - 1) / 255.0;
}

int ProfilePlotLayout::indexAt(double x) const {
  if (count <= 0) return -1;
  if (count == 1) return std::abs(x - xOf(0)) <= plot.width() / 2.0 ? 0 : -1;
  const double spacing = static_cast<double>(plot.width() - 1) / (count - 1);
  const double position = (x - plot.left()) / spacing;
  // With samples 4 pixels apart, one pixel left of the plot is position -0.25 and still gives
  // index 0; two pixels left is -0.5, which llround takes to -1, outside.
  const long long nearest = std::llround(position);
  return nearest < 0 || nearest >= count || std::abs(position - nearest) > 0.5
             ? -1
             : static_cast<int>(nearest);
}

ProfilePlotLayout LayoutProfilePlot(const QRect& client, int count, const LabelMetrics& metrics) {
  ProfilePlotLayout p;
  p.count = count;
  // Leaves room for three digits, the widest value label. With 7-pixel digits the plot starts 33
  // pixels in and "100" starts 4 pixels in.
  const int left = client.left() + 3 * metrics.digitWidth + kTickLength + 2 * kLabelGap;
  const int bottom = client.bottom() - metrics.height - kTickLength - kLabelGap;
  p.plot =
      QRect(QPoint(left, client.top() + kTopMargin), QPoint(client.right() - kRightMargin, bottom));
  p.drawn = count > 0 && p.plot.width() >= kMinPlotWidth && p.plot.height() >= kMinPlotHeight;
  if (!p.drawn) return p;

  for (const int value : kValueLabels) {
    const int y = static_cast<int>(std::lround(p.yOf(value)));
    p.ticks.push_back({QPoint(p.plot.left() - kTickLength, y), QPoint(p.plot.left(), y)});
    // The line for 0 would coincide with the bottom of the frame.
    if (value > 0) p.grid.push_back({QPoint(p.plot.left(), y), QPoint(p.plot.right() + 1, y)});
    const QString text = QString::number(value);
    // Beside its tick, the baseline a third of the text's height below it.
    p.yLabels.push_back({text, QPoint(p.plot.left() - kTickLength - kLabelGap -
                                          static_cast<int>(text.size()) * metrics.digitWidth,
                                      y + metrics.height / 3)});
  }
  p.xStep = LabelStep(count, p.plot.width(), metrics);
  for (int index = 0; index < count; index += p.xStep) {
    const int x = static_cast<int>(std::lround(p.xOf(index)));
    p.ticks.push_back(
        {QPoint(x, p.plot.bottom() + 1), QPoint(x, p.plot.bottom() + 1 + kTickLength)});
    if (index > 0) p.grid.push_back({QPoint(x, p.plot.top()), QPoint(x, p.plot.bottom() + 1)});
    const QString text = QString::number(index);
    p.xLabels.push_back({text, QPoint(x - static_cast<int>(text.size()) * metrics.digitWidth / 2,
                                      client.bottom() - metrics.height / 4)});
  }
  return p;
}

void PaintProfilePlot(QPainter& painter, const ProfilePlotLayout& layout,
                      const std::vector<std::vector<unsigned char>>& curves,
                      const std::vector<QColor>& colours, int marked) {
  painter.save();
  painter.fillRect(layout.plot, Qt::white);
  if (!layout.drawn) {
    painter.restore();
    return;
  }
  painter.setPen(QPen(QColor(220, 220, 220), 1.0, Qt::DotLine));
  for (const PlotLine& line : layout.grid) painter.drawLine(line.from, line.to);
  painter.setPen(QPen(Qt::black, 1.0));
  // drawRect's outline extends one pixel past the rectangle's width and height, so the shrunken
  // rectangle puts the frame on the plot's own edge pixels.
  painter.drawRect(layout.plot.adjusted(0, 0, -1, -1));
  for (const PlotLine& line : layout.ticks) painter.drawLine(line.from, line.to);
  for (const AxisLabel& label : layout.xLabels) painter.drawText(label.baseline, label.text);
  for (const AxisLabel& label : layout.yLabels) painter.drawText(label.baseline, label.text);

  // Clipping starts only after the ticks and labels, which lie outside the plot.
  painter.setClipRect(layout.plot);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dots =
      layout.count > 1 && (layout.plot.width() - 1.0) / (layout.count - 1) >= kDotSpacing;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const std::vector<unsigned char>& curve = curves[c];
    const QColor colour = c < colours.size() ? colours[c] : QColor(Qt::black);
    QPainterPath path;
    for (int i = 0; i < layout.count && i < static_cast<int>(curve.size()); ++i) {
      const QPointF point(layout.xOf(i), layout.yOf(curve[i]));
      if (i == 0)
        path.moveTo(point);
      else
        path.lineTo(point);
    }
    painter.setPen(QPen(colour, 1.5));
    // The dots of the previous curve leave a brush set, which would fill the area under this path.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    // A single sample yields a path without any line, so its dot is all that shows.
    if (dots || layout.count == 1) {
      painter.setBrush(colour);
      for (int i = 0; i < layout.count && i < static_cast<int>(curve.size()); ++i)
        painter.drawEllipse(QPointF(layout.xOf(i), layout.yOf(curve[i])), 2.0, 2.0);
    }
  }
  // Any index outside the samples, -1 included, draws no mark.
  if (marked >= 0 && marked < layout.count) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int x = static_cast<int>(std::lround(layout.xOf(marked)));
    painter.setPen(QPen(QColor(90, 90, 90), 1.0, Qt::DashLine));
    painter.drawLine(x, layout.plot.top(), x, layout.plot.bottom());
  }
  painter.restore();
}

}  // namespace quno
