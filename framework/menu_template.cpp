/*
 * Turns menu descriptions into Qt menus, recursing into pop-ups. Commands come from the registry,
 * so an id placed in several menus is one QAction, and a change to its state shows in all of them.
 * The id travels in the action's data, where CommandId reads it.
 */
#include "framework/menu_template.h"

#include <QMenu>
#include <QMenuBar>

namespace quno::fw {

QAction* ActionRegistry::action(int id, const QString& text) {
  // The first text wins: a later call with the same id ignores its text.
  if (QAction* existing = find(id)) return existing;
  auto* created = new QAction(text, owner_);
  created->setData(id);
  actions_.insert(id, created);
  return created;
}

int CommandId(const QAction* action) {
  return action ? action->data().toInt() : 0;
}

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, ActionRegistry& actions) {
  for (const auto& item : items) {
    switch (item.kind) {
      case MenuItem::Separator:
        menu->addSeparator();
        break;
      case MenuItem::Popup:
        FillMenu(menu->addMenu(QString::fromUtf8(item.text)), item.items, actions);
        break;
      case MenuItem::Command: {
        QAction* action = actions.action(item.id, QString::fromUtf8(item.text));
        // A plain entry with the same id does not enable the action again.
        if (item.grayed) action->setEnabled(false);
        menu->addAction(action);
        break;
      }
    }
  }
}

void FillMenuBar(QMenuBar* bar, const MenuTemplate& menu, ActionRegistry& actions) {
  for (const auto& item : menu) {
    if (item.kind == MenuItem::Popup)
      FillMenu(bar->addMenu(QString::fromUtf8(item.text)), item.items, actions);
    else if (item.kind == MenuItem::Command)
      bar->addAction(actions.action(item.id, QString::fromUtf8(item.text)));
  }
}

}  // namespace quno::fw
