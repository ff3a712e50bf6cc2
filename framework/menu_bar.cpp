#include "framework/menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace quno::fw {

QList<QAction*> MenuBar::itemsWithAccessKey(const QKeySequence& key) const {
  QList<QAction*> items;
  for (QAction* action : actions())
    if (action->isVisible() && !action->isSeparator() &&
        QKeySequence::mnemonic(action->text()) == key)
      items.append(action);
  return items;
}

bool MenuBar::event(QEvent* event) {
  // Qt hands an access key that several items share to each of them in turn, and runs a command
  // item that gets it: take the shared keys over.
  if (event->type() == QEvent::Shortcut) {
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    if (shortcut->isAmbiguous() && itemsWithAccessKey(shortcut->key()).size() > 1) {
      highlightNext(shortcut->key());
      return true;
    }
  }
  return QMenuBar::event(event);
}

void MenuBar::actionEvent(QActionEvent* event) {
  if (event->type() == QEvent::ActionAdded && event->action()->menu())
    event->action()->menu()->installEventFilter(this);
  QMenuBar::actionEvent(event);
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
  // In an open pop-up, Alt alone closes it when released, not when pressed: Alt+F must find the
  // pop-up still open to move on from it.
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu && menu->isVisible()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (event->type()) {
      case QEvent::KeyPress:
        if (key->key() == Qt::Key_Alt && !resendingAlt_) {
          if (!key->isAutoRepeat()) altAlone_ = true;
          return true;
        }
        altAlone_ = false;
        // With Alt held down, the access keys of the menu bar act from an open pop-up too.
        if (key->modifiers() == Qt::AltModifier &&
            reachAccessKey(QKeySequence(key->keyCombination())))
          return true;
        break;
      case QEvent::ShortcutOverride:
        if (key->key() != Qt::Key_Alt) altAlone_ = false;
        break;
      case QEvent::KeyRelease:
        if (key->key() == Qt::Key_Alt && altAlone_) {
          altAlone_ = false;
          resendingAlt_ = true;
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
          QCoreApplication::sendEvent(menu, &press);
          resendingAlt_ = false;
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QMenuBar::eventFilter(watched, event);
}

bool MenuBar::reachAccessKey(const QKeySequence& key) {
  const QList<QAction*> items = itemsWithAccessKey(key);
  if (items.isEmpty()) return false;
  if (items.size() > 1) {
    highlightNext(key);
  } else if (items.front()->menu()) {
    openPopup(items.front());
  } else {
    QPointer<QAction> command = items.front();
    leaveCommand(/*restoreFocus=*/true);
    if (command) command->trigger();
  }
  return true;
}

void MenuBar::highlightNext(const QKeySequence& key) {
  const QList<QAction*> items = itemsWithAccessKey(key);
  QAction* current = command_ ? command_.data() : activeAction();
  QAction* next = items.value((items.indexOf(current) + 1) % items.size());
  if (next->menu())
    openPopup(next);
  else
    highlightCommand(next);
}

void MenuBar::openPopup(QAction* item) {
  if (command_) leaveCommand(/*restoreFocus=*/true);
  setActiveAction(item);
  // As a key of its own opens it: with its first item ready for Enter.
  if (QMenu* menu = item->menu(); menu && menu->isVisible()) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
      menu->setActiveAction(action);
      break;
    }
  }
}

void MenuBar::highlightCommand(QAction* item) {
  setActiveAction(item);  // closes an open pop-up; a command item is only highlighted
  if (QWidget* focus = QApplication::focusWidget(); focus && focus != this) returnFocus_ = focus;
  command_ = item;
  // The keyboard comes here, so that Enter, Esc and the arrows act on the highlight.
  setFocus(Qt::MenuBarFocusReason);
}

void MenuBar::leaveCommand(bool restoreFocus) {
  command_ = nullptr;
  // The menu bar's own way out of a highlight: nothing highlighted, no pop-up state.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QMenuBar::keyPressEvent(&escape);
  QPointer<QWidget> focus = returnFocus_;
  returnFocus_ = nullptr;
  if (restoreFocus && focus) focus->setFocus(Qt::MenuBarFocusReason);
}

void MenuBar::keyPressEvent(QKeyEvent* event) {
  if (!command_) {
    QMenuBar::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      QPointer<QAction> chosen = command_;
      leaveCommand(/*restoreFocus=*/true);
      if (chosen) chosen->trigger();
      return;
    }
    case Qt::Key_Escape:
      leaveCommand(/*restoreFocus=*/true);
      return;
    default: {
      // The arrows move on as in any menu bar; a pop-up that opens takes the keyboard.
      QMenuBar::keyPressEvent(event);
      QAction* now = activeAction();
      if (now && !now->menu()) {
        command_ = now;
      } else {
        command_ = nullptr;
        if (returnFocus_) returnFocus_->setFocus(Qt::MenuBarFocusReason);
        returnFocus_ = nullptr;
      }
    }
  }
}

void MenuBar::focusOutEvent(QFocusEvent* event) {
  // Clicking elsewhere ends a highlight, as it ends a menu.
  if (command_ && !QApplication::activePopupWidget()) leaveCommand(/*restoreFocus=*/false);
  QMenuBar::focusOutEvent(event);
}

}  // namespace quno::fw
