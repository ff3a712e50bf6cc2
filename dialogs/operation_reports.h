// What a dialog tells the window it works for, beside the picture it shows there: the numbers its
// operation chose, the regions it measured and the classes it found. The image view listens, to
// show them in its status bar and its results window; any other window (a test's stand-in) does
// not, and the dialogs work as before.
#pragma once

#include <QString>
#include <string>

#include "operations/regions.h"

class QWidget;

namespace quno {

class OperationReports {
 public:
  // Shown until the next command that changes the picture; an empty text shows nothing.
  virtual void ReportChosen(const QString& text) = 0;
  // The regions behind the measurement image just shown.
  virtual void ReportRegions(const RegionMeasurement& regions) = 0;
  // The classes of those regions, after the class picture was shown.
  virtual void ReportClasses(const RegionMeasurement& regions,
                             const Classification& classification) = 0;

 protected:
  ~OperationReports() = default;
};

// Each reaches window when it listens.
void ReportChosen(QWidget* window, const std::string& text);
void ReportRegions(QWidget* window, const RegionMeasurement& regions);
void ReportClasses(QWidget* window, const RegionMeasurement& regions,
                   const Classification& classification);

}  // namespace quno
