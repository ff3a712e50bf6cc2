#include "dialogs/binary_dlg.h"

#include <algorithm>

#include "dialogs/operation_reports.h"
#include "imagestore/imagestore.h"
#include "operations/chosen.h"
#include "operations/gray.h"
#include "operations/invocations.h"
#include "res/binary_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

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
  // Any index but those of the group (none checked) thresholds from above.
  const BinarizationMethod method =
      m_mode >= 0 && m_mode <= static_cast<int>(BinarizationMethod::Otsu)
          ? static_cast<BinarizationMethod>(m_mode)
          : BinarizationMethod::Above;
  const PlaneView in(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize());
  const BinarizeParameters parameters{method, m_low, m_high};
  const BinarizeResult used = Binarize(in, parameters, m_pOutput.data());
  if (method == BinarizationMethod::Between) {
    m_high = used.high;
    UpdateData(false);
  }
  // Otsu's threshold goes into m_low only: edit 1000 keeps its text.
  m_low = used.low;
  if (m_snapshot.ShowGray(m_pOutput, m_pView, m_snapshot.MadeBy(BinarizeInvocation(parameters))))
    ReportChosen(m_pView, ChosenByBinarize(parameters, used));
}

// Inverts what is shown (the last result or the last inversion), not the snapshot.
void CBinaryDlg::OnInvert() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  Plane shown(m_snapshot.samples());
  ReadImageData(shown.data());
  Invert(PlaneView(shown, m_snapshot.xsize(), m_snapshot.ysize()), m_pInverted.data());
  // Of the image it replaces, not of the snapshot.
  m_snapshot.ShowGray(m_pInverted, m_pView, {InvertInvocation(), nullptr, {}});
}

void CBinaryDlg::OnRestore() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView, m_snapshot.Itself());
}

void CBinaryDlg::OnModeChanged(int radioId) {
  for (const EditsOfMethod& method : kEditsOfMethod) {
    if (method.radioId != radioId) continue;
    EnableDlgItem(IDC_BINARY_LOW, method.lowEnabled);
    EnableDlgItem(IDC_BINARY_HIGH, method.highEnabled);
  }
}

}  // namespace quno
