// Inspecting an image in its window: the pixel readout in the status bar, zoom by the "查看"
// commands, their keys and Ctrl + wheel, positions from the mouse taken through zoom and
// scrolling (the readout, the Hough dialog's known point), sharp enlarged pixels, and copying
// what is shown.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/hough_trans_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/hough_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"
#include "view/zoom.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

// Samples that tell every position apart within a few hundred pixels.
int GrayAt(int x, int y) {
  return (x * 3 + y * 5) % 256;
}
QRgb ColourAt(int x, int y) {
  return qRgb(x % 256, y % 256, (x + 2 * y) % 256);
}

QString OpenPattern(Workspace& w, int width, int height, bool colour) {
  Plane gray(static_cast<std::size_t>(width) * height), rgb(gray.size() * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      gray[i] = static_cast<unsigned char>(GrayAt(x, y));
      rgb[i * 3] = static_cast<unsigned char>(qRed(ColourAt(x, y)));
      rgb[i * 3 + 1] = static_cast<unsigned char>(qGreen(ColourAt(x, y)));
      rgb[i * 3 + 2] = static_cast<unsigned char>(qBlue(ColourAt(x, y)));
    }
  const QString name =
      QStringLiteral("%1 %2x%3.bmp").arg(colour ? "colour" : "gray").arg(width).arg(height);
  const QString path = colour ? WriteBmp(name, ColourBmp(width, height, rgb))
                              : WriteBmp(name, GrayBmp(width, height, gray));
  return w.open(path) ? path : QString();
}

// A zoom so many steps away from 1:1 (negative: smaller).
ViewZoom ZoomSteps(int steps) {
  ViewZoom zoom;
  for (; steps > 0; --steps) zoom.zoomIn();
  for (; steps < 0; ++steps) zoom.zoomOut();
  return zoom;
}

void Scroll(CQUNOView& view, QPoint to) {
  view.horizontalScrollBar()->setValue(to.x());
  view.verticalScrollBar()->setValue(to.y());
  QCOMPARE(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()), to);
}

