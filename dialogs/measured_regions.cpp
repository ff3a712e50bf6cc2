#include "dialogs/measured_regions.h"

#include <QWidget>
#include <algorithm>
#include <clocale>

#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "res/refusals.h"

namespace quno {

MeasuredRegions::MeasuredRegions()
    : snapshot_(ImageKind::Gray, res::kGrayImagesOnly, {&input_, &display_, &label_}) {}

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
  count_ = 0;
  for (std::vector<float>* array : {&area_, &perimeter_, &circularity_})
    std::vector<float>().swap(*array);
  for (std::vector<int>* array : {&centroidX_, &centroidY_}) std::vector<int>().swap(*array);
}

int MeasuredRegions::Measure(QWidget* window, QWidget* view) {
  const int xsize = snapshot_.xsize();
  const int ysize = snapshot_.ysize();
  ClearTwoPixelFrame(input_.data(), xsize, ysize);
  int count = 0;
  int labeled = 0;
  // Labeling keeps runs and components in lists that grow with the image's objects.
  const bool labelledAll = TryCompute(
      [&] { labeled = LabelRegions(input_.data(), label_.data(), xsize, ysize, &count); });
  Forget();
  if (!labelledAll) {
    ReportOutOfMemory(window);
    return 0;
  }
  if (labeled == -1) {
    fw::MessageBox(window, QString::fromUtf8(res::kTooManyRegions));
    return 0;
  }
  if (count == 0) return 0;
  const auto size = static_cast<std::size_t>(count);
  if (!TryResize(area_, size) || !TryResize(perimeter_, size) || !TryResize(circularity_, size) ||
      !TryResize(centroidX_, size) || !TryResize(centroidY_, size)) {
    Forget();
    ReportOutOfMemory(window);
    return 0;
  }
  count_ = count;
  MeasureRegions(label_.data(), display_.data(), xsize, ysize, count, area_.data(),
                 perimeter_.data(), circularity_.data(), centroidX_.data(), centroidY_.data());
  Show(display_, view);
  return count;
}

RegionFeatureArrays MeasuredRegions::features() const {
  return {count_,           area_.data(), perimeter_.data(), circularity_.data(), centroidX_.data(),
          centroidY_.data()};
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
