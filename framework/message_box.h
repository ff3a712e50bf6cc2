// Modal message boxes that tests can intercept.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quno::fw {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, SaveDiscardCancel };

struct MessageRequest {
  QString text;
  QString caption;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
};

// Shows text in a modal box with an OK button, captioned with the application's name unless a
// caption is given. A text too long for a message box on the screen (a long report) is shown in a
// report box that fits the screen and scrolls (framework/report_box.h).
void MessageBox(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
                const QString& caption = {});

// Asks a question in a modal box with Yes and No buttons; true for Yes.
bool AskYesNo(QWidget* parent, const QString& text, const QString& caption = {});

// Asks whether to save changes before they are lost, with the buttons "保存", "不保存" and
// "取消" (also Escape and the box's close button).
enum class SaveChoice { Save, Discard, Cancel };
SaveChoice AskSaveChanges(QWidget* parent, const QString& text, const QString& caption = {});

// While a hook is installed, MessageBox and AskYesNo hand their request to the hook instead of
// showing a box. A hooked question is answered by the answer hook, or No when there is none.
using MessageHook = std::function<void(const MessageRequest&)>;
void SetMessageHook(MessageHook hook);
using AnswerHook = std::function<bool(const MessageRequest&)>;
void SetAnswerHook(AnswerHook hook);
// A hooked save question is answered by the save answer hook, or Cancel (nothing is lost) when
// there is none.
using SaveAnswerHook = std::function<SaveChoice(const MessageRequest&)>;
void SetSaveAnswerHook(SaveAnswerHook hook);

}  // namespace quno::fw
