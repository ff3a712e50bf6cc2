// Image windows side by side: tiled and listed in "窗口", linked zoom, scroll and mouse for windows
// of one image size, copies in new windows, and the difference picture of two images.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "app/window_menu.h"
#include "dialogs/binary_dlg.h"
#include "framework/item_chooser.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/binarization.h"
#include "res/binary_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using Plane = std::vector<unsigned char>;

// A view sits directly in its sub-window, so the parent is the frame. The cast gives null for a
// view with another parent, and the callers here use the result unchecked.
QMdiSubWindow* FrameOf(const CQUNOView* view) {
  return qobject_cast<QMdiSubWindow*>(view->parentWidget());
}

// windowTitle() returns Qt's "[*]" placeholder for the modified mark as it stands, so it is cut
// out before titles are compared.
QString TitleOf(const CQUNOView* view) {
  return FrameOf(view)->windowTitle().remove(QStringLiteral("[*]"));
}

// The commands and the store work on the active window, so tests switch with this first. Pending
// events are handled before it returns, so whatever the activation has queued is done by then.
void Activate(Workspace& w, CQUNOView* view) {
  w.frame->mdiArea()->setActiveSubWindow(FrameOf(view));
  QCoreApplication::processEvents();
}

// The new window is active once the command returns, and its view is noted before the file is
// opened in it. Null means that either the command or the opening failed. w.view goes on naming
// the first window.
CQUNOView* OpenInNewWindow(Workspace& w, const QString& path) {
  if (!w.route(res::ID_FILE_NEW)) return nullptr;
  CQUNOView* view = w.frame->activeView();
  return w.open(path) ? view : nullptr;
}

// The samples depend only on the position, so two windows can show the same file and a second size
// needs only other arguments.
QString GrayFile(const QString& name, int width, int height) {
  Plane gray;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      gray.push_back(static_cast<unsigned char>((x * 3 + y * 5) % 256));
  return WriteBmp(name, GrayBmp(width, height, gray));
}

// Answers the window chooser with an item, and keeps what it was asked.
struct ItemChooserScript {
  // The hook captures this, so the script must stay where it was made and live until the last
  // command that may ask. The answer is an index into the items offered.
  explicit ItemChooserScript(int answer) {
    fw::SetItemHook([this, answer](const fw::ItemRequest& request) {
      asked = request;
      ++times;
      return answer;
    });
  }
  // Clears the hook whoever set it, so one script has to end before the next is made.
  ~ItemChooserScript() { fw::SetItemHook(nullptr); }
  fw::ItemRequest asked;
  int times = 0;
};

QString MarksPane(Workspace& w) {
  return w.frame->findChild<QLabel*>(QStringLiteral("marksInfo"))->text();
}

QPoint ScrollOf(const CQUNOView* view) {
  return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
}

}  // namespace

