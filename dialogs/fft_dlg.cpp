#include "dialogs/fft_dlg.h"

#include <QString>

#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "operations/invocations.h"
#include "res/fft_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

CFftDlg::CFftDlg(QWidget* view, int bandLow, int bandHigh)
    : fw::Dialog(FftDlgTemplate(), view),
      m_pView(view),
      m_nBandHigh(bandHigh),
      m_nBandLow(bandLow),
      m_snapshot(ImageKind::Gray, kNotAGrayImage, {&m_pSpectrum}) {
  commands().on(IDC_FFT_ORIGINAL, [this] { OnOriginal(); });
  commands().on(IDC_FFT_SPECTRUM, [this] { OnSpectrum(); });
  commands().on(IDC_FFT_FILTERED, [this] { ShowBandPicture(FourierPicture::Filtered); });
  commands().on(IDC_FFT_BAND_SPECTRUM, [this] { ShowBandPicture(FourierPicture::BandSpectrum); });
}

// The outer radius first: a refused outer radius leaves the inner one unread.
void CFftDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.text(IDC_FFT_BAND_HIGH, m_nBandHigh);
  dx.text(IDC_FFT_BAND_LOW, m_nBandLow);
}

bool CFftDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  return true;
}

void CFftDlg::OnDestroy() {
  m_snapshot.Release();
  ReleaseFourierMemory();
}

void CFftDlg::OnOriginal() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView, m_snapshot.Itself());
}

// The radii are not read: the spectrum does not depend on them.
void CFftDlg::OnSpectrum() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  const FourierParameters parameters{FourierPicture::Spectrum, m_nBandLow, m_nBandHigh};
  if (!FourierPictureOf(Input(), parameters, m_pSpectrum.data())) return TellOutOfMemory();
  m_snapshot.ShowGray(m_pSpectrum, m_pView, m_snapshot.MadeBy(FourierInvocation(parameters)));
}

void CFftDlg::ShowBandPicture(FourierPicture picture) {
  // A refused radius has already been told; the picture uses the members as they now are.
  UpdateData(true);
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  const FourierParameters parameters{picture, m_nBandLow, m_nBandHigh};
  Plane picturePlane;
  if (!TryResize(picturePlane, m_snapshot.samples()) ||
      !FourierPictureOf(Input(), parameters, picturePlane.data()))
    return TellOutOfMemory();
  m_snapshot.ShowGray(picturePlane, m_pView, m_snapshot.MadeBy(FourierInvocation(parameters)));
}

PlaneView CFftDlg::Input() const {
  return PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize());
}

// A picture that could not be computed leaves the display as it was.
void CFftDlg::TellOutOfMemory() {
  fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
}

}  // namespace quno
