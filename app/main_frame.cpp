#include "app/main_frame.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

#include "app/child_frame.h"
#include "app/explain_window.h"
#include "app/looks.h"
#include "app/measurement_docks.h"
#include "app/recent_files.h"
#include "app/results_window.h"
#include "app/settings.h"
#include "app/view_status.h"
#include "app/window_menu.h"
#include "framework/menu_bar.h"
#include "res/menus.h"
#include "res/resource.h"
#include "res/strings.h"
#include "res/toolbar_icons.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

namespace quno {

namespace {

bool IsRecentFile(int id) {
  return id >= res::ID_FILE_MRU_FILE1 && id < res::ID_FILE_MRU_FILE1 + res::kRecentFileCount;
}

}  // namespace

CMainFrame::CMainFrame(const fw::CommandTarget* application)
    : application_(application), actions_(this), m_look(ReadApplicationLook()) {
  setWindowTitle(res::LoadString(res::AFX_IDS_APP_TITLE));
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);

  commands_.on(res::ID_FILE_CLOSE, [this] { mdiArea_->closeActiveSubWindow(); });
  commands_.on(res::ID_VIEW_TOOLBAR, [this] { toolBar_->setVisible(!toolBar_->isVisible()); });
  commands_.on(res::ID_VIEW_STATUS_BAR,
               [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  for (int id = res::ID_VIEW_APPLOOK_WIN_2000; id <= res::ID_VIEW_APPLOOK_WINDOWS_7; ++id)
    commands_.on(id, [this, id] { OnApplicationLook(id); });
  RegisterWindowArrangement(commands_, mdiArea_);

  createActions();
  createToolBar();
  createStatusBar();
  new MeasurementDocks(this, mdiArea_);
  createDockWindows();
  // The stored look is the one the radio mark shows, so it is also the one the user sees.
  ApplyLook(m_look);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] {
    updateMenuBar();
    updateCommandStates();
    updateTitle();
  });
  updateMenuBar();
  updateCommandStates();
}

CMainFrame::~CMainFrame() {
  // The image windows are destroyed with the frame, after its own parts: their last signals must
  // not reach a frame that is being taken apart. Closed windows whose deletion is still pending
  // are among them.
  mdiArea_->disconnect(this);
  toolBar_->disconnect(this);
  results_->disconnect(this);
  explain_->disconnect(this);
  for (QMdiSubWindow* child : mdiArea_->findChildren<QMdiSubWindow*>()) child->disconnect(this);
}

void CMainFrame::createActions() {
  // One action per command, whatever menu or toolbar shows it. The menus name the actions first:
  // an action is created with the text of the first menu item that shows it.
  const auto collect = [this](const auto& self, const std::vector<fw::MenuItem>& items) -> void {
    for (const auto& item : items) {
      if (item.kind == fw::MenuItem::Popup) self(self, item.items);
      if (item.kind == fw::MenuItem::Command)
        actions_.action(item.id, QString::fromUtf8(item.text));
    }
  };
  collect(collect, res::MainFrameMenu());
  collect(collect, res::ImageMenu());
  // A command may have several keys; the first is the one its menu item shows.
  for (const auto& [id, keys] : res::Accelerators()) {
    QAction* action = actions_.action(id);
    action->setShortcuts(action->shortcuts() << keys);
  }
  for (int i = 0; i < res::kRecentFileCount; ++i) actions_.action(res::ID_FILE_MRU_FILE1 + i);
  // The looks are one exclusive group, so the current one carries a radio mark.
  auto* looks = new QActionGroup(this);
  for (QAction* action : actions_.all()) {
    const int id = fw::CommandId(action);
    action->setStatusTip(res::StatusPrompt(id));
    const QString tip = res::Tooltip(id);
    if (!tip.isEmpty()) action->setToolTip(tip);
    if (IsLook(id)) {
      action->setCheckable(true);
      looks->addAction(action);
    }
    if (id == res::ID_VIEW_TOOLBAR || id == res::ID_VIEW_STATUS_BAR) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    if (id == res::ID_VIEW_RESULTS || id == res::ID_VIEW_EXPLAIN) action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, id] { routeCommand(id); });
    addAction(action);  // shortcuts work whichever menu is shown
  }
}

