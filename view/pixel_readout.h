// The pixel readout of an image view: the image column and row under the mouse and the value shown
// there, as the status bar shows them ("x=120, y=45  灰度=87", "x=120, y=45  R=200 G=31 B=7"),
// kept up to date while the mouse moves, the view scrolls or zooms.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

namespace quno {

class CQUNOView;

// The readout of an image pixel of the store's current image; empty outside the image. A gray
// image shows the gray level that the gray operations read, any other the colour.
QString PixelReadoutText(QPoint imagePoint);

class PixelReadout : public QObject {
  Q_OBJECT
 public:
  explicit PixelReadout(CQUNOView* view);
  const QString& text() const { return text_; }
  // Reads the pixel under the mouse again (after scrolling, zooming or a new picture).
  void refresh();

 signals:
  void changed(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(const QString& text);

  CQUNOView* view_;
  std::optional<QPoint> mouse_;  // in the viewport, while it is over it
  QString text_;
};

}  // namespace quno
