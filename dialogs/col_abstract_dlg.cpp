#include "dialogs/col_abstract_dlg.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "drawing/histogram_plot.h"
#include "operations/gray.h"
#include "operations/invocations.h"
#include "res/col_abstract_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

// The channel radio buttons in group order: the index is the channel.
constexpr int kChannelButtons[] = {IDC_COLSEG_RED, IDC_COLSEG_GREEN, IDC_COLSEG_BLUE};

// The buttons of the two-dimensional histograms: red across, the other channel upwards.
struct Histogram2DButton {
  int id;
  VerticalChannel vertical;
};

constexpr Histogram2DButton kHistogram2DButtons[] = {
    {IDC_COLSEG_RED_GREEN, VerticalChannel::Green},
    {IDC_COLSEG_RED_BLUE, VerticalChannel::Blue},
};

// Red for channel 0, green for 1, blue otherwise: the plane counted and the colour of the bars.
const Plane& PlaneOfChannel(const StoreSnapshot& snapshot, int channel) {
  return channel == 0 ? snapshot.red() : channel == 1 ? snapshot.green() : snapshot.blue();
}

QColor BarColourOfChannel(int channel) {
  return channel == 0 ? QColor(255, 0, 0) : channel == 1 ? QColor(0, 255, 0) : QColor(0, 0, 255);
}

}  // namespace

CColAbstractDlg::CColAbstractDlg(QWidget* view)
    : fw::Dialog(ColAbstractDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Colour, kNotAColourImage, {&m_pHist2D, &m_pOutR, &m_pOutG, &m_pOutB}) {
  for (int channel = 0; channel < static_cast<int>(std::size(kChannelButtons)); ++channel)
    commands().on(kChannelButtons[channel], [this, channel] { OnChannel(channel); });
  for (const Histogram2DButton& button : kHistogram2DButtons) {
    const int id = button.id;
    commands().on(id, [this, id] { OnHistogram2D(id); });
  }
  commands().on(IDC_COLSEG_EXTRACT, [this] { OnExtract(); });
  commands().on(IDC_COLSEG_ORIGINAL, [this] { OnOriginal(); });
}

// The radio group first: a range that is not a number then still leaves the channel read.
void CColAbstractDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.radio(IDC_COLSEG_RED, m_nChannel);
  dx.text(IDC_COLSEG_BLUE_MAX, m_nBMax);
  dx.text(IDC_COLSEG_BLUE_MIN, m_nBMin);
  dx.text(IDC_COLSEG_GREEN_MAX, m_nGMax);
  dx.text(IDC_COLSEG_GREEN_MIN, m_nGMin);
  dx.text(IDC_COLSEG_RED_MAX, m_nRMax);
  dx.text(IDC_COLSEG_RED_MIN, m_nRMin);
}

bool CColAbstractDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  CountChannel(m_nChannel);
  staticFrame(IDC_COLSEG_PLOT)->setPainter([this](QPainter& painter, const QRect& client) {
    PaintPlot(painter, client);
  });
  m_readout = new HistogramReadout(staticFrame(IDC_COLSEG_PLOT),
                                   qobject_cast<QLabel*>(GetDlgItem(IDC_COLSEG_STATISTICS)),
                                   qobject_cast<QLabel*>(GetDlgItem(IDC_COLSEG_POINTED)));
  ShowStatistics();
  return true;
}

void CColAbstractDlg::OnDestroy() {
  if (fw::StaticFrame* plot = staticFrame(IDC_COLSEG_PLOT)) plot->setPainter(nullptr);
  m_snapshot.Release();
}

void CColAbstractDlg::OnChannel(int channel) {
  // A refused range has already been told; the channel is read before the ranges.
  UpdateData(true);
  if (!EnsureSnapshot()) return;
  CountChannel(channel);
  Plot();
}

// Shows what the pixels' values are, not what the ranges keep: the controls are not read.
void CColAbstractDlg::OnHistogram2D(int id) {
  if (!EnsureSnapshot()) return;
  for (const Histogram2DButton& button : kHistogram2DButtons) {
    if (button.id != id) continue;
    Histogram2DOf(Image(), button.vertical, m_pHist2D.data());
    m_snapshot.ShowGray(m_pHist2D, m_pView,
                        m_snapshot.MadeBy(Histogram2DInvocation(button.vertical)));
  }
}

void CColAbstractDlg::OnExtract() {
  UpdateData(true);
  if (!EnsureSnapshot()) return;
  const ColourRanges ranges{m_nRMin, m_nRMax, m_nGMin, m_nGMax, m_nBMin, m_nBMax};
  ExtractColours(Image(), ranges, m_pOutR.data(), m_pOutG.data(), m_pOutB.data());
  m_snapshot.ShowColour(m_pOutR, m_pOutG, m_pOutB, m_pView,
                        m_snapshot.MadeBy(ColourExtractInvocation(ranges)));
}

void CColAbstractDlg::OnOriginal() {
  if (!EnsureSnapshot()) return;
  m_snapshot.ShowColour(m_snapshot.red(), m_snapshot.green(), m_snapshot.blue(), m_pView,
                        m_snapshot.Itself());
}

ColourView CColAbstractDlg::Image() const {
  return ColourView(m_snapshot.red().data(), m_snapshot.green().data(), m_snapshot.blue().data(),
                    m_snapshot.xsize(), m_snapshot.ysize());
}

// A snapshot taken afresh from another image brings that image's histogram into the plot, as if
// the dialog had opened on it.
bool CColAbstractDlg::EnsureSnapshot() {
  const bool wasCurrent = m_snapshot.IsCurrent();
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return false;
  if (!wasCurrent) {
    CountChannel(m_nChannel);
    Plot();
  }
  return true;
}

void CColAbstractDlg::CountChannel(int channel) {
  m_hist = HistogramOf(
      PlaneView(PlaneOfChannel(m_snapshot, channel), m_snapshot.xsize(), m_snapshot.ysize()));
}

void CColAbstractDlg::Plot() {
  staticFrame(IDC_COLSEG_PLOT)->update();
  ShowStatistics();
}

// The statistics of the channel plotted.
void CColAbstractDlg::ShowStatistics() {
  static const char* const kNames[] = {"R", "G", "B"};
  if (m_readout)
    m_readout->Show(m_hist.data(), m_hist.data(),
                    QString::fromLatin1(kNames[std::clamp(m_nChannel, 0, 2)]));
}

// Painting reads no control: a range that is not a number would otherwise bring up its complaint
// from every repaint, the complaint's own box included. The channel only changes through the
// radio buttons, whose handlers read it and count its histogram.
void CColAbstractDlg::PaintPlot(QPainter& painter, const QRect& client) {
  m_shares = SharesOf(m_hist);
  DrawHistogramPlot(painter, client, m_shares.percent.data(), m_shares.largest,
                    BarColourOfChannel(m_nChannel));
}

}  // namespace quno
