#include "dialogs/wavelet_dlg.h"

#include <QString>
#include <algorithm>

#include "framework/message_box.h"
#include "imagestore/allocation.h"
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

void FreeBand(std::vector<double>& band) {
  std::vector<double>().swap(band);
}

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
  const int hx = m_snapshot.xsize() / 2;
  const int hy = m_snapshot.ysize() / 2;
  const std::size_t count = static_cast<std::size_t>(hx) * static_cast<std::size_t>(hy);
  for (Bands* band : {&m_pBandLL, &m_pBandRight, &m_pBandBelow, &m_pBandDiag}) {
    if (!TryResize(*band, count)) {
      ReleaseBands();
      fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
      return false;
    }
  }
  const Plane& input = m_snapshot.gray();
  WaveletDecompose(input.data(), m_snapshot.xsize(), m_snapshot.ysize(), m_pBandLL.data(),
                   m_pBandRight.data(), m_pBandBelow.data(), m_pBandDiag.data());
  std::copy(input.begin(), input.end(), m_pDisplay.begin());
  m_bandsReady = true;
  return true;
}

void CWaveletDlg::ReleaseBands() {
  m_bandsReady = false;
  for (Bands* band : {&m_pBandLL, &m_pBandRight, &m_pBandBelow, &m_pBandDiag}) FreeBand(*band);
}

CWaveletDlg::Bands& CWaveletDlg::Band(WaveletBand which) {
  switch (which) {
    case WaveletBand::kLowLow:
      return m_pBandLL;
    case WaveletBand::kRight:
      return m_pBandRight;
    case WaveletBand::kBelow:
      return m_pBandBelow;
    case WaveletBand::kDiagonal:
      break;
  }
  return m_pBandDiag;
}

void CWaveletDlg::ShowDisplay() {
  m_snapshot.ShowGray(m_pDisplay, m_pView);
}

// Decomposed afresh, which undoes every zeroing.
void CWaveletDlg::OnBands() {
  if (!EnsureBands()) return;
  const int xsize = m_snapshot.xsize();
  const int ysize = m_snapshot.ysize();
  WaveletDecompose(m_snapshot.gray().data(), xsize, ysize, m_pBandLL.data(), m_pBandRight.data(),
                   m_pBandBelow.data(), m_pBandDiag.data());
  ComposeWaveletImage(m_pBandLL.data(), m_pBandRight.data(), m_pBandBelow.data(),
                      m_pBandDiag.data(), xsize, ysize, m_pDisplay.data());
  ShowDisplay();
}

// From the bands as they are, zeroed ones included.
void CWaveletDlg::OnReconstruct() {
  if (!EnsureBands()) return;
  WaveletReconstruct(m_pBandLL.data(), m_pBandRight.data(), m_pBandBelow.data(), m_pBandDiag.data(),
                     m_snapshot.xsize(), m_snapshot.ysize(), m_pDisplay.data());
  ShowDisplay();
}

void CWaveletDlg::OnOriginal() {
  if (!EnsureBands()) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView);
}

// The band stays zero until "小波图像"; its quadrant is blackened in whatever is shown.
void CWaveletDlg::OnSuppress(WaveletBand which) {
  if (!EnsureBands()) return;
  SuppressWaveletBand(Band(which).data(), m_pDisplay.data(), m_snapshot.xsize(), m_snapshot.ysize(),
                      which);
  ShowDisplay();
}

}  // namespace quno
