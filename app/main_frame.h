// The main frame: the workspace of image windows, the menus, the toolbar, the status bar and the
// looks. Every command reaches the active view first, then the frame, then the application.
#pragma once

#include <QMainWindow>
#include <functional>

#include "framework/command_map.h"
#include "framework/menu_template.h"

class QDockWidget;
class QLabel;
class QMdiArea;
class QToolBar;

namespace quno {

class CChildFrame;
class ExplainWindow;
class ResultsWindow;
class CQUNOView;

class CMainFrame : public QMainWindow, public fw::CommandTarget {
  Q_OBJECT
 public:
  explicit CMainFrame(const fw::CommandTarget* application);
  ~CMainFrame() override;

  const fw::CommandMap& commands() const override { return commands_; }
  QMdiArea* mdiArea() const { return mdiArea_; }
  CQUNOView* activeView() const;
  QList<CQUNOView*> views() const;
  // Adds an image window holding view.
  CChildFrame* addChild(CQUNOView* view);

  // Routes command id to the active view, the frame or the application; false if none handles it.
  bool routeCommand(int id);
  QAction* action(int id) const { return actions_.find(id); }
  int look() const { return m_look; }
  void setRecentFiles(const QStringList& files);
  // Enables each command that some target handles, and marks the current look.
  void updateCommandStates();

 protected:
  void changeEvent(QEvent* event) override;
  // Quitting asks about every window whose image differs from its file, in turn; a cancel keeps
  // the program and all its windows open.
  void closeEvent(QCloseEvent* event) override;

 private:
  void createActions();
  void createToolBar();
  void createStatusBar();
  void createDockWindows();
  // Shows or hides a dock window of the frame.
  void toggleDock(QDockWidget* dock);
  void updateMenuBar();
  void updateHistoryActions(CQUNOView* view);
  void fillRecentFiles(QMenuBar* bar);
  void OnApplicationLook(int id);
  // "QUNO - " and the active window's title, or "QUNO" alone.
  QString title() const;
  void updateTitle();

  const fw::CommandTarget* application_;
  fw::CommandMap commands_;
  fw::ActionRegistry actions_;
  QMdiArea* mdiArea_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* prompt_ = nullptr;
  ResultsWindow* results_ = nullptr;
  ExplainWindow* explain_ = nullptr;
  QStringList recentFiles_;
  int m_look;
  bool showingImageMenu_ = false;
};

}  // namespace quno
