// The modeless edge extraction dialog: Roberts, second-order kernel or Prewitt compass, times a
// gain.
#pragma once

#include <QWidget>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/gray.h"

namespace quno {

class CDifferenDlg : public fw::Dialog {
 public:
  // The view owns one object for its whole life and creates the window on each command.
  explicit CDifferenDlg(QWidget* view, float gain = DifferentialParameters{}.gain,
                        int method = static_cast<int>(DifferentialParameters{}.method));

  QWidget* m_pView;
  float m_gain;
  int m_method;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnRun();
  void OnRestore();

  Plane m_pOutput;
  StoreSnapshot m_snapshot;
};

}  // namespace quno
