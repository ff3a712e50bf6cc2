// The start banner: five lines of yellow text on blue, shown while no image has been opened. The
// layout is computed apart from painting, so that it can be checked without a screen.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <vector>

class QPaintDevice;
class QPainter;
class QRect;

namespace quno {

struct BannerLine {
  QPoint topLeft;
  QString text;
};

struct BannerLayout {
  QFont font;
  std::vector<BannerLine> lines;
};

// The banner's font and lines as measured on device: each line starts where it is meant to unless
// it would then pass the right edge of the 640-pixel start area, in which case it moves left just
// enough; should the widest line not fit between the margins at all, the font gets smaller.
BannerLayout LayOutBanner(const QPaintDevice* device);

// Fills client (in the painter's coordinates) with blue and writes the lines.
void PaintBanner(QPainter& painter, const QRect& client);

}  // namespace quno
