#include "dialogs/cabstract_dlg.h"

#include "dialogs/operation_reports.h"
#include "framework/invalidate.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/chosen.h"
#include "operations/invocations.h"
#include "res/cabstract_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

CCAbstractDlg::CCAbstractDlg(QWidget* view)
    : fw::Dialog(CAbstractDlgTemplate(), view), m_pView(view) {
  commands().on(IDC_ABSTRACT_MEASURE, [this] { OnMeasure(); });
  commands().on(IDC_ABSTRACT_TABLE, [this] { OnShowTable(); });
  commands().on(IDC_ABSTRACT_BY_AREA, [this] { OnExtractByArea(); });
  commands().on(IDC_ABSTRACT_BY_CIRCLE, [this] { OnExtractByCircularity(); });
  commands().on(IDC_ABSTRACT_BINARY, [this] { OnBinary(); });
  commands().on(IDC_ABSTRACT_ORIGINAL, [this] { OnOriginal(); });
}

// In the order of the members: a refused bound leaves the ones after it as they were.
void CCAbstractDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.text(IDC_ABSTRACT_AREA_MAX, m_maxArea);
  dx.text(IDC_ABSTRACT_AREA_UPPER, m_areaUpper);
  dx.text(IDC_ABSTRACT_AREA_MIN, m_minArea);
  dx.text(IDC_ABSTRACT_AREA_LOWER, m_areaLower);
  dx.text(IDC_ABSTRACT_CIRCLE_MAX, m_maxCircularity);
  dx.text(IDC_ABSTRACT_CIRCLE_UPPER, m_circularityUpper);
  dx.text(IDC_ABSTRACT_CIRCLE_MIN, m_minCircularity);
  dx.text(IDC_ABSTRACT_CIRCLE_LOWER, m_circularityLower);
}

bool CCAbstractDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_regions.Take(GetSafeHwnd());
  return true;
}

void CCAbstractDlg::OnDestroy() {
  m_regions.Release();
}

// Another image in the store is worked on as by a window opened on it: nothing measured or kept.
bool CCAbstractDlg::EnsureCurrent() {
  switch (m_regions.EnsureCurrent(GetSafeHwnd())) {
    case MeasuredRegions::Follow::Stop:
      return false;
    case MeasuredRegions::Follow::StartedOver:
      EnableDlgItem(IDC_ABSTRACT_TABLE, false);
      EnableDlgItem(IDC_ABSTRACT_ORIGINAL, false);
      break;
    case MeasuredRegions::Follow::Same:
      break;
  }
  return true;
}

// The controls are written, not read: bounds typed but not yet used show their last-read values
// again.
void CCAbstractDlg::OnMeasure() {
  if (!EnsureCurrent()) return;
  const int count = m_regions.Measure(GetSafeHwnd(), m_pView);
  if (count == 0) return;
  m_displayInvocation = MeasureInvocation();
  const MeasuredRanges ranges = RangesOf(m_regions.regions());
  m_maxArea = ranges.area.largest;
  m_minArea = ranges.area.smallest;
  m_maxCircularity = ranges.circularity.largest;
  m_minCircularity = ranges.circularity.smallest;
  UpdateData(false);
  EnableDlgItem(IDC_ABSTRACT_TABLE, true);
  ReportChosen(m_pView, ChosenByMeasure(m_regions.regions()));
  ReportRegions(m_pView, m_regions.regions());
}

void CCAbstractDlg::OnShowTable() {
  if (!EnsureCurrent() || m_regions.count() < 1) return;
  fw::MessageBox(GetSafeHwnd(),
                 ReportText([this] { return FeatureTableReport(m_regions.regions()); }));
}

void CCAbstractDlg::OnExtractByArea() {
  UpdateData(true);
  Extract(ExtractionFeature::Area, m_areaLower, m_areaUpper);
}

void CCAbstractDlg::OnExtractByCircularity() {
  UpdateData(true);
  Extract(ExtractionFeature::Circularity, m_circularityLower, m_circularityUpper);
}

// Always from the label plane: a second extraction replaces the first.
void CCAbstractDlg::Extract(ExtractionFeature feature, float lower, float upper) {
  if (!EnsureCurrent() || m_regions.count() < 1) return;
  ExtractRegionsByFeature(m_regions.regions(), feature, lower, upper, m_regions.display().data());
  m_displayInvocation = ExtractionInvocation(feature, lower, upper);
  if (m_regions.Show(m_regions.display(), m_pView, m_regions.MadeBy(m_displayInvocation)))
    ReportChosen(m_pView, ChosenByExtraction(m_regions.regions(), feature, lower, upper));
  EnableDlgItem(IDC_ABSTRACT_ORIGINAL, true);
}

void CCAbstractDlg::OnBinary() {
  if (!EnsureCurrent()) return;
  m_regions.Show(m_regions.input(), m_pView, m_regions.InputOrigin());
}

// The store reads the image file again, so that its own gray values are shown inside the kept
// regions. The input stays the binary image the regions belong to: a second extraction, or
// "二值图像", still works on it.
void CCAbstractDlg::OnOriginal() {
  if (!EnsureCurrent()) return;
  Plane file;
  Plane masked;
  if (!TryResizePlane(file, m_regions.xsize(), m_regions.ysize()) ||
      !TryResizePlane(masked, m_regions.xsize(), m_regions.ysize())) {
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
    return;
  }
  // The whole path, however long: a path cut to a fixed buffer would name another file or none.
  const QString path = ImageFileName();
  if (!Load_original_image(path)) return;  // the store has told the user why
  if (!m_regions.AdoptReload()) {
    // The store now holds the file as it is on disk; the next button works on that image.
    fw::InvalidateWindow(m_pView);
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kImageFileResized));
    return;
  }
  ReadImageData(file.data());
  const PlaneView original(file, m_regions.xsize(), m_regions.ysize());
  KeepOriginalInRegions(original, m_regions.display().data(), masked.data());
  // The file is named by its path; its image as read is kept with the step.
  ImageOrigin origin = m_regions.MadeBy(WithOriginal(m_displayInvocation, path.toStdString()));
  origin.files["original"] = std::make_shared<const ImagePlanes>(
      ImagePlanes{ImageKind::Gray, m_regions.xsize(), m_regions.ysize(), std::move(file), {}});
  m_regions.Show(masked, m_pView, std::move(origin));
}

}  // namespace quno
