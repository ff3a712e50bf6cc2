// A dialog built from a template. As with a Windows dialog, the object and its window have
// separate lives: the window is created by DoModal (modal) or Create (modeless) and destroyed when
// the dialog ends, while the object, with its members, may live on and create the window again.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "framework/command_map.h"
#include "framework/data_exchange.h"
#include "framework/dialog_template.h"

class QButtonGroup;

namespace quno::fw {

class Dialog;

// An empty static area whose dialog paints into it.
class StaticFrame : public QLabel {
  Q_OBJECT
 public:
  using Painter = std::function<void(QPainter&, const QRect&)>;
  explicit StaticFrame(QWidget* parent) : QLabel(parent) {}
  void setPainter(Painter painter) { painter_ = std::move(painter); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Painter painter_;
};

// The window of a Dialog; routes its events back to the owning object.
class DialogWindow : public QDialog {
  Q_OBJECT
 public:
  DialogWindow(Dialog& owner, QWidget* parent);
  void detach() { owner_ = nullptr; }

 protected:
  void reject() override;  // Esc and the close box
  void accept() override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Dialog* owner_;
};

class Dialog {
 public:
  Dialog(const DialogTemplate& dialogTemplate, QWidget* parent);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Modal: creates the window, runs it until EndDialog, destroys it; returns the EndDialog result.
  int DoModal();
  // Modeless: creates the window (shown at once when the template is visible). False if it exists.
  bool Create(QWidget* parent = nullptr);
  void DestroyWindow();
  void EndDialog(int result);

  bool IsWindow() const { return window_ != nullptr; }
  QDialog* GetSafeHwnd() const { return window_; }
  QWidget* GetParent() const { return parent_; }
  const DialogTemplate& Template() const { return template_; }

  QWidget* GetDlgItem(int id) const;
  QString GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const QString& text);
  bool IsDlgButtonChecked(int id) const;
  void CheckDlgButton(int id, bool checked);
  void EnableDlgItem(int id, bool enabled);
  // The ids of the radio group that starts at firstId, in template order.
  std::vector<int> RadioGroup(int firstId) const;
  // Runs the command of a control as a click on it would; for keyboard routing and tests.
  void SendCommand(int id);

  // Told of each command of the controls that is not run by another one: with true before it
  // runs, with false after it. The owner of the dialog learns so which button is at work.
  using CommandObserver = std::function<void(int id, bool starting)>;
  void SetCommandObserver(CommandObserver observer) { observer_ = std::move(observer); }

  // The innermost dialog running modally, or null; lets tests reach a dialog that a command opened.
  static Dialog* ActiveModal();

  // Exchanges the members with the controls; false when a text was refused.
  bool UpdateData(bool saveAndValidate = true);
  // A text of control id was refused: shows the complaint, at most once per command (a handler may
  // read the controls more than once), and selects the control's text for retyping.
  void RefuseText(int id, const QString& complaint);

 protected:
  virtual void DoDataExchange(DataExchange&) {}
  // Called once the controls exist; the default writes the members into the controls.
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // The window is about to go; release what lives with it.
  virtual void OnDestroy() {}
  // The dialog's own client area was painted.
  virtual void OnPaint() {}

  // Handlers of button clicks by control id, registered by the derived class's constructor.
  CommandMap& commands() { return commands_; }
  StaticFrame* staticFrame(int id) const;

 private:
  friend class DialogWindow;
  void createWindow(QWidget* parent);
  void createControl(const ControlTemplate& control, const class DialogUnits& units);
  // Labels as buddies, accessible names and the tab order of the template.
  void connectLabelsAndTabOrder();
  void route(int id);
  void windowRejected();
  void windowAccepted();
  void destroyWindowNow();
  // Ends the window's link to this object (OnDestroy runs) and hands the window over.
  DialogWindow* releaseWindow();

  DialogTemplate template_;
  QWidget* parent_;
  QPointer<DialogWindow> window_;
  std::map<int, QWidget*> controls_;
  std::vector<QButtonGroup*> radioGroups_;
  std::vector<std::pair<QLabel*, int>> pendingLabels_;  // labels and the ids they name
  CommandMap commands_;
  bool modal_ = false;
  bool lastWasRadio_ = false;
  int commandDepth_ = 0;  // commands running, nested ones included
  CommandObserver observer_;
  bool complainedInCommand_ = false;
};

}  // namespace quno::fw
