/*
 * Has the user pick one of several strings in a modal input dialog, or lets an installed hook
 * answer, and returns the index.
 */
#include "framework/item_chooser.h"

#include <QComboBox>
#include <QInputDialog>

namespace quno::fw {

namespace {

ItemHook& Hook() {
  static ItemHook hook;
  return hook;
}

}  // namespace

void SetItemHook(ItemHook hook) {
  Hook() = std::move(hook);
}

int ChooseItem(QWidget* parent, const ItemRequest& request) {
  if (Hook()) return Hook()(request);
  // Checked after the hook, so a hook is handed empty lists too.
  if (request.items.isEmpty()) return -1;
  QInputDialog dialog(parent);
  dialog.setWindowTitle(request.caption);
  dialog.setLabelText(request.label);
  dialog.setComboBoxItems(request.items);
  dialog.setComboBoxEditable(false);
  dialog.setTextValue(request.items.value(request.current));
  if (dialog.exec() != QDialog::Accepted) return -1;
  // By position, not by text: two items may read alike.
  const auto* list = dialog.findChild<QComboBox*>();
  // For items "a", "b", "a" with the last chosen, currentIndex gives 2 where indexOf would give 0.
  return list ? list->currentIndex() : static_cast<int>(request.items.indexOf(dialog.textValue()));
}

}  // namespace quno::fw
