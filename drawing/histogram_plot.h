// The percentage plot of a histogram, drawn into a static control of a dialog: axes with ticks, a
// dotted grid, three-character labels and one bar per gray level. The histogram dialog and the
// colour segmentation dialog each draw one into their own static, in their own bar colour.
//
// The layout is computed apart from the drawing so that every coordinate can be checked without a
// screen. Lines follow GDI's MoveTo/LineTo: the end point itself is not drawn.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace quno {

struct PlotLine {
  QPoint from;
  QPoint to;  // not drawn
};

// A label drawn left-aligned at x with the bottom edge of its text cell at y (GDI's TA_BOTTOM).
struct PlotLabel {
  QString text;
  int x = 0;
  int bottom = 0;
};

struct HistogramPlotLayout {
  // The plot rectangle: left, top and right edges and the base line.
  int left = 0;
  int top = 0;
  int right = 0;
  int base = 0;
  int margin = 30;

  // Vertical full scale in percent, its major and minor step.
  int scale = 0;
  int ystep = 0;
  float yminor = 0.0f;
  // Pixels per gray level and per percent before the vertical factor 100 / scale.
  float xs = 0.0f;
  float ys = 0.0f;
  float yf = 0.0f;
  int axisY = 0;  // the horizontal axis line

  // False when the plot rectangle is smaller than 200 x 100 pixels: then nothing is drawn.
  bool drawn = false;
  QRect erase;  // filled white first
  // Solid black.
  PlotLine xAxis;
  PlotLine yAxis;
  std::vector<PlotLine> xMinorTicks;
  std::vector<PlotLine> xMajorTicks;
  std::vector<PlotLine> yMinorTicks;
  std::vector<PlotLine> yMajorTicks;
  // Dotted black; the gaps are filled white, as the opaque background of the device fills them.
  std::vector<PlotLine> grid;
  std::vector<PlotLabel> yLabels;
  std::vector<PlotLabel> xLabels;
  // One per gray level, in the bar colour; a zero-length bar draws nothing.
  std::vector<PlotLine> bars;
};

// Every coordinate of the plot for a static whose client rectangle is client (right and bottom
// exclusive, as a Windows client rectangle): percent holds the 256 shares of the gray levels and
// maxPercent the largest of them, as HistogramPercent gives them.
HistogramPlotLayout LayoutHistogramPlot(const QRect& client, const float* percent,
                                        float maxPercent);

// The gray level whose bar stands nearest to column x of the static, or -1 where x lies more than
// a pixel beside the first or the last bar, or nothing is drawn.
int LevelAtColumn(const HistogramPlotLayout& layout, int x);

// Draws a layout with the painter's font, black on an opaque white background for the labels.
void PaintHistogramPlot(QPainter& painter, const HistogramPlotLayout& layout,
                        const QColor& barColour);

// Lays out and draws the plot of the 256 percentages into the client rectangle of a static.
void DrawHistogramPlot(QPainter& painter, const QRect& client, const float* percent,
                       float maxPercent, const QColor& barColour);

}  // namespace quno
