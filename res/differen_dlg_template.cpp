#include "res/differen_dlg_template.h"

namespace quno::res {

using fw::ControlKind;

const fw::DialogTemplate& DifferenDlgTemplate() {
  static const fw::DialogTemplate dialog = {
      IDD_DIFFERENTIAL,
      "微分变换",
      191,
      77,
      11,
      "宋体",
      fw::kVisible | fw::kCentered | fw::kSystemMenu,
      {
          {fw::IDC_STATIC, ControlKind::GroupBox, "变换方法", {7, 4, 90, 48}},
          {IDC_DIFF_FIRST,
           ControlKind::AutoRadioButton,
           "一阶微分",
           {16, 16, 48, 10},
           fw::kGroup | fw::kTabStop},
          {IDC_DIFF_SECOND, ControlKind::AutoRadioButton, "二阶微分", {16, 28, 48, 10}},
          {IDC_DIFF_PREWITT, ControlKind::AutoRadioButton, "Prewitt法", {16, 40, 48, 10}},
          {fw::IDC_STATIC, ControlKind::Text, "输出像素倍数", {108, 10, 70, 8}},
          {IDC_DIFF_GAIN,
           ControlKind::Edit,
           "",
           {108, 22, 60, 14},
           fw::kAutoHScroll | fw::kTabStop},
          {IDC_DIFF_RUN,
           ControlKind::DefPushButton,
           "执行",
           {37, 56, 45, 14},
           fw::kGroup | fw::kTabStop},
          {IDC_DIFF_RESTORE, ControlKind::PushButton, "原图像", {88, 56, 45, 14}, fw::kTabStop},
          {IDC_DIFF_CLOSE, ControlKind::PushButton, "关闭", {139, 56, 45, 14}, fw::kTabStop},
      }};
  return dialog;
}

}  // namespace quno::res
