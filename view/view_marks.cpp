// The view's marks: the selection and the profile line made with the mouse, what the view draws
// over its image, what the status bar says of them, and the commands that work on the selection
// ("复制" of the selected pixels, "裁剪为新窗口").
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "res/resource.h"
#include "view/mark_overlay.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

namespace quno {

// Turns mouse drags into marks kept in image coordinates, and turns the selection into clipboard
// images and new windows. The tool in hand is shared by the views; a press handled in
// view_mouse.cpp starts a drag in marks_, and the move and release handlers here carry it on,
// passing Placement() each time. Changes come back as ImageMarks flags and go through
// MarksChanged, which repaints and tells the status bar and commands. Pixels are read from the
// store while this view holds the current image; otherwise size and type come from held_.
void CQUNOView::RegisterMarkCommands() {
  using State = fw::CommandMap::State;
  commands_.on(res::ID_VIEW_SELECT_RECT, [this] { ToggleTool(MarkTool::Rectangle); });
  commands_.onUpdate(res::ID_VIEW_SELECT_RECT, [] {
    return State{true, CurrentMarkTool() == MarkTool::Rectangle};
  });
  commands_.on(res::ID_VIEW_LINE_PROFILE, [this] { ToggleTool(MarkTool::Line); });
  commands_.onUpdate(res::ID_VIEW_LINE_PROFILE, [] {
    return State{true, CurrentMarkTool() == MarkTool::Line};
  });
  commands_.on(res::ID_EDIT_CROP, [this] { OnCropToNewWindow(); });
  commands_.onUpdate(res::ID_EDIT_CROP, [this] {
    // Cropping is enabled by a selection alone and has no check mark, hence the nullopt.
    return State{marks_.selection().has_value(), std::nullopt};
  });
}

// Choosing the tool already in hand puts it down: with Line in hand, the line command gives None
// and the rectangle command gives Rectangle.
void CQUNOView::ToggleTool(MarkTool tool) {
  SetMarkTool(CurrentMarkTool() == tool ? MarkTool::None : tool);
  // Changing tools can alter the check marks of both tool commands, so their states are asked for
  // again.
  emit commandStatesChanged();
}

// ---- Where the image is ---------------------------------------------------------------------

QSize CQUNOView::ShownImageSize() const {
  // An empty size is the answer for "no image" in all three cases (nothing loaded, a current image
  // without extent, an empty held_), so callers need only test isEmpty().
  if (!m_bLoaded) return {};
  if (HoldsCurrentImage())
    return GetXSize() > 0 && GetYSize() > 0 ? QSize(GetXSize(), GetYSize()) : QSize();
  return held_.empty() ? QSize() : QSize(held_.width(), held_.height());
}

int CQUNOView::ShownImageType() const {
  // Type 0 means that no image is shown.
  if (ShownImageSize().isEmpty()) return 0;
  return HoldsCurrentImage() ? GetImageType() : held_.type();
}

// Built anew for each use, because zoom and scroll position can change between two mouse events of
// one drag.
ImagePlacement CQUNOView::Placement() const {
  return {zoom_, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
          ShownImageSize()};
}

// Copies the current image out of the store, three planes for colour and one for gray. A view that
// does not hold the current image gets an empty result, so call OnActivateView() first where that
// is in doubt.
CQUNOView::Planes CQUNOView::ReadShownPlanes() const {
  Planes image;
  if (!HoldsCurrentImage() || ShownImageSize().isEmpty()) return image;
  const int xsize = GetXSize();
  const int ysize = GetYSize();
  image.colour = GetImageType() != kGrayImageType;
  std::vector<std::vector<unsigned char>> planes(image.colour ? 3 : 1);
  for (auto& plane : planes)
    if (!TryResizePlane(plane, xsize, ysize)) return image;
  if (image.colour)
    ReadImageDataRGB(planes[0].data(), planes[1].data(), planes[2].data());
  else
    ReadImageData(planes[0].data());
  // Size and planes are filled in last, so a failed allocation above returns without them.
  image.size = QSize(xsize, ysize);
  image.planes = std::move(planes);
  return image;
}

// ---- Marks ----------------------------------------------------------------------------------

void CQUNOView::SetSelection(std::optional<QRect> rect) {
  // The comparison comes after fitTo, so a rectangle that ends up equal to the old one raises no
  // signals. Passing nullopt removes the selection.
  const std::optional<QRect> before = marks_.selection();
  marks_.setSelection(rect);
  marks_.fitTo(ShownImageSize());
  MarksChanged(marks_.selection() != before ? ImageMarks::SelectionChanged : ImageMarks::Nothing);
}

void CQUNOView::SetProfileLine(std::optional<QLine> line) {
  const std::optional<QLine> before = marks_.line();
  marks_.setLine(line);
  marks_.fitTo(ShownImageSize());
  MarksChanged(marks_.line() != before ? ImageMarks::LineChanged : ImageMarks::Nothing);
}

void CQUNOView::ClearMarks() {
  // The flags are worked out before the marks go, since afterwards nothing would tell what was
  // there.
  const int changes = (marks_.selection() ? ImageMarks::SelectionChanged : 0) |
                      (marks_.line() ? ImageMarks::LineChanged : 0);
  marks_.setSelection(std::nullopt);
  marks_.setLine(std::nullopt);
  const bool noted = !note_.isEmpty();
  note_.clear();
  MarksChanged(changes);
  // MarksChanged stays silent when no mark was removed, but the status bar must still drop a note
  // that stood alone.
  if (noted && !changes) emit marksChanged();
}

void CQUNOView::MarksChanged(int changes) {
  if (changes == ImageMarks::Nothing) return;
  viewport()->update();
  emit marksChanged();
  // The crop command depends on the selection, so a change of the line alone leaves command states
  // as they are.
  if (changes & ImageMarks::SelectionChanged) emit commandStatesChanged();
}

QString CQUNOView::MarksText() const {
  QStringList parts;
  // The area is multiplied in 64 bits: 50000×50000 is 2500000000, more than a 32-bit int holds.
  if (const auto& rect = marks_.selection())
    parts << QStringLiteral("选区 x=%1, y=%2, %3×%4, %5 个像素")
                 .arg(rect->x())
                 .arg(rect->y())
                 .arg(rect->width())
                 .arg(rect->height())
                 .arg(static_cast<qint64>(rect->width()) * rect->height());
  if (const auto& line = marks_.line()) {
    // From (2, 3) to (7, 5) dx is 5 and dy is 2, giving 5 + 1 = 6 pixels; a line of a single point
    // counts 1.
    const int pixels =
        std::max(std::abs(line->dx()), std::abs(line->dy())) + 1;  // one per step, ends included
    parts << QStringLiteral("直线 (%1, %2)-(%3, %4), %5 个像素")
                 .arg(line->x1())
                 .arg(line->y1())
                 .arg(line->x2())
                 .arg(line->y2())
                 .arg(pixels);
  }
  if (!note_.isEmpty()) parts << note_;
  return parts.join(QStringLiteral("    "));
}

// ---- Mouse and keys -------------------------------------------------------------------------

void CQUNOView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The drag advances before the cursor is chosen, so the cursor is judged against the mark as it
  // now lies.
  if (marks_.dragging()) MarksChanged(marks_.drag(at, Placement()));
  UpdateToolCursor(at);
  LeadMouse(at);
  QAbstractScrollArea::mouseMoveEvent(event);
}

