#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "gui_test_support.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

// Alt+F as the keyboard gives it: to the open pop-up if there is one, else to the focused widget.
void PressAltF(Workspace& w) {
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) target = w.view;
  QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
  QCoreApplication::processEvents();
}

}  // namespace

class FirstMinutesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  // "文件(&F)" and "傅里叶变换(&F)" share Alt+F: each press moves the highlight on, a pop-up opens,
  // the command never runs by itself.
  void sharedAccessKeyOnlyMovesTheHighlight() {
    Workspace w;
    MessageRecorder messages;
    QMenuBar* bar = w.frame->menuBar();
    const QStringList expected = {"文件(&F)", "傅里叶变换(&F)", "文件(&F)"};
    for (const QString& item : expected) {
      PressAltF(w);
      QVERIFY(bar->activeAction());
      QCOMPARE(bar->activeAction()->text(), item);
      const bool popup = item == "文件(&F)";
      QCOMPARE(bar->activeAction()->menu() && bar->activeAction()->menu()->isVisible(), popup);
      QCOMPARE(QApplication::activePopupWidget() != nullptr, popup);
      QCOMPARE(messages.texts(), QStringList());
      QCOMPARE(fw::Dialog::ActiveModal(), nullptr);
    }
  }

  // Alt+F, X quits, whichever of the items Alt+F last reached.
  void altFThenXQuits() {
    for (int presses : {1, 3}) {
      Workspace w;
      MessageRecorder messages;
      for (int i = 0; i < presses; ++i) PressAltF(w);
      QWidget* popup = QApplication::activePopupWidget();
      QVERIFY(popup);
      QTest::keyClick(popup, Qt::Key_X);
      QCoreApplication::processEvents();
      QVERIFY(!w.frame->isVisible());
      QCOMPARE(messages.texts(), QStringList());
    }
  }

  // A highlighted command runs on Enter, as any menu item does; Esc leaves it and the keyboard
  // goes back to the view.
  void highlightedCommandRunsOnEnterOnly() {
    Workspace w;
    MessageRecorder messages;
    QMenuBar* bar = w.frame->menuBar();
    PressAltF(w);
    PressAltF(w);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("傅里叶变换(&F)"));
    QTest::keyClick(bar, Qt::Key_Escape);
    QCOMPARE(bar->activeAction(), nullptr);
    QCOMPARE(QApplication::focusWidget(), w.view);
    QCOMPARE(messages.texts(), QStringList());

    PressAltF(w);  // the File menu again
    PressAltF(w);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("傅里叶变换(&F)"));
    QTest::keyClick(bar, Qt::Key_Return);
    QCOMPARE(messages.texts(), QStringList{"请预先读入灰度图像。"});
    QCOMPARE(bar->activeAction(), nullptr);
  }

  // From an open pop-up, a key of one item still reaches it, and Alt alone closes the pop-up.
  void otherAccessKeysActAsBefore() {
    Workspace w;
    MessageRecorder messages;
    QMenuBar* bar = w.frame->menuBar();
    PressAltF(w);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("帮助(&H)"));
    QVERIFY(bar->activeAction()->menu()->isVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Alt);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    PressAltF(w);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_B, Qt::AltModifier);
    QCOMPARE(messages.texts(), QStringList{"请读入灰度图像。"});
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
  }

  // Maximised or not, the frame's title names the active window's file once.
  void maximisedWindowGivesOneFileName() {
    Workspace w({"quno", SamplePath("coins.bmp")});
    QMdiSubWindow* coins = w.frame->mdiArea()->activeSubWindow();
    coins->showMaximized();
    QCoreApplication::processEvents();
    QCOMPARE(w.frame->windowTitle(), QStringLiteral("QUNO - coins.bmp"));

    // Another window, opened while maximised, then the first again.
    QVERIFY(w.route(res::ID_FILE_NEW));
    QVERIFY(w.open(SamplePath("camera.bmp")));
    QCOMPARE(w.frame->windowTitle(), QStringLiteral("QUNO - camera.bmp"));
    w.frame->mdiArea()->setActiveSubWindow(coins);
    QCoreApplication::processEvents();
    QCOMPARE(w.frame->windowTitle(), QStringLiteral("QUNO - coins.bmp"));
    coins->showNormal();
    QCoreApplication::processEvents();
    QCOMPARE(w.frame->windowTitle(), QStringLiteral("QUNO - coins.bmp"));
  }
};

QTEST_MAIN(FirstMinutesTest)
#include "first_minutes_test.moc"
