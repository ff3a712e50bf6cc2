#include "dialogs/differen_dlg.h"

#include "imaging/differential.h"
#include "res/differen_dlg_template.h"

namespace quno {

using namespace res;

namespace {

// Said of an image that is not gray; unlike the menu commands' texts, without a full stop.
const char* const kNeedGrayImage = "请读入灰度图像";

using EdgeOperator = void (*)(const unsigned char*, unsigned char*, int, int, float);

// Index of the checked radio button: 0 Roberts, 1 second order, any other Prewitt.
EdgeOperator OperatorOfMethod(int method) {
  switch (method) {
    case 0:
      return FirstOrderDifferential;
    case 1:
      return SecondOrderDifferential;
    default:
      return PrewittDifferential;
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
  // The operators write only the interior; the output is cleared with every snapshot, so the
  // frame of every result is black.
  OperatorOfMethod(m_method)(m_snapshot.gray().data(), m_pOutput.data(), m_snapshot.xsize(),
                             m_snapshot.ysize(), m_gain);
  m_snapshot.ShowGray(m_pOutput, m_pView);
}

void CDifferenDlg::OnRestore() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView);
}

}  // namespace quno
