#include "drawing/histogram_plot.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace quno {
namespace {

// The coordinate steps are exact in extended precision: a level or tick index times a float scale
// needs at most 32 bits, a percentage times the two float scales and the factor at most 60. Only
// the scales themselves and the label positions are rounded to 32-bit floats, and the truncated
// pixel positions depend on exactly those roundings.
using Extended = long double;

constexpr int kMargin = 30;
constexpr int kMaxLevel = 255;
constexpr int kXMinorStep = 5;
constexpr int kXMajorStep = 25;
constexpr int kXLabelStep = 25;
// The plot spans the levels 0 .. 280 horizontally and 120 percent units vertically, of which the
// full scale takes 100; the rest leaves room for the labels.
constexpr int kXUnits = kMaxLevel + kXLabelStep;
constexpr int kYUnits = 120;
constexpr int kMinPlotWidth = 200;
constexpr int kMinPlotHeight = 100;
constexpr int kMinorTickLength = 2;
constexpr int kMajorTickLength = 4;
constexpr int kGridLines = 5;
constexpr int kYLabelGap = 16;  // a vertical label is skipped unless this far above the last one
constexpr int kXLabelGap = 28;

// The largest percentage plus one, truncated and limited to 0 .. 100. The limits come first so that
// no value (NaN or infinite shares from a caller) reaches the truncation out of range.
int PercentCeiling(float maxPercent) {
  const double value = static_cast<double>(maxPercent) + 1.0;
  if (!(value > 0)) return 0;
  if (value >= 100) return 100;
  return static_cast<int>(value);
}

int FullScale(int ceiling) {
  for (const int scale : {2, 5, 10, 25, 50, 100})
    if (scale >= ceiling) return scale;
  return 100;
}

// A bar height may come from any share a caller passes: keep its truncation defined.
int TruncateHeight(Extended value) {
  constexpr Extended kLimit = 1e8L;
  if (!(value == value)) return 0;
  return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

QString LevelLabel(int value) {
  return QString::asprintf("%3d", value);
}

class PlotGeometry {
 public:
  explicit PlotGeometry(const HistogramPlotLayout& layout) : p_(layout) {}

  int originX() const { return 2 * p_.margin + p_.left; }
  int levelX(int level) const {
    return static_cast<int>(static_cast<Extended>(level) * p_.xs) + originX();
  }
  int tickX(int step, float index) const {
    return static_cast<int>(static_cast<Extended>(step) * index * p_.xs) + originX();
  }
  // Pixels above the axis line of a value in percent.
  int heightOf(Extended percent) const { return TruncateHeight(percent * p_.ys * p_.yf); }

 private:
  const HistogramPlotLayout& p_;
};

void LayoutAxes(HistogramPlotLayout& p, const PlotGeometry& g) {
  const int x0 = g.originX();
  const int y0 = p.axisY;
  p.xAxis = {{x0, y0}, {g.levelX(kMaxLevel), y0}};
  const int xMinorCount = static_cast<int>(static_cast<Extended>(kMaxLevel) / kXMinorStep + 1);
  for (int i = 0; i < xMinorCount; ++i) {
    const int x = g.tickX(kXMinorStep, static_cast<float>(i));
    p.xMinorTicks.push_back({{x, y0}, {x, y0 + kMinorTickLength}});
  }
  const int xMajorCount = static_cast<int>(static_cast<Extended>(kMaxLevel) / kXMajorStep + 1);
  for (int i = 0; i < xMajorCount; ++i) {
    const int x = g.tickX(kXMajorStep, static_cast<float>(i));
    p.xMajorTicks.push_back({{x, y0}, {x, y0 + kMajorTickLength}});
  }

  p.yAxis = {{x0, y0}, {x0, y0 - g.heightOf(p.scale)}};
  // The minor step is a float (0.1 for a step of 1), so the quotient may fall just short of the
  // whole number and leave out the last minor tick; the major tick is drawn there anyway.
  const int yMinorCount = static_cast<int>(static_cast<Extended>(p.scale) / p.yminor + 1);
  for (int i = 0; i < yMinorCount; ++i) {
    const int y = y0 - g.heightOf(static_cast<Extended>(p.yminor) * i);
    p.yMinorTicks.push_back({{x0, y}, {x0 - kMinorTickLength, y}});
  }
  const int yMajorCount = static_cast<int>(static_cast<Extended>(p.scale) / p.ystep + 1);
  for (int i = 0; i < yMajorCount; ++i) {
    const int y = y0 - g.heightOf(static_cast<Extended>(p.ystep) * i);
    p.yMajorTicks.push_back({{x0, y}, {x0 - kMajorTickLength, y}});
  }
}

// Five lines at the major steps whatever the scale: with a full scale of 2 the upper three lie
// above the vertical axis and are clipped by the static.
void LayoutGrid(HistogramPlotLayout& p, const PlotGeometry& g) {
  p.grid.push_back(p.xAxis);
  for (int i = 1; i <= kGridLines; ++i) {
    const int y = p.axisY - g.heightOf(static_cast<Extended>(i) * p.ystep);
    p.grid.push_back({{g.originX(), y}, {g.levelX(kMaxLevel), y}});
  }
}

// Each label position is rounded to a float; a label too close to the last one drawn is skipped.
void LayoutLabels(HistogramPlotLayout& p, const PlotGeometry& g) {
  const int yLabelBase = p.base - 20;
  p.yLabels.push_back({QString::asprintf("%3s", "0 %"), p.left + 17, yLabelBase});
  float lastY = static_cast<float>(yLabelBase);
  for (int i = 1; i <= p.scale / p.ystep; ++i) {
    const float y = static_cast<float>(static_cast<Extended>(yLabelBase) -
                                       static_cast<Extended>(p.ystep) * i * p.ys * p.yf);
    if (static_cast<Extended>(y) < static_cast<Extended>(lastY) - kYLabelGap) {
      p.yLabels.push_back({LevelLabel(p.ystep * i), p.left + 3, static_cast<int>(y)});
      lastY = y;
    }
  }

  const int xLabelBottom = p.base - 5;
  const int xLabelShift = g.originX() - 15;
  p.xLabels.push_back({LevelLabel(0), xLabelShift, xLabelBottom});
  float lastX = static_cast<float>(xLabelShift);
  for (int i = 1; i <= kMaxLevel / kXLabelStep; ++i) {
    const float x = static_cast<float>(static_cast<Extended>(kXLabelStep) * i * p.xs + xLabelShift);
    if (static_cast<Extended>(x) - lastX > kXLabelGap) {
      p.xLabels.push_back({LevelLabel(kXLabelStep * i), static_cast<int>(x), xLabelBottom});
      lastX = x;
    }
  }
}

void LayoutBars(HistogramPlotLayout& p, const PlotGeometry& g, const float* percent) {
  p.bars.reserve(kMaxLevel + 1);
  for (int level = 0; level <= kMaxLevel; ++level) {
    const int x = g.levelX(level);
    p.bars.push_back({{x, p.axisY}, {x, p.axisY - g.heightOf(percent[level])}});
  }
}

int Sign(int value) {
  return (value > 0) - (value < 0);
}

// The pixels of a horizontal or vertical line from its start up to, not including, its end; the
// plot has no other lines. Runs of run pixels alternate between the two colours, starting with on.
void FillLine(QPainter& painter, const PlotLine& line, const QColor& on, const QColor& off,
              int run) {
  Q_ASSERT(line.from.x() == line.to.x() || line.from.y() == line.to.y());
  const int dx = Sign(line.to.x() - line.from.x());
  const int dy = Sign(line.to.y() - line.from.y());
  const int length =
      std::max(std::abs(line.to.x() - line.from.x()), std::abs(line.to.y() - line.from.y()));
  for (int start = 0, index = 0; start < length; start += run, ++index) {
    const int last = std::min(start + run, length) - 1;
    const QPoint a = line.from + QPoint(dx * start, dy * start);
    const QPoint b = line.from + QPoint(dx * last, dy * last);
    const QRect pixels(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    painter.fillRect(pixels, index % 2 == 0 ? on : off);
  }
}

void FillSolidLine(QPainter& painter, const PlotLine& line, const QColor& colour) {
  constexpr int kWhole = 1 << 30;
  FillLine(painter, line, colour, colour, kWhole);
}

// A cosmetic dotted pen draws three pixels on and three off; on an opaque background the gaps
// take the background colour.
void FillDottedLine(QPainter& painter, const PlotLine& line) {
  constexpr int kDotRun = 3;
  FillLine(painter, line, Qt::black, Qt::white, kDotRun);
}

void DrawLabel(QPainter& painter, const PlotLabel& label) {
  const QFontMetrics metrics = painter.fontMetrics();
  const QRect cell(label.x, label.bottom - metrics.height(), metrics.horizontalAdvance(label.text),
                   metrics.height());
  painter.fillRect(cell, Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(label.x, label.bottom - metrics.descent()), label.text);
}

}  // namespace

HistogramPlotLayout LayoutHistogramPlot(const QRect& client, const float* percent,
                                        float maxPercent) {
  HistogramPlotLayout p;
  p.margin = kMargin;
  p.left = client.x() + 2;
  p.top = client.y() + 8;
  p.right = client.x() + client.width() - 2;
  p.base = client.y() + client.height() - 2;

  p.scale = FullScale(PercentCeiling(maxPercent));
  p.ystep = std::max(p.scale / 5, 1);
  p.yminor = static_cast<float>(p.ystep / 10.0);

  const int w = p.right - p.left;
  const int h = p.base - p.top;
  if (w < kMinPlotWidth || h < kMinPlotHeight) return p;
  p.drawn = true;
  p.xs = static_cast<float>(static_cast<double>(w - 2 * p.margin) / kXUnits);
  p.ys = static_cast<float>(static_cast<double>(h) / kYUnits);
  p.yf = 100.0f / static_cast<float>(p.scale);
  p.axisY = p.base - p.margin;
  p.erase = QRect(p.left, p.top, w + 1, h + 1);

  const PlotGeometry geometry(p);
  LayoutAxes(p, geometry);
  LayoutGrid(p, geometry);
  LayoutLabels(p, geometry);
  LayoutBars(p, geometry, percent);
  return p;
}

void PaintHistogramPlot(QPainter& painter, const HistogramPlotLayout& layout,
                        const QColor& barColour) {
  if (!layout.drawn) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(layout.erase, Qt::white);

  FillSolidLine(painter, layout.xAxis, Qt::black);
  for (const auto& ticks : {&layout.xMinorTicks, &layout.xMajorTicks})
    for (const PlotLine& tick : *ticks) FillSolidLine(painter, tick, Qt::black);
  FillSolidLine(painter, layout.yAxis, Qt::black);
  for (const auto& ticks : {&layout.yMinorTicks, &layout.yMajorTicks})
    for (const PlotLine& tick : *ticks) FillSolidLine(painter, tick, Qt::black);

  for (const PlotLine& line : layout.grid) FillDottedLine(painter, line);
  for (const auto& labels : {&layout.yLabels, &layout.xLabels})
    for (const PlotLabel& label : *labels) DrawLabel(painter, label);
  for (const PlotLine& bar : layout.bars) FillSolidLine(painter, bar, barColour);
  painter.restore();
}

void DrawHistogramPlot(QPainter& painter, const QRect& client, const float* percent,
                       float maxPercent, const QColor& barColour) {
  PaintHistogramPlot(painter, LayoutHistogramPlot(client, percent, maxPercent), barColour);
}

int LevelAtColumn(const HistogramPlotLayout& layout, int x) {
  if (!layout.drawn || layout.bars.empty()) return -1;
  const int first = layout.bars.front().from.x();
  const int last = layout.bars.back().from.x();
  if (x < first - 1 || x > last + 1) return -1;
  // The bars stand left to right, one column or more apart.
  const auto right =
      std::lower_bound(layout.bars.begin(), layout.bars.end(), x,
                       [](const PlotLine& bar, int column) { return bar.from.x() < column; });
  if (right == layout.bars.end()) return static_cast<int>(layout.bars.size()) - 1;
  if (right == layout.bars.begin()) return 0;
  const auto left = right - 1;
  const bool nearerLeft = x - left->from.x() < right->from.x() - x;
  return static_cast<int>((nearerLeft ? left : right) - layout.bars.begin());
}

}  // namespace quno
