// A menu bar whose access keys behave as on a desktop: a key that several items share (Alt+F for
// "文件(&F)" and "傅里叶变换(&F)") moves the highlight from one of them to the next and never runs
// a command; a pop-up that gets the highlight opens. Enter runs a highlighted command, Esc leaves.
#pragma once

#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>

namespace quno::fw {

class MenuBar : public QMenuBar {
  Q_OBJECT
 public:
  using QMenuBar::QMenuBar;

  // The items whose access key is key, in menu-bar order.
  QList<QAction*> itemsWithAccessKey(const QKeySequence& key) const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void actionEvent(QActionEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Acts on an access key pressed in an open pop-up; false if no item of the bar has it.
  bool reachAccessKey(const QKeySequence& key);
  void highlightNext(const QKeySequence& key);
  void openPopup(QAction* item);
  void highlightCommand(QAction* item);
  // Ends the highlight of a command item; focus goes back where it was when restoreFocus is set.
  void leaveCommand(bool restoreFocus);

  QPointer<QAction> command_;  // the highlighted command item, not run
  QPointer<QWidget> returnFocus_;
  bool altAlone_ = false;  // Alt is down in an open pop-up, no other key yet
  bool resendingAlt_ = false;
};

}  // namespace quno::fw
