// The colour segmentation dialog: keeps the pixels whose red, green and blue lie within typed
// ranges and blackens the rest; to help choose the ranges it plots one channel's histogram inside
// itself and shows two-dimensional histograms of red against green and against blue.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "dialogs/histogram_readout.h"
#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/colour.h"
#include "operations/gray.h"

class QPainter;

namespace quno {

class CColAbstractDlg : public fw::Dialog {
 public:
  explicit CColAbstractDlg(QWidget* view);

  int m_nChannel = 0;  // 0 red, 1 green, 2 blue
  int m_nRMin = ColourRanges{}.redMin;
  int m_nRMax = ColourRanges{}.redMax;
  int m_nGMin = ColourRanges{}.greenMin;
  int m_nGMax = ColourRanges{}.greenMax;
  int m_nBMin = ColourRanges{}.blueMin;
  int m_nBMax = ColourRanges{}.blueMax;
  QWidget* m_pView;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnChannel(int channel);
  void OnHistogram2D(int id);
  void OnExtract();
  void OnOriginal();

  bool EnsureSnapshot();
  ColourView Image() const;
  void CountChannel(int channel);
  void Plot();
  void PaintPlot(QPainter& painter, const QRect& client);
  void ShowStatistics();

  StoreSnapshot m_snapshot;
  Plane m_pHist2D;
  Plane m_pOutR;
  Plane m_pOutG;
  Plane m_pOutB;
  Histogram m_hist{};
  HistogramShares m_shares;
  QPointer<HistogramReadout> m_readout;
};

}  // namespace quno