// Each test builds its own Workspace, whose view is the first window, and adds others with
// OpenInNewWindow. Commands go through route() as from the menu and act on the active window.
class WindowCompareTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  // Linking is static state of the view class and outlives a Workspace. A test that fails halfway
  // returns at once and would leave it on, so it is switched off before each test.
  void init() {
    if (CQUNOView::Linked()) CQUNOView::SetLinked(false);
  }

  // "左右平铺" puts the windows side by side over the whole workspace, "上下平铺" one above the
  // other; a maximised window comes back to be tiled.
  void tilingFillsTheWorkspace_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("左右平铺") << res::ID_WINDOW_TILE_VERT << true;
    QTest::newRow("上下平铺") << res::ID_WINDOW_TILE_HORZ << false;
  }

  void tilingFillsTheWorkspace() {
    QFETCH(int, command);
    QFETCH(bool, sideBySide);
    Workspace w;
    QVERIFY(w.open(SamplePath(QStringLiteral("coins.bmp"))));
    CQUNOView* second = OpenInNewWindow(w, SamplePath(QStringLiteral("camera.bmp")));
    QVERIFY(second);
    // A maximised sub-window covers the whole area, so tiling has to restore it before its place
    // can count.
    FrameOf(second)->showMaximized();
    QVERIFY(w.route(command));
    QCoreApplication::processEvents();
    const QRect area = w.frame->mdiArea()->viewport()->rect();
    const QRect first = FrameOf(w.view)->geometry();
    const QRect other = FrameOf(second)->geometry();
    QVERIFY(!FrameOf(second)->isMaximized());
    QCOMPARE(first.topLeft(), QPoint(0, 0));
    QVERIFY2(area.contains(first) && area.contains(other), "inside the workspace");
    if (sideBySide) {
      // QRect::right() is the last column inside the rectangle, so the neighbour starts at right()
      // + 1 with neither gap nor overlap.
      QCOMPARE(other.topLeft(), QPoint(first.right() + 1, 0));
      QCOMPARE(other.right(), area.right());
      QCOMPARE(first.height(), area.height());
      // An odd width cannot be halved: 801 pixels make 401 and 400.
      QVERIFY(std::abs(first.width() - other.width()) <= 1);
    } else {
      QCOMPARE(other.topLeft(), QPoint(0, first.bottom() + 1));
      QCOMPARE(other.bottom(), area.bottom());
      QCOMPARE(first.width(), area.width());
    }
  }

  void tiledRectsShareOutTheRemainder() {
    const std::vector<QRect> places = TiledRects(QRect(0, 0, 10, 4), 3, Qt::Horizontal);
    // 10 / 3 is 3 with 1 left over, and the first place takes it: widths 4, 3, 3, starting at 0, 4
    // and 7.
    QCOMPARE(places, (std::vector<QRect>{{0, 0, 4, 4}, {4, 0, 3, 4}, {7, 0, 3, 4}}));
    // No windows, no places: the count of 0 must not be divided by.
    QVERIFY(TiledRects(QRect(0, 0, 10, 4), 0, Qt::Vertical).empty());
  }

  // The menu lists the open windows when it opens, the active one checked; an entry activates
  // its window.
  void windowMenuListsTheWindows() {
    Workspace w;
    QVERIFY(w.open(SamplePath(QStringLiteral("coins.bmp"))));
    CQUNOView* second = OpenInNewWindow(w, SamplePath(QStringLiteral("camera.bmp")));
    QMenu* menu = nullptr;
    for (QMenu* m : w.frame->menuBar()->findChildren<QMenu*>())
      if (m->title() == QStringLiteral("窗口(&D)")) menu = m;
    QVERIFY(menu);
    // Emitting the signal by hand fills the list without popping the menu up, which would wait for
    // the user.
    emit menu->aboutToShow();
    QStringList entries;
    QList<QAction*> actions;
    // Entries of the list carry a property that tells them from the menu's fixed commands; a
    // separator is left out even if it carries it.
    for (QAction* action : menu->actions())
      if (action->property("windowListEntry").toBool() && !action->isSeparator()) {
        entries << action->text() + (action->isChecked() ? "*" : "");
        actions << action;
      }
    // Numbered in the order of opening; the window opened last is the active one.
    QCOMPARE(entries, (QStringList{"&1 coins.bmp", "&2 camera.bmp*"}));
    actions.front()->trigger();
    QCOMPARE(w.frame->activeView(), w.view);
    emit menu->aboutToShow();  // listed again, not twice
    int listed = 0;
    for (QAction* action : menu->actions())
      if (action->property("windowListEntry").toBool() && !action->isSeparator()) ++listed;
    QCOMPARE(listed, 2);
    Q_UNUSED(second);
  }

  // With "同步缩放和滚动", windows of the active one's image size take its zoom and scroll, and
  // show a cross where its mouse is; another size stays as it is; switched off, nothing follows.
  void linkedZoomAndScrollFollowTheActiveWindow() {
    Workspace w;
    const QString path = GrayFile(QStringLiteral("linked.bmp"), 900, 700);
    QVERIFY(w.open(path));
    CQUNOView* leader = w.view;
    CQUNOView* follower = OpenInNewWindow(w, path);
    CQUNOView* other = OpenInNewWindow(w, GrayFile(QStringLiteral("other.bmp"), 800, 700));
    QVERIFY(follower && other);
    // Equal frames give leader and follower the same scroll range, so the same scroll position can
    // be reached in both.
    for (CQUNOView* view : {leader, follower, other}) FrameOf(view)->resize(360, 300);
    // The window opened last is active until now, and only the active one leads.
    Activate(w, leader);
    QVERIFY(w.route(res::ID_WINDOW_SYNC));
    QVERIFY(w.frame->action(res::ID_WINDOW_SYNC)->isChecked());

    // Two steps up from 1:1: 200%, then 300%.
    ViewZoom three;
    three.zoomIn();
    three.zoomIn();
    leader->ZoomAbout(three, QPoint(0, 0));
    // Scrolled after zooming: at 3 times the content is 2700 x 2100, so 500 and 420 are well
    // within range.
    leader->horizontalScrollBar()->setValue(500);
    leader->verticalScrollBar()->setValue(420);
    QCOMPARE(follower->zoom().factor(), 3.0);
    QCOMPARE(ScrollOf(follower), QPoint(500, 420));
    QCOMPARE(other->zoom().factor(), 1.0);

    QWidget* viewport = leader->viewport();
    const QPoint at(31, 40);  // content (531, 460): pixel (177, 153)
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QCOMPARE(follower->PointedPixel(), std::optional<QPoint>(QPoint(177, 153)));
    QCOMPARE(other->PointedPixel(), std::nullopt);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QCOMPARE(follower->PointedPixel(), std::nullopt);

    // The follower leads once it is active.
    Activate(w, follower);
    follower->verticalScrollBar()->setValue(100);
    // Only the vertical bar was moved; the 500 across is still the one taken from the leader.
    QCOMPARE(ScrollOf(leader), QPoint(500, 100));

    QVERIFY(w.route(res::ID_WINDOW_SYNC));
    QVERIFY(!w.frame->action(res::ID_WINDOW_SYNC)->isChecked());
    follower->horizontalScrollBar()->setValue(0);
    // Were the windows still linked, this would be (0, 100).
    QCOMPARE(ScrollOf(leader), QPoint(500, 100));
  }

  // "复制到新窗口": the shown result beside its original, unsaved.
  void copyToANewWindow() {
    Workspace w;
    QVERIFY(w.open(SamplePath(QStringLiteral("coins.bmp"))));
    QVERIFY(w.route(res::ID_MEDIAN));
    // Taken before the command, because afterwards the store shows the copy.
    const StoreState shown = CaptureStore();
    QVERIFY(w.route(res::ID_WINDOW_DUPLICATE));
    CQUNOView* copy = w.frame->activeView();
    QVERIFY(copy != w.view);
    QCOMPARE(TitleOf(copy), QStringLiteral("coins.bmp 的副本"));
    StoreState copied = CaptureStore();
    QCOMPARE(copied.fileName, QString());
    // The file name is the one field that may differ; with it filled in, the rest is compared as a
    // whole.
    copied.fileName = shown.fileName;
    QCOMPARE(copied, shown);
  }

  // An image compared with itself is identical, and no window opens; binarized against its
  // original, the picture is |A - B| and the status bar counts the pixels that changed.
  void differencePicture() {
    Workspace w;
    const QString coins = SamplePath(QStringLiteral("coins.bmp"));
    QVERIFY(w.open(coins));
    CQUNOView* binarized = OpenInNewWindow(w, coins);
    QVERIFY(binarized);
    OpenInNewWindow(w, SamplePath(QStringLiteral("camera.bmp")));  // another size: not offered
    Activate(w, w.view);
    MessageRecorder messages;
    {
      // The block ends this script before the second one below sets its hook.
      ItemChooserScript chooser(0);
      QVERIFY(w.route(res::ID_WINDOW_COMPARE));
      // Three windows are open, but the active one itself and the one of another size are left
      // out.
      QCOMPARE(chooser.asked.items, QStringList{QStringLiteral("1 coins.bmp")});
      QCOMPARE(messages.texts(),
               QStringList{QStringLiteral("“coins.bmp”与“coins.bmp”完全相同：没有不同的像素。")});
      QCOMPARE(w.frame->views().size(), 3);
    }

    Activate(w, binarized);
    WorkModal<CBinaryDlg>([&] { w.route(res::ID_BINARIZE); },
                          [](CBinaryDlg& dlg) {
                            Click(dlg, res::IDC_BINARY_RUN);
                            Click(dlg, fw::IDCANCEL);
                          });
    const bmp::Image file = ReadBmp(coins);
    Plane thresholded(file.indices.size());
    // The dialog is run with the settings it opens with, so 100 and 0 have to agree with those.
    Threshold(file.indices.data(), thresholded.data(), file.width, file.height, 100, 0);
    Plane expected(file.indices.size());
    long long differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Subtracted as int, since the difference may be negative: 30 - 255 is -225, and 225 fits a
      // byte again.
      expected[i] =
          static_cast<unsigned char>(std::abs(int(file.indices[i]) - int(thresholded[i])));
      differing += expected[i] != 0;
      largest = std::max(largest, int(expected[i]));
    }
    // Without a changed pixel the command would report identical images and open no window, and
    // the checks below would test nothing.
    QVERIFY(differing > 0);

    Activate(w, w.view);
    // The recorder still holds the message about identical images.
    messages.clear();
    ItemChooserScript chooser(0);
    QVERIFY(w.route(res::ID_WINDOW_COMPARE));
    QCOMPARE(messages.texts(), QStringList());
    CQUNOView* difference = w.frame->activeView();
    QCOMPARE(w.frame->views().size(), 4);
    QCOMPARE(TitleOf(difference), QStringLiteral("coins.bmp 与 coins.bmp 的差"));
    QCOMPARE(GetImageType(), 8);
    QCOMPARE(StoreGray(), expected);
    QCOMPARE(MarksPane(w), QStringLiteral("%1 个像素不同，最大差 %2").arg(differing).arg(largest));
    // The note goes once the picture changes.
    QVERIFY(w.route(res::ID_MEDIAN));
    QCOMPARE(MarksPane(w), QString());
  }

  // Colour images differ channel by channel; a pixel counts once however many channels differ.
  void colourDifferencePerChannel() {
    Workspace w;
    // Every pixel (100, 120, 140): a colour image.
    Plane a(4 * 3 * 3);
    // Samples are interleaved by pixel, so i % 3 is the channel: 100 for red, 120 for green, 140
    // for blue.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<unsigned char>(100 + i % 3 * 20);
    Plane b = a;
    b[0] = 90;          // pixel 0, red: 10
    b[5] = 170;         // pixel 1, blue: 30
    b[3 * 5 + 1] = 20;  // pixel 5, green: 100
    b[3 * 5 + 2] = 40;  // and blue: 100
    QVERIFY(w.open(WriteBmp(QStringLiteral("a.bmp"), ColourBmp(4, 3, a))));
    QVERIFY(OpenInNewWindow(w, WriteBmp(QStringLiteral("b.bmp"), ColourBmp(4, 3, b))));
    Activate(w, w.view);
    ItemChooserScript chooser(0);
    QVERIFY(w.route(res::ID_WINDOW_COMPARE));
    const StoreState shown = CaptureStore();
    QCOMPARE(shown.type, 24);
    // The store keeps a plane per channel, so the index is now the pixel alone: sample 3 * 5 + 1
    // becomes green[5].
    Plane red(12, 0), green(12, 0), blue(12, 0);
    red[0] = 10;
    blue[1] = 30;
    green[5] = 100;
    blue[5] = 100;
    QCOMPARE(shown.red, red);
    QCOMPARE(shown.green, green);
    QCOMPARE(shown.blue, blue);
    // Four samples differ but only three pixels, 0, 1 and 5; the largest difference is taken over
    // all channels.
    QCOMPARE(MarksPane(w), QStringLiteral("3 个像素不同，最大差 100"));
  }

  void nothingToCompareWith() {
    Workspace w;
    QVERIFY(w.open(SamplePath(QStringLiteral("coins.bmp"))));
    OpenInNewWindow(w, SamplePath(QStringLiteral("astronaut.bmp")));
    Activate(w, w.view);
    MessageRecorder messages;
    ItemChooserScript chooser(0);
    QVERIFY(w.route(res::ID_WINDOW_COMPARE));
    // With nothing to offer, the chooser is not opened at all; the message comes instead.
    QCOMPARE(chooser.times, 0);
    QCOMPARE(messages.texts(),
             QStringList{
                 QStringLiteral("没有可以比较的图像：需要另一个窗口显示大小和类型都相同的图像。")});
  }
};

// Makes a main() with a QApplication that runs the private slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(WindowCompareTest)
#include "window_compare_test.moc"
