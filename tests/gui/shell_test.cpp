// The application shell: looks kept in the profile, the two menus, toolbar and status bar, command
// prompts, the About box, the command line and the recent files.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
#include "framework/menu_template.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "res/about_dlg_template.h"
#include "res/menus.h"
#include "res/resource.h"
#include "res/strings.h"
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

// The menu item that toggles the toolbar, under "视图 → 工具栏和停靠窗口".
QAction* ToolbarItem(const QMenuBar& bar) {
  for (const QMenu* menu : bar.findChildren<QMenu*>())
    if (menu->title() == QStringLiteral("工具栏和停靠窗口(&T)"))
      for (QAction* action : menu->actions())
        if (fw::CommandId(action) == res::ID_VIEW_TOOLBAR) return action;
  return nullptr;
}

// Where a built menu first differs from its template ("" when it does not): every item in
// order, with its text and command, separators, and pop-ups with their own items. Hidden actions
// (recent-file entries without a file) are not shown and do not count. The template's placeholder
// for the toolbars is shown as the toolbar's name.
QString MenuDifference(const QList<QAction*>& built, const std::vector<fw::MenuItem>& items,
                       const QString& path = {}) {
  QList<QAction*> shown;
  for (QAction* action : built)
    if (action->isVisible()) shown << action;
  if (shown.size() != static_cast<qsizetype>(items.size()))
    return QStringLiteral("%1: %2 items, not %3").arg(path).arg(shown.size()).arg(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const fw::MenuItem& item = items[i];
    const QAction* action = shown[static_cast<qsizetype>(i)];
    const QString here = path + "/" + QString::fromUtf8(item.text);
    const QString text = action->menu() ? action->menu()->title() : action->text();
    const QString expected =
        item.id == res::ID_VIEW_TOOLBAR ? QStringLiteral("标准") : QString::fromUtf8(item.text);
    const bool same = item.kind == fw::MenuItem::Separator
                          ? action->isSeparator()
                          : text == expected &&
                                (item.kind == fw::MenuItem::Popup) == (action->menu() != nullptr) &&
                                fw::CommandId(action) == item.id;
    if (!same) return here + QStringLiteral(": shown as ") + text;
    if (item.kind == fw::MenuItem::Popup) {
      const QString inner = MenuDifference(action->menu()->actions(), item.items, here);
      if (!inner.isEmpty()) return inner;
    }
  }
  return {};
}

// Every command id of a menu template.
QList<int> CommandsOf(const std::vector<fw::MenuItem>& items) {
  QList<int> ids;
  for (const fw::MenuItem& item : items) {
    if (item.kind == fw::MenuItem::Command) ids << item.id;
    if (item.kind == fw::MenuItem::Popup) ids << CommandsOf(item.items);
  }
  return ids;
}

