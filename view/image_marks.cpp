/*
 * Keeps a pixel rectangle and a pixel line and edits them from mouse positions in the viewport. A
 * press only decides what is gripped and remembers the state at that moment. Each drag then
 * computes the mark anew from that state, and release runs one last drag before it lets go. The
 * placement first converts positions, to corners between pixels for the rectangle and to whole
 * pixels for the line.
 */
#include "view/image_marks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quno {

namespace {

// One value shared by the whole program. ImageMarks does not read it: the tool reaches press and
// cursorAt as an argument.
MarkTool currentTool = MarkTool::None;

// The edges a selection handle moves, in the order of SelectionHandles.
struct HandleEdges {
  bool left, top, right, bottom;
};
constexpr std::array<HandleEdges, 8> kHandleEdges = {{
    {true, true, false, false},   // top left
    {false, true, false, false},  // top
    {false, true, true, false},   // top right
    {false, false, true, false},  // right
    {false, false, true, true},   // bottom right
    {false, false, false, true},  // bottom
    {true, false, false, true},   // bottom left
    {true, false, false, false},  // left
}};

// Indexed by handle number like kHandleEdges, so both tables and SelectionHandles must keep the
// same order.
constexpr std::array<Qt::CursorShape, 8> kHandleCursors = {
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
    Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
};

// The reach is a square with its border included: an offset of (5, 5) still grabs, (6, 0) does
// not.
bool WithinReach(QPointF handle, QPoint at) {
  return std::abs(handle.x() - at.x()) <= ImageMarks::kHandleReach &&
         std::abs(handle.y() - at.y()) <= ImageMarks::kHandleReach;
}

// Two grid lines a and b on an axis of length size, as the first and one past the last pixel
// between them; at least one pixel wide, within 0 .. size.
std::pair<int, int> SpanBetween(int a, int b, int size) {
  // Swapping lets a handle be dragged past the opposite edge: 8 and 6 become 6 .. 8.
  if (a > b) std::swap(a, b);
  // Coinciding lines grow forward by one pixel, or backward at the far border: with size 10, 4 and
  // 4 give 4 .. 5, while 10 and 10 give 9 .. 10.
  if (a == b) {
    if (b < size)
      ++b;
    else
      --a;
  }
  return {a, b};
}

QPointF PixelCentre(QPoint pixel) {
  return QPointF(pixel) + QPointF(0.5, 0.5);
}

QPoint Clamped(QPoint p, QSize image) {
  // The inner max keeps the upper bound from falling below 0 for an empty image, where std::clamp
  // would be undefined; the result is then (0, 0).
  return QPoint(std::clamp(p.x(), 0, std::max(image.width() - 1, 0)),
                std::clamp(p.y(), 0, std::max(image.height() - 1, 0)));
}

}  // namespace

MarkTool CurrentMarkTool() {
  return currentTool;
}

void SetMarkTool(MarkTool tool) {
  currentTool = tool;
}

// ---- Placement ------------------------------------------------------------------------------

QRectF ImagePlacement::viewportRectOf(const QRect& pixels) const {
  return QRectF(
      viewportPointOf(QPointF(pixels.topLeft())),
      viewportPointOf(QPointF(pixels.topLeft() + QPoint(pixels.width(), pixels.height()))));
}

QPoint ImagePlacement::pixelAt(QPoint viewportPoint) const {
  return Clamped(zoom.imagePointAt(viewportPoint + scroll), image);
}

QPoint ImagePlacement::gridPointAt(QPoint viewportPoint) const {
  const QPoint grid = zoom.gridPointNear(viewportPoint + scroll);
  // The limits are width and height themselves, since 10 pixels have 11 grid lines, 0 to 10. With
  // width - 1, the last column could not be selected by dragging.
  return QPoint(std::clamp(grid.x(), 0, image.width()), std::clamp(grid.y(), 0, image.height()));
}

// ---- Marks ----------------------------------------------------------------------------------

void ImageMarks::setSelection(std::optional<QRect> rect) {
  if (rect && rect->isEmpty()) rect.reset();
  selection_ = rect;
}

