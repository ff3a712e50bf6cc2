// The modeless Hough dialog in a workspace, driven by id and by clicks in the view: the general
// transform, the wait for the known point (a state of the dialog: the view shows a cross cursor,
// clicks on row or column 0 are ignored, closing ends it), a fresh snapshot with every window,
// clicks taken in image coordinates when the view is scrolled, and awkward images and clicks.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <vector>

#include "dialogs/hough_trans_dlg.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/geometric.h"
#include "operations/planes.h"
#include "res/hough_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

const QString kClickKnownPoint = QStringLiteral("请点击已知点。");

// A binary image with a strong line (slope 1/2 through (2, 3)), a weaker vertical one and specks.
Plane Lines(int xsize, int ysize) {
  Plane plane(static_cast<std::size_t>(xsize) * ysize, 0);
  for (int x = 0; x < xsize; ++x) {
    const int y = 3 + (x - 2) / 2;
    if (y >= 0 && y < ysize) plane[y * xsize + x] = 255;
  }
  for (int y = 0; y < ysize / 2; ++y) plane[y * xsize + xsize * 3 / 4] = 255;
  for (int i = 7; i < xsize * ysize; i += 97) plane[i] = 255;
  return plane;
}

Plane General(const Plane& in, int xsize, int ysize) {
  Plane out(in.size());
  HoughLineOf(PlaneView(in, xsize, ysize), out.data());
  return out;
}

// The line through the point with the point's mark.
Plane ThroughPoint(const Plane& in, int xsize, int ysize, QPoint point) {
  Plane out(in.size());
  HoughLineThroughPointOf(PlaneView(in, xsize, ysize), point.x(), point.y(), out.data());
  return out;
}

// Opens the image in the workspace's view and the Hough dialog on it.
bool OpenHough(Workspace& w, int xsize, int ysize, const Plane& image) {
  static int serial = 0;
  const QString name = QStringLiteral("hough%1.bmp").arg(++serial);
  return w.open(WriteBmp(name, GrayBmp(xsize, ysize, image))) && w.route(ID_HOUGH) &&
         w.view->m_pHoughDlg->IsWindow();
}

// A left click at a position of the view's viewport. Sent as events of its own, because the
// test library takes the position (0, 0) for the middle of the widget.
void ClickView(CQUNOView& view, QPoint viewportPoint) {
  QWidget* viewport = view.viewport();
  const QPointF local(viewportPoint);
  const QPointF global(viewport->mapToGlobal(viewportPoint));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
}

bool ShowsCrossCursor(const CQUNOView& view) {
  return view.viewport()->testAttribute(Qt::WA_SetCursor) &&
         view.viewport()->cursor().shape() == Qt::CrossCursor;
}

}  // namespace

class HoughDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // The command creates the window once and then only focuses it.
  void generalTransformDrawsTheStrongestLine() {
    Workspace w;
    const Plane image = Lines(40, 30);
    QVERIFY(OpenHough(w, 40, 30, image));
    CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
    QVERIFY(dlg.GetSafeHwnd()->isVisible());
    QCOMPARE(dlg.GetSafeHwnd()->windowTitle(), QString("Hough变换"));
    QCOMPARE(dlg.GetDlgItemText(IDC_HOUGH_GENERAL), QString("一般Hough变换"));
    QCOMPARE(dlg.GetDlgItemText(IDC_HOUGH_THROUGH_POINT), QString("过已知点Hough变换"));
    QCOMPARE(dlg.GetDlgItemText(fw::IDCANCEL), QString("关闭"));
    QDialog* window = dlg.GetSafeHwnd();
    QVERIFY(w.route(ID_HOUGH));
    QCOMPARE(dlg.GetSafeHwnd(), window);
    QCOMPARE(w.view->findChildren<fw::DialogWindow*>().size(), 1);

    MessageRecorder messages;
    Click(dlg, IDC_HOUGH_GENERAL);
    QCOMPARE(StoreGray(), General(image, 40, 30));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!dlg.IsWaitingForClick());
  }

  // The accumulator cannot be had: the user is told and the image stays as it was.
  void shortOfMemoryShowsNothing() {
    Workspace w;
    const Plane image = Lines(40, 30);
    QVERIFY(OpenHough(w, 40, 30, image));
    CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
    const StoreState before = CaptureStore();
    MessageRecorder messages;
    SimulateAllocationFailure(0);
    Click(dlg, IDC_HOUGH_GENERAL);
    QVERIFY(!AllocationFailurePending());
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QCOMPARE(CaptureStore(), before);
    Click(dlg, IDC_HOUGH_GENERAL);
    QCOMPARE(StoreGray(), General(image, 40, 30));
  }

  // Every click is stored as the known point; only one at a column and row above 0 ends the wait
  // and runs the transform, once.
  void knownPointTakesTheFirstProperClick() {
    Workspace w;
    const Plane image = Lines(40, 30);
    QVERIFY(OpenHough(w, 40, 30, image));
    CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
    const Plane opened = StoreGray();
    MessageRecorder messages;
    Click(dlg, IDC_HOUGH_THROUGH_POINT);
    QCOMPARE(messages.texts(), QStringList{kClickKnownPoint});
    QVERIFY(dlg.IsWaitingForClick());
    QVERIFY(ShowsCrossCursor(*w.view));

    for (const QPoint ignored : {QPoint(17, 0), QPoint(0, 12), QPoint(0, 0)}) {
      ClickView(*w.view, ignored);
      QCOMPARE(QPoint(dlg.m_clickX, dlg.m_clickY), ignored);
      QVERIFY(dlg.IsWaitingForClick());
      QCOMPARE(StoreGray(), opened);
    }

    ClickView(*w.view, QPoint(17, 12));
    QCOMPARE(StoreGray(), ThroughPoint(image, 40, 30, QPoint(17, 12)));
    QVERIFY(!dlg.IsWaitingForClick());
    QVERIFY(!w.view->viewport()->testAttribute(Qt::WA_SetCursor));

    // Later clicks still reach the dialog, but run nothing.
    const Plane shown = StoreGray();
    ClickView(*w.view, QPoint(5, 6));
    QCOMPARE(QPoint(dlg.m_clickX, dlg.m_clickY), QPoint(5, 6));
    QCOMPARE(StoreGray(), shown);
    QCOMPARE(messages.texts(), QStringList{kClickKnownPoint});
  }

  // Asking again only asks again, and the general transform runs without ending the wait.
  void theDialogStaysUsableWhileWaiting() {
    Workspace w;
    const Plane image = Lines(40, 30);
    QVERIFY(OpenHough(w, 40, 30, image));
    CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
    MessageRecorder messages;
    Click(dlg, IDC_HOUGH_THROUGH_POINT);
    ClickView(*w.view, QPoint(0, 9));
    Click(dlg, IDC_HOUGH_THROUGH_POINT);
    QCOMPARE(messages.texts(), (QStringList{kClickKnownPoint, kClickKnownPoint}));
    QCOMPARE(QPoint(dlg.m_clickX, dlg.m_clickY), QPoint(0, 0));
    Click(dlg, IDC_HOUGH_GENERAL);
    QCOMPARE(StoreGray(), General(image, 40, 30));
    QVERIFY(dlg.IsWaitingForClick());

    ClickView(*w.view, QPoint(30, 20));
    QCOMPARE(StoreGray(), ThroughPoint(image, 40, 30, QPoint(30, 20)));
    QVERIFY(!dlg.IsWaitingForClick());
  }

  void closingTheDialogEndsTheWait_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("关闭") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "box";
  }

  // Nothing is left waiting: no cross cursor, and no click transforms, neither now nor after the
  // window is opened again.
  void closingTheDialogEndsTheWait() {
    QFETCH(QString, how);
    Workspace w;
    QVERIFY(OpenHough(w, 40, 30, Lines(40, 30)));
    CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
    const Plane opened = StoreGray();
    MessageRecorder messages;
    Click(dlg, IDC_HOUGH_THROUGH_POINT);
    if (how == "button")
      Click(dlg, fw::IDCANCEL);
    else if (how == "esc")
      QTest::keyClick(dlg.GetSafeHwnd(), Qt::Key_Escape);
    else
      dlg.GetSafeHwnd()->close();
    QVERIFY(!dlg.IsWindow());
    QVERIFY(!dlg.IsWaitingForClick());
    QVERIFY(!w.view->viewport()->testAttribute(Qt::WA_SetCursor));
    ClickView(*w.view, QPoint(17, 12));

    QVERIFY(w.route(ID_HOUGH));
    QVERIFY(dlg.IsWindow());
    QVERIFY(!dlg.IsWaitingForClick());
    ClickView(*w.view, QPoint(17, 12));
    QCOMPARE(StoreGray(), opened);
    QCOMPARE(messages.texts(), QStringList{kClickKnownPoint});
  }

  // The view closed while its dialog waits takes the dialog object with it; then the application
  // quits (the workspace ends) with nothing left to run.
  void closingTheViewEndsTheWait() {
    Workspace w;
    QVERIFY(OpenHough(w, 40, 30, Lines(40, 30)));
    MessageRecorder messages;
    Click(*w.view->m_pHoughDlg, IDC_HOUGH_THROUGH_POINT);
    QPointer<CQUNOView> view = w.view;
    QPointer<QDialog> window = w.view->m_pHoughDlg->GetSafeHwnd();
    QVERIFY(qobject_cast<QMdiSubWindow*>(view->parentWidget())->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(view.isNull());
    QVERIFY(window.isNull());
  }

  // A result put into the store (by this dialog or another) stays out of the open window's
  // snapshot; the next window reads the image shown at the moment it opens.
  void reopeningReadsTheImageShownThen() {
    Workspace w;
    const Plane first = Lines(40, 30);
    QVERIFY(OpenHough(w, 40, 30, first));
    CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
    Plane second(first.size(), 0);
    for (int y = 0; y < 30; ++y) second[y * 40 + 33] = 255;
    Disp_image(second.data());
    Click(dlg, IDC_HOUGH_GENERAL);
    QCOMPARE(StoreGray(), General(first, 40, 30));

    Click(dlg, fw::IDCANCEL);
    Disp_image(second.data());
    QVERIFY(w.route(ID_HOUGH));
    Click(dlg, IDC_HOUGH_GENERAL);
    QCOMPARE(StoreGray(), General(second, 40, 30));
    MessageRecorder messages;
    Click(dlg, IDC_HOUGH_THROUGH_POINT);
    ClickView(*w.view, QPoint(10, 20));
    QCOMPARE(StoreGray(), ThroughPoint(second, 40, 30, QPoint(10, 20)));
  }

  void anImageOpenedDuringTheWait_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("gray") << false;
    QTest::newRow("colour") << true;
  }

  // The click works on the image shown when it comes; an image that is not gray is refused as the
  // command refuses it, and the wait ends.
  void anImageOpenedDuringTheWait() {
    QFETCH(bool, colour);
    Workspace w;
    QVERIFY(OpenHough(w, 40, 30, Lines(40, 30)));
    MessageRecorder messages;
    Click(*w.view->m_pHoughDlg, IDC_HOUGH_THROUGH_POINT);
    const Plane other = Lines(25, 35);
    QVERIFY(w.open(colour ? WriteBmp("other.bmp", ColourBmp(25, 35, Plane(25 * 35 * 3, 255)))
                          : WriteBmp("other.bmp", GrayBmp(25, 35, other))));
    const StoreState opened = CaptureStore();
    ClickView(*w.view, QPoint(12, 20));
    QVERIFY(!w.view->m_pHoughDlg->IsWaitingForClick());
    if (colour) {
      QCOMPARE(messages.texts(), (QStringList{kClickKnownPoint, "该命令只能处理灰度图像。"}));
      QCOMPARE(CaptureStore(), opened);
    } else {
      QCOMPARE(StoreGray(), ThroughPoint(other, 25, 35, QPoint(12, 20)));
    }
  }

  // The line goes through the point clicked on the image, wherever the view is scrolled to.
  void aScrolledClickIsTakenInImageCoordinates() {
    Workspace w;
    const int xsize = 1900;
    const int ysize = 1600;
    const Plane image = Lines(xsize, ysize);
    QVERIFY(OpenHough(w, xsize, ysize, image));
    QScrollBar* across = w.view->horizontalScrollBar();
    QScrollBar* down = w.view->verticalScrollBar();
    QVERIFY(across->maximum() >= 300 && down->maximum() >= 200);
    across->setValue(300);
    down->setValue(200);
    QCOMPARE(w.view->ImagePointAt(QPoint(40, 50)), QPoint(340, 250));

    MessageRecorder messages;
    Click(*w.view->m_pHoughDlg, IDC_HOUGH_THROUGH_POINT);
    ClickView(*w.view, QPoint(40, 50));
    QCOMPARE(QPoint(w.view->m_pHoughDlg->m_clickX, w.view->m_pHoughDlg->m_clickY),
             QPoint(340, 250));
    QCOMPARE(StoreGray(), ThroughPoint(image, xsize, ysize, QPoint(340, 250)));
  }

  // Tiny, uniform and empty images, and clicks inside, beside and far away from the image.
  void awkwardImagesAndClicks_data() {
    QTest::addColumn<int>("xsize");
    QTest::addColumn<int>("ysize");
    QTest::addColumn<int>("fill");  // -1: the line pattern
    QTest::addColumn<QPoint>("click");
    QTest::newRow("1 x 1 white, on it") << 1 << 1 << 255 << QPoint(1, 1);
    QTest::newRow("1 x 1 white, far away") << 1 << 1 << 255 << QPoint(30000, 20000);
    QTest::newRow("1 x 9, beside") << 1 << 9 << -1 << QPoint(6, 4);
    QTest::newRow("9 x 1, below") << 9 << 1 << -1 << QPoint(4, 70);
    QTest::newRow("12 x 10 all white, at the border") << 12 << 10 << 255 << QPoint(11, 9);
    QTest::newRow("12 x 10 all black, far away") << 12 << 10 << 0 << QPoint(25000, 1);
  }

  void awkwardImagesAndClicks() {
    QFETCH(int, xsize);
    QFETCH(int, ysize);
    QFETCH(int, fill);
    QFETCH(QPoint, click);
    const Plane image =
        fill < 0 ? Lines(xsize, ysize)
                 : Plane(static_cast<std::size_t>(xsize) * ysize, static_cast<unsigned char>(fill));
    Workspace w;
    QVERIFY(OpenHough(w, xsize, ysize, image));
    MessageRecorder messages;
    Click(*w.view->m_pHoughDlg, IDC_HOUGH_GENERAL);
    QCOMPARE(StoreGray(), General(image, xsize, ysize));
    Click(*w.view->m_pHoughDlg, IDC_HOUGH_THROUGH_POINT);
    ClickView(*w.view, click);
    QCOMPARE(StoreGray(), ThroughPoint(image, xsize, ysize, w.view->ImagePointAt(click)));
    QVERIFY(!w.view->m_pHoughDlg->IsWaitingForClick());
    QCOMPARE(messages.texts(), QStringList{kClickKnownPoint});
  }
};

QTEST_MAIN(HoughDlgTest)
#include "hough_dlg_test.moc"
