// The modeless edge extraction dialog: Roberts, second-order kernel or Prewitt compass, times a
// gain.
#pragma once

#include <QWidget>
#include <vector>

#include "framework/dialog.h"

namespace quno {

class CDifferenDlg : public fw::Dialog {
 public:
  // The view owns one object for its whole life and creates the window on each command.
  explicit CDifferenDlg(QWidget* view, float gain = 1.0f, int method = 0);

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

  // Snapshot of the store's image with an output plane of its size.
  void TakeSnapshot();
  // A gray image of another size may have been opened while the window was open.
  void RetakeSnapshotIfStoreResized();

  int m_xsize = 0;
  int m_ysize = 0;
  std::vector<unsigned char> m_pInput;
  std::vector<unsigned char> m_pOutput;
};

}  // namespace quno
