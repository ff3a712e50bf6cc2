/*
 * Turns histogram counts into the texts of two labels. Show stores the plotted counts and fills in
 * the statistics, while mouse events on the plot reach Point through the event filter. Both paths
 * end in Point, which keeps the last column, so the pointed text also follows a new histogram
 * under a resting mouse.
 */
#include "dialogs/histogram_readout.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <charconv>

#include "drawing/histogram_plot.h"
#include "framework/dialog.h"

namespace quno {

namespace {

QString Decimal(double value) {
  return QString::number(value, 'f', 3);
}

// A 32-bit float in the shortest form that reads back as the same float.
QString Shortest(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return QString::fromLatin1(buffer, static_cast<int>(end - buffer));
}

}  // namespace

QString StatisticsText(const SampleStatistics& s) {
  return QStringLiteral("像素数 %1  最小 %2  最大 %3\n平均 %4  中值 %5  众数 %6  标准差 %7")
      .arg(s.count)
      .arg(s.minimum)
      .arg(s.maximum)
      .arg(Decimal(s.mean))
      .arg(s.median)
      .arg(s.mode)
      .arg(Decimal(s.standardDeviation));
}

QString PointedLevelText(const QString& levelName, int level, int count, float percent) {
  return QStringLiteral("%1 %2：%3 个，%4%")
      .arg(levelName)
      .arg(level)
      .arg(count)
      .arg(Shortest(percent));
}

HistogramReadout::HistogramReadout(fw::StaticFrame* plot, QLabel* statistics, QLabel* pointed)
    : QObject(plot), plot_(plot), statistics_(statistics), pointed_(pointed) {
  // Without tracking, Qt sends move events only while a button is held down.
  plot->setMouseTracking(true);
  plot->installEventFilter(this);
}

void HistogramReadout::Show(const int* shown, const int* plotted, const QString& levelName) {
  levelName_ = levelName;
  if (statistics_) statistics_->setText(StatisticsText(StatisticsOfHistogram(shown)));
  // Copied because later mouse events read the counts again, after this call has returned.
  std::copy(plotted, plotted + kHistogramLevels, plotted_.begin());
  Point(pointedX_);
}

bool HistogramReadout::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseMove)
    Point(static_cast<QMouseEvent*>(event)->position().toPoint().x());
  else if (event->type() == QEvent::Leave)
    Point(-1);
  // False lets the plot still receive the event.
  return false;
}

void HistogramReadout::Point(int x) {
  pointedX_ = x;
  if (!pointed_) return;
  int level = -1;
  float percent = 0.0f;
  // A negative column means the mouse is off the plot; level then stays -1 and the label is
  // emptied.
  if (x >= 0) {
    std::array<float, kHistogramLevels> shares{};
    float largest = 0.0f;
    HistogramPercent(plotted_.data(), shares.data(), &largest);
    // The layout is worked out afresh from the plot's present rectangle, so the column matches
    // after a resize too.
    level = LevelAtColumn(LayoutHistogramPlot(plot_->rect(), shares.data(), largest), x);
    if (level >= 0) percent = shares[level];
  }
  pointed_->setText(level < 0 ? QString()
                              : PointedLevelText(levelName_, level, plotted_[level], percent));
}

}  // namespace quno
