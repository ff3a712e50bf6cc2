#include "dialogs/pattern_recog_dlg.h"

#include <vector>

#include "dialogs/operation_reports.h"
#include "framework/message_box.h"
#include "operations/chosen.h"
#include "operations/invocations.h"
#include "res/pattern_recog_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

CPatternRecogDlg::CPatternRecogDlg(QWidget* view)
    : fw::Dialog(PatternRecogDlgTemplate(), view), m_pView(view) {
  commands().on(IDC_PATTERN_MEASURE, [this] { OnMeasure(); });
  commands().on(IDC_PATTERN_LIST, [this] { OnShowList(); });
  commands().on(IDC_PATTERN_CLASSIFY, [this] { OnClassify(); });
}

// The feature first: a class count that is not an integer still leaves the chosen feature current
// for the list and the classification.
void CPatternRecogDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.radio(IDC_PATTERN_CIRCLE, m_featureChoice);
  dx.text(IDC_PATTERN_CLASS_COUNT, m_classCount);
}

bool CPatternRecogDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_regions.Take(GetSafeHwnd());
  return true;
}

void CPatternRecogDlg::OnDestroy() {
  m_regions.Release();
}

void CPatternRecogDlg::EnableClassification(bool enabled) {
  EnableDlgItem(IDC_PATTERN_CLASSIFY, enabled);
  EnableDlgItem(IDC_PATTERN_LIST, enabled);
}

// Another image in the store is worked on as by a window opened on it: nothing measured.
bool CPatternRecogDlg::EnsureCurrent() {
  switch (m_regions.EnsureCurrent(GetSafeHwnd())) {
    case MeasuredRegions::Follow::Stop:
      return false;
    case MeasuredRegions::Follow::StartedOver:
      m_sampleCount = 0;
      EnableClassification(false);
      break;
    case MeasuredRegions::Follow::Same:
      break;
  }
  return true;
}

void CPatternRecogDlg::OnMeasure() {
  if (!EnsureCurrent()) return;
  const int count = m_regions.Measure(GetSafeHwnd(), m_pView);
  // Always a copy of the regions measured, so that the clustering never reads beyond them.
  m_sampleCount = count;
  if (count == 0) return;
  m_displayInvocation = MeasureInvocation();
  EnableClassification(true);
  ReportChosen(m_pView, ChosenByMeasure(m_regions.regions()));
  ReportRegions(m_pView, m_regions.regions());
}

void CPatternRecogDlg::OnShowList() {
  UpdateData(true);
  if (!EnsureCurrent() || m_regions.count() < 1) return;
  const int choice = m_featureChoice;
  fw::MessageBox(GetSafeHwnd(),
                 ReportText([&] { return FeatureListReport(m_regions.regions(), choice); }));
}

// A class count of 0 gives an empty report and leaves the picture as it is; a count beyond the
// regions would start classes at regions that do not exist, and is refused.
void CPatternRecogDlg::OnClassify() {
  UpdateData(true);
  if (!EnsureCurrent() || m_sampleCount < 1) return;
  if (m_classCount < 0 || m_classCount > m_sampleCount) {
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kClassCountOutOfRange).arg(m_sampleCount));
    return;
  }
  const int choice = m_featureChoice;
  const Classification classification =
      *ClassifyRegionsBy(m_regions.regions(), choice, m_classCount);
  m_dimension = classification.dimension;
  fw::MessageBox(GetSafeHwnd(),
                 ReportText([&] { return ClassReport(m_regions.regions(), classification); }));
  PaintClassification(m_regions.regions(), classification, m_regions.display().data());
  // No class paints nothing: the display shows what it showed.
  if (m_classCount > 0) m_displayInvocation = ClassifyInvocation({choice, m_classCount});
  if (!m_regions.Show(m_regions.display(), m_pView, m_regions.MadeBy(m_displayInvocation))) return;
  ReportChosen(m_pView, ChosenByClassification(classification));
  ReportClasses(m_pView, m_regions.regions(), classification);
}

}  // namespace quno
