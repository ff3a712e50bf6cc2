// Binarization below, above or between thresholds, or by Otsu's method; inversion and restore.
#pragma once

#include <QWidget>

#include "dialogs/store_snapshot.h"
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

  Plane m_pOutput;
  Plane m_pInverted;
  StoreSnapshot m_snapshot;
};

}  // namespace quno
