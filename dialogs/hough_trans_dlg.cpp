#include "dialogs/hough_trans_dlg.h"

#include <QString>

#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/hough.h"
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
  if (!TryCompute([this] {
        HoughLine(m_snapshot.gray().data(), m_pOutput.data(), m_snapshot.xsize(),
                  m_snapshot.ysize());
      })) {
    ReportOutOfMemory(GetSafeHwnd());
    return;
  }
  m_snapshot.ShowGray(m_pOutput, m_pView);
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
  const int xsize = m_snapshot.xsize();
  const int ysize = m_snapshot.ysize();
  if (!TryCompute([&] {
        HoughLineThroughPoint(m_snapshot.gray().data(), m_pOutput.data(), xsize, ysize, m_clickX,
                              m_clickY);
      })) {
    ReportOutOfMemory(GetSafeHwnd());
    return;
  }
  DrawPointMark(m_pOutput.data(), xsize, ysize, m_clickX, m_clickY);
  m_snapshot.ShowGray(m_pOutput, m_pView);
}

}  // namespace quno