void MoveMouse(CQUNOView& view, QPoint viewportPoint) {
  QWidget* viewport = view.viewport();
  QMouseEvent move(QEvent::MouseMove, QPointF(viewportPoint),
                   QPointF(viewport->mapToGlobal(viewportPoint)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
}

// Turns the wheel by notches (negative: toward the user) at a viewport point.
void Wheel(CQUNOView& view, QPoint viewportPoint, int notches, Qt::KeyboardModifiers keys) {
  QWidget* viewport = view.viewport();
  QWheelEvent wheel(QPointF(viewportPoint), QPointF(viewport->mapToGlobal(viewportPoint)), QPoint(),
                    QPoint(0, 120 * notches), Qt::NoButton, keys, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

QString Readout(const Workspace& w) {
  return w.frame->findChild<QLabel*>(QStringLiteral("pixelReadout"))->text();
}

QString ZoomPane(const Workspace& w) {
  return w.frame->findChild<QLabel*>(QStringLiteral("zoomFactor"))->text();
}

// A window small enough that a large image scrolls at every zoom.
void SmallWindow(Workspace& w) {
  auto* window = qobject_cast<QMdiSubWindow*>(w.view->parentWidget());
  window->resize(360, 300);
  QCoreApplication::processEvents();
}

}  // namespace

class ViewZoomTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void readoutNamesThePixelUnderTheMouse_data() {
    QTest::addColumn<bool>("colour");
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QPoint>("pixel");  // worked by hand: (scroll + mouse) / factor, down
    for (const bool colour : {false, true}) {
      const char* kind = colour ? "colour" : "gray";
      QTest::addRow("%s, 1:1", kind)
          << colour << 0 << QPoint(300, 200) << QPoint(40, 50) << QPoint(340, 250);
      QTest::addRow("%s, 4 times", kind)
          << colour << 3 << QPoint(1000, 800) << QPoint(43, 50) << QPoint(260, 212);
      QTest::addRow("%s, half", kind)
          << colour << -1 << QPoint(300, 200) << QPoint(41, 51) << QPoint(682, 502);
    }
  }

  // "x=…, y=…" and the value shown there: the gray level of a gray image, the colour of another.
  void readoutNamesThePixelUnderTheMouse() {
    QFETCH(bool, colour);
    QFETCH(int, zoomSteps);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, mouse);
    QFETCH(QPoint, pixel);
    Workspace w;
    QVERIFY(!OpenPattern(w, 1500, 1300, colour).isEmpty());
    SmallWindow(w);
    CQUNOView& v = *w.view;
    v.ZoomAbout(ZoomSteps(zoomSteps), QPoint(0, 0));
    Scroll(v, scroll);
    MoveMouse(v, mouse);
    QCOMPARE(v.ImagePointAt(mouse), pixel);
    const QString where = QStringLiteral("x=%1, y=%2  ").arg(pixel.x()).arg(pixel.y());
    const QRgb rgb = ColourAt(pixel.x(), pixel.y());
    QCOMPARE(
        Readout(w),
        colour
            ? where +
                  QStringLiteral("R=%1 G=%2 B=%3").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb))
            : where + QStringLiteral("灰度=%1").arg(GrayAt(pixel.x(), pixel.y())));

    // Scrolling under a resting mouse reads the pixel that comes under it.
    Scroll(v, scroll + QPoint(8, 0));
    QCOMPARE(Readout(w).section(',', 0, 0), QStringLiteral("x=%1").arg(v.ImagePointAt(mouse).x()));
    QVERIFY(v.ImagePointAt(mouse).x() > pixel.x());
    // The mouse leaving the view leaves the readout empty.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(v.viewport(), &leave);
    QCOMPARE(Readout(w), QString());
  }

  // Beside a reduced image and over the start banner nothing is read out.
  void noReadoutOutsideTheImage() {
    Workspace w;
    MoveMouse(*w.view, QPoint(100, 100));
    QCOMPARE(Readout(w), QString());
    QVERIFY(!OpenPattern(w, 40, 30, false).isEmpty());
    MoveMouse(*w.view, QPoint(39, 29));
    QCOMPARE(Readout(w), QStringLiteral("x=39, y=29  灰度=%1").arg(GrayAt(39, 29)));
    w.view->ZoomAbout(ZoomSteps(-1), QPoint(0, 0));
    QCOMPARE(Readout(w), QString());  // (39, 29) is now beside the 20 x 15 picture
    MoveMouse(*w.view, QPoint(19, 14));
    QCOMPARE(Readout(w), QStringLiteral("x=38, y=28  灰度=%1").arg(GrayAt(38, 28)));
  }

  // Ctrl + wheel zooms about the mouse: the pixel under it stays there, in and out again; the
  // wheel alone scrolls.
  void wheelZoomKeepsThePixelUnderTheMouse() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 1500, 1300, true).isEmpty());
    SmallWindow(w);
    CQUNOView& v = *w.view;
    Scroll(v, QPoint(300, 200));
    const QPoint mouse(123, 77);
    const QPoint pixel = v.ImagePointAt(mouse);
    QCOMPARE(pixel, QPoint(423, 277));
    const QStringList factors = {"200%", "300%", "400%", "300%", "200%", "100%", "50%"};
    const int notches[] = {1, 1, 1, -1, -1, -1, -1};
    for (int i = 0; i < factors.size(); ++i) {
      Wheel(v, mouse, notches[i], Qt::ControlModifier);
      QCOMPARE(ZoomPane(w), factors[i]);
      // At half size a screen pixel covers two image pixels: the mouse is on one of them.
      const int tolerance = factors[i] == "50%" ? 1 : 0;
      QVERIFY2((v.ImagePointAt(mouse) - pixel).manhattanLength() <= 2 * tolerance,
               qPrintable(factors[i]));
    }
    const int across = v.horizontalScrollBar()->value();
    const int down = v.verticalScrollBar()->value();
    Wheel(v, mouse, -1, Qt::NoModifier);
    QCOMPARE(ZoomPane(w), QStringLiteral("50%"));
    QCOMPARE(v.horizontalScrollBar()->value(), across);
    QVERIFY(v.verticalScrollBar()->value() > down);
  }

  // The Hough dialog's known point is the image pixel clicked, zoomed and scrolled.
  void houghClickAtZoomTwoOnAScrolledView() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 900, 700, false).isEmpty());
    SmallWindow(w);
    CQUNOView& v = *w.view;
    QVERIFY(w.route(res::ID_HOUGH));
    QVERIFY(v.m_pHoughDlg->IsWindow());
    v.ZoomAbout(ZoomSteps(1), QPoint(0, 0));
    Scroll(v, QPoint(301, 200));
    MessageRecorder messages;
    Click(*v.m_pHoughDlg, res::IDC_HOUGH_THROUGH_POINT);
    QVERIFY(v.m_pHoughDlg->IsWaitingForClick());
    const QPoint click(40, 51);
    QWidget* viewport = v.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(click),
                      QPointF(viewport->mapToGlobal(click)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QVERIFY(!v.m_pHoughDlg->IsWaitingForClick());
    QCOMPARE(QPoint(v.m_pHoughDlg->m_clickX, v.m_pHoughDlg->m_clickY), QPoint(170, 125));
  }

  // Rendered at 8 times, each pixel of a 4 x 4 image is an 8 x 8 square of its own colour, with
  // no blending at the edges; beyond the image is the view's background.
  void enlargedPixelsAreSharpSquares() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 4, 4, true).isEmpty());
    w.view->parentWidget()->resize(200, 200);
    QCoreApplication::processEvents();
    w.view->ZoomAbout(ZoomSteps(5), QPoint(0, 0));
    QCOMPARE(ZoomPane(w), QStringLiteral("800%"));
    const QImage shown = w.view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown.width() > 40 && shown.height() > 40);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) QCOMPARE(shown.pixel(x, y), ColourAt(x / 8, y / 8));
    const QColor ground = w.view->viewport()->palette().color(QPalette::Base);
    QCOMPARE(shown.pixelColor(32, 5), ground);
    QCOMPARE(shown.pixelColor(5, 32), ground);
  }

  // The "查看" commands by their keys: Ctrl++ (and Ctrl+=), Ctrl+-, Ctrl+0; "适合窗口" takes the
  // largest step that shows the whole image; the steps end at 1/8 and 32 times.
  void zoomCommandsAndTheirLimits() {
    Workspace w;
    QCOMPARE(ZoomPane(w), QString());  // the banner is not zoomed
    QVERIFY(!OpenPattern(w, 40, 30, false).isEmpty());
    QCOMPARE(ZoomPane(w), QStringLiteral("100%"));
    w.view->parentWidget()->resize(400, 400);
    QCoreApplication::processEvents();
    w.view->setFocus();
    const auto key = [&w](int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
      QTest::keyClick(w.view->viewport(), static_cast<Qt::Key>(key), modifiers);
      return ZoomPane(w);
    };
    QCOMPARE(key(Qt::Key_Plus), QStringLiteral("200%"));
    QCOMPARE(key(Qt::Key_Equal), QStringLiteral("300%"));
    QCOMPARE(key(Qt::Key_Minus), QStringLiteral("200%"));
    QCOMPARE(key(Qt::Key_0), QStringLiteral("100%"));
    QStringList smaller;
    for (int i = 0; i < 7; ++i) smaller << key(Qt::Key_Minus);
    QCOMPARE(smaller, (QStringList{"50%", "33.3%", "25%", "16.7%", "12.5%", "12.5%", "12.5%"}));
    for (int i = 0; i < 20; ++i) key(Qt::Key_Plus);
    QCOMPARE(ZoomPane(w), QStringLiteral("3200%"));
    const QSize area = w.view->maximumViewportSize();
    QVERIFY(w.route(res::ID_VIEW_FIT_WINDOW));
    // 40 x 30 in an area of some 390 x 350 pixels: 8 times fits, 12 times does not.
    QVERIFY(area.width() >= 320 && area.width() < 480);
    QCOMPARE(ZoomPane(w), QStringLiteral("800%"));
    QCOMPARE(w.view->horizontalScrollBar()->maximum(), 0);

    // Another image in the window opens 1:1 at the top left.
    QVERIFY(!OpenPattern(w, 50, 20, true).isEmpty());
    QCOMPARE(ZoomPane(w), QStringLiteral("100%"));
    QCOMPARE(w.view->ImagePointAt(QPoint(0, 0)), QPoint(0, 0));
  }

  // "复制" puts what is shown on the clipboard: the result on the screen, whole, at any zoom.
  void copyPutsWhatIsShownOnTheClipboard() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 30, 20, false).isEmpty());
    QVERIFY(w.route(res::ID_MEDIAN));
    w.view->ZoomAbout(ZoomSteps(2), QPoint(0, 0));
    QGuiApplication::clipboard()->clear();
    QVERIFY(w.route(res::ID_EDIT_COPY));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(30, 20));
    const Plane shown = StoreGray();
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) QCOMPARE(qGray(copied.pixel(x, y)), int(shown[y * 30 + x]));
    QVERIFY(w.frame->action(res::ID_EDIT_COPY)->isEnabled());
  }
};

QTEST_MAIN(ViewZoomTest)
#include "view_zoom_test.moc"
