// What the view draws over its image, in viewport coordinates and at the screen's own pixel size
// whatever the zoom: the selection with its handles, the profile line with its ends, and the
// cross where the mouse is in a linked window. One layer after the other, so that another layer
// is one more call.
#pragma once

#include <QPoint>
#include <optional>

class QPainter;

namespace quno {

class ImageMarks;
struct ImagePlacement;

struct OverlayContent {
  const ImageMarks* marks = nullptr;
  // The pixel under the mouse in the window that this one follows.
  std::optional<QPoint> linkedPixel;
};

void PaintOverlay(QPainter& painter, const ImagePlacement& placement,
                  const OverlayContent& content);

}  // namespace quno
