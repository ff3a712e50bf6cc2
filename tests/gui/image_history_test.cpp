// Undo and redo in an image window: every command and dialog button that changed the shown image
// is a step; undoing it gives back exactly what was shown (the store's image and the window's own
// planes), redoing it the result, and the next command works on what is shown. The history is
// bounded, cleared by another file, and each window has its own; it tells whether the window shows
// its file's image ("*" in the titles).
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/differen_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/noise_removal.h"
#include "operations/planes.h"
#include "res/binary_dlg_template.h"
#include "res/differen_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

// What a window shows and holds: the store's image and the view's planes, sizes and title.
struct Shown {
  StoreState store;
  ViewState view;
  bool operator==(const Shown&) const = default;
};

Shown Capture(const CQUNOView* view) {
  return {CaptureStore(), CaptureView(*view)};
}

void Binarize(Workspace& w) {
  WorkModal<CBinaryDlg>([&] { w.route(res::ID_BINARIZE); },
                        [](CBinaryDlg& dlg) {
                          Click(dlg, res::IDC_BINARY_RUN);
                          Click(dlg, fw::IDCANCEL);
                        });
}

// The menu text of an action without its shortcut.
QString MenuText(Workspace& w, int id) {
  return w.frame->action(id)->text().section(QLatin1Char('\t'), 0, 0);
}

bool Enabled(Workspace& w, int id) {
  return w.frame->action(id)->isEnabled();
}

// A median of what the store shows, its frame kept, as the view's command computes it.
Plane MedianOfShown() {
  const Plane in = StoreGray();
  Plane out(in);
  MedianFilter(in.data(), out.data(), GetXSize(), GetYSize());
  return out;
}

Plane Pattern(int width, int height) {
  Plane plane(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < plane.size(); ++i)
    plane[i] = static_cast<unsigned char>((i * 37 + i / width * 11) % 256);
  return plane;
}

}  // namespace

class ImageHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Colour to gray, binarization in its dialog, thinning: undone one by one, each earlier state
  // comes back byte for byte; redone, each result again.
  void chainUndoneAndRedone() {
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(SamplePath("astronaut.bmp")));
    CQUNOView* v = w.view;
    QVERIFY(!Enabled(w, res::ID_EDIT_UNDO));
    QCOMPARE(MenuText(w, res::ID_EDIT_UNDO), QStringLiteral("撤销(&U)"));

    std::vector<Shown> states{Capture(v)};
    QVERIFY(w.route(res::ID_COLOR_TO_GRAY));
    states.push_back(Capture(v));
    Binarize(w);
    states.push_back(Capture(v));
    QVERIFY(w.route(res::ID_THINNING));
    states.push_back(Capture(v));
    QCOMPARE(messages.texts(), QStringList());
    // Every step changed something.
    for (std::size_t i = 1; i < states.size(); ++i) QVERIFY(!(states[i] == states[i - 1]));

    const QStringList names = {"彩色转灰度", "二值处理", "细线化"};
    for (int i = 3; i > 0; --i) {
      QVERIFY(Enabled(w, res::ID_EDIT_UNDO));
      QCOMPARE(MenuText(w, res::ID_EDIT_UNDO), QStringLiteral("撤销 %1(&U)").arg(names[i - 1]));
      QVERIFY(w.route(res::ID_EDIT_UNDO));
      QVERIFY2(Capture(v) == states[i - 1], qPrintable(QString::number(i)));
    }
    QVERIFY(!Enabled(w, res::ID_EDIT_UNDO));
    for (int i = 1; i <= 3; ++i) {
      QVERIFY(Enabled(w, res::ID_EDIT_REDO));
      QCOMPARE(MenuText(w, res::ID_EDIT_REDO), QStringLiteral("重做 %1(&R)").arg(names[i - 1]));
      QVERIFY(w.route(res::ID_EDIT_REDO));
      QVERIFY2(Capture(v) == states[i], qPrintable(QString::number(i)));
    }
    QVERIFY(!Enabled(w, res::ID_EDIT_REDO));
    QCOMPARE(messages.texts(), QStringList());
  }

  // After an undo the next command works on the restored image; the undone steps cannot be
  // redone any more.
  void commandAfterUndoWorksOnTheRestoredImage() {
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    Binarize(w);
    const Plane binary = StoreGray();
    QVERIFY(w.route(res::ID_DILATION));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), binary);
    const Plane expected = MedianOfShown();
    QVERIFY(w.route(res::ID_MEDIAN));
    QCOMPARE(StoreGray(), expected);
    QCOMPARE(w.view->m_pImage, binary);
    QVERIFY(!Enabled(w, res::ID_EDIT_REDO));
    QCOMPARE(MenuText(w, res::ID_EDIT_UNDO), QStringLiteral("撤销 中值法(&U)"));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), binary);
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), ReadBmp(SamplePath("coins.bmp")).indices);
  }

  // The keys: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
  void keysUndoAndRedo() {
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    const Plane original = StoreGray();
    QVERIFY(w.route(res::ID_MEDIAN));
    const Plane median = StoreGray();
    w.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.frame));
    QTest::keyClick(w.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(StoreGray(), original);
    QTest::keyClick(w.view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(StoreGray(), median);
    QTest::keyClick(w.view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(StoreGray(), median);
  }

  // Steps beyond the bound go, oldest first: with room for two steps, the third command drops the
  // first, and undo stops at the image after it.
  void boundDropsTheOldestStep() {
    Workspace w;
    QVERIFY(w.open(WriteBmp("small.bmp", GrayBmp(16, 16, Pattern(16, 16)))));
    QVERIFY(w.route(res::ID_MEDIAN));
    const std::size_t step = w.view->history().bytes();
    QVERIFY(step > 0);
    w.view->history().SetLimitBytes(2 * step + step / 2);
    const Plane afterFirst = StoreGray();
    QVERIFY(w.route(res::ID_MOVING_AVERAGE));
    const Plane afterSecond = StoreGray();
    QVERIFY(w.route(res::ID_EROSION));
    QCOMPARE(w.view->history().stack().count(), 2);
    QVERIFY(w.view->history().bytes() <= w.view->history().limitBytes());
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), afterSecond);
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), afterFirst);
    QVERIFY(!Enabled(w, res::ID_EDIT_UNDO));
    // The kept steps still redo.
    QVERIFY(w.route(res::ID_EDIT_REDO));
    QCOMPARE(StoreGray(), afterSecond);
  }

  // A window whose image differs from its file is marked "*", in its title and the frame's; the
  // mark goes when the file holds what is shown again: saved, undone back to the file's image,
  // the file opened again. A command that changes nothing leaves no mark.
  void modifiedMarkFollowsTheFile() {
    Workspace w;
    const QString path = CopySample("coins.bmp", "marked.bmp");
    QVERIFY(w.open(path));
    QWidget* frame = w.view->parentWidget();
    const auto marked = [&](bool modified) {
      const QString mark = modified ? QStringLiteral("*") : QString();
      return ShownTitle(frame) == "marked.bmp" + mark &&
             ShownTitle(w.frame) == "QUNO - marked.bmp" + mark;
    };
    QVERIFY(marked(false));
    QVERIFY(w.route(res::ID_COLOR_TO_GRAY));  // a gray image: nothing to do
    QVERIFY(marked(false));
    QVERIFY(w.route(res::ID_MEDIAN));
    QVERIFY(marked(true));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QVERIFY(marked(false));
    QVERIFY(w.route(res::ID_EDIT_REDO));
    QVERIFY(marked(true));
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QVERIFY(marked(false));
    QVERIFY(w.route(res::ID_EDIT_UNDO));  // the file now holds the median
    QVERIFY(marked(true));
    QVERIFY(w.route(res::ID_EDIT_REDO));
    QVERIFY(marked(false));
    QVERIFY(w.route(res::ID_EROSION));
    QVERIFY(w.open(path));
    QVERIFY(marked(false));
    QVERIFY(w.route(res::ID_EDIT_UNDO));  // back to the erosion before the file was read again
    QVERIFY(marked(true));
  }

  // Dropping the oldest steps keeps the mark true: the saved image is found among the kept
  // steps, and one that was dropped can no longer be undone to.
  void boundKeepsTheMarkTrue() {
    Workspace w;
    QVERIFY(w.open(WriteBmp("bounded.bmp", GrayBmp(16, 16, Pattern(16, 16)))));
    QVERIFY(w.route(res::ID_MEDIAN));
    ImageHistory& history = w.view->history();
    history.SetLimitBytes(2 * history.bytes() + history.bytes() / 2);
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QVERIFY(w.route(res::ID_MOVING_AVERAGE));
    QVERIFY(w.route(res::ID_EROSION));  // drops the median's step
    QCOMPARE(history.stack().count(), 2);
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QVERIFY(history.Modified());
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QVERIFY(!history.Modified());  // the median, as saved
    QVERIFY(w.route(res::ID_EDIT_REDO));
    QVERIFY(w.route(res::ID_EDIT_REDO));
    QVERIFY(w.route(res::ID_DILATION));  // drops the step back to the saved median
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QVERIFY(!w.frame->action(res::ID_EDIT_UNDO)->isEnabled());
    QVERIFY(history.Modified());
    QVERIFY(w.view->parentWidget()->isWindowModified());
  }

  // A modeless dialog's pictures are steps too, named by its button; undone while the dialog is
  // open, its next picture is still made from the image it opened on.
  void modelessDialogPicturesAreSteps() {
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    const Plane original = StoreGray();
    QVERIFY(w.route(res::ID_DIFFERENTIAL));
    CDifferenDlg& dlg = *w.view->m_pDifferenDlg;
    Click(dlg, res::IDC_DIFF_RUN);
    const Plane edges = StoreGray();
    QVERIFY(edges != original);
    QCOMPARE(MenuText(w, res::ID_EDIT_UNDO), QStringLiteral("撤销 执行(&U)"));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), original);
    Click(dlg, res::IDC_DIFF_RUN);
    QCOMPARE(StoreGray(), edges);
    QCOMPARE(messages.texts(), QStringList());
    dlg.DestroyWindow();
  }

  // Another file opened in the window clears its history; each window has a history of its own.
  void historyPerWindowClearedByAnotherFile() {
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    CQUNOView* coins = w.view;
    QVERIFY(w.route(res::ID_MEDIAN));
    QVERIFY(w.route(res::ID_FILE_NEW));
    QVERIFY(w.open(SamplePath("camera.bmp")));
    QVERIFY(!Enabled(w, res::ID_EDIT_UNDO));
    QVERIFY(w.route(res::ID_EROSION));
    w.frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(coins->parentWidget()));
    QCoreApplication::processEvents();
    QCOMPARE(MenuText(w, res::ID_EDIT_UNDO), QStringLiteral("撤销 中值法(&U)"));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(StoreGray(), ReadBmp(SamplePath("coins.bmp")).indices);

    QVERIFY(w.route(res::ID_EDIT_REDO));
    QVERIFY(w.open(SamplePath("horse.bmp")));
    QVERIFY(!Enabled(w, res::ID_EDIT_UNDO));
    QVERIFY(!Enabled(w, res::ID_EDIT_REDO));
  }
};

QTEST_MAIN(ImageHistoryTest)
#include "image_history_test.moc"