void CMainFrame::createToolBar() {
  toolBar_ = addToolBar(res::LoadString(res::IDS_TOOLBAR_STANDARD));
  toolBar_->setObjectName(QString::number(res::ID_VIEW_TOOLBAR));
  toolBar_->setMovable(true);
  // The menu item under "工具栏和停靠窗口" is a placeholder that stands for the toolbars: it shows
  // the toolbar's name, checked while the toolbar is shown, however it was hidden.
  actions_.action(res::ID_VIEW_TOOLBAR)->setText(toolBar_->windowTitle());
  connect(toolBar_, &QToolBar::visibilityChanged, this, [this] { updateCommandStates(); });
  for (int id : res::ToolbarButtons()) {
    if (id == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = actions_.action(id);
    action->setIcon(res::ToolbarIcon(id));
    toolBar_->addAction(action);
  }
  // Menus keep their texts without icons, as the menus of the template show them.
  for (QAction* action : actions_.all()) action->setIconVisibleInMenu(false);
}

void CMainFrame::createStatusBar() {
  statusBar()->setObjectName(QString::number(res::ID_VIEW_STATUS_BAR));
  prompt_ = new QLabel(res::LoadString(res::AFX_IDS_IDLEMESSAGE));
  statusBar()->addWidget(prompt_, 1);
  new ViewStatusPanes(statusBar(), mdiArea_);
  for (int id : {res::ID_INDICATOR_CAPS, res::ID_INDICATOR_NUM, res::ID_INDICATOR_SCRL}) {
    auto* indicator = new QLabel(res::LoadString(id));
    indicator->setObjectName(QString::number(id));
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) +
                               12);
    statusBar()->addPermanentWidget(indicator);
  }
}

// Docked at the right, hidden until there is something to show in them.
void CMainFrame::createDockWindows() {
  results_ = new ResultsWindow(mdiArea_, this);
  addDockWidget(Qt::RightDockWidgetArea, results_);
  results_->hide();
  commands_.on(res::ID_VIEW_RESULTS, [this] { toggleDock(results_); });
  connect(results_, &QDockWidget::visibilityChanged, this, [this] { updateCommandStates(); });
  explain_ = new ExplainWindow(mdiArea_, this);
  addDockWidget(Qt::RightDockWidgetArea, explain_);
  explain_->hide();
  commands_.on(res::ID_VIEW_EXPLAIN, [this] { toggleDock(explain_); });
  connect(explain_, &QDockWidget::visibilityChanged, this, [this] { updateCommandStates(); });
}

void CMainFrame::toggleDock(QDockWidget* dock) {
  dock->setVisible(dock->isHidden());
  if (dock->isVisible()) dock->raise();
}

CQUNOView* CMainFrame::activeView() const {
  if (!mdiArea_) return nullptr;
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  if (!active && !mdiArea_->subWindowList().isEmpty()) active = mdiArea_->currentSubWindow();
  return active ? qobject_cast<CQUNOView*>(active->widget()) : nullptr;
}

QList<CQUNOView*> CMainFrame::views() const {
  QList<CQUNOView*> list;
  for (QMdiSubWindow* window : mdiArea_->subWindowList())
    if (auto* view = qobject_cast<CQUNOView*>(window->widget())) list.append(view);
  return list;
}

CChildFrame* CMainFrame::addChild(CQUNOView* view) {
  auto* child = new CChildFrame;
  child->setWidget(view);
  mdiArea_->addSubWindow(child);
  // "[*]" is where Qt shows the "*" of a modified window.
  const auto retitle = [child](const QString& title) {
    child->setWindowTitle(title + QStringLiteral("[*]"));
  };
  retitle(view->GetDocument()->GetTitle());
  connect(view->GetDocument(), &CQUNODoc::titleChanged, child, retitle);
  connect(view->GetDocument(), &CQUNODoc::titleChanged, this, [this] { updateTitle(); });
  connect(view->GetDocument(), &CQUNODoc::modifiedChanged, child, &QWidget::setWindowModified);
  connect(view->GetDocument(), &CQUNODoc::modifiedChanged, this, [this] { updateTitle(); });
  connect(&view->history().stack(), &QUndoStack::indexChanged, this,
          [this] { updateCommandStates(); });
  connect(view, &CQUNOView::commandStatesChanged, this, [this] { updateCommandStates(); });
  connect(child, &QObject::destroyed, this, [this] {
    updateMenuBar();
    updateCommandStates();
    updateTitle();
  });
  child->show();
  return child;
}

bool CMainFrame::routeCommand(int id) {
  if (CQUNOView* view = activeView(); view && view->OnCommand(id)) {
    updateCommandStates();
    return true;
  }
  const bool handled =
      commands_.dispatch(id) || (application_ && application_->commands().dispatch(id));
  updateCommandStates();
  return handled;
}

