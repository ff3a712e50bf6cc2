// The zoom of an image view: the steps from 1/8 to 32 times and the mapping between image pixels
// and the view's content (the zoomed image, before scrolling). Every step is a whole multiple or a
// whole fraction, so that above 1 each pixel is a square of whole screen pixels.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

namespace quno {

class ViewZoom {
 public:
  // Screen pixels per image pixel as numerator / denominator; one of them is 1.
  int numerator() const;
  int denominator() const;
  double factor() const { return double(numerator()) / denominator(); }
  bool isActualSize() const { return step_ == ActualSizeStep(); }

  // One step up or down; false (and no change) at 32 or 1/8.
  bool zoomIn();
  bool zoomOut();
  void setActualSize() { step_ = ActualSizeStep(); }
  // The largest step at which the whole image fits into the area (at least 1/8).
  void fitInto(QSize image, QSize area);

  // The size of the zoomed image, a partly covered screen pixel counted whole.
  QSize contentSize(QSize image) const;
  // The image pixel under a point of the content (outside the image too).
  QPoint imagePointAt(QPoint content) const;
  // The corner between image pixels (a grid point, in image coordinates) nearest to a point of
  // the content; halfway between two, the later one.
  QPoint gridPointNear(QPoint content) const;
  // A point of the image (in pixels, fractions allowed) in the content.
  QPointF contentPointOf(QPointF image) const;

  // The factor as a percentage for the status bar: "100%", "800%", "12.5%", "33.3%".
  QString text() const;

 private:
  static int ActualSizeStep();
  int step_ = ActualSizeStep();
};

}  // namespace quno
