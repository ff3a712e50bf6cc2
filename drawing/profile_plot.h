// The plot of a line profile: the sample values (0 .. 255 upward) against their index along the
// line, one curve per channel, with labelled axes and a mark at the sample under the mouse.
//
// The layout is computed apart from the drawing, so that the mapping between samples and the
// plot's pixels (which the mouse readout depends on) can be checked without a screen.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

#include "drawing/histogram_plot.h"

class QPainter;

namespace quno {

// The size of the labels' text: a digit's width and a line's height, in pixels.
struct LabelMetrics {
  int digitWidth = 7;
  int height = 12;
};

// A label drawn left-aligned with its baseline at the point.
struct AxisLabel {
  QString text;
  QPoint baseline;
};

struct ProfilePlotLayout {
  // The curves' area: index 0 on its left edge, the last index on its right edge; value 255 on
  // its top edge, 0 on its bottom edge (edges inclusive).
  QRect plot;
  int count = 0;
  // False when there are no samples or the area is too small to show them.
  bool drawn = false;
  int xStep = 1;  // index step between the labels of the horizontal axis
  std::vector<AxisLabel> xLabels;
  std::vector<AxisLabel> yLabels;
  std::vector<PlotLine> ticks;  // below the horizontal axis and left of the vertical one
  std::vector<PlotLine> grid;   // light lines at the labelled values

  double xOf(int index) const;
  double yOf(double value) const;
  // The sample whose position is nearest to a horizontal pixel position; -1 left or right of the
  // plot by more than half a sample's spacing.
  int indexAt(double x) const;
};

ProfilePlotLayout LayoutProfilePlot(const QRect& client, int count, const LabelMetrics& metrics);

// Draws the curves (each of layout.count samples) in their colours over a white ground, and marks
// the sample marked (a vertical line) unless it is -1.
void PaintProfilePlot(QPainter& painter, const ProfilePlotLayout& layout,
                      const std::vector<std::vector<unsigned char>>& curves,
                      const std::vector<QColor>& colours, int marked);

}  // namespace quno