void CMainFrame::updateCommandStates() {
  CQUNOView* view = activeView();
  for (QAction* action : actions_.all()) {
    const int id = fw::CommandId(action);
    // The first target that handles the command says how it shows.
    const fw::CommandMap* target = nullptr;
    if (view && view->commands().handles(id))
      target = &view->commands();
    else if (commands_.handles(id))
      target = &commands_;
    else if (application_ && application_->commands().handles(id))
      target = &application_->commands();
    bool handled = target != nullptr;
    if (IsRecentFile(id)) handled = handled && id - res::ID_FILE_MRU_FILE1 < recentFiles_.size();
    const fw::CommandMap::State state = target ? target->state(id) : fw::CommandMap::State{};
    action->setEnabled(handled && state.enabled);
    if (state.checked) {
      action->setCheckable(true);
      action->setChecked(*state.checked);
    }
    if (IsLook(id)) action->setChecked(id == m_look);
  }
  updateHistoryActions(view);
  if (toolBar_) action(res::ID_VIEW_TOOLBAR)->setChecked(!toolBar_->isHidden());
  action(res::ID_VIEW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
  if (results_) action(res::ID_VIEW_RESULTS)->setChecked(!results_->isHidden());
  if (explain_) action(res::ID_VIEW_EXPLAIN)->setChecked(!explain_->isHidden());
}

// "撤销" and "重做" name the step they would undo or redo, and are enabled only when there is one.
void CMainFrame::updateHistoryActions(CQUNOView* view) {
  const QUndoStack* stack = view ? &view->history().stack() : nullptr;
  const auto show = [](QAction* action, const QString& verb, const QString& key, bool can,
                       const QString& step, const QString& shortcut) {
    action->setEnabled(can);
    const QString name = can && !step.isEmpty() ? QStringLiteral(" ") + step : QString();
    action->setText(QStringLiteral("%1%2(&%3)\t%4").arg(verb, name, key, shortcut));
  };
  show(action(res::ID_EDIT_UNDO), QStringLiteral("撤销"), QStringLiteral("U"),
       stack && stack->canUndo(), stack ? stack->undoText() : QString(), QStringLiteral("Ctrl+Z"));
  show(action(res::ID_EDIT_REDO), QStringLiteral("重做"), QStringLiteral("R"),
       stack && stack->canRedo(), stack ? stack->redoText() : QString(), QStringLiteral("Ctrl+Y"));
}

void CMainFrame::updateMenuBar() {
  // The image menu while an image window is open, the frame's menu otherwise.
  const bool image = !mdiArea_->subWindowList().isEmpty();
  if (menuBar() && image == showingImageMenu_ && !menuBar()->actions().isEmpty()) return;
  showingImageMenu_ = image;
  auto* bar = new fw::MenuBar(this);
  fw::FillMenuBar(bar, image ? res::ImageMenu() : res::MainFrameMenu(), actions_);
  fillRecentFiles(bar);
  ListWindowsInMenu(bar, actions_, mdiArea_);
  setMenuBar(bar);
}

void CMainFrame::fillRecentFiles(QMenuBar* bar) {
  // The placeholder "最近的文件" stands for the list: it stays, greyed, while the list is empty.
  QAction* placeholder = actions_.find(res::ID_FILE_MRU_FILE1);
  for (QMenu* menu : bar->findChildren<QMenu*>()) {
    if (!menu->actions().contains(placeholder)) continue;
    QAction* previous = placeholder;
    for (int i = 1; i < res::kRecentFileCount; ++i) {
      QAction* entry = actions_.action(res::ID_FILE_MRU_FILE1 + i);
      const QList<QAction*> items = menu->actions();
      menu->insertAction(items.value(items.indexOf(previous) + 1), entry);
      previous = entry;
    }
  }
  const QStringList labels = RecentFileLabels(recentFiles_);
  for (int i = 0; i < res::kRecentFileCount; ++i) {
    QAction* entry = actions_.action(res::ID_FILE_MRU_FILE1 + i);
    entry->setVisible(i == 0 || i < recentFiles_.size());
    entry->setText(i < recentFiles_.size() ? RecentFileMenuText(i, labels[i])
                                           : QStringLiteral("最近的文件"));
    if (i < recentFiles_.size()) entry->setToolTip(recentFiles_[i]);
  }
}

void CMainFrame::setRecentFiles(const QStringList& files) {
  recentFiles_ = files;
  showingImageMenu_ = !showingImageMenu_;  // rebuild
  updateMenuBar();
  updateCommandStates();
}

void CMainFrame::OnApplicationLook(int id) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_look = id;
  ApplyLook(id);
  update();
  WriteApplicationLook(m_look);
  updateCommandStates();
  QApplication::restoreOverrideCursor();
}

QString CMainFrame::title() const {
  const QString app = res::LoadString(res::AFX_IDS_APP_TITLE);
  CQUNOView* view = activeView();
  return view ? QStringLiteral("%1 - %2[*]").arg(app, view->GetDocument()->GetTitle()) : app;
}

void CMainFrame::updateTitle() {
  CQUNOView* view = activeView();
  setWindowTitle(title());
  setWindowModified(view && view->GetDocument()->IsModified());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  for (CQUNOView* view : views()) {
    if (!view->SaveModified()) {
      event->ignore();
      return;
    }
  }
  QMainWindow::closeEvent(event);
}

void CMainFrame::changeEvent(QEvent* event) {
  // A maximised image window adds its own title to the frame's, in brackets: the frame names the
  // file once, maximised or not.
  if (event->type() == QEvent::WindowTitleChange && windowTitle() != title()) updateTitle();
  QMainWindow::changeEvent(event);
}

}  // namespace quno
