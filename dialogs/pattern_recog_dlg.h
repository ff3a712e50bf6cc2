// Pattern recognition: measures the regions of a binary image, lists one chosen feature per
// region and groups the regions into classes by k-means on that feature, reported as text and
// painted one gray per class.
#pragma once

#include <QWidget>

#include "dialogs/measured_regions.h"
#include "framework/dialog.h"

namespace quno {

class CPatternRecogDlg : public fw::Dialog {
 public:
  explicit CPatternRecogDlg(QWidget* view);

  QWidget* m_pView;
  int m_sampleCount = 0;
  int m_dimension = 1;
  int m_classCount = ClassificationParameters{}.classCount;
  // Index in the radio group: circularity, area, perimeter, centroid (RegionFeatureChoice).
  int m_featureChoice = ClassificationParameters{}.feature;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnMeasure();
  void OnShowList();
  void OnClassify();

  bool EnsureCurrent();
  void EnableClassification(bool enabled);

  MeasuredRegions m_regions;
  // What the display plane shows: the measurement image or the last classification.
  Invocation m_displayInvocation;
};

}  // namespace quno
