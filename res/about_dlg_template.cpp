#include "res/about_dlg_template.h"

#include "res/resource.h"

namespace quno::res {

using fw::ControlKind;

const fw::DialogTemplate& AboutDlgTemplate() {
  static const fw::DialogTemplate dialog = {
      IDD_ABOUTBOX,
      "关于 QUNO",
      170,
      62,
      9,
      "MS Shell Dlg",
      fw::kSystemMenu | fw::kCentered,
      {
          {fw::IDC_STATIC, ControlKind::Icon, "", {14, 14, 21, 20}},
          {fw::IDC_STATIC, ControlKind::Text, "QUNO，1.0 版", {42, 14, 114, 8}},
          {fw::IDC_STATIC, ControlKind::Text, "图像处理教学工作台", {42, 26, 114, 8}},
          {fw::IDOK, ControlKind::DefPushButton, "确定", {113, 41, 50, 14}, fw::kGroup},
      }};
  return dialog;
}

}  // namespace quno::res
