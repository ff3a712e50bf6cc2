// Choosing one of a few named things (another window, say) in a small modal list that tests can
// replace.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace quno::fw {

struct ItemRequest {
  QString caption;
  QString label;
  QStringList items;
  int current = 0;  // the item chosen at first
};

// The index of the chosen item, or -1 when the user cancelled.
int ChooseItem(QWidget* parent, const ItemRequest& request);

// While a hook is installed, ChooseItem hands its request to the hook instead of asking.
using ItemHook = std::function<int(const ItemRequest&)>;
void SetItemHook(ItemHook hook);

}  // namespace quno::fw
