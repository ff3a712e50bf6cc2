// The panel "像素计算": for the pixel under the mouse in the active image window, how the operation
// that made the picture shown there computed it, its inputs and the arithmetic with the actual
// numbers, ending in the value shown (operations/explain.h). It follows the active window and the
// step of its history that is shown; the last pixel pointed at stays explained when the mouse
// leaves the image.
#pragma once

#include <QDockWidget>
#include <QPoint>
#include <QPointer>
#include <optional>

#include "operations/explain.h"

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QTableWidget;

namespace quno {

class CQUNOView;

class ExplainWindow : public QDockWidget {
  Q_OBJECT
 public:
  ExplainWindow(QMdiArea* area, QWidget* parent);

  // Explains a pixel of the followed window's picture, as pointing at it does.
  void ExplainPixel(QPoint pixel);
  // What the panel shows: the heading, the 3 x 3 neighbourhood (hidden when there is none), the
  // steps and the value.
  QString heading() const;
  QString steps() const;
  QString value() const;
  QTableWidget* neighbourhood() const { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(CQUNOView* view);
  // The picture shown may have changed: the explainer is made again when next needed.
  void pictureChanged();
  // The explainer of the step shown in the followed window, made if need be; null with what to
  // say instead in why.
  const PixelExplainer* explainer(QString* why);
  void display(const Explanation& explanation);
  void say(const QString& heading, const QString& text);

  QPointer<CQUNOView> view_;
  QList<QMetaObject::Connection> connections_;
  ExplainerPointer explainer_;
  bool stale_ = true;
  QString why_;
  QString stepName_;
  std::optional<QPoint> pixel_;
  QLabel* heading_;
  QTableWidget* grid_;
  QPlainTextEdit* steps_;
  QLabel* value_;
};

}  // namespace quno
