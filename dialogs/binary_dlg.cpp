#include "dialogs/binary_dlg.h"

#include <algorithm>

#include "imagestore/imagestore.h"
#include "imaging/binarization.h"
#include "res/binary_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

// Index of the checked radio button of the method group.
enum Mode { kBelow = 0, kAbove = 1, kBetween = 2, kOtsu = 3 };

// Which threshold edits each method uses; the mode itself is read only when 1005 is pressed.
struct EditsOfMethod {
  int radioId;
  bool lowEnabled;
  bool highEnabled;
};

constexpr EditsOfMethod kEditsOfMethod[] = {
    {IDC_BINARY_BELOW, true, false},
    {IDC_BINARY_ABOVE, true, false},
    {IDC_BINARY_BETWEEN, true, true},
    {IDC_BINARY_OTSU, false, false},
};

}  // namespace

CBinaryDlg::CBinaryDlg(QWidget* view)
    : fw::Dialog(BinaryDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Gray, kGrayImagesOnly, {&m_pOutput, &m_pInverted}) {
  commands().on(IDC_BINARY_RUN, [this] { OnBinarize(); });
  commands().on(IDC_BINARY_INVERT, [this] { OnInvert(); });
  commands().on(IDC_BINARY_RESTORE, [this] { OnRestore(); });
  for (const EditsOfMethod& method : kEditsOfMethod) {
    const int radioId = method.radioId;
    commands().on(radioId, [this, radioId] { OnModeChanged(radioId); });
  }
}

void CBinaryDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.text(IDC_BINARY_LOW, m_low);
  dx.text(IDC_BINARY_HIGH, m_high);
  dx.radio(IDC_BINARY_BELOW, m_mode);
}

bool CBinaryDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  return true;
}

void CBinaryDlg::OnDestroy() {
  m_snapshot.Release();
}

void CBinaryDlg::OnBinarize() {
  // A refused text has already been told; the run goes on with the members as they now are.
  UpdateData(true);
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  const unsigned char* in = m_snapshot.gray().data();
  unsigned char* out = m_pOutput.data();
  const int xsize = m_snapshot.xsize();
  const int ysize = m_snapshot.ysize();
  switch (m_mode) {
    case kBetween:
      m_high = std::max(m_high, m_low);
      UpdateData(false);
      ThresholdBetween(in, out, xsize, ysize, m_low, m_high);
      break;
    case kOtsu:
      // The chosen threshold goes into m_low only: edit 1000 keeps its text.
      OtsuThreshold(in, out, xsize, ysize, &m_low);
      break;
    default:
      // Any method but "以下" that reaches here (none checked) thresholds from above.
      Threshold(in, out, xsize, ysize, m_low,
                static_cast<int>(m_mode == kBelow ? ThresholdMode::kAtOrBelow
                                                  : ThresholdMode::kAtOrAbove));
      break;
  }
  m_snapshot.ShowGray(m_pOutput, m_pView);
}

// Inverts what is shown (the last result or the last inversion), not the snapshot.
void CBinaryDlg::OnInvert() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  Plane shown(m_snapshot.samples());
  ReadImageData(shown.data());
  InvertGray(shown.data(), m_pInverted.data(), m_snapshot.xsize(), m_snapshot.ysize());
  m_snapshot.ShowGray(m_pInverted, m_pView);
}

void CBinaryDlg::OnRestore() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView);
}

void CBinaryDlg::OnModeChanged(int radioId) {
  for (const EditsOfMethod& method : kEditsOfMethod) {
    if (method.radioId != radioId) continue;
    EnableDlgItem(IDC_BINARY_LOW, method.lowEnabled);
    EnableDlgItem(IDC_BINARY_HIGH, method.highEnabled);
  }
}

}  // namespace quno
