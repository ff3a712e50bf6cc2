// Feature extraction: measures the regions of a binary image, shows the range of their areas and
// circularities and a table of all features, keeps the regions whose area or circularity lies in
// a range, and shows the kept regions with the gray values of the image file.
#pragma once

#include <QWidget>

#include "dialogs/measured_regions.h"
#include "framework/dialog.h"

namespace quno {

class CCAbstractDlg : public fw::Dialog {
 public:
  explicit CCAbstractDlg(QWidget* view);

  // In each pair the larger value first, as the edits show them side by side.
  float m_maxArea = 0.0f;
  float m_areaUpper = ExtractionRanges{}.areaUpper;
  float m_minArea = 0.0f;
  float m_areaLower = ExtractionRanges{}.areaLower;
  float m_maxCircularity = 0.0f;
  float m_circularityUpper = ExtractionRanges{}.circularityUpper;
  float m_minCircularity = 0.0f;
  float m_circularityLower = ExtractionRanges{}.circularityLower;
  QWidget* m_pView;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnMeasure();
  void OnShowTable();
  void OnExtractByArea();
  void OnExtractByCircularity();
  void OnBinary();
  void OnOriginal();

  bool EnsureCurrent();
  void Extract(ExtractionFeature feature, float lower, float upper);

  MeasuredRegions m_regions;
  // What the display plane shows: the measurement image or the last extraction.
  Invocation m_displayInvocation;
};

}  // namespace quno