QList<int> CheckedLooks(const CMainFrame& frame) {
  QList<int> checked;
  for (int id = res::ID_VIEW_APPLOOK_WIN_2000; id <= res::ID_VIEW_APPLOOK_WINDOWS_7; ++id)
    if (QAction* action = frame.action(id); action && action->isChecked()) checked << id;
  return checked;
}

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

  // The menu bar is built from the frame's menu while no image window is open, and from the image
  // menu while one is.
  void menusFollowTheImageWindows() {
    Workspace w;
    QMenuBar* bar = w.frame->menuBar();
    QCOMPARE(MenuDifference(bar->actions(), res::ImageMenu()), QString());
    // Every image command is enabled, image or not: the checks run when it is chosen.
    for (QAction* action : bar->actions())
      if (!action->menu()) QVERIFY2(action->isEnabled(), qPrintable(action->text()));

    CloseAllWindows(w);
    QVERIFY(w.frame->views().isEmpty());
    QCOMPARE(MenuDifference(w.frame->menuBar()->actions(), res::MainFrameMenu()), QString());
    // No recent file yet: its entry is grayed.
    QVERIFY(!w.frame->action(res::ID_FILE_MRU_FILE1)->isEnabled());

    QVERIFY(w.route(res::ID_FILE_NEW));
    QCOMPARE(MenuDifference(w.frame->menuBar()->actions(), res::ImageMenu()), QString());
  }

  void toolbarShowsItsButtons() {
    Workspace w;
    const QList<QToolBar*> bars = w.frame->findChildren<QToolBar*>();
    QCOMPARE(bars.size(), 1);
    std::vector<int> ids;
    for (const QAction* action : bars.front()->actions())
      ids.push_back(action->isSeparator() ? 0 : fw::CommandId(action));
    QCOMPARE(ids, res::ToolbarButtons());
    for (const int id : ids)
      if (id) QCOMPARE(w.frame->action(id)->toolTip(), res::Tooltip(id));
  }

  // The item under "工具栏和停靠窗口" names the toolbar and is checked while it is shown, hidden
  // from the menu or from the frame's own toolbar menu alike.
  void toolbarItemNamesTheToolbar() {
    Workspace w;
    CloseAllWindows(w);
    QToolBar* toolbar = w.frame->findChild<QToolBar*>();
    QAction* item = ToolbarItem(*w.frame->menuBar());
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("标准"));
    QVERIFY(item->isCheckable() && item->isChecked());
    item->trigger();
    QVERIFY(toolbar->isHidden());
    QVERIFY(!item->isChecked());
    item->trigger();
    QVERIFY(!toolbar->isHidden());
    QVERIFY(item->isChecked());

    std::unique_ptr<QMenu> frameMenu(w.frame->createPopupMenu());
    QAction* toggle = toolbar->toggleViewAction();
    QVERIFY(frameMenu->actions().contains(toggle));
    QCOMPARE(toggle->text(), QStringLiteral("标准"));
    toggle->trigger();
    QVERIFY(toolbar->isHidden());
    QVERIFY(!item->isChecked());
  }

  void statusBarHasThePromptAndTheIndicators() {
    Workspace w;
    QStatusBar* bar = w.frame->statusBar();
    QStringList texts;
    for (const QLabel* label : bar->findChildren<QLabel*>()) texts << label->text();
    QVERIFY2(texts.contains(res::LoadString(res::AFX_IDS_IDLEMESSAGE)),
             qPrintable(texts.join('|')));
    for (const auto& [id, text] : {std::pair{59137, "CAP"}, {59138, "NUM"}, {59139, "SCRL"}}) {
      const auto* pane = bar->findChild<QLabel*>(QString::number(id));
      QVERIFY(pane);
      QCOMPARE(pane->text(), QString(text));
    }
  }

  // The prompt of a command is its status tip from the string table, shown in the status bar
  // while it is pointed at.
  void commandPrompts() {
    Workspace w;
    for (const int id : CommandsOf(res::MainFrameMenu()) + CommandsOf(res::ImageMenu())) {
      QAction* action = w.frame->action(id);
      QVERIFY(action);
      QCOMPARE(action->statusTip(), res::StatusPrompt(id));
    }
    QAction* histogram = w.frame->action(res::ID_HISTOGRAM);
    QVERIFY(!histogram->statusTip().isEmpty());
    histogram->showStatusText(w.frame);
    QCOMPARE(w.frame->statusBar()->currentMessage(), histogram->statusTip());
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
    const fw::DialogTemplate& about = res::AboutDlgTemplate();
    QCOMPARE(seen.id, about.id);
    QCOMPARE(seen.caption, QString::fromUtf8(about.caption));
    for (const fw::ControlTemplate& control : about.controls)
      if (control.kind == fw::ControlKind::Text)
        QVERIFY2(seen.labels.contains(QString::fromUtf8(control.text)), control.text);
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

  // A recent-file entry opens its file in a window of its own, as a dropped file does: the window
  // with an unsaved result keeps it, and its undo. With no window open, the entry opens one.
  void recentFileOpensInAWindowOfItsOwn() {
    const QString chelsea = QFileInfo(SamplePath("chelsea.bmp")).absoluteFilePath();
    const QString coins = QFileInfo(SamplePath("coins.bmp")).absoluteFilePath();
    Workspace w({"quno", coins});
    QVERIFY(w.open(chelsea));  // in the same window
    QCOMPARE(w.app->recentFiles(), QStringList({chelsea, coins}));
    QVERIFY(w.route(res::ID_COLOR_TO_GRAY));
    const StoreState result = CaptureStore();
    QCOMPARE(result.type, kGrayImageType);

    MessageRecorder messages;
    QVERIFY(w.route(res::ID_FILE_MRU_FILE1 + 1));
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(w.frame->views().size(), 2);
    CQUNOView* opened = w.frame->activeView();
    QVERIFY(opened != w.view);
    QCOMPARE(opened->m_strFileName, coins);
    QCOMPARE(GetXSize(), 384);

    // The first window still shows its result and can undo it.
    w.frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w.view->parentWidget()));
    w.view->OnActivateView();
    QCOMPARE(CaptureStore(), result);
    QVERIFY(w.view->history().stack().canUndo());
    QVERIFY(w.frame->action(res::ID_EDIT_UNDO)->isEnabled());

    messages.answerSaveQuestionsWith(fw::SaveChoice::Discard);
    CloseAllWindows(w);
    QVERIFY(w.frame->views().isEmpty());
    QVERIFY(w.route(res::ID_FILE_MRU_FILE1 + 1));
    QCOMPARE(w.frame->views().size(), 1);
    QCOMPARE(w.frame->activeView()->m_strFileName, chelsea);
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
    QCOMPARE(GetImageType(), kColourImageType);
    QCOMPARE(ShownTitle(view->parentWidget()), QStringLiteral("chelsea.bmp"));
  }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
