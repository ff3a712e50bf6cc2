/*
 * Builds a dialog's Qt window and controls from a template, carries its commands and takes the
 * window down again. DoModal and Create both call createWindow before OnInitDialog, whose data
 * exchange needs the controls to exist. Button clicks, accept, reject and the close box all arrive
 * at route, which tries the command map first and falls back to OnOK or OnCancel. The Dialog
 * object outlives its window: releaseWindow clears window_ and the control tables together, and
 * methods that need the window test window_ first.
 */
#include "framework/dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "framework/dialog_units.h"
#include "framework/message_box.h"
#include "framework/window_placement.h"

namespace quno::fw {

namespace {

// A radio button or check box of a template answers clicks anywhere in its rectangle, as on
// Windows, not only on its mark and text.
template <class Button>
class TemplateButton : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

}  // namespace

void StaticFrame::paintEvent(QPaintEvent* event) {
  // The label finishes painting before a second painter opens on the same widget, so the callback
  // draws on top of it.
  QLabel::paintEvent(event);
  if (!painter_) return;
  QPainter painter(this);
  painter_(painter, rect());
}

DialogWindow::DialogWindow(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(&owner) {}

// QDialog's own reject is not called, so Escape does not close the window by itself; the handler
// of IDCANCEL or OnCancel decides. accept does the same for IDOK.
void DialogWindow::reject() {
  if (owner_) owner_->route(IDCANCEL);
}

void DialogWindow::accept() {
  if (owner_) owner_->route(IDOK);
}

void DialogWindow::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (owner_) owner_->OnPaint();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // The close box is the cancel command; whether the window goes is the dialog's decision.
  event->ignore();
  if (owner_) owner_->route(IDCANCEL);
}

namespace {

std::vector<Dialog*>& ModalStack() {
  static std::vector<Dialog*> stack;
  return stack;
}

}  // namespace

Dialog* Dialog::ActiveModal() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : template_(dialogTemplate), parent_(parent) {}

// A derived class's members are already gone here, so the window is detached and deleted without a
// call to OnDestroy.
Dialog::~Dialog() {
  if (window_) {
    window_->detach();
    delete window_.data();
  }
}

int Dialog::DoModal() {
  if (window_) return -1;
  modal_ = true;
  createWindow(parent_);
  OnInitDialog();
  if (!window_) return IDCANCEL;  // ended during initialisation
  // Pushed only after OnInitDialog, so ActiveModal does not yet name this dialog while it
  // initialises. Nested modal dialogs stack up, the innermost at the back.
  ModalStack().push_back(this);
  // exec runs an event loop until EndDialog calls done, and returns the result given there. The
  // window still exists afterwards and is deleted below.
  const int result = window_->exec();
  ModalStack().pop_back();
  destroyWindowNow();
  return result;
}

bool Dialog::Create(QWidget* parent) {
  if (window_) return false;
  modal_ = false;
  // A null argument keeps the parent given to the constructor.
  if (parent) parent_ = parent;
  createWindow(parent_);
  OnInitDialog();
  // OnInitDialog may have destroyed the window, hence the second test. Without kVisible the window
  // exists but stays hidden.
  if (window_ && (template_.style & kVisible)) {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  return true;
}

void Dialog::DestroyWindow() {
  if (DialogWindow* window = releaseWindow()) {
    window->hide();
    // The window may be destroyed from one of its own buttons' signals: delete it later.
    window->deleteLater();
  }
}

void Dialog::destroyWindowNow() {
  delete releaseWindow();
}

// OnDestroy runs while the controls can still be reached. The tables are emptied afterwards
// because their pointers belong to children that die with the window. A second call returns null,
// which both callers accept.
DialogWindow* Dialog::releaseWindow() {
  if (!window_) return nullptr;
  OnDestroy();
  DialogWindow* window = window_;
  window_ = nullptr;
  controls_.clear();
  radioGroups_.clear();
  window->detach();
  return window;
}

void Dialog::EndDialog(int result) {
  if (!window_) return;
  // A modal window only leaves its exec loop here and is destroyed by DoModal. A modeless one is
  // destroyed at once and the result is dropped.
  if (modal_)
    window_->done(result);
  else
    DestroyWindow();
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  // A refused field keeps the dialog open, with the focus on that field.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() {
  EndDialog(IDCANCEL);
}

// True reads the controls into the members, false writes the members to the controls. The result
// is false when there is no window or a field was refused.
bool Dialog::UpdateData(bool saveAndValidate) {
  if (!window_) return false;
  DataExchange exchange(*this, saveAndValidate);
  DoDataExchange(exchange);
  return !exchange.failed();
}

void Dialog::route(int id) {
  // A handler may call SendCommand and so enter route again. Only the outermost call, which finds
  // the depth at 0, resets the complaint flag and notifies the observer, once before and once
  // after the command.
  const bool outermost = commandDepth_++ == 0;
  if (outermost) complainedInCommand_ = false;
  // A copy: the command may replace the observer.
  const CommandObserver observer = outermost ? observer_ : CommandObserver();
  if (observer) observer(id, true);
  if (!commands_.dispatch(id)) {
    if (id == IDOK)
      OnOK();
    else if (id == IDCANCEL)
      OnCancel();
  }
  // Members are still used after the handler returns, so a command may destroy the window but must
  // not delete the Dialog object.
  --commandDepth_;
  if (observer) observer(id, false);
}

void Dialog::RefuseText(int id, const QString& complaint) {
  // Within one outermost command only the first refusal shows a message; a handler that calls
  // UpdateData(true) twice on the same bad text complains once. Outside a command each refusal
  // shows one. The field is focused and selected in either case.
  if (commandDepth_ == 0 || !complainedInCommand_)
    MessageBox(GetSafeHwnd(), complaint, MessageIcon::Warning);
  if (commandDepth_ > 0) complainedInCommand_ = true;
  if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
    edit->setFocus();
    edit->selectAll();
  }
}

void Dialog::SendCommand(int id) {
  // The click reaches route through the button's clicked signal, so a disabled button does
  // nothing.
  if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
    button->click();  // checks a radio button as a real click would
    return;
  }
  route(id);
}

