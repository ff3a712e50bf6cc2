#include "app/view_status.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "view/pixel_readout.h"
#include "view/quno_view.h"

namespace quno {

namespace {

QLabel* AddPane(QStatusBar* bar, const QString& name, const QString& widestText) {
  auto* pane = new QLabel;
  pane->setObjectName(name);
  pane->setAlignment(Qt::AlignCenter);
  pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Wide enough for its longest text, so that the bar does not jump while the mouse moves.
  pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widestText) + 12);
  bar->addPermanentWidget(pane);
  return pane;
}

}  // namespace

ViewStatusPanes::ViewStatusPanes(QStatusBar* bar, QMdiArea* area) : QObject(bar), area_(area) {
  // The chosen numbers and the marks each have a pane as wide as their text, away while there is
  // none.
  chosen_ = AddPane(bar, QStringLiteral("chosenNumbers"), QString());
  chosen_->hide();
  // The marks' pane is as wide as its text, and away while there is none.
  marks_ = AddPane(bar, QStringLiteral("marksInfo"), QString());
  marks_->hide();
  readout_ = AddPane(bar, QStringLiteral("pixelReadout"),
                     QStringLiteral("x=32767, y=32767  R=255 G=255 B=255"));
  zoom_ = AddPane(bar, QStringLiteral("zoomFactor"), QStringLiteral("3200%"));
  connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    follow(window ? qobject_cast<CQUNOView*>(window->widget()) : nullptr);
  });
}

void ViewStatusPanes::follow(CQUNOView* view) {
  // Without an active window (all closed, or the frame inactive) the panes show the last view.
  if (!view && !area_->subWindowList().isEmpty()) return;
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  connections_.clear();
  view_ = view;
  readout_->setText(view ? view->pixelReadout()->text() : QString());
  showChosen(view ? view->chosenNumbers() : QString());
  showZoom();
  showMarks();
  if (!view) return;
  connections_ << connect(view, &CQUNOView::chosenNumbersChanged, this,
                          &ViewStatusPanes::showChosen)
               << connect(view->pixelReadout(), &PixelReadout::changed, readout_, &QLabel::setText)
               << connect(view, &CQUNOView::zoomChanged, this, &ViewStatusPanes::showZoom)
               << connect(view, &CQUNOView::imageOpened, this, &ViewStatusPanes::showZoom)
               << connect(view, &CQUNOView::marksChanged, this, &ViewStatusPanes::showMarks);
}

void ViewStatusPanes::showChosen(const QString& text) {
  chosen_->setText(text);
  chosen_->setVisible(!text.isEmpty());
}

void ViewStatusPanes::showMarks() {
  const QString text = view_ ? view_->MarksText() : QString();
  marks_->setText(text);
  marks_->setVisible(!text.isEmpty());
}

void ViewStatusPanes::showZoom() {
  zoom_->setText(view_ ? view_->ZoomText() : QString());
}

}  // namespace quno
