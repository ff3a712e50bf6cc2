// Binarization below, above or between thresholds, or by Otsu's method; inversion and restore.
#pragma once

#include <QWidget>
#include <vector>

#include "framework/dialog.h"

namespace quno {

class CBinaryDlg : public fw::Dialog {
 public:
  explicit CBinaryDlg(QWidget* view);

  int m_low = 100;
  int m_high = 120;
  int m_mode = 0;
  QWidget* m_pView;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnBinarize();
  void OnInvert();
  void OnRestore();
  void OnModeChanged(int radioId);

  // Snapshot of the store's image with result planes of its size.
  void TakeSnapshot();
  // The store's image may have been replaced by one of another size meanwhile.
  void RetakeSnapshotIfStoreResized();

  int m_xsize = 0;
  int m_ysize = 0;
  std::vector<unsigned char> m_pInput;
  std::vector<unsigned char> m_pOutput;
  std::vector<unsigned char> m_pInverted;
};

}  // namespace quno
