#include "dialogs/wavelet_dlg.h"

#include <QString>
#include <algorithm>

#include "dialogs/checked_memory.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "operations/invocations.h"
#include "res/refusals.h"
#include "res/wavelet_dlg_template.h"

namespace quno {

using namespace res;

namespace {

struct SuppressButton {
  int id;
  WaveletBand band;
};

constexpr SuppressButton kSuppressButtons[] = {
    {IDC_WAVELET_ZERO_LOW, WaveletBand::kLowLow},
    {IDC_WAVELET_ZERO_RIGHT, WaveletBand::kRight},
    {IDC_WAVELET_ZERO_BELOW, WaveletBand::kBelow},
    {IDC_WAVELET_ZERO_DIAG, WaveletBand::kDiagonal},
};

}  // namespace

CWaveletDlg::CWaveletDlg(QWidget* view)
    : fw::Dialog(WaveletDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Gray, kNotAGrayImage, {&m_pDisplay}) {
  commands().on(IDC_WAVELET_BANDS, [this] { OnBands(); });
  commands().on(IDC_WAVELET_RECONSTRUCT, [this] { OnReconstruct(); });
  commands().on(IDC_WAVELET_ORIGINAL, [this] { OnOriginal(); });
  for (const SuppressButton& button : kSuppressButtons) {
    const WaveletBand band = button.band;
    commands().on(button.id, [this, band] { OnSuppress(band); });
  }
}

// Nothing is shown yet: the bands are ready for the buttons.
bool CWaveletDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  if (m_snapshot.Take(GetSafeHwnd()) && m_snapshot.xsize() == m_snapshot.ysize()) Decompose();
  return true;
}

void CWaveletDlg::OnDestroy() {
  ReleaseBands();
  m_snapshot.Release();
}

bool CWaveletDlg::EnsureBands() {
  const bool sameImage = m_snapshot.IsCurrent();
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return false;
  // The menu command opens the dialog on square images only; another image may have taken the
  // place of that one since.
  if (m_snapshot.xsize() != m_snapshot.ysize()) {
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kNotASquareImage));
    return false;
  }
  return (sameImage && m_bandsReady) || Decompose();
}

// The bands of the snapshot, and the display filled with the snapshot: where the bands picture
// and the reconstruction do not reach (the last row and column of an odd side), the display
// shows the image's own samples.
bool CWaveletDlg::Decompose() {
  m_bandsReady = false;
  const PlaneView input(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize());
  if (!DecomposeWavelet(input, m_bands, CheckedMemory())) {
    ReleaseBands();
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
    return false;
  }
  std::copy(m_snapshot.gray().begin(), m_snapshot.gray().end(), m_pDisplay.begin());
  m_zeroed.clear();
  m_shown = {WaveletPicture::Image, {}, {}};
  m_bandsReady = true;
  return true;
}

void CWaveletDlg::ReleaseBands() {
  m_bandsReady = false;
  m_bands.Free();
}

void CWaveletDlg::ShowDisplay() {
  m_snapshot.ShowGray(m_pDisplay, m_pView, m_snapshot.MadeBy(WaveletInvocation(m_shown)));
}

// Decomposed afresh, which undoes every zeroing.
void CWaveletDlg::OnBands() {
  if (!EnsureBands()) return;
  DecomposeWavelet(PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize()), m_bands);
  ComposeWaveletPicture(m_bands, m_pDisplay.data());
  m_zeroed.clear();
  m_shown = {WaveletPicture::Bands, {}, {}};
  ShowDisplay();
}

// From the bands as they are, zeroed ones included.
void CWaveletDlg::OnReconstruct() {
  if (!EnsureBands()) return;
  ReconstructWavelet(m_bands, m_pDisplay.data());
  m_shown = {WaveletPicture::Reconstruction, m_zeroed, {}};
  ShowDisplay();
}

void CWaveletDlg::OnOriginal() {
  if (!EnsureBands()) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView, m_snapshot.Itself());
}

// The band stays zero until "小波图像"; its quadrant is blackened in whatever is shown.
void CWaveletDlg::OnSuppress(WaveletBand which) {
  if (!EnsureBands()) return;
  SuppressBand(m_bands, which, m_pDisplay.data());
  m_zeroed.push_back(which);
  m_shown.thenZero.push_back(which);
  ShowDisplay();
}

}  // namespace quno
