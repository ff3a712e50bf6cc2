#include "dialogs/differen_dlg.h"

#include <algorithm>

#include "dialogs/store_snapshot.h"
#include "framework/invalidate.h"
#include "framework/message_box.h"
#include "imagestore/imagestore.h"
#include "imaging/differential.h"
#include "res/differen_dlg_template.h"

namespace quno {

using namespace res;

namespace {

constexpr int kGrayImageType = 8;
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
    : fw::Dialog(DifferenDlgTemplate(), view), m_pView(view), m_gain(gain), m_method(method) {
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
  TakeSnapshot();
  return true;
}

void CDifferenDlg::OnDestroy() {
  FreePlane(m_pInput);
  FreePlane(m_pOutput);
}

void CDifferenDlg::TakeSnapshot() {
  TakeGraySnapshot(m_xsize, m_ysize, m_pInput);
  m_pOutput.assign(m_pInput.size(), 0);
}

void CDifferenDlg::RetakeSnapshotIfStoreResized() {
  if (!MatchesStoreSize(m_xsize, m_ysize)) TakeSnapshot();
}

void CDifferenDlg::OnRun() {
  // A refused text has already been told; the run goes on with the members as they now are.
  UpdateData(true);
  if (GetImageType() != kGrayImageType) {
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kNeedGrayImage));
    return;
  }
  RetakeSnapshotIfStoreResized();
  // The operators write only the interior; the frame of every result is black.
  std::fill(m_pOutput.begin(), m_pOutput.end(), 0);
  OperatorOfMethod(m_method)(m_pInput.data(), m_pOutput.data(), m_xsize, m_ysize, m_gain);
  ShowGrayPlane(m_pOutput, m_xsize, m_ysize, m_pView);
}

void CDifferenDlg::OnRestore() {
  RetakeSnapshotIfStoreResized();
  ShowGrayPlane(m_pInput, m_xsize, m_ysize, m_pView);
}

}  // namespace quno
