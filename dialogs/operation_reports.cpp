/*
 * Passes a dialog's results straight on to its window, provided that the window's class also
 * implements the listener interface.
 */
#include "dialogs/operation_reports.h"

#include <QWidget>

namespace quno {

namespace {

// QWidget and OperationReports are unrelated types, so the cast is resolved at run time; it gives
// null for a null or non-listening window.
OperationReports* Listener(QWidget* window) {
  return dynamic_cast<OperationReports*>(window);
}

}  // namespace

void ReportChosen(QWidget* window, const std::string& text) {
  if (OperationReports* listener = Listener(window))
    listener->ReportChosen(QString::fromStdString(text));
}

void ReportRegions(QWidget* window, const RegionMeasurement& regions) {
  if (OperationReports* listener = Listener(window)) listener->ReportRegions(regions);
}

void ReportClasses(QWidget* window, const RegionMeasurement& regions,
                   const Classification& classification) {
  if (OperationReports* listener = Listener(window))
    listener->ReportClasses(regions, classification);
}

}  // namespace quno
