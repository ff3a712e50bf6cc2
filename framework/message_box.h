// Modal message boxes that tests can intercept.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quno::fw {

enum class MessageIcon { None, Information, Warning, Error };

struct MessageRequest {
  QString text;
  QString caption;
  MessageIcon icon = MessageIcon::None;
};

// Shows text in a modal box with an OK button, captioned with the application's name unless a
// caption is given.
void MessageBox(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
                const QString& caption = {});

// While a hook is installed, MessageBox hands its request to the hook instead of showing a box.
using MessageHook = std::function<void(const MessageRequest&)>;
void SetMessageHook(MessageHook hook);

}  // namespace quno::fw
