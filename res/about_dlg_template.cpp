/*
 * Describes a small box with an icon, two lines of text and an OK button, built once and handed
 * out by reference.
 */
#include "res/about_dlg_template.h"

#include "quno_version.h"

#include "res/resource.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

const DialogTemplate& AboutDlgTemplate() {
  // The version line is joined from adjacent literals at compile time, so QUNO_VERSION has to
  // expand to a string literal. The icon and both texts share IDC_STATIC, which leaves IDOK as the
  // one id that tells a control apart.
  static const DialogTemplate dialog = {
      .id = IDD_ABOUTBOX,
      .caption = "关于 QUNO",
      .cx = 170,
      .cy = 62,
      .fontPoints = 9,
      .fontFace = "MS Shell Dlg",
      .style = kSystemMenu | kCentered,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_STATIC, Icon, "", {14, 14, 21, 20}},
              {IDC_STATIC, Text, "QUNO，" QUNO_VERSION " 版", {42, 14, 114, 8}},
              {IDC_STATIC, Text, "图像处理教学工作台", {42, 26, 114, 8}},
              {IDOK, DefPushButton, "确定", {113, 41, 50, 14}, kGroup},
          },
      .tabOrder = {IDOK},
  };
  return dialog;
}

}  // namespace quno::res
