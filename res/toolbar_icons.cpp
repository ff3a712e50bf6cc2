/*
 * Draws the toolbar icons as vector shapes at the size asked for, with no bitmaps to load.
 * ToolbarIcon() looks up the drawing function of a command and wraps it in a ToolbarIconEngine,
 * which the QIcon owns. When Qt wants a picture, the engine scales the painter to a grid of 16 by
 * 16 units and hands the function an IconPen to draw with. Later shapes cover earlier ones, so the
 * order of calls in a drawing matters.
 */
#include "res/toolbar_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include "res/resource.h"

namespace quno::res {

namespace {

// Paints one icon on the 16 x 16 grid; colours go through ink(), which fades them when disabled.
class IconPen {
 public:
  // Keeps a reference to the painter, so a pen must not outlive the paint call that made it.
  IconPen(QPainter& painter, bool disabled) : painter_(painter), disabled_(disabled) {}

  // Disabled colours become grays in the upper half of the range: black gives 128, kOutline 128 +
  // 60 / 2 = 158 and kPaper 128 + 255 / 2 = 255. A colour set on the painter without this call
  // would stay vivid in a disabled icon.
  QColor ink(const QColor& colour) const {
    if (!disabled_) return colour;
    const int gray = 128 + qGray(colour.rgb()) / 2;
    return QColor(gray, gray, gray);
  }
  // A shape filled with fill and outlined in dark gray.
  void shape(const QPainterPath& path, const QColor& fill) {
    // The outline is centred on the path, so an edge at 1.5 covers 1 to 2, one whole pixel at 16 x
    // 16. An edge on a whole number would blur across two.
    painter_.setPen(QPen(ink(kOutline), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(ink(fill));
    painter_.drawPath(path);
  }
  void rect(const QRectF& r, const QColor& fill) {
    QPainterPath path;
    path.addRect(r);
    shape(path, fill);
  }
  void line(QPointF from, QPointF to, const QColor& colour, double width = 1.0) {
    painter_.setPen(QPen(ink(colour), width, Qt::SolidLine, Qt::RoundCap));
    painter_.drawLine(from, to);
  }
  // Lines of text on a page whose text area starts at (left, top).
  void textLines(double left, double right, double top, int count) {
    // Lines lie 2 units apart: top 7 and count 4 give y = 7, 9, 11 and 13.
    for (int i = 0; i < count; ++i)
      line({left, top + 2.0 * i}, {right, top + 2.0 * i}, QColor(120, 140, 180));
  }
  // For what shape() and line() cannot do, such as hollow rings. The pen and brush of the last
  // call are still set, so callers choose both anew.
  QPainter& painter() { return painter_; }

  static inline const QColor kOutline{60, 60, 60};
  static inline const QColor kPaper{255, 255, 255};

 private:
  QPainter& painter_;
  bool disabled_;
};

// closeSubpath() adds the edge back to the first point; without it the outline would stay open
// there.
QPainterPath Polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

void DrawNew(IconPen& pen) {
  pen.shape(Polygon({{3.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3.5, 14.5}}),
            IconPen::kPaper);
  pen.shape(Polygon({{10, 1.5}, {10, 5}, {13.5, 5}}), QColor(210, 210, 210));
  // A spark: this one is new.
  pen.line({3, 3}, {3, 7}, QColor(240, 170, 0), 1.5);
  pen.line({1, 5}, {5, 5}, QColor(240, 170, 0), 1.5);
}

void DrawOpen(IconPen& pen) {
  pen.shape(Polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}}),
            QColor(220, 170, 60));
  pen.shape(Polygon({{1.5, 13.5}, {4, 7.5}, {15.5, 7.5}, {13.5, 13.5}}), QColor(250, 215, 110));
}

void DrawSave(IconPen& pen) {
  QPainterPath disk;
  disk.addRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  pen.shape(disk, QColor(50, 95, 175));
  pen.rect(QRectF(4, 1.5, 8, 5.5), IconPen::kPaper);
  pen.rect(QRectF(4.5, 9.5, 7, 5), QColor(200, 200, 200));
  pen.rect(QRectF(8.5, 10.5, 2, 3), QColor(50, 95, 175));
}

void DrawCut(IconPen& pen) {
  const QColor blade(110, 110, 110);
  pen.line({5.5, 9.5}, {11, 1.5}, blade, 1.6);
  pen.line({10.5, 9.5}, {5, 1.5}, blade, 1.6);
  // line() leaves the brush as it was, so it is cleared here to keep the rings hollow.
  pen.painter().setBrush(Qt::NoBrush);
  pen.painter().setPen(QPen(pen.ink(QColor(200, 40, 40)), 1.6));
  pen.painter().drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
  pen.painter().drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
}

void DrawCopy(IconPen& pen) {
  pen.rect(QRectF(1.5, 1.5, 8, 10), IconPen::kPaper);
  pen.textLines(3, 8, 4, 3);
  pen.rect(QRectF(6.5, 4.5, 8, 10), IconPen::kPaper);
  pen.textLines(8, 13, 7, 4);
}

void DrawPaste(IconPen& pen) {
  QPainterPath board;
  board.addRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
  pen.shape(board, QColor(175, 120, 60));
  pen.rect(QRectF(4, 1, 5, 3), QColor(190, 190, 190));
  pen.rect(QRectF(6.5, 6.5, 8, 8.5), IconPen::kPaper);
  pen.textLines(8, 13, 9, 3);
}

// The upper sheet is drawn before the body and the lower one after it, so the paper seems to run
// through the printer.
void DrawPrint(IconPen& pen) {
  pen.rect(QRectF(4, 1.5, 8, 5), IconPen::kPaper);
  QPainterPath body;
  body.addRoundedRect(QRectF(1.5, 6, 13, 6.5), 1.5, 1.5);
  pen.shape(body, QColor(175, 175, 180));
  pen.rect(QRectF(4, 10, 8, 5), IconPen::kPaper);
  pen.textLines(5.5, 10.5, 12, 2);
  pen.painter().setPen(Qt::NoPen);
  pen.painter().setBrush(pen.ink(QColor(40, 180, 60)));
  pen.painter().drawEllipse(QPointF(12.5, 8), 0.9, 0.9);
}

void DrawAbout(IconPen& pen) {
  QPainterPath disc;
  disc.addEllipse(QRectF(1, 1, 14, 14));
  pen.shape(disc, QColor(40, 100, 200));
  pen.painter().setPen(Qt::NoPen);
  pen.painter().setBrush(pen.ink(IconPen::kPaper));
  pen.painter().drawEllipse(QPointF(8, 4.6), 1.3, 1.3);
  // The bar is centred under the dot: 6.8 + 2.4 / 2 = 8.
  pen.painter().drawRoundedRect(QRectF(6.8, 7, 2.4, 6), 0.6, 0.6);
}

// A dashed rectangle with a corner handle: a rectangle of the image is chosen.
void DrawSelectRect(IconPen& pen) {
  QPainter& painter = pen.painter();
  painter.setBrush(Qt::NoBrush);
  QPen dashed(pen.ink(IconPen::kOutline), 1.0, Qt::CustomDashLine, Qt::FlatCap);
  // Dash lengths count in pen widths, here 2 on and 1.5 off. The flat caps matter, as round ones
  // would eat into the gaps.
  dashed.setDashPattern({2.0, 1.5});
  painter.setPen(dashed);
  painter.drawRect(QRectF(2.5, 3.5, 10, 8));
  pen.rect(QRectF(10.5, 9.5, 4, 4), IconPen::kPaper);
}

// A slanted line between two end squares over a small curve: the values along a line.
void DrawLineProfile(IconPen& pen) {
  QPainterPath curve;
  curve.moveTo(1.5, 13.5);
  curve.cubicTo(5, 13.5, 6, 8.5, 8, 8.5);
  curve.cubicTo(10, 8.5, 11, 12.5, 14.5, 12.5);
  QPainter& painter = pen.painter();
  // Without this the open curve would be filled with whatever brush was set before.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(pen.ink(QColor(40, 120, 200)), 1.2));
  painter.drawPath(curve);
  pen.line({3.5, 5.5}, {12.5, 2.5}, QColor(230, 170, 0), 1.6);
  pen.rect(QRectF(2, 4, 3, 3), IconPen::kPaper);
  pen.rect(QRectF(11, 1, 3, 3), IconPen::kPaper);
}

// The two angles of a cropping frame around a picture.
void DrawCrop(IconPen& pen) {
  pen.rect(QRectF(5.5, 5.5, 6, 6), QColor(120, 180, 230));
  const QColor frame(60, 60, 60);
  pen.line({4, 1}, {4, 12}, frame, 1.6);
  pen.line({4, 12}, {15, 12}, frame, 1.6);
  pen.line({1, 4}, {12, 4}, frame, 1.6);
  pen.line({12, 4}, {12, 15}, frame, 1.6);
}

// Two windows joined by a link: they zoom and scroll together.
void DrawSync(IconPen& pen) {
  pen.rect(QRectF(0.5, 3.5, 6.5, 9), IconPen::kPaper);
  pen.rect(QRectF(0.5, 3.5, 6.5, 2), QColor(50, 95, 175));
  pen.rect(QRectF(9, 3.5, 6.5, 9), IconPen::kPaper);
  pen.rect(QRectF(9, 3.5, 6.5, 2), QColor(50, 95, 175));
  pen.line({4, 9}, {12, 9}, QColor(200, 40, 40), 1.6);
  pen.line({10, 7.5}, {12, 9}, QColor(200, 40, 40), 1.2);
  pen.line({10, 10.5}, {12, 9}, QColor(200, 40, 40), 1.2);
}

// A 3 x 3 neighbourhood with its centre marked: how one pixel was computed.
void DrawExplain(IconPen& pen) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const bool centre = row == 1 && column == 1;
      // Cells of 4 units at a step of 4.5 leave narrow gaps; the last starts at 1.5 + 9 = 10.5 and
      // ends at 14.5, inside the grid.
      pen.rect(QRectF(1.5 + 4.5 * column, 1.5 + 4.5 * row, 4, 4),
               centre ? QColor(230, 170, 0) : QColor(200, 215, 235));
    }
  }
}

