// Menus as data, and the one action per command id that every menu and toolbar shares.
#pragma once

#include <QAction>
#include <QHash>
#include <QString>
#include <vector>

class QMenu;
class QMenuBar;
class QObject;

namespace quno::fw {

struct MenuItem {
  enum Kind { Command, Popup, Separator };
  Kind kind = Command;
  int id = 0;
  const char* text = "";  // UTF-8; "\t" separates the shortcut text
  std::vector<MenuItem> items;
  bool grayed = false;
};

inline MenuItem Cmd(int id, const char* text) {
  return {MenuItem::Command, id, text, {}, false};
}
inline MenuItem Grayed(int id, const char* text) {
  return {MenuItem::Command, id, text, {}, true};
}
inline MenuItem Sep() {
  return {MenuItem::Separator, 0, "", {}, false};
}
inline MenuItem Pop(const char* text, std::vector<MenuItem> items) {
  return {MenuItem::Popup, 0, text, std::move(items), false};
}

using MenuTemplate = std::vector<MenuItem>;

// Every command is one QAction, keyed by its id and created on first use.
class ActionRegistry {
 public:
  explicit ActionRegistry(QObject* owner) : owner_(owner) {}
  QAction* action(int id, const QString& text = {});
  QAction* find(int id) const { return actions_.value(id, nullptr); }
  const QHash<int, QAction*>& all() const { return actions_; }

 private:
  QObject* owner_;
  QHash<int, QAction*> actions_;
};

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, ActionRegistry& actions);
void FillMenuBar(QMenuBar* bar, const MenuTemplate& menu, ActionRegistry& actions);

// The command id of an action built by ActionRegistry, or 0.
int CommandId(const QAction* action);

}  // namespace quno::fw
