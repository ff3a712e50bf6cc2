// The application shell: looks kept in the profile, the two menus, toolbar and status bar, command
// prompts, the About box, the command line and the recent files.
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "app/settings.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

QSettings Profile() {
  return QSettings(QString::fromUtf8(kProfileOrganisation), QString::fromUtf8(kProfileApplication));
}

void CloseAllWindows(Workspace& w) {
  w.frame->mdiArea()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The items of a menu as their texts: a separator is "-", a pop-up its title.
QStringList Texts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) {
    if (!action->isVisible()) continue;
    if (action->isSeparator())
      texts << "-";
    else
      texts << (action->menu() ? action->menu()->title() : action->text());
  }
  return texts;
}

QMenu* Popup(QMenuBar* bar, const QString& title) {
  for (QAction* action : bar->actions())
    if (action->menu() && action->menu()->title() == title) return action->menu();
  return nullptr;
}

QMenu* Popup(QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions())
    if (action->menu() && action->menu()->title() == title) return action->menu();
  return nullptr;
}

QList<int> CheckedLooks(const CMainFrame& frame) {
  QList<int> checked;
  for (int id = res::ID_VIEW_APPLOOK_WIN_2000; id <= res::ID_VIEW_APPLOOK_WINDOWS_7; ++id)
    if (QAction* action = frame.action(id); action && action->isChecked()) checked << id;
  return checked;
}