using Drawing = void (*)(IconPen&);

class ToolbarIconEngine : public QIconEngine {
 public:
  explicit ToolbarIconEngine(Drawing drawing) : drawing_(drawing) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    // The painter belongs to the caller, so its transform, pen and brush are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Moving comes before scaling, so the offset stays in the caller's units. A 32 x 24 target
    // then scales by 2 and 1.5, which stretches the icon to fill it.
    painter->translate(rect.topLeft());
    painter->scale(rect.width() / 16.0, rect.height() / 16.0);
    IconPen pen(*painter, mode == QIcon::Disabled);
    drawing_(pen);
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    // A new QPixmap has undefined contents, so it is cleared before paint() draws the shapes.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
  // The caller owns the copy; the function pointer is the whole state to carry over.
  QIconEngine* clone() const override { return new ToolbarIconEngine(drawing_); }

 private:
  Drawing drawing_;
};

}  // namespace

QIcon ToolbarIcon(int id) {
  static const std::pair<int, Drawing> kDrawings[] = {
      {ID_FILE_NEW, DrawNew},
      {ID_FILE_OPEN, DrawOpen},
      {ID_FILE_SAVE, DrawSave},
      {ID_EDIT_CUT, DrawCut},
      {ID_EDIT_COPY, DrawCopy},
      {ID_EDIT_PASTE, DrawPaste},
      {ID_FILE_PRINT, DrawPrint},
      {ID_APP_ABOUT, DrawAbout},
      {ID_VIEW_SELECT_RECT, DrawSelectRect},
      {ID_VIEW_LINE_PROFILE, DrawLineProfile},
      {ID_EDIT_CROP, DrawCrop},
      {ID_WINDOW_SYNC, DrawSync},
      {ID_VIEW_EXPLAIN, DrawExplain},
  };
  // An id without a drawing, the separator 0 included, falls through to a null icon.
  for (const auto& [command, drawing] : kDrawings)
    if (command == id) return QIcon(new ToolbarIconEngine(drawing));
  return {};
}

}  // namespace quno::res
