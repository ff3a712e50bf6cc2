#include "dialogs/hist_dlg.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "dialogs/histogram_plot.h"
#include "dialogs/store_snapshot.h"
#include "framework/invalidate.h"
#include "imagestore/imagestore.h"
#include "imaging/histogram.h"
#include "res/hist_dlg_template.h"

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

// Largest and smallest sample, searched from 0 and from 255.
std::pair<int, int> LevelRange(const std::vector<unsigned char>& plane) {
  int largest = 0;
  int smallest = 255;
  for (const unsigned char sample : plane) {
    largest = std::max<int>(largest, sample);
    smallest = std::min<int>(smallest, sample);
  }
  return {largest, smallest};
}

}  // namespace

CHistDlg::CHistDlg(QWidget* view) : fw::Dialog(HistDlgTemplate(), view), m_pView(view) {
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
  TakeGraySnapshot(m_xsize, m_ysize, m_pInput);
  m_pOutput.assign(m_pInput.size(), 0);
  // Cleared, because an image narrower than 64 pixels gets no histogram image drawn into it.
  m_pHistImage.assign(m_pInput.size(), 0);
  CountHistogram(m_pInput.data(), m_xsize, m_ysize, m_hist.data());
  staticFrame(IDC_HIST_PLOT)->setPainter([this](QPainter& painter, const QRect& client) {
    PaintPlot(painter, client);
  });
  return true;
}

void CHistDlg::OnDestroy() {
  if (fw::StaticFrame* plot = staticFrame(IDC_HIST_PLOT)) plot->setPainter(nullptr);
  FreePlane(m_pInput);
  FreePlane(m_pOutput);
  FreePlane(m_pHistImage);
}

// The plot static paints itself whenever the dialog is painted, so uncovering the dialog redraws
// the plot from the stored histogram; see PaintPlot.
void CHistDlg::OnPaint() {}

void CHistDlg::OnOriginal() {
  ShowGrayPlane(m_pInput, m_xsize, m_ysize, m_pView);
  CountHistogram(m_pInput.data(), m_xsize, m_ysize, m_hist.data());
  Plot();
}

void CHistDlg::OnSmooth() {
  SmoothHistogram(m_hist.data(), m_smoothHist.data());
  Plot();
}

void CHistDlg::OnBrightness() {
  UpdateData(true);
  ScaleBrightness(m_pInput.data(), m_pOutput.data(), m_xsize, m_ysize, m_multiple);
  ShowGrayPlane(m_pOutput, m_xsize, m_ysize, m_pView);
  CountHistogram(m_pOutput.data(), m_xsize, m_ysize, m_hist.data());
  Plot();
}

void CHistDlg::OnStretch() {
  const auto [largest, smallest] = LevelRange(m_pInput);
  StretchRange(m_pInput.data(), m_pOutput.data(), m_xsize, m_ysize, largest, smallest);
  ShowGrayPlane(m_pOutput, m_xsize, m_ysize, m_pView);
  CountHistogram(m_pOutput.data(), m_xsize, m_ysize, m_hist.data());
  Plot();
}

// The equalization can take minutes and pumps no messages: the wait text is painted at once,
// before it starts.
void CHistDlg::OnEqualize() {
  {
    const WaitCursor waitCursor;
    SetDlgItemText(IDC_HIST_WAIT, QString::fromUtf8(kWaitText));
    GetDlgItem(IDC_HIST_WAIT)->repaint();
    CountHistogram(m_pInput.data(), m_xsize, m_ysize, m_hist.data());
    EqualizeHistogram(m_pInput.data(), m_pOutput.data(), m_xsize, m_ysize, m_hist.data());
  }
  ShowGrayPlane(m_pOutput, m_xsize, m_ysize, m_pView);
  CountHistogram(m_pOutput.data(), m_xsize, m_ysize, m_hist.data());
  Plot();
  SetDlgItemText(IDC_HIST_WAIT, QString());
}

void CHistDlg::OnHistogramImage() {
  UpdateData(true);
  DrawHistogramImage(SelectedHistogram(), m_pHistImage.data(), m_xsize, m_ysize);
  ShowGrayPlane(m_pHistImage, m_xsize, m_ysize, m_pView);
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
