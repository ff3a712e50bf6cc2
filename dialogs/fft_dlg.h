// The Fourier dialog: the centred spectrum of the shown image, the image filtered by a ring band
// of spatial frequencies, and the spectrum restricted to that band.
#pragma once

#include <QWidget>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/frequency.h"

namespace quno {

class CFftDlg : public fw::Dialog {
 public:
  // The pass band: the inner and the outer radius, in spectrum samples from the centre.
  explicit CFftDlg(QWidget* view, int bandLow = FourierParameters{}.innerRadius,
                   int bandHigh = FourierParameters{}.outerRadius);

  QWidget* m_pView;
  int m_nBandHigh;
  int m_nBandLow;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnOriginal();
  void OnSpectrum();
  void ShowBandPicture(FourierPicture picture);
  PlaneView Input() const;
  void TellOutOfMemory();

  // The last spectrum of "频率图像".
  Plane m_pSpectrum;
  StoreSnapshot m_snapshot;
};

}  // namespace quno
