#include "view/mark_overlay.h"

#include <QPainter>
#include <QPainterPath>

#include "imaging/measurement.h"
#include "view/image_marks.h"

namespace quno {

namespace {

// From this zoom on, the pixels that a line samples and the pixel under a linked mouse are
// outlined: each is large enough to be seen as a square.
constexpr double kOutlinedPixelZoom = 4.0;
constexpr double kHandleSize = 7.0;
constexpr double kCrossArm = 12.0;

// A line seen on any picture: dark under light, the light one dashed for the selection.
void DrawOutlined(QPainter& painter, const QPainterPath& path, const QColor& light, bool dashed) {
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0), dashed ? 1.0 : 3.0, Qt::SolidLine, Qt::FlatCap));
  painter.drawPath(path);
  QPen pen(light, 1.0, dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
  painter.setPen(pen);
  painter.drawPath(path);
}

void DrawHandle(QPainter& painter, QPointF centre) {
  const QRectF square(centre.x() - kHandleSize / 2, centre.y() - kHandleSize / 2, kHandleSize,
                      kHandleSize);
  painter.setPen(QPen(QColor(0, 0, 0), 1.0));
  painter.setBrush(QColor(255, 255, 255));
  painter.drawRect(square);
}

void PaintSelection(QPainter& painter, const ImagePlacement& placement, const ImageMarks& marks) {
  if (!marks.selection()) return;
  // Half a screen pixel in, so that the 1-pixel line lies on the selection's outer pixels'
  // border at 1:1 and is not blurred across two screen pixels.
  const QRectF shown = placement.viewportRectOf(*marks.selection()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath outline;
  outline.addRect(shown);
  DrawOutlined(painter, outline, QColor(255, 255, 255), /*dashed=*/true);
  for (const QPointF& handle : ImageMarks::SelectionHandles(shown)) DrawHandle(painter, handle);
}

void PaintProfileLine(QPainter& painter, const ImagePlacement& placement, const ImageMarks& marks) {
  if (!marks.line()) return;
  const QLine line = *marks.line();
  const auto centre = [&placement](QPoint pixel) {
    return placement.viewportPointOf(QPointF(pixel) + QPointF(0.5, 0.5));
  };
  if (placement.zoom.factor() >= kOutlinedPixelZoom) {
    painter.setPen(QPen(QColor(255, 220, 0), 1.0));
    painter.setBrush(Qt::NoBrush);
    for (const PlanePoint& p : LinePixels({line.x1(), line.y1()}, {line.x2(), line.y2()}))
      painter.drawRect(
          placement.viewportRectOf(QRect(p.x, p.y, 1, 1)).adjusted(0.5, 0.5, -0.5, -0.5));
  }
  QPainterPath path;
  path.moveTo(centre(line.p1()));
  path.lineTo(centre(line.p2()));
  DrawOutlined(painter, path, QColor(255, 220, 0), /*dashed=*/false);
  DrawHandle(painter, centre(line.p1()));
  DrawHandle(painter, centre(line.p2()));
}

void PaintPointedCross(QPainter& painter, const ImagePlacement& placement,
                       std::optional<QPoint> pixel) {
  if (!pixel) return;
  const QPointF c = placement.viewportPointOf(QPointF(*pixel) + QPointF(0.5, 0.5));
  QPainterPath cross;
  cross.moveTo(c.x() - kCrossArm, c.y());
  cross.lineTo(c.x() + kCrossArm, c.y());
  cross.moveTo(c.x(), c.y() - kCrossArm);
  cross.lineTo(c.x(), c.y() + kCrossArm);
  if (placement.zoom.factor() >= kOutlinedPixelZoom)
    cross.addRect(placement.viewportRectOf(QRect(*pixel, QSize(1, 1))));
  DrawOutlined(painter, cross, QColor(255, 60, 60), /*dashed=*/false);
}

}  // namespace

void PaintOverlay(QPainter& painter, const ImagePlacement& placement,
                  const OverlayContent& content) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (content.marks) {
    PaintSelection(painter, placement, *content.marks);
    PaintProfileLine(painter, placement, *content.marks);
  }
  PaintPointedCross(painter, placement, content.pointedPixel);
  painter.restore();
}

}  // namespace quno
