// Windows that fit the screen they are on: a report too long for a message box scrolls in a box
// of its own, a large image opens in a window inside the workspace and "适合窗口" shows it whole,
// and an operation dialog opens beside the image it changes. On a screen of 1280 x 1024, the size
// of the test workspace's main frame.
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/main_frame.h"
#include "dialogs/cabstract_dlg.h"
#include "framework/message_box.h"
#include "framework/report_box.h"
#include "framework/window_placement.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "res/cabstract_dlg_template.h"
#include "res/resource.h"
#include "shape_fixture.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// What was shown for a message while the box ran; the box is closed by its OK button.
struct ShownText {
  QString kind;  // "message" or "report"
  QString text;
  QRect frame;
  bool columnsLineUp = false;
  bool scrolls = false;
  QString copied;
};

// Whether every character of a report takes the same width, and each Chinese one twice that, so
// that columns of numbers and their Chinese headings line up.
bool ColumnsLineUp(const QFont& font) {
  const QFontMetrics metrics(font);
  const int column = metrics.horizontalAdvance(QLatin1Char(' '));
  for (const QString characters : {"0123456789", ".,()- ", "WWWWiiii"})
    if (metrics.horizontalAdvance(characters) != column * characters.size()) return false;
  const QString chinese = QStringLiteral("序号面积周长圆形度重心分类");
  return metrics.horizontalAdvance(chinese) == 2 * column * chinese.size();
}

// Shows a message through show(), inspects the box it runs and presses its "确定".
ShownText Inspect(const std::function<void()>& show) {
  ShownText shown;
  QTimer::singleShot(0, [&shown] {
    QWidget* box = QApplication::activeModalWidget();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      shown.kind = QStringLiteral("message");
      shown.text = message->text();
      shown.frame = message->frameGeometry();
      message->accept();
    } else if (auto* report = qobject_cast<fw::ReportBox*>(box)) {
      const auto* text = report->findChild<QPlainTextEdit*>(QStringLiteral("reportText"));
      shown.kind = QStringLiteral("report");
      shown.text = text->toPlainText();
      shown.frame = report->frameGeometry();
      shown.columnsLineUp = ColumnsLineUp(text->font());
      shown.scrolls = text->verticalScrollBar()->maximum() > 0;
      QGuiApplication::clipboard()->clear();
      QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("copyReport")),
                        Qt::LeftButton);
      shown.copied = QGuiApplication::clipboard()->text();
      QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("okReport")),
                        Qt::LeftButton);
    }
  });
  show();
  // Should the box not have closed, it is closed now so that the test ends.
  if (QWidget* open = QApplication::activeModalWidget()) open->close();
  return shown;
}

// Lines as a report has them: a heading, then one line of numbers for each region.
QString ReportLines(int regions, int width) {
  QString text = QStringLiteral("序号    面积 \n");
  for (int r = 0; r < regions; ++r)
    text += QStringLiteral("%1  %2\n").arg(r, 3).arg(QString(width, QLatin1Char('7')));
  return text;
}

QMdiSubWindow* FrameOf(CQUNOView* view) {
  return qobject_cast<QMdiSubWindow*>(view->parentWidget());
}

// The workspace's area for image windows, in the coordinates of the windows.
QRect WorkspaceRoom(const Workspace& w) {
  return QRect(QPoint(0, 0), w.frame->mdiArea()->viewport()->size());
}

QString WriteLargeImage() {
  const int width = 1500;
  const int height = 1400;
  std::vector<unsigned char> gray(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < gray.size(); ++i) gray[i] = static_cast<unsigned char>(i % 251);
  return WriteBmp(QStringLiteral("large.bmp"), GrayBmp(width, height, gray));
}

QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseTemporaryProfile();
    if (QGuiApplication::primaryScreen()->geometry().size() != QSize(kScreenWidth, kScreenHeight))
      QSKIP(
          "needs the offscreen platform (QT_QPA_PLATFORM=offscreen) and its screen of 1280 x 1024");
  }

  // A message box that the screen holds stays one; a longer report scrolls in a box within the
  // screen, in a fixed-width font, with its text exact on the screen and on the clipboard.
  void reportLongerThanTheScreenScrolls_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::newRow("short message") << QStringLiteral("请读入灰度图像。") << "message";
    QTest::newRow("report of 30 regions") << ReportLines(30, 8) << "message";
    QTest::newRow("report of 92 regions") << ReportLines(92, 8) << "report";
    QTest::newRow("long and wide report") << ReportLines(150, 400) << "report";
  }
  void reportLongerThanTheScreenScrolls() {
    QFETCH(QString, text);
    QFETCH(QString, kind);
    const ShownText shown = Inspect([&text] { fw::MessageBox(nullptr, text); });
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.text, text);
    QVERIFY2(ScreenArea().contains(shown.frame), qPrintable(QStringLiteral("%1,%2 %3 x %4")
                                                                .arg(shown.frame.x())
                                                                .arg(shown.frame.y())
                                                                .arg(shown.frame.width())
                                                                .arg(shown.frame.height())));
    if (kind == "report") {
      QVERIFY(shown.columnsLineUp);
      QVERIFY(shown.scrolls);
      QCOMPARE(shown.copied, text);
    }
  }

  // The feature table of 92 regions, as the feature extraction dialog shows it: the hook that
  // the tests read reports with gets it as before, and the screen shows the same text.
  void featureTableOfManyRegionsScrolls() {
    LoadGrayImage(44, 22, Dots(92, 44, 22));
    OpenDialog<CCAbstractDlg> d;
    QString table;
    {
      MessageRecorder messages;
      Click(d.dlg, res::IDC_ABSTRACT_MEASURE);
      Click(d.dlg, res::IDC_ABSTRACT_TABLE);
      QCOMPARE(messages.texts().size(), 1);
      table = messages.texts().constFirst();
    }
    QCOMPARE(table.count(QLatin1Char('\n')), 93);
    const ShownText shown = Inspect([&d] { Click(d.dlg, res::IDC_ABSTRACT_TABLE); });
    QCOMPARE(shown.kind, QStringLiteral("report"));
    QCOMPARE(shown.text, table);
    QVERIFY(ScreenArea().contains(shown.frame));
  }

  // A 1500 x 1400 image opens in a window inside the workspace, whether named on the command
  // line (before the workspace is shown) or opened in a second window; its view scrolls.
  void largeImageOpensInsideTheWorkspace_data() {
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("command line") << true;
    QTest::newRow("second window") << false;
  }
  void largeImageOpensInsideTheWorkspace() {
    QFETCH(bool, commandLine);
    const QString large = WriteLargeImage();
    Workspace w(commandLine ? QStringList{"quno", large} : QStringList{"quno"});
    if (!commandLine) {
      QVERIFY(w.open(SamplePath("coins.bmp")));
      QVERIFY(w.route(res::ID_FILE_NEW));
      QVERIFY(w.open(large));
    }
    CQUNOView* view = w.frame->activeView();
    QCOMPARE(view->m_xsize, 1500);
    QCoreApplication::processEvents();
    const QRect window = FrameOf(view)->geometry();
    QVERIFY2(WorkspaceRoom(w).contains(window),
             qPrintable(QStringLiteral("%1,%2 %3 x %4 in %5 x %6")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())
                            .arg(WorkspaceRoom(w).width())
                            .arg(WorkspaceRoom(w).height())));
    QCOMPARE(w.frame->mdiArea()->verticalScrollBar()->maximum(), 0);
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
  }

  // A window fitted into the workspace stays inside it while the workspace shrinks (as when the
  // window manager maximises the main frame after it was shown); one that was moved since is left
  // where it was put.
  void fittedWindowFollowsAShrinkingWorkspace() {
    Workspace w({"quno", WriteLargeImage()});
    QMdiSubWindow* window = FrameOf(w.view);
    w.frame->resize(1100, 800);
    QCoreApplication::processEvents();
    QVERIFY(WorkspaceRoom(w).contains(window->geometry()));
    QVERIFY(window->width() > 1000);
    window->move(40, 30);
    const QRect moved = window->geometry();
    w.frame->resize(1000, 700);
    QCoreApplication::processEvents();
    QCOMPARE(window->geometry(), moved);
  }

  // "适合窗口" takes the largest zoom at which the whole image fits the window as it is: half
  // size in the window it opened in, a third in a smaller one.
  void fitToWindowShowsTheWholeImage_data() {
    QTest::addColumn<QSize>("window");  // empty: as opened
    QTest::addColumn<QString>("zoom");
    QTest::newRow("as opened") << QSize() << "50%";
    QTest::newRow("made smaller") << QSize(700, 640) << "33.3%";
  }
  void fitToWindowShowsTheWholeImage() {
    QFETCH(QSize, window);
    QFETCH(QString, zoom);
    Workspace w({"quno", WriteLargeImage()});
    QCoreApplication::processEvents();
    if (window.isValid()) FrameOf(w.view)->resize(window);
    QCoreApplication::processEvents();
    const QSize before = FrameOf(w.view)->size();
    QVERIFY(w.route(res::ID_VIEW_FIT_WINDOW));
    QCoreApplication::processEvents();
    QCOMPARE(w.view->zoom().text(), zoom);
    QCOMPARE(FrameOf(w.view)->size(), before);
    QCOMPARE(w.view->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(w.view->verticalScrollBar()->maximum(), 0);
  }

  // Worked by hand on a screen of 1280 x 1000 at (0, 0) unless given, for a dialog of 680 x 436.
  void placeBesideTheAreaToKeepClear_data() {
    QTest::addColumn<QRect>("keepClear");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");
    const QSize dialog(680, 436);
    const QRect screen(0, 0, 1280, 1000);
    QTest::newRow("right, aligned with the top")
        << QRect(0, 100, 400, 300) << dialog << screen << QPoint(400, 100);
    QTest::newRow("right, exactly to the edge")
        << QRect(0, 0, 600, 300) << dialog << screen << QPoint(600, 0);
    QTest::newRow("left, no room on the right")
        << QRect(700, 100, 400, 300) << dialog << screen << QPoint(20, 100);
    QTest::newRow("below, neither side has room")
        << QRect(300, 100, 700, 300) << dialog << screen << QPoint(300, 400);
    QTest::newRow("below, moved left onto the screen")
        << QRect(900, 100, 300, 300) << QSize(1000, 436) << screen << QPoint(280, 400);
    QTest::newRow("above, no room below")
        << QRect(300, 600, 700, 350) << dialog << screen << QPoint(300, 164);
    // Right of it clamped covers 500 x 436, below it clamped 680 x 286; the corner 500 x 286.
    QTest::newRow("partly covering, least in the corner")
        << QRect(100, 50, 1000, 800) << dialog << screen << QPoint(600, 564);
    QTest::newRow("the whole screen to keep clear: top right")
        << QRect(0, 0, 1280, 1000) << dialog << screen << QPoint(600, 0);
    QTest::newRow("larger than the screen: its top left")
        << QRect(0, 100, 400, 300) << QSize(1400, 1100) << screen << QPoint(0, 0);
    QTest::newRow("second screen on the right")
        << QRect(1300, 50, 400, 300) << dialog << QRect(1280, 0, 1920, 1080) << QPoint(1700, 50);
  }
  void placeBesideTheAreaToKeepClear() {
    QFETCH(QRect, keepClear);
    QFETCH(QSize, dialog);
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);
    QCOMPARE(fw::PlaceBeside(dialog, keepClear, screen), placed);
  }

  // "颜色变换" and "彩色分割" open beside the image window, within the screen; in a maximised
  // window, beside the image it shows.
  void operationDialogOpensBesideItsImage_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("颜色变换") << int(res::ID_COLOR_TRANSFORM) << false;
    QTest::newRow("彩色分割") << int(res::ID_COLOR_SEGMENTATION) << false;
    QTest::newRow("颜色变换, maximised window") << int(res::ID_COLOR_TRANSFORM) << true;
  }
  void operationDialogOpensBesideItsImage() {
    QFETCH(int, command);
    QFETCH(bool, maximised);
    Workspace w;
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    if (maximised) FrameOf(w.view)->showMaximized();
    QCoreApplication::processEvents();
    const QRect image = maximised
                            ? QRect(w.view->viewport()->mapToGlobal(QPoint(0, 0)), QSize(451, 300))
                            : GlobalRect(FrameOf(w.view));
    QRect dialog;
    QVERIFY(WorkModalDialog([&] { w.route(command); },
                            [&dialog](fw::Dialog& opened) {
                              dialog = opened.GetSafeHwnd()->frameGeometry();
                              return true;
                            }));
    QVERIFY(dialog.width() > 600);
    QVERIFY(ScreenArea().contains(dialog));
    QVERIFY2(dialog.left() > image.right(), qPrintable(QString::number(dialog.left())));
    if (!maximised) QCOMPARE(dialog.top(), image.top());
  }
};

QUNO_TEST_MAIN_ON_SCREEN(ScreenFitTest, kScreenWidth, kScreenHeight)
#include "screen_fit_test.moc"
