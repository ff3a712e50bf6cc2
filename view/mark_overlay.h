// What the view draws over its image, in viewport coordinates and at the screen's own pixel size
// whatever the zoom: the selection with its handles, the profile line with its ends, and a cross
// on a pixel pointed at elsewhere. One layer after the other, so that another layer is one more
// call.
#pragma once

#include <QPoint>
#include <optional>

class QPainter;

namespace quno {

class ImageMarks;
struct ImagePlacement;

struct OverlayContent {
  const ImageMarks* marks = nullptr;
  // The pixel under the mouse in the window that this one follows, or at the sample under the
  // mouse in the profile plot.
  std::optional<QPoint> pointedPixel;
};

void PaintOverlay(QPainter& painter, const ImagePlacement& placement,
                  const OverlayContent& content);

}  // namespace quno
