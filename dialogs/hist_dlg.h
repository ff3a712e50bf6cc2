// The histogram dialog: percentage plot of the shown image and the histogram transforms.
#pragma once

#include <QWidget>
#include <array>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/gray.h"

class QPainter;

namespace quno {

class CHistDlg : public fw::Dialog {
 public:
  explicit CHistDlg(QWidget* view);

  float m_multiple = BrightnessParameters{}.factor;
  int m_method = 0;
  QWidget* m_pView;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;
  void OnPaint() override;

 private:
  void OnOriginal();
  void OnSmooth();
  void OnBrightness();
  void OnStretch();
  void OnEqualize();
  void OnHistogramImage();

  bool EnsureCurrentSnapshot();
  void CountInputHistogram();
  void ShowOutput();
  // The histogram the plot and the histogram image show: smoothed while "平滑化" is selected.
  const int* SelectedHistogram() const;
  void Plot();
  void PaintPlot(QPainter& painter, const QRect& client);

  Plane m_pOutput;
  // Cleared with every snapshot, because an image narrower than 64 pixels gets no histogram image
  // drawn into it.
  Plane m_pHistImage;
  StoreSnapshot m_snapshot;
  std::array<int, 256> m_hist{};
  std::array<int, 256> m_smoothHist{};
  std::array<float, 256> m_percent{};
  float m_maxPercent = 0.0f;
};

}  // namespace quno
