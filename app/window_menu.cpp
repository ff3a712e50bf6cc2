#include "app/window_menu.h"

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

void Tile(QMdiArea* area, Qt::Orientation orientation) {
  const QList<QMdiSubWindow*> windows = ArrangedWindows(area);
  if (windows.isEmpty()) return;
  // Maximised windows are all maximised in a workspace: they come back to normal to be tiled.
  for (QMdiSubWindow* window : windows)
    if (window->isMaximized()) window->showNormal();
  const std::vector<QRect> places =
      TiledRects(area->viewport()->rect(), static_cast<int>(windows.size()), orientation);
  for (qsizetype i = 0; i < windows.size(); ++i) windows[i]->setGeometry(places[i]);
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
