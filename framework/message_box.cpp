#include "framework/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quno::fw {

namespace {

MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

AnswerHook& Answer() {
  static AnswerHook hook;
  return hook;
}

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void SetMessageHook(MessageHook hook) {
  Hook() = std::move(hook);
}
void SetAnswerHook(AnswerHook hook) {
  Answer() = std::move(hook);
}

void MessageBox(QWidget* parent, const QString& text, MessageIcon icon, const QString& caption) {
  const MessageRequest request{text, caption.isEmpty() ? QApplication::applicationName() : caption,
                               icon};
  if (Hook()) {
    Hook()(request);
    return;
  }
  QMessageBox box(ToQt(icon), request.caption, request.text, QMessageBox::Ok, parent);
  box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& caption) {
  const MessageRequest request{text, caption.isEmpty() ? QApplication::applicationName() : caption,
                               MessageIcon::Question, MessageButtons::YesNo};
  if (Hook() || Answer()) {
    if (Hook()) Hook()(request);
    return Answer() && Answer()(request);
  }
  QMessageBox box(ToQt(request.icon), request.caption, request.text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace quno::fw
