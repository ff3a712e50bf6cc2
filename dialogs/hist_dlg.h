// The histogram dialog: percentage plot of the shown image and the histogram transforms.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "dialogs/histogram_readout.h"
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
  void ShowOutput(Invocation invocation);
  PlaneView Input() const;
  // The image whose histogram m_hist holds: the snapshot, or the last transform's result.
  std::shared_ptr<const ImagePlanes> HistogramSource();
  // The histogram the plot and the histogram image show: smoothed while "平滑化" is selected.
  const Histogram& SelectedHistogram() const;
  void Plot();
  void PaintPlot(QPainter& painter, const QRect& client);
  void ShowStatistics();

  Plane m_pOutput;
  // Cleared with every snapshot, because an image narrower than 64 pixels gets no histogram image
  // drawn into it.
  Plane m_pHistImage;
  StoreSnapshot m_snapshot;
  Histogram m_hist{};
  Histogram m_smoothHist{};
  // The image m_hist was counted from, kept for the steps of "直方图图像"; none while it is
  // m_pOutput and no picture was made from it yet.
  std::shared_ptr<const ImagePlanes> m_histSource;
  HistogramShares m_shares;
  QPointer<HistogramReadout> m_readout;
};

}  // namespace quno
