// The wavelet dialog: one level of the D4 wavelet of a square gray image, its four bands as one
// picture, bands set to zero, and the image reconstructed from the bands as they are.
#pragma once

#include <QWidget>
#include <vector>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/frequency.h"

namespace quno {

class CWaveletDlg : public fw::Dialog {
 public:
  explicit CWaveletDlg(QWidget* view);

  QWidget* m_pView;

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnBands();
  void OnReconstruct();
  void OnOriginal();
  void OnSuppress(WaveletBand which);

  // True when the snapshot is of the store's square image and the bands hold its decomposition
  // (as zeroed since); false, after telling the user, otherwise.
  bool EnsureBands();
  bool Decompose();
  void ReleaseBands();
  void ShowDisplay();

  // What the dialog shows: the bands picture or a reconstruction, with zeroed quadrants.
  Plane m_pDisplay;
  WaveletBands m_bands;
  StoreSnapshot m_snapshot;
  bool m_bandsReady = false;
  // The bands zeroed since the last decomposition, and what the display shows, as the buttons
  // that made it.
  std::vector<WaveletBand> m_zeroed;
  WaveletParameters m_shown;
};

}  // namespace quno
