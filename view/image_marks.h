// What the user marks on an image to measure it: a rectangle of pixels (the selection) and a line
// between two pixels (the profile line), made and adjusted with the mouse in image coordinates
// under any zoom and scroll. A small value class without a window, so that every drag can be
// worked out by hand.
#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <Qt>
#include <array>
#include <optional>

#include "view/zoom.h"

namespace quno {

// The tool the left mouse button works with in every image window.
enum class MarkTool { None, Rectangle, Line };
MarkTool CurrentMarkTool();
void SetMarkTool(MarkTool tool);

// Where an image lies in a viewport: drawn at the zoom from the viewport's origin, scrolled.
struct ImagePlacement {
  ViewZoom zoom;
  QPoint scroll;
  QSize image;

  QPointF viewportPointOf(QPointF imagePoint) const {
    return zoom.contentPointOf(imagePoint) - QPointF(scroll);
  }
  // The rectangle of image pixels on the viewport, edges on the pixels' outer boundaries.
  QRectF viewportRectOf(const QRect& pixels) const;
  // The pixel under a viewport point, the nearest pixel of the image when outside it.
  QPoint pixelAt(QPoint viewportPoint) const;
  // The corner between pixels nearest to a viewport point, within the image's corners.
  QPoint gridPointAt(QPoint viewportPoint) const;
};

class ImageMarks {
 public:
  enum Change { Nothing = 0, SelectionChanged = 1, LineChanged = 2 };

  const std::optional<QRect>& selection() const { return selection_; }
  // The end pixels of the profile line, from its start to its end.
  const std::optional<QLine>& line() const { return line_; }
  // Selections are never empty; an empty rectangle clears it.
  void setSelection(std::optional<QRect> rect);
  void setLine(std::optional<QLine> line) { line_ = line; }

  // The left button went down at a viewport point with a tool: a handle of a mark (or the
  // selection's inside) is grabbed, or a new mark begins. Nothing happens with MarkTool::None.
  void press(MarkTool tool, QPoint at, const ImagePlacement& placement);
  // The mouse moved with the button down; what changed.
  int drag(QPoint at, const ImagePlacement& placement);
  // The button came up: a click that did not move clears the mark of its tool (unless it was on
  // the selection or one of the handles).
  int release(QPoint at, const ImagePlacement& placement);
  bool dragging() const { return grip_ != Grip::None; }

  // The mouse pointer that tells what a press at a viewport point would do.
  Qt::CursorShape cursorAt(MarkTool tool, QPoint at, const ImagePlacement& placement) const;

  // Keeps the marks on an image of another size: the selection clipped, the line's ends moved onto
  // the image; a mark with nothing left on the image goes.
  int fitTo(QSize image);

  // Handles, in viewport coordinates: the selection's corners and edge middles (top left, top,
  // top right, right, bottom right, bottom, bottom left, left), the line's two ends.
  static std::array<QPointF, 8> SelectionHandles(const QRectF& shown);
  static constexpr int kHandleReach = 5;  // pixels around a handle that grab it
  static constexpr int kClickSlop = 3;    // a press that moved less is a click

 private:
  enum class Grip {
    None,
    NewSelection,
    MoveSelection,
    SelectionHandle,  // handle_ says which
    NewLine,
    LineStart,
    LineEnd,
  };

  // Which handle of the selection lies within reach of a viewport point; -1 for none.
  int SelectionHandleAt(QPoint at, const ImagePlacement& placement) const;
  // Which end of the line lies within reach: 0 start, 1 end, -1 none.
  int LineEndAt(QPoint at, const ImagePlacement& placement) const;
  int dragSelection(QPoint at, const ImagePlacement& placement);
  int dragLine(QPoint at, const ImagePlacement& placement);

  std::optional<QRect> selection_;
  std::optional<QLine> line_;
  Grip grip_ = Grip::None;
  int handle_ = -1;
  QPoint pressedAt_;         // viewport
  bool moved_ = false;       // past the click slop
  QRect grabbedSelection_;   // as it was when pressed
  QPoint grabbedGridPoint_;  // the grid point under the press
};

}  // namespace quno