void CQUNOView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && marks_.dragging())
    MarksChanged(marks_.release(event->position().toPoint(), Placement()));
  QAbstractScrollArea::mouseReleaseEvent(event);
}

// Esc takes back the mark of the tool in hand; without a tool, both.
void CQUNOView::keyPressEvent(QKeyEvent* event) {
  // During a drag Esc goes to the base class, so a mark is not removed from under the mouse; the
  // same happens when there is nothing to take back.
  if (event->key() != Qt::Key_Escape || marks_.dragging() ||
      (!marks_.selection() && !marks_.line())) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const MarkTool tool = CurrentMarkTool();
  if (tool != MarkTool::Line) SetSelection(std::nullopt);
  if (tool != MarkTool::Rectangle) SetProfileLine(std::nullopt);
  event->accept();
}

bool CQUNOView::viewportEvent(QEvent* event) {
  // Leaving the viewport sends no further move, so the pixel marked in the linked windows has to
  // be cleared here.
  if (event->type() == QEvent::Leave) LeadMouse(std::nullopt);
  return QAbstractScrollArea::viewportEvent(event);
}

// The pointer shows what a press would do with the tool in hand; without one it is left alone
// (the Hough dialog may have set its own).
void CQUNOView::UpdateToolCursor(QPoint at) {
  const MarkTool tool = CurrentMarkTool();
  if (tool == MarkTool::None || ShownImageSize().isEmpty()) {
    // toolCursor_ records that this view set the cursor; a cursor set by someone else is not
    // undone.
    if (toolCursor_) viewport()->unsetCursor();
    toolCursor_ = false;
    return;
  }
  viewport()->setCursor(marks_.cursorAt(tool, at, Placement()));
  toolCursor_ = true;
}