const QStringList kLookTexts = {"Windows 2000(&2)", "Office XP(&X)",       "Windows XP(&W)",
                                "Office 2003(&3)",  "Visual Studio 200&5", "Visual Studio 200&8",
                                "Office 2007(&7)"};

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() { Profile().clear(); }

  void theProfileLivesInTheTemporaryFolder() {
    QVERIFY2(Profile().fileName().startsWith(TempDir()), qPrintable(Profile().fileName()));
  }

  // Windows 7 is the look of an empty profile; it has no item in the menu.
  void defaultLookIsWindows7() {
    Workspace w;
    QCOMPARE(w.frame->look(), res::ID_VIEW_APPLOOK_WINDOWS_7);
    QCOMPARE(CheckedLooks(*w.frame), QList<int>{});
  }

  void chosenLookIsKept_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("inMenu");
    QTest::newRow("205 Windows 2000") << 205 << true;
    QTest::newRow("210 Visual Studio 2008") << 210 << true;
    QTest::newRow("216 Office 2007 black") << 216 << true;
    QTest::newRow("218 Office 2007 aqua") << 218 << true;
    QTest::newRow("212 Office 2007, no item") << 212 << false;
  }

  void chosenLookIsKept() {
    QFETCH(int, look);
    QFETCH(bool, inMenu);
    {
      Workspace w;
      QVERIFY(w.route(look));
      QCOMPARE(w.frame->look(), look);
      QCOMPARE(CheckedLooks(*w.frame), inMenu ? QList<int>{look} : QList<int>{});
      QCOMPARE(Profile().value("ApplicationLook").toInt(), look);
    }
    // The next start reads the look back and marks it.
    CMainFrame frame(nullptr);
    QCOMPARE(frame.look(), look);
    QCOMPARE(CheckedLooks(frame), inMenu ? QList<int>{look} : QList<int>{});
    QCOMPARE(ReadApplicationLook(), look);
  }

  void lookMarkMovesWithTheChoice() {
    Workspace w;
    QVERIFY(w.route(206));
    QVERIFY(w.route(217));
    QCOMPARE(CheckedLooks(*w.frame), QList<int>{217});
    QCOMPARE(Profile().value("ApplicationLook").toInt(), 217);
  }

  void frameMenuWithoutAnImageWindow() {
    Workspace w;
    CloseAllWindows(w);
    QVERIFY(w.frame->views().isEmpty());
    QMenuBar* bar = w.frame->menuBar();
    QCOMPARE(Texts(bar->actions()), QStringList({"文件(&F)", "视图(&V)", "帮助(&H)"}));
    QCOMPARE(Texts(Popup(bar, "文件(&F)")->actions()),
             QStringList({"新建(&N)\tCtrl+N", "打开(&O)...\tCtrl+O", "关闭(&C)", "-",
                          "打印设置(&R)...", "-", "最近的文件", "-", "退出(&X)"}));
    QVERIFY(!w.frame->action(res::ID_FILE_MRU_FILE1)->isEnabled());
    QMenu* viewMenu = Popup(bar, "视图(&V)");
    QCOMPARE(Texts(viewMenu->actions()),
             QStringList({"工具栏和停靠窗口(&T)", "状态栏(&S)", "应用程序外观(&A)"}));
    QCOMPARE(Texts(Popup(viewMenu, "工具栏和停靠窗口(&T)")->actions()), QStringList{"<占位符>"});
    QMenu* looks = Popup(viewMenu, "应用程序外观(&A)");
    QCOMPARE(Texts(looks->actions()), kLookTexts);
    QCOMPARE(Texts(Popup(looks, "Office 2007(&7)")->actions()),
             QStringList({"蓝色样式(&B)", "黑色样式(&L)", "银色样式(&S)", "水绿色样式(&A)"}));
    QCOMPARE(Texts(Popup(bar, "帮助(&H)")->actions()), QStringList{"关于 QUNO(&A)..."});
  }

  void imageMenuWhileAWindowIsOpen() {
    Workspace w;
    QMenuBar* bar = w.frame->menuBar();
    QCOMPARE(Texts(bar->actions()),
             QStringList({"文件(&F)", "彩色转灰度(&M)", "二值化(&B)", "直方图(&S)", "微分处理(&E)",
                          "细线化(&T)", "去噪声(&N)", "特征提取(&A)", "彩色处理(&C)",
                          "几何变换(&G)", "Hough变换(&O)", "傅里叶变换(&F)", "小波变换(&W)",
                          "模式识别(&R)", "帮助(&H)"}));
    QCOMPARE(Texts(Popup(bar, "文件(&F)")->actions()),
             QStringList({"打开(&O)...\tCtrl+O", "关闭(&C)", "保存(&S)\tCtrl+S", "另存为(&A)...",
                          "-", "打印(&P)...\tCtrl+P", "打印预览(&V)", "打印设置(&R)...", "-",
                          "最近的文件", "-", "退出(&X)"}));
    QCOMPARE(Texts(Popup(bar, "去噪声(&N)")->actions()),
             QStringList({"移动平均(&S)", "中值法(&M)", "2值图像膨胀(&D)", "2值图像腐蚀(&E)"}));
    QCOMPARE(Texts(Popup(bar, "彩色处理(&C)")->actions()),
             QStringList({"颜色变换(&T)", "彩色分割(&A)", "图像合成(&S)"}));
    QCOMPARE(Texts(Popup(bar, "帮助(&H)")->actions()), QStringList{"关于 QUNO(&A)..."});
    // Every image command is enabled, image or not: the checks run when it is chosen.
    for (QAction* action : bar->actions())
      if (!action->menu()) QVERIFY2(action->isEnabled(), qPrintable(action->text()));

    // Closing the last image window brings back the frame's menu; a new window the image menu.
    CloseAllWindows(w);
    QCOMPARE(Texts(w.frame->menuBar()->actions()).size(), 3);
    QVERIFY(w.route(res::ID_FILE_NEW));
    QCOMPARE(Texts(w.frame->menuBar()->actions()).size(), 15);
  }

  void toolbarHasTenEntries() {
    Workspace w;
    const QList<QToolBar*> bars = w.frame->findChildren<QToolBar*>();
    QCOMPARE(bars.size(), 1);
    QList<int> ids;
    for (const QAction* action : bars.front()->actions())
      ids << (action->isSeparator() ? 0 : fw::CommandId(action));
    QCOMPARE(ids, QList<int>({57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}));
    QCOMPARE(w.frame->action(res::ID_FILE_OPEN)->toolTip(), QStringLiteral("打开"));
    QCOMPARE(w.frame->action(res::ID_APP_ABOUT)->toolTip(), QStringLiteral("关于"));
  }

  void statusBarHasThePromptAndTheIndicators() {
    Workspace w;
    QStatusBar* bar = w.frame->statusBar();
    QStringList texts;
    for (const QLabel* label : bar->findChildren<QLabel*>()) texts << label->text();
    QVERIFY2(texts.contains("就绪"), qPrintable(texts.join('|')));
    for (const auto& [id, text] : {std::pair{59137, "CAP"}, {59138, "NUM"}, {59139, "SCRL"}}) {
      const auto* pane = bar->findChild<QLabel*>(QString::number(id));
      QVERIFY(pane);
      QCOMPARE(pane->text(), QString(text));
    }
  }

  void commandPrompts_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("histogram") << res::ID_HISTOGRAM << "显示表示图像 的直方图";
    QTest::newRow("colour to gray") << res::ID_COLOR_TO_GRAY << "彩色图像变换成灰色图像";
    QTest::newRow("binarization") << res::ID_BINARIZE << "2值化处理";
    QTest::newRow("differential") << res::ID_DIFFERENTIAL << "1次微分处理";
    QTest::newRow("feature extraction") << res::ID_FEATURE_EXTRACTION << "特征提出";
    QTest::newRow("moving average, none") << res::ID_MOVING_AVERAGE << "";
    QTest::newRow("wavelet, none") << res::ID_WAVELET << "";
    QTest::newRow("open") << res::ID_FILE_OPEN << "打开现有文档";
    QTest::newRow("save as") << res::ID_FILE_SAVE_AS << "用新名称保存活动文档";
    QTest::newRow("recent file") << res::ID_FILE_MRU_FILE1 << "打开此文档";
    QTest::newRow("exit") << res::ID_APP_EXIT << "退出应用程序；提示保存文档";
    QTest::newRow("status bar") << res::ID_VIEW_STATUS_BAR << "显示或隐藏状态栏";
  }

  // The prompt of a command is its status tip, shown in the status bar while it is pointed at.
  void commandPrompts() {
    QFETCH(int, command);
    QFETCH(QString, prompt);
    Workspace w;
    QAction* action = w.frame->action(command);
    QVERIFY(action);
    QCOMPARE(action->statusTip(), prompt);
    if (prompt.isEmpty()) return;
    action->showStatusText(w.frame);
    QCOMPARE(w.frame->statusBar()->currentMessage(), prompt);
  }

  void aboutBox() {
    Workspace w;
    struct Seen {
      int id = 0;
      QString caption;
      QStringList labels;
      bool closedByOk = false;
    } seen;
    QTimer::singleShot(0, [&seen] {
      fw::Dialog* about = fw::Dialog::ActiveModal();
      if (!about) return;
      seen.id = about->Template().id;
      seen.caption = about->GetSafeHwnd()->windowTitle();
      for (const QLabel* label : about->GetSafeHwnd()->findChildren<QLabel*>())
        seen.labels << label->text();
      Click(*about, fw::IDOK);
      seen.closedByOk = fw::Dialog::ActiveModal() == nullptr || !about->GetSafeHwnd()->isVisible();
    });
    // Should the OK button fail, the box is closed anyway so that the test ends.
    QTimer::singleShot(3000, [] {
      if (fw::Dialog* about = fw::Dialog::ActiveModal()) about->EndDialog(fw::IDCANCEL);
    });
    QVERIFY(w.route(res::ID_APP_ABOUT));
    QCOMPARE(seen.id, 100);
    QCOMPARE(seen.caption, QStringLiteral("关于 QUNO"));
    QVERIFY2(seen.labels.contains("QUNO，1.0 版"), qPrintable(seen.labels.join('|')));
    QVERIFY(seen.closedByOk);
    QCOMPARE(fw::Dialog::ActiveModal(), nullptr);
  }

  // "quno file.bmp" opens the image in the window and remembers it among the recent files.
  void commandLineOpensTheImage() {
    const QString path = SamplePath("coins.bmp");
    Workspace w({"quno", path});
    QCOMPARE(w.frame->views().size(), 1);
    CQUNOView& v = *w.view;
    QVERIFY(v.m_bLoaded);
    QCOMPARE(GetXSize(), 384);
    QCOMPARE(GetYSize(), 303);
    QCOMPARE(v.m_xsize, 384);
    QCOMPARE(v.m_pImage, StoreGray());
    QCOMPARE(v.m_strFileName, QFileInfo(path).absoluteFilePath());
    QCOMPARE(w.app->recentFiles(), QStringList{QFileInfo(path).absoluteFilePath()});
    QAction* recent = w.frame->action(res::ID_FILE_MRU_FILE1);
    QVERIFY(recent->isEnabled());
    QVERIFY2(recent->text().contains("coins.bmp"), qPrintable(recent->text()));
    // The list is kept for the next start.
    QCOMPARE(ReadRecentFiles(), w.app->recentFiles());
  }

  void recentFileOpensLikeOpen() {
    const QString camera = QFileInfo(SamplePath("camera.bmp")).absoluteFilePath();
    const QString coins = QFileInfo(SamplePath("coins.bmp")).absoluteFilePath();
    Workspace w({"quno", camera});
    QVERIFY(w.open(coins));
    QCOMPARE(w.app->recentFiles(), QStringList({coins, camera}));

    MessageRecorder messages;
    QVERIFY(w.route(res::ID_FILE_MRU_FILE1 + 1));
    QVERIFY(messages.texts().isEmpty());
    CQUNOView& v = *w.view;
    QCOMPARE(v.m_strFileName, camera);
    QCOMPARE(v.m_xsize, 512);
    QCOMPARE(GetXSize(), 512);
    QCOMPARE(v.m_pImage, StoreGray());
    QCOMPARE(w.app->recentFiles(), QStringList({camera, coins}));
    QCOMPARE(w.frame->views().size(), 1);

    // With no window open, the entry opens one.
    CloseAllWindows(w);
    QVERIFY(w.route(res::ID_FILE_MRU_FILE1 + 1));
    QCOMPARE(w.frame->views().size(), 1);
    CQUNOView* opened = w.frame->activeView();
    QVERIFY(opened && opened->m_bLoaded);
    QCOMPARE(opened->m_strFileName, coins);
    QCOMPARE(GetXSize(), 384);
  }

  // An entry whose file can no longer be read is told, dropped from the list, and changes nothing.
  void recentFileGoneIsDropped() {
    const QString gone = CopySample("text.bmp", "gone.bmp");
    const QString coins = QFileInfo(SamplePath("coins.bmp")).absoluteFilePath();
    Workspace w({"quno", gone});
    QVERIFY(w.open(coins));
    QVERIFY(QFile::remove(gone));
    const StoreState store = CaptureStore();

    MessageRecorder messages;
    QVERIFY(w.route(res::ID_FILE_MRU_FILE1 + 1));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().constFirst().contains("无法打开图像文件"));
    QVERIFY(messages.texts().constFirst().contains("gone.bmp"));
    QCOMPARE(w.app->recentFiles(), QStringList{coins});
    QCOMPARE(CaptureStore(), store);
    QCOMPARE(w.view->m_strFileName, coins);
  }

  // Without an image window, "打开" opens the chosen image in a new one.
  void openWithoutAWindowOpensOne() {
    Workspace w;
    CloseAllWindows(w);
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    QCOMPARE(w.frame->views().size(), 1);
    CQUNOView* view = w.frame->activeView();
    QVERIFY(view && view->m_bLoaded);
    QCOMPARE(view->m_xsize, 451);
    QCOMPARE(GetImageType(), 24);
    QCOMPARE(view->parentWidget()->windowTitle(), QStringLiteral("chelsea.bmp"));
  }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
