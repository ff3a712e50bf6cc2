// What the operations of an image window reported beside their pictures: the numbers they chose,
// for the status bar, and the regions they measured, for the results window, with the outline of
// the region selected there.
#include <QPainter>
#include <QPen>

#include "view/quno_view.h"

namespace quno {

namespace {

// The top step of the history: a command that changed the picture leaves another one there (or
// another index, after undoing).
const void* TopStep(const QUndoStack& stack) {
  return stack.count() > 0 ? stack.command(stack.count() - 1) : nullptr;
}

}  // namespace

void CQUNOView::CommandStarts() {
  reportedInCommand_ = false;
  stepAtCommandStart_ = TopStep(history_->stack());
  indexAtCommandStart_ = history_->stack().index();
}

// While the command runs: its first change of the picture handed the image it replaced to the
// history.
bool CQUNOView::PictureChangedInCommand() const {
  return history_->Recording() && !history_->WantsReplacedImage();
}

// After it: a change of the picture left a step (or another index, after undoing).
void CQUNOView::CommandEnded() {
  if (reportedInCommand_) return;
  const QUndoStack& stack = history_->stack();
  if (TopStep(stack) != stepAtCommandStart_ || stack.index() != indexAtCommandStart_)
    SetChosen(QString());
}

void CQUNOView::SetChosen(const QString& text) {
  if (text == chosen_) return;
  chosen_ = text;
  emit chosenNumbersChanged(chosen_);
}

void CQUNOView::ReportChosen(const QString& text) {
  reportedInCommand_ = true;
  SetChosen(text);
}

void CQUNOView::ReportRegions(const RegionMeasurement& regions) {
  auto results = std::make_shared<RegionResults>();
  results->regions = regions;
  results->table = RegionTable(regions);
  regions_ = std::move(results);
  outlined_ = -1;
  viewport()->update();
  emit regionResultsChanged();
}

void CQUNOView::ReportClasses(const RegionMeasurement& regions,
                              const Classification& classification) {
  auto results = std::make_shared<RegionResults>();
  results->regions = regions;
  results->classes = classification;
  results->table = ClassTable(regions, classification);
  regions_ = std::move(results);
  outlined_ = -1;
  viewport()->update();
  emit regionResultsChanged();
}

void CQUNOView::OutlineRegion(int region) {
  if (!regions_ || region < 0 || region >= regions_->regions.count) region = -1;
  if (region == outlined_) return;
  outlined_ = region;
  viewport()->update();
}

// In image pixels (the painter carries the zoom), with pens a screen pixel or three wide whatever
// the zoom: a dark line under a light one, so that the outline shows on any gray.
void CQUNOView::PaintRegionOutline(QPainter& painter) const {
  if (!regions_ || outlined_ < 0 || !ShowsImage()) return;
  const std::vector<QLine> lines = RegionOutline(regions_->regions, outlined_);
  if (lines.empty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen under(QColor(0, 0, 0), 3);
  under.setCosmetic(true);
  painter.setPen(under);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  QPen over(QColor(255, 255, 0), 1);
  over.setCosmetic(true);
  painter.setPen(over);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  painter.restore();
}

}  // namespace quno
