#include "dialogs/hough_trans_dlg.h"

#include <QString>

#include "dialogs/operation_reports.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/hough.h"
#include "operations/chosen.h"
#include "operations/geometric.h"
#include "operations/invocations.h"
#include "res/hough_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

const char* const kClickKnownPoint = "请点击已知点。";

}  // namespace

CHoughTransDlg::CHoughTransDlg(QWidget* view)
    : fw::Dialog(HoughDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Gray, kGrayImagesOnly, {&m_pOutput}) {
  commands().on(IDC_HOUGH_GENERAL, [this] { OnGeneral(); });
  commands().on(IDC_HOUGH_THROUGH_POINT, [this] { OnThroughPoint(); });
  commands().on(fw::IDCANCEL, [this] { DestroyWindow(); });
}

void CHoughTransDlg::SetWaitObserver(std::function<void(bool waiting)> observer) {
  m_waitObserver = std::move(observer);
}

bool CHoughTransDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  return true;
}

void CHoughTransDlg::OnDestroy() {
  SetWaiting(false);
  m_snapshot.Release();
}

void CHoughTransDlg::SetWaiting(bool waiting) {
  if (m_waitingForClick == waiting) return;
  m_waitingForClick = waiting;
  if (m_waitObserver) m_waitObserver(waiting);
}

void CHoughTransDlg::OnGeneral() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  // The accumulator grows with the image and its white pixels: short of memory, nothing is shown.
  detail::HoughPeak line;
  if (!TryCompute([&] { line = HoughLineOf(Input(), m_pOutput.data()); })) {
    ReportOutOfMemory(GetSafeHwnd());
    return;
  }
  if (m_snapshot.ShowGray(m_pOutput, m_pView, m_snapshot.MadeBy(HoughInvocation())))
    ReportChosen(m_pView, ChosenByHoughLine(Input(), line));
}

// Asked again while waiting, it asks again and goes on waiting for one click.
void CHoughTransDlg::OnThroughPoint() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kClickKnownPoint));
  m_clickX = 0;
  m_clickY = 0;
  // The window may have gone while the message was shown.
  if (IsWindow()) SetWaiting(true);
}

void CHoughTransDlg::OnViewClick(int x, int y) {
  m_clickX = x;
  m_clickY = y;
  // Row 0 and column 0 do not count as a known point: the wait goes on.
  if (!m_waitingForClick || m_clickX <= 0 || m_clickY <= 0) return;
  SetWaiting(false);
  RunThroughPoint();
}

void CHoughTransDlg::RunThroughPoint() {
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  float slope = 0;
  if (!TryCompute([&] {
        slope = HoughLineThroughPointOf(Input(), m_clickX, m_clickY, m_pOutput.data());
      })) {
    ReportOutOfMemory(GetSafeHwnd());
    return;
  }
  // The known point is the click in the view, which quno-cli takes as --point.
  if (m_snapshot.ShowGray(m_pOutput, m_pView,
                          m_snapshot.MadeBy(HoughThroughPointInvocation(m_clickX, m_clickY))))
    ReportChosen(m_pView, ChosenByHoughPoint(m_clickX, m_clickY, slope));
}

PlaneView CHoughTransDlg::Input() const {
  return PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize());
}

}  // namespace quno
