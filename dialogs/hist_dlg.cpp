#include "dialogs/hist_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "dialogs/operation_reports.h"
#include "drawing/histogram_plot.h"
#include "imaging/histogram.h"
#include "operations/chosen.h"
#include "operations/invocations.h"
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
  m_readout = new HistogramReadout(staticFrame(IDC_HIST_PLOT),
                                   qobject_cast<QLabel*>(GetDlgItem(IDC_HIST_STATISTICS)),
                                   qobject_cast<QLabel*>(GetDlgItem(IDC_HIST_POINTED)));
  ShowStatistics();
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
  m_snapshot.ShowGray(m_snapshot.gray(), m_pView, m_snapshot.Itself());
  CountInputHistogram();
  Plot();
}

void CHistDlg::OnSmooth() {
  m_smoothHist = SmoothedHistogram(m_hist);
  Plot();
}

void CHistDlg::OnBrightness() {
  UpdateData(true);
  if (!EnsureCurrentSnapshot()) return;
  const BrightnessParameters parameters{m_multiple};
  Brightness(Input(), parameters, m_pOutput.data());
  ShowOutput(BrightnessInvocation(parameters));
}

void CHistDlg::OnStretch() {
  if (!EnsureCurrentSnapshot()) return;
  Stretch(Input(), m_pOutput.data());
  ShowOutput(StretchInvocation());
  ReportChosen(m_pView, ChosenByStretch(Input()));
}

// The equalization pumps no messages while it runs: the wait text is painted at once, before it
// starts, so that it is seen for as long as a large image or a slow machine makes the user wait.
void CHistDlg::OnEqualize() {
  if (!EnsureCurrentSnapshot()) return;
  {
    const WaitCursor waitCursor;
    SetDlgItemText(IDC_HIST_WAIT, QString::fromUtf8(kWaitText));
    GetDlgItem(IDC_HIST_WAIT)->repaint();
    Equalize(Input(), m_pOutput.data());
  }
  ShowOutput(EqualizeInvocation());
  ReportChosen(m_pView, ChosenByEqualize(Input()));
  SetDlgItemText(IDC_HIST_WAIT, QString());
}

// Of the histogram last counted: the image last shown by a transform or "原数据".
void CHistDlg::OnHistogramImage() {
  UpdateData(true);
  if (!EnsureCurrentSnapshot()) return;
  HistogramPicture(SelectedHistogram(), m_snapshot.xsize(), m_snapshot.ysize(),
                   m_pHistImage.data());
  m_snapshot.ShowGray(
      m_pHistImage, m_pView,
      {HistogramPictureInvocation(m_method == kSmoothedMethod), HistogramSource(), {}});
}

PlaneView CHistDlg::Input() const {
  return PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize());
}

std::shared_ptr<const ImagePlanes> CHistDlg::HistogramSource() {
  if (!m_histSource) {
    auto output = std::make_shared<ImagePlanes>();
    output->kind = ImageKind::Gray;
    output->xsize = m_snapshot.xsize();
    output->ysize = m_snapshot.ysize();
    output->gray = m_pOutput;
    m_histSource = std::move(output);
  }
  return m_histSource;
}

// A snapshot taken afresh from another image brings that image's histogram into the plot, as if
// the dialog had opened on it.
bool CHistDlg::EnsureCurrentSnapshot() {
  const bool wasCurrent = m_snapshot.IsCurrent();
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return false;
  if (!wasCurrent) {
    CountInputHistogram();
    m_smoothHist = SmoothedHistogram(m_hist);
    Plot();
  }
  return true;
}

void CHistDlg::CountInputHistogram() {
  m_hist = HistogramOf(Input());
  m_histSource = m_snapshot.image();
}

// A transform's result goes into the view, and its histogram into the plot.
void CHistDlg::ShowOutput(Invocation invocation) {
  m_snapshot.ShowGray(m_pOutput, m_pView, m_snapshot.MadeBy(std::move(invocation)));
  m_hist = HistogramOf(PlaneView(m_pOutput, m_snapshot.xsize(), m_snapshot.ysize()));
  m_histSource.reset();
  Plot();
}

const Histogram& CHistDlg::SelectedHistogram() const {
  return m_method == kSmoothedMethod ? m_smoothHist : m_hist;
}

void CHistDlg::Plot() {
  UpdateData(true);
  staticFrame(IDC_HIST_PLOT)->update();
  ShowStatistics();
}

// The statistics are those of the image shown, smoothed or not; the level under the mouse is read
// from the histogram plotted.
void CHistDlg::ShowStatistics() {
  if (m_readout) m_readout->Show(m_hist.data(), SelectedHistogram().data(), QStringLiteral("灰度"));
}

// Painting does not read the controls: a factor that is not a number would otherwise bring up its
// complaint from every repaint. The method only changes through the radio buttons, whose handlers
// read it.
void CHistDlg::PaintPlot(QPainter& painter, const QRect& client) {
  m_shares = SharesOf(SelectedHistogram());
  DrawHistogramPlot(painter, client, m_shares.percent.data(), m_shares.largest, QColor(255, 0, 0));
}

}  // namespace quno