std::array<QPointF, 8> ImageMarks::SelectionHandles(const QRectF& shown) {
  const QPointF c = shown.center();
  return {{{shown.left(), shown.top()},
           {c.x(), shown.top()},
           {shown.right(), shown.top()},
           {shown.right(), c.y()},
           {shown.right(), shown.bottom()},
           {c.x(), shown.bottom()},
           {shown.left(), shown.bottom()},
           {shown.left(), c.y()}}};
}

int ImageMarks::SelectionHandleAt(QPoint at, const ImagePlacement& placement) const {
  if (!selection_) return -1;
  const auto handles = SelectionHandles(placement.viewportRectOf(*selection_));
  // The first handle within reach wins, so on a selection shown very small, where the reaches
  // overlap, the top left corner takes precedence.
  for (int i = 0; i < int(handles.size()); ++i)
    if (WithinReach(handles[i], at)) return i;
  return -1;
}

int ImageMarks::LineEndAt(QPoint at, const ImagePlacement& placement) const {
  if (!line_) return -1;
  // The end drawn last (the end) lies on top when both ends are one pixel.
  if (WithinReach(placement.viewportPointOf(PixelCentre(line_->p2())), at)) return 1;
  if (WithinReach(placement.viewportPointOf(PixelCentre(line_->p1())), at)) return 0;
  return -1;
}

void ImageMarks::press(MarkTool tool, QPoint at, const ImagePlacement& placement) {
  grip_ = Grip::None;
  if (tool == MarkTool::None || placement.image.isEmpty()) return;
  pressedAt_ = at;
  moved_ = false;
  grabbedGridPoint_ = placement.gridPointAt(at);
  if (tool == MarkTool::Rectangle) {
    grabbedSelection_ = selection_.value_or(QRect());
    // Handles are tested before the inside because their reach extends into the selection; the
    // other way round, a press there would move the selection instead of resizing it.
    handle_ = SelectionHandleAt(at, placement);
    if (handle_ >= 0)
      grip_ = Grip::SelectionHandle;
    else if (selection_ && placement.viewportRectOf(*selection_).contains(QPointF(at)))
      grip_ = Grip::MoveSelection;
    else
      grip_ = Grip::NewSelection;
    return;
  }
  switch (LineEndAt(at, placement)) {
    case 0:
      grip_ = Grip::LineStart;
      break;
    case 1:
      grip_ = Grip::LineEnd;
      break;
    default:
      grip_ = Grip::NewLine;
      // For this grip the field holds a pixel, not a grid corner; dragLine uses it as the line's
      // first end.
      grabbedGridPoint_ = placement.pixelAt(at);  // the new line's first pixel
  }
}

int ImageMarks::drag(QPoint at, const ImagePlacement& placement) {
  if (grip_ == Grip::None) return Nothing;
  // Once set, the flag stays until the next press, so dragging back to the starting point is still
  // a drag and not a click. Offsets add up: (2, 1) makes 3 and passes.
  if ((at - pressedAt_).manhattanLength() >= kClickSlop) moved_ = true;
  if (!moved_) return Nothing;
  const bool line = grip_ == Grip::NewLine || grip_ == Grip::LineStart || grip_ == Grip::LineEnd;
  return line ? dragLine(at, placement) : dragSelection(at, placement);
}

