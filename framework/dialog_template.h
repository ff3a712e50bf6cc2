// Dialog templates as data: the controls of a dialog with their ids, kinds, texts and rectangles
// in dialog units, as a resource script would list them.
#pragma once

#include <initializer_list>
#include <vector>

namespace quno::fw {

// Standard command ids of buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
// A control that is never looked up (labels, group boxes).
constexpr int IDC_STATIC = -1;

enum class ControlKind {
  PushButton,
  DefPushButton,
  AutoRadioButton,
  CheckBox,
  GroupBox,
  Edit,
  Text,         // a left-aligned static label
  StaticFrame,  // an empty static area that its dialog paints into
  Icon,         // the application icon
};

enum ControlStyle : unsigned {
  kNoStyle = 0,
  kDisabled = 1u << 0,
  kGroup = 1u << 1,  // starts a new group (radio buttons)
  kAutoHScroll = 1u << 2,
  kReadOnly = 1u << 3,
  kTabStop = 1u << 4,
  kHidden = 1u << 5,  // created but not shown
};

struct DialogRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct ControlTemplate {
  int id = IDC_STATIC;
  ControlKind kind = ControlKind::Text;
  const char* text = "";  // UTF-8
  DialogRect rect;
  unsigned style = kNoStyle;
  // A label names the control of this id: it becomes the label's buddy and, unless it has a name
  // of its own, takes the label's text as its accessible name.
  int labelFor = 0;
  // What a screen reader says of the control where its text or label does not say it all (two
  // edits under one label); an edit shows it as its tooltip too. UTF-8, or null.
  const char* name = nullptr;
};

enum DialogStyle : unsigned {
  kModalFrame = 0,
  kVisible = 1u << 0,  // a modeless dialog shows as soon as it is created
  kCentered = 1u << 1,
  kSystemMenu = 1u << 2,
};

struct DialogTemplate {
  int id = 0;
  const char* caption = "";  // UTF-8
  int cx = 0;                // size in dialog units
  int cy = 0;
  int fontPoints = 9;
  const char* fontFace = "MS Shell Dlg";
  unsigned style = kSystemMenu;
  std::vector<ControlTemplate> controls;
  // The order in which Tab visits the controls, by id, down the dialog; empty: template order.
  std::vector<int> tabOrder = {};

  const ControlTemplate* find(int controlId) const {
    for (const auto& c : controls)
      if (c.id == controlId) return &c;
    return nullptr;
  }
};

}  // namespace quno::fw
