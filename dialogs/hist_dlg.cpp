#include "dialogs/hist_dlg.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "drawing/histogram_plot.h"
#include "imaging/histogram.h"
#include "res/hist_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

constexpr int kSmoothedMethod = 1;  // index of "平滑化" in the radio group
const char* const kWaitText = "处理时间较长，请稍等候！！";

// The wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CHistDlg::CHistDlg(QWidget* view)
    : fw::Dialog(HistDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Gray, kGrayImagesOnly, {&m_pOutput, &m_pHistImage}) {
  commands().on(IDC_HIST_ORIGINAL, [this] { OnOriginal(); });
  commands().on(IDC_HIST_SMOOTH, [this] { OnSmooth(); });
  commands().on(IDC_HIST_BRIGHTNESS, [this] { OnBrightness(); });
  commands().on(IDC_HIST_STRETCH, [this] { OnStretch(); });
  commands().on(IDC_HIST_EQUALIZE, [this] { OnEqualize(); });
  commands().on(IDC_HIST_IMAGE, [this] { OnHistogramImage(); });
}

// The radio group first: a factor that is not a number then still leaves the method current.
void CHistDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.radio(IDC_HIST_ORIGINAL, m_method);
  dx.text(IDC_HIST_FACTOR, m_multiple);
}

bool CHistDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  CountInputHistogram();
  staticFrame(IDC_HIST_PLOT)->setPainter([this](QPainter& painter, const QRect& client) {
    PaintPlot(painter, client);
  });
  return true;
}

void CHistDlg::OnDestroy() {
  if (fw::StaticFrame* plot = staticFrame(IDC_HIST_PLOT)) plot->setPainter(nullptr);
  m_snapshot.Release();
}

// The plot static paints itself whenever the dialog is painted, so uncovering the dialog redraws
// the plot from the stored histogram; see PaintPlot.
void CHistDlg::OnPaint() {}

void CHistDlg::OnOriginal() {
  if (!EnsureCurrentSnapshot()) return;
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView);
  CountInputHistogram();
  Plot();
}

void CHistDlg::OnSmooth() {
  SmoothHistogram(m_hist.data(), m_smoothHist.data());
  Plot();
}

void CHistDlg::OnBrightness() {
  UpdateData(true);
  if (!EnsureCurrentSnapshot()) return;
  ScaleBrightness(m_snapshot.gray().data(), m_pOutput.data(), m_snapshot.xsize(),
                  m_snapshot.ysize(), m_multiple);
  ShowOutput();
}

void CHistDlg::OnStretch() {
  if (!EnsureCurrentSnapshot()) return;
  Stretch(PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize()), m_pOutput.data());
  ShowOutput();
}

// The equalization pumps no messages while it runs: the wait text is painted at once, before it
// starts, so that it is seen for as long as a large image or a slow machine makes the user wait.
void CHistDlg::OnEqualize() {
  if (!EnsureCurrentSnapshot()) return;
  {
    const WaitCursor waitCursor;
    SetDlgItemText(IDC_HIST_WAIT, QString::fromUtf8(kWaitText));
    GetDlgItem(IDC_HIST_WAIT)->repaint();
    CountInputHistogram();
    EqualizeHistogram(m_snapshot.gray().data(), m_pOutput.data(), m_snapshot.xsize(),
                      m_snapshot.ysize(), m_hist.data());
  }
  ShowOutput();
  SetDlgItemText(IDC_HIST_WAIT, QString());
}

void CHistDlg::OnHistogramImage() {
  UpdateData(true);
  if (!EnsureCurrentSnapshot()) return;
  DrawHistogramImage(SelectedHistogram(), m_pHistImage.data(), m_snapshot.xsize(),
                     m_snapshot.ysize());
  m_snapshot.ShowGray(m_pHistImage, m_pView);
}

// A snapshot taken afresh from another image brings that image's histogram into the plot, as if
// the dialog had opened on it.
bool CHistDlg::EnsureCurrentSnapshot() {
  const bool wasCurrent = m_snapshot.IsCurrent();
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return false;
  if (!wasCurrent) {
    CountInputHistogram();
    SmoothHistogram(m_hist.data(), m_smoothHist.data());
    Plot();
  }
  return true;
}

void CHistDlg::CountInputHistogram() {
  CountHistogram(m_snapshot.gray().data(), m_snapshot.xsize(), m_snapshot.ysize(), m_hist.data());
}

// A transform's result goes into the view, and its histogram into the plot.
void CHistDlg::ShowOutput() {
  m_snapshot.ShowGray(m_pOutput, m_pView);
  CountHistogram(m_pOutput.data(), m_snapshot.xsize(), m_snapshot.ysize(), m_hist.data());
  Plot();
}

const int* CHistDlg::SelectedHistogram() const {
  return m_method == kSmoothedMethod ? m_smoothHist.data() : m_hist.data();
}

void CHistDlg::Plot() {
  UpdateData(true);
  staticFrame(IDC_HIST_PLOT)->update();
}

// Painting does not read the controls: a factor that is not a number would otherwise bring up its
// complaint from every repaint. The method only changes through the radio buttons, whose handlers
// read it.
void CHistDlg::PaintPlot(QPainter& painter, const QRect& client) {
  HistogramPercent(SelectedHistogram(), m_percent.data(), &m_maxPercent);
  DrawHistogramPlot(painter, client, m_percent.data(), m_maxPercent, QColor(255, 0, 0));
}

}  // namespace quno
