// Binarization below, above or between thresholds, or by Otsu's method; inversion and restore.
#pragma once

#include <QWidget>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/gray.h"

namespace quno {

class CBinaryDlg : public fw::Dialog {
 public:
  explicit CBinaryDlg(QWidget* view);

  int m_low = BinarizeParameters{}.low;
  int m_high = BinarizeParameters{}.high;
  // Index of the checked method: below, above, between, Otsu (BinarizationMethod).
  int m_mode = static_cast<int>(BinarizeParameters{}.method);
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