void Dialog::createWindow(QWidget* parent) {
  window_ = new DialogWindow(*this, parent);
  window_->setWindowTitle(QString::fromUtf8(template_.caption));
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (template_.style & kSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  window_->setWindowFlags(flags);
  // The font is set before the units are measured from it; the window's size and each control's
  // position depend on them.
  window_->setFont(TemplateFont(template_.fontFace, template_.fontPoints));
  const DialogUnits units(window_->font());
  window_->setFixedSize(units.toPixelsX(template_.cx), units.toPixelsY(template_.cy));
  lastWasRadio_ = false;
  for (const auto& control : template_.controls) createControl(control, units);
  // Waits until the controls exist, as a label may name one that comes later in the template.
  connectLabelsAndTabOrder();
  if (parent) PlaceDialogWindow(*window_, *parent);
}

void Dialog::createControl(const ControlTemplate& control, const DialogUnits& units) {
  const QString text = QString::fromUtf8(control.text);
  QWidget* widget = nullptr;
  QAbstractButton* button = nullptr;
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* push = new QPushButton(text, window_);
      push->setDefault(control.kind == ControlKind::DefPushButton);
      // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
      // press whichever has the focus instead of the template's default button.
      push->setAutoDefault(control.kind == ControlKind::DefPushButton);
      button = push;
      break;
    }
    case ControlKind::AutoRadioButton: {
      auto* radio = new TemplateButton<QRadioButton>(text, window_);
      // A group runs over consecutive radio buttons, as the exclusive groups of the template do.
      if (!lastWasRadio_ || (control.style & kGroup))
        radioGroups_.push_back(new QButtonGroup(window_));
      radioGroups_.back()->addButton(radio);
      button = radio;
      break;
    }
    case ControlKind::CheckBox:
      button = new TemplateButton<QCheckBox>(text, window_);
      break;
    case ControlKind::GroupBox:
      widget = new QGroupBox(text, window_);
      // The group box is a sibling of the controls it surrounds, so it goes to the bottom of the
      // stack to avoid covering them.
      widget->lower();
      break;
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, window_);
      edit->setReadOnly(control.style & kReadOnly);
      widget = edit;
      break;
    }
    case ControlKind::Text:
      widget = new QLabel(text, window_);
      break;
    case ControlKind::StaticFrame:
      widget = new StaticFrame(window_);
      break;
    case ControlKind::Icon: {
      auto* label = new QLabel(window_);
      label->setPixmap(QApplication::windowIcon().pixmap(32, 32));
      widget = label;
      break;
    }
  }
  // Any other kind of control ends the run: after radio, radio, edit, radio, the last radio button
  // is in a group of its own.
  lastWasRadio_ = control.kind == ControlKind::AutoRadioButton;
  if (button) {
    widget = button;
    const int id = control.id;
    QObject::connect(button, &QAbstractButton::clicked, window_, [this, id] { route(id); });
  }
  widget->setGeometry(units.toPixels(control.rect));
  widget->setEnabled(!(control.style & kDisabled));
  if (control.style & kHidden) widget->hide();
  // Controls with IDC_STATIC are left out of the table, so GetDlgItem cannot find them.
  if (control.id != IDC_STATIC) {
    widget->setObjectName(QString::number(control.id));
    controls_[control.id] = widget;
  }
  if (control.name) {
    widget->setAccessibleName(QString::fromUtf8(control.name));
    if (control.kind == ControlKind::Edit) widget->setToolTip(widget->accessibleName());
  }
  if (auto* label = qobject_cast<QLabel*>(widget); label && control.labelFor != 0)
    pendingLabels_.emplace_back(label, control.labelFor);
}

