#include "dialogs/differen_dlg.h"

#include "operations/invocations.h"
#include "res/differen_dlg_template.h"

namespace quno {

using namespace res;

namespace {

// Said of an image that is not gray; unlike the menu commands' texts, without a full stop.
const char* const kNeedGrayImage = "请读入灰度图像";

// Index of the checked radio button: 0 Roberts, 1 second order, any other Prewitt.
EdgeOperator OperatorOfMethod(int method) {
  switch (method) {
    case 0:
      return EdgeOperator::FirstOrder;
    case 1:
      return EdgeOperator::SecondOrder;
    default:
      return EdgeOperator::Prewitt;
  }
}

}  // namespace

CDifferenDlg::CDifferenDlg(QWidget* view, float gain, int method)
    : fw::Dialog(DifferenDlgTemplate(), view),
      m_pView(view),
      m_gain(gain),
      m_method(method),
      m_snapshot(ImageKind::Gray, kNeedGrayImage, {&m_pOutput}) {
  commands().on(IDC_DIFF_RUN, [this] { OnRun(); });
  commands().on(IDC_DIFF_RESTORE, [this] { OnRestore(); });
  commands().on(IDC_DIFF_CLOSE, [this] { DestroyWindow(); });
}

void CDifferenDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.text(IDC_DIFF_GAIN, m_gain);
  dx.radio(IDC_DIFF_FIRST, m_method);
}

bool CDifferenDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  return true;
}

void CDifferenDlg::OnDestroy() {
  m_snapshot.Release();
}

void CDifferenDlg::OnRun() {
  // A refused text has already been told; the run goes on with the members as they now are.
  UpdateData(true);
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  // The frame of every result is black.
  const DifferentialParameters parameters{OperatorOfMethod(m_method), m_gain};
  Differential(PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize()), parameters,
               m_pOutput.data());
  m_snapshot.ShowGray(m_pOutput, m_pView, m_snapshot.MadeBy(DifferentialInvocation(parameters)));
}

void CDifferenDlg::OnRestore() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView, m_snapshot.Itself());
}

}  // namespace quno