// ---- Painting -------------------------------------------------------------------------------

void CQUNOView::PaintOverlay(QPainter& painter) {
  if (ShownImageSize().isEmpty()) return;
  OverlayContent content;
  content.marks = &marks_;
  content.pointedPixel = pointedPixel_;
  // The qualification is needed: inside the class the bare name finds the member function, which
  // hides the free one.
  quno::PaintOverlay(painter, Placement(), content);
}

// ---- Commands on the selection --------------------------------------------------------------

namespace {

// The rows and columns of rect out of every plane of image.
CQUNOView::Planes CutOut(const CQUNOView::Planes& image, const QRect& rect) {
  // rect must lie inside the image, as nothing is clipped here. In an image 10 wide, a rect at
  // x=3, y=2 has its first row at offset 2 * 10 + 3 = 23. The offsets are computed as ptrdiff_t so
  // that large images do not overflow an int. If one plane cannot be allocated the whole result is
  // given up, never a part of the planes.
  CQUNOView::Planes cut;
  cut.colour = image.colour;
  for (const auto& plane : image.planes) {
    std::vector<unsigned char> part;
    if (!TryResizePlane(part, rect.width(), rect.height())) return {};
    for (int y = 0; y < rect.height(); ++y) {
      const auto row =
          plane.begin() + static_cast<std::ptrdiff_t>(rect.y() + y) * image.size.width() + rect.x();
      std::copy(row, row + rect.width(),
                part.begin() + static_cast<std::ptrdiff_t>(y) * rect.width());
    }
    cut.planes.push_back(std::move(part));
  }
  cut.size = rect.size();
  return cut;
}

}  // namespace

// The selected pixels as a new image in a window of its own, unsaved, with its own history.
void CQUNOView::OnCropToNewWindow() {
  const QSize size = ShownImageSize();
  if (!marks_.selection() || size.isEmpty()) return;
  // The intersection keeps CutOut's precondition that the rectangle lies inside the image.
  const QRect rect = *marks_.selection() & QRect(QPoint(0, 0), size);
  // The pixels are copied before the new window exists, because ShowNewImage activates that window
  // and creates its image in the store.
  const Planes cut = CutOut(ReadShownPlanes(), rect);
  if (cut.empty()) {
    ReportOutOfMemory(this);
    return;
  }
  const QString title = document_ ? document_->GetTitle() : QString();
  if (CQUNOView* window = MakeWindow())
    window->ShowNewImage(cut, QStringLiteral("%1 的裁剪").arg(title));
}

// With a selection, the selected pixels as shown; else the whole image as shown (not zoomed).
void CQUNOView::OnEditCopy() {
  if (!ShowsImage()) return;
  CDib* dib = GetDib();
  if (!dib) return;
  const QImage whole = dib->image();
  // The selection is in image pixels, so it cuts the picture directly, whatever the zoom.
  QGuiApplication::clipboard()->setImage(marks_.selection() ? whole.copy(*marks_.selection())
                                                            : whole);
}

}  // namespace quno