void Dialog::connectLabelsAndTabOrder() {
  for (const auto& [label, id] : pendingLabels_) {
    QWidget* named = GetDlgItem(id);
    if (!named) continue;
    label->setBuddy(named);
    // A name from the template wins; otherwise the label's text serves without its mnemonic mark,
    // "&Width" as "Width".
    if (named->accessibleName().isEmpty()) {
      QString text = label->text();
      named->setAccessibleName(text.remove(QLatin1Char('&')));
    }
  }
  pendingLabels_.clear();
  QWidget* previous = nullptr;
  for (const int id : template_.tabOrder) {
    QWidget* next = GetDlgItem(id);
    // Ids without a control are skipped and their neighbours linked directly.
    if (!next) continue;
    if (previous) QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

QWidget* Dialog::GetDlgItem(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

StaticFrame* Dialog::staticFrame(int id) const {
  return qobject_cast<StaticFrame*>(GetDlgItem(id));
}

// An unknown id gives a null widget, which fails each cast and ends in an empty string.
QString Dialog::GetDlgItemText(int id) const {
  QWidget* widget = GetDlgItem(id);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return {};
}

void Dialog::SetDlgItemText(int id, const QString& text) {
  QWidget* widget = GetDlgItem(id);
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    group->setTitle(text);
}

bool Dialog::IsDlgButtonChecked(int id) const {
  auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
  return button && button->isChecked();
}

void Dialog::CheckDlgButton(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
  if (!button) return;
  if (!checked && button->group() && button->group()->exclusive()) {
    // An exclusive group cannot uncheck its checked button directly.
    QButtonGroup* group = button->group();
    // Exclusivity is lifted just for this change. DataExchange::radio relies on it to clear a
    // whole group when the index is -1.
    group->setExclusive(false);
    button->setChecked(false);
    group->setExclusive(true);
    return;
  }
  button->setChecked(checked);
}

void Dialog::EnableDlgItem(int id, bool enabled) {
  if (QWidget* widget = GetDlgItem(id)) widget->setEnabled(enabled);
}

// Collects ids in template order, the order DataExchange::radio counts its index in. With radio
// buttons 10, 11, 12 and 13, where 10 and 13 carry kGroup, firstId 10 gives 10, 11, 12. An id not
// in the template gives an empty list.
std::vector<int> Dialog::RadioGroup(int firstId) const {
  std::vector<int> ids;
  bool inGroup = false;
  for (const auto& control : template_.controls) {
    if (!inGroup) {
      inGroup = control.id == firstId;
      if (!inGroup) continue;
    } else if (control.kind != ControlKind::AutoRadioButton || (control.style & kGroup)) {
      break;
    }
    ids.push_back(control.id);
  }
  return ids;
}

}  // namespace quno::fw