int ImageMarks::dragSelection(QPoint at, const ImagePlacement& placement) {
  const std::optional<QRect> before = selection_;
  const QPoint grid = placement.gridPointAt(at);
  const QSize image = placement.image;
  // Moves and resizes start from the rectangle at the press, not from the last drag, so clamping
  // at a border loses nothing when the mouse comes back.
  const QRect& was = grabbedSelection_;
  switch (grip_) {
    case Grip::NewSelection:
      // Corners on the grid under the press and under the mouse: nothing while they share a line.
      if (grid.x() == grabbedGridPoint_.x() || grid.y() == grabbedGridPoint_.y())
        selection_.reset();
      else
        selection_ = QRect(QPoint(std::min(grid.x(), grabbedGridPoint_.x()),
                                  std::min(grid.y(), grabbedGridPoint_.y())),
                           QSize(std::abs(grid.x() - grabbedGridPoint_.x()),
                                 std::abs(grid.y() - grabbedGridPoint_.y())));
      break;
    case Grip::MoveSelection: {
      const QPoint delta = grid - grabbedGridPoint_;
      // The size is kept and only the place is limited: with image width 10, a selection at x=6 of
      // width 3 moved by 4 stops at 7. The selection must fit the image, or the upper bound would
      // be negative.
      const int x = std::clamp(was.x() + delta.x(), 0, image.width() - was.width());
      const int y = std::clamp(was.y() + delta.y(), 0, image.height() - was.height());
      selection_ = QRect(QPoint(x, y), was.size());
      break;
    }
    case Grip::SelectionHandle: {
      const HandleEdges edges = kHandleEdges[handle_];
      int left = was.x(), right = was.x() + was.width();
      int top = was.y(), bottom = was.y() + was.height();
      if (edges.left) left = grid.x();
      if (edges.right) right = grid.x();
      if (edges.top) top = grid.y();
      if (edges.bottom) bottom = grid.y();
      const auto [x0, x1] = SpanBetween(left, right, image.width());
      const auto [y0, y1] = SpanBetween(top, bottom, image.height());
      selection_ = QRect(x0, y0, x1 - x0, y1 - y0);
      break;
    }
    default:
      break;
  }
  return selection_ == before ? Nothing : SelectionChanged;
}

int ImageMarks::dragLine(QPoint at, const ImagePlacement& placement) {
  const std::optional<QLine> before = line_;
  const QPoint pixel = placement.pixelAt(at);
  if (grip_ == Grip::NewLine) line_ = QLine(grabbedGridPoint_, pixel);
  // The line is checked because setLine or fitTo can remove it while one of its ends is held.
  if (grip_ == Grip::LineStart && line_) line_->setP1(pixel);
  if (grip_ == Grip::LineEnd && line_) line_->setP2(pixel);
  return line_ == before ? Nothing : LineChanged;
}

int ImageMarks::release(QPoint at, const ImagePlacement& placement) {
  // The release point counts as a last move, which may be the one that passes the click slop.
  int changed = drag(at, placement);
  if (!moved_) {
    // A click: on empty ground it clears the mark of its tool.
    if (grip_ == Grip::NewSelection && selection_) {
      selection_.reset();
      changed |= SelectionChanged;
    }
    if (grip_ == Grip::NewLine && line_) {
      line_.reset();
      changed |= LineChanged;
    }
  }
  grip_ = Grip::None;
  handle_ = -1;
  return changed;
}

Qt::CursorShape ImageMarks::cursorAt(MarkTool tool, QPoint at,
                                     const ImagePlacement& placement) const {
  if (tool == MarkTool::None || placement.image.isEmpty()) return Qt::ArrowCursor;
  if (tool == MarkTool::Line)
    return LineEndAt(at, placement) >= 0 ? Qt::SizeAllCursor : Qt::CrossCursor;
  // The tests run in the same order as in press, so that the pointer shows the grip a press would
  // take.
  if (const int handle = SelectionHandleAt(at, placement); handle >= 0)
    return kHandleCursors[handle];
  if (selection_ && placement.viewportRectOf(*selection_).contains(QPointF(at)))
    return Qt::SizeAllCursor;
  return Qt::CrossCursor;
}

int ImageMarks::fitTo(QSize image) {
  int changed = Nothing;
  if (selection_) {
    const QRect inside = *selection_ & QRect(QPoint(0, 0), image);
    if (inside != *selection_) {
      // Without overlap the intersection is empty, and setSelection turns that into no selection.
      setSelection(inside);
      changed |= SelectionChanged;
    }
  }
  if (line_) {
    std::optional<QLine> inside;
    // Each end is clamped on its own, so the slope can change: on a 10×10 image, (2, 2)-(12, 4)
    // becomes (2, 2)-(9, 4). Only an empty image removes the line.
    if (!image.isEmpty()) inside = QLine(Clamped(line_->p1(), image), Clamped(line_->p2(), image));
    if (inside != line_) {
      line_ = inside;
      changed |= LineChanged;
    }
  }
  return changed;
}

}  // namespace quno
