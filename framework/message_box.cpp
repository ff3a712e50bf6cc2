#include "framework/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "framework/report_box.h"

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

SaveAnswerHook& SaveAnswer() {
  static SaveAnswerHook hook;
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

// The widest a message box lets its text be, as QMessageBox bounds the box: the whole screen when
// it is small, else the screen less 480 pixels, at most 1000; a quarter of that is left for the
// icon and the margins.
int WidestText(const QMessageBox& box) {
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
  const int boxLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
  return boxLimit * 3 / 4;
}

// QMessageBox wraps any text wider than half the screen (at most 500 pixels), and Chinese text
// breaks between any two characters, so that a short message could lose its last word to a line
// of its own. Each line of the text is kept whole as far as the box may grow.
void KeepLinesWhole(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return;
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (const QString& line : box.text().split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  // One pixel more than the text: a label exactly as wide may still wrap its last character.
  label->setMinimumWidth(std::min(widest + 1, WidestText(box)));
}

}  // namespace

void SetMessageHook(MessageHook hook) {
  Hook() = std::move(hook);
}
void SetAnswerHook(AnswerHook hook) {
  Answer() = std::move(hook);
}
void SetSaveAnswerHook(SaveAnswerHook hook) {
  SaveAnswer() = std::move(hook);
}

void MessageBox(QWidget* parent, const QString& text, MessageIcon icon, const QString& caption) {
  const MessageRequest request{text, caption.isEmpty() ? QApplication::applicationName() : caption,
                               icon};
  if (Hook()) {
    Hook()(request);
    return;
  }
  QMessageBox box(ToQt(icon), request.caption, request.text, QMessageBox::Ok, parent);
  KeepLinesWhole(box);
  // A report too long for the screen scrolls in a box of its own.
  if (!ReportBox::FitsOnScreen(box.sizeHint().height(), parent)) {
    ReportBox report(parent, request.text, request.caption);
    report.exec();
    return;
  }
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
  KeepLinesWhole(box);
  return box.exec() == QMessageBox::Yes;
}

SaveChoice AskSaveChanges(QWidget* parent, const QString& text, const QString& caption) {
  const MessageRequest request{text, caption.isEmpty() ? QApplication::applicationName() : caption,
                               MessageIcon::Warning, MessageButtons::SaveDiscardCancel};
  if (Hook() || SaveAnswer()) {
    if (Hook()) Hook()(request);
    return SaveAnswer() ? SaveAnswer()(request) : SaveChoice::Cancel;
  }
  QMessageBox box(ToQt(request.icon), request.caption, request.text, QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  KeepLinesWhole(box);
  box.exec();
  if (box.clickedButton() == save) return SaveChoice::Save;
  if (box.clickedButton() == discard) return SaveChoice::Discard;
  return SaveChoice::Cancel;
}

}  // namespace quno::fw
