#include "app/window_menu.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "framework/command_map.h"
#include "framework/menu_template.h"
#include "res/resource.h"

namespace quno {

namespace {

// Windows that take part in an arrangement: every one that is not minimised, in the order the
// workspace keeps them (the order they were opened).
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
    if (!window->isMinimized()) windows << window;
  return windows;
}

// Tiled windows keep their arrangement while the workspace changes size (the window manager
// maximising the frame, a dock or a taller status bar taking room), until one of them is moved or
// resized otherwise: windows that fill the workspace exactly would otherwise call up its scroll
// bars at the first pixel it loses, and keep them.
class TiledArrangement : public QObject {
 public:
  TiledArrangement(QMdiArea* area, Qt::Orientation orientation)
      : QObject(area), area_(area), orientation_(orientation) {
    area->viewport()->installEventFilter(this);
  }

  void tile(const QList<QMdiSubWindow*>& windows) {
    windows_.clear();
    placed_.clear();
    // The workspace without the scroll bars that windows beyond it may have called up.
    const std::vector<QRect> places = TiledRects(QRect(QPoint(0, 0), area_->maximumViewportSize()),
                                                 static_cast<int>(windows.size()), orientation_);
    for (qsizetype i = 0; i < windows.size(); ++i) {
      windows[i]->setGeometry(places[i]);
      windows_ << windows[i];
      placed_ << windows[i]->geometry();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == area_->viewport() && event->type() == QEvent::Resize && stillTiled()) {
      QList<QMdiSubWindow*> windows;
      for (const QPointer<QMdiSubWindow>& window : windows_) windows << window.data();
      tile(windows);
    }
    return false;
  }

 private:
  bool stillTiled() const {
    if (windows_.isEmpty()) return false;
    for (qsizetype i = 0; i < windows_.size(); ++i)
      if (!windows_[i] || windows_[i]->isMaximized() || windows_[i]->isMinimized() ||
          windows_[i]->geometry() != placed_[i])
        return false;
    return true;
  }

  QMdiArea* area_;
  Qt::Orientation orientation_;
  QList<QPointer<QMdiSubWindow>> windows_;
  QList<QRect> placed_;
};

void Tile(QMdiArea* area, Qt::Orientation orientation) {
  const QList<QMdiSubWindow*> windows = ArrangedWindows(area);
  if (windows.isEmpty()) return;
  // Maximised windows are all maximised in a workspace: they come back to normal to be tiled.
  for (QMdiSubWindow* window : windows)
    if (window->isMaximized()) window->showNormal();
  // One arrangement at a time: the last tiling replaces the one before.
  for (QObject* child : area->children())
    if (auto* old = dynamic_cast<TiledArrangement*>(child)) old->deleteLater();
  (new TiledArrangement(area, orientation))->tile(windows);
}

void FillWindowList(QMenu* menu, QMdiArea* area) {
  // The entries of the last opening go; the menu's own items stay.
  for (QAction* action : menu->actions())
    if (action->property("windowListEntry").toBool()) {
      menu->removeAction(action);
      action->deleteLater();
    }
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  const auto mark = [menu](QAction* action) {
    action->setProperty("windowListEntry", true);
    menu->addAction(action);
  };
  auto* separator = new QAction(menu);
  separator->setSeparator(true);
  mark(separator);
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QPointer<QMdiSubWindow> window = windows[i];
    // Access keys 1 .. 9 for the first nine, as the window lists of desktop programs have them.
    const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
    QString title = window->windowTitle();
    title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : "");
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto* entry = new QAction(QStringLiteral("%1 %2").arg(number, title), menu);
    entry->setCheckable(true);
    entry->setChecked(window == area->activeSubWindow());
    entry->setData(res::AFX_IDM_FIRST_MDICHILD + static_cast<int>(i));
    QObject::connect(entry, &QAction::triggered, area, [area, window] {
      if (!window) return;
      if (window->isMinimized()) window->showNormal();
      area->setActiveSubWindow(window);
    });
    mark(entry);
  }
}

}  // namespace

void RegisterWindowArrangement(fw::CommandMap& commands, QMdiArea* area) {
  commands.on(res::ID_WINDOW_CASCADE, [area] { area->cascadeSubWindows(); });
  commands.on(res::ID_WINDOW_TILE_VERT, [area] { Tile(area, Qt::Horizontal); });
  commands.on(res::ID_WINDOW_TILE_HORZ, [area] { Tile(area, Qt::Vertical); });
}

std::vector<QRect> TiledRects(const QRect& area, int count, Qt::Orientation orientation) {
  std::vector<QRect> places;
  if (count <= 0) return places;
  const bool sideBySide = orientation == Qt::Horizontal;
  const int length = sideBySide ? area.width() : area.height();
  int start = sideBySide ? area.left() : area.top();
  for (int i = 0; i < count; ++i) {
    const int size = length / count + (i < length % count ? 1 : 0);
    places.push_back(sideBySide ? QRect(start, area.top(), size, area.height())
                                : QRect(area.left(), start, area.width(), size));
    start += size;
  }
  return places;
}

void ListWindowsInMenu(QMenuBar* bar, const fw::ActionRegistry& actions, QMdiArea* area) {
  QAction* cascade = actions.find(res::ID_WINDOW_CASCADE);
  if (!cascade) return;
  for (QMenu* menu : bar->findChildren<QMenu*>())
    if (menu->actions().contains(cascade))
      QObject::connect(menu, &QMenu::aboutToShow, menu,
                       [menu, area] { FillWindowList(menu, area); });
}

}  // namespace quno
