// What the histogram plots of the histogram and colour segmentation dialogs tell in words beside
// the bars: the statistics of the image shown (pixel count, smallest and largest level, mean,
// median, mode and standard deviation), and, while the mouse is over the plot, the level under it
// with its exact count and the percentage the plot draws.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

#include "imaging/histogram.h"
#include "imaging/measurement.h"

class QLabel;

namespace quno {

namespace fw {
class StaticFrame;
}

// "像素数 65536  最小 7  最大 253" and "平均 118.725  中值 137  众数 14  标准差 62.342".
QString StatisticsText(const SampleStatistics& statistics);
// "灰度 118：1212 个，1.8493652%" ("R 118：…" for a channel): the count, and the share as the
// plot's percentages hold it.
QString PointedLevelText(const QString& levelName, int level, int count, float percent);

class HistogramReadout : public QObject {
  Q_OBJECT
 public:
  // Watches the mouse over plot, and writes into the two labels; lives as long as the plot.
  HistogramReadout(fw::StaticFrame* plot, QLabel* statistics, QLabel* pointed);

  // shown: the histogram of the image shown; plotted: the one the plot draws (smoothed or not),
  // of the levels so named.
  void Show(const int* shown, const int* plotted, const QString& levelName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Point(int x);

  fw::StaticFrame* plot_;
  QPointer<QLabel> statistics_;
  QPointer<QLabel> pointed_;
  std::array<int, kHistogramLevels> plotted_{};
  QString levelName_;
  int pointedX_ = -1;
};

}  // namespace quno
