#include "dialogs/measured_regions.h"

#include <QWidget>
#include <algorithm>
#include <clocale>

#include "dialogs/checked_memory.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "operations/invocations.h"
#include "res/refusals.h"

namespace quno {

MeasuredRegions::MeasuredRegions()
    : snapshot_(ImageKind::Gray, res::kGrayImagesOnly,
                {&input_, &regions_.measured, &regions_.label}) {}

void MeasuredRegions::Take(QWidget* window) {
  if (snapshot_.Take(window)) StartFromSnapshot();
}

MeasuredRegions::Follow MeasuredRegions::EnsureCurrent(QWidget* window) {
  const bool wasCurrent = snapshot_.IsCurrent();
  if (!snapshot_.EnsureCurrent(window)) return Follow::Stop;
  if (wasCurrent) return Follow::Same;
  StartFromSnapshot();
  return Follow::StartedOver;
}

// The input is a result plane of the snapshot, so it is already of the snapshot's size.
void MeasuredRegions::StartFromSnapshot() {
  std::copy(snapshot_.gray().begin(), snapshot_.gray().end(), input_.begin());
  Forget();
}

void MeasuredRegions::Forget() {
  regions_.Forget();
}

int MeasuredRegions::Measure(QWidget* window, QWidget* view) {
  switch (MeasureRegionsOf(input_.data(), snapshot_.xsize(), snapshot_.ysize(), regions_,
                           CheckedMemory())) {
    case MeasureOutcome::OutOfMemory:
      ReportOutOfMemory(window);
      return 0;
    case MeasureOutcome::TooManyRegions:
      fw::MessageBox(window, QString::fromUtf8(res::kTooManyRegions));
      return 0;
    case MeasureOutcome::Measured:
      break;
  }
  if (regions_.count == 0) return 0;
  Show(regions_.measured, view, MadeBy(MeasureInvocation()));
  return regions_.count;
}

ImageOrigin MeasuredRegions::InputOrigin() const {
  if (input_ == snapshot_.gray()) return snapshot_.Itself();
  return MadeBy(ClearFrameInvocation());
}

void MeasuredRegions::Release() {
  Forget();
  snapshot_.Release();
}

QString ReportText(const std::function<std::string()>& format) {
  // Qt takes the C library's locale from the environment; the reports are read against worked
  // values with a decimal point. Only the user-interface thread formats, so the switch is safe.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = current ? current : "C";
  std::setlocale(LC_NUMERIC, "C");
  const std::string text = format();
  std::setlocale(LC_NUMERIC, saved.c_str());
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quno
