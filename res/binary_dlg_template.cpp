#include "res/binary_dlg_template.h"

namespace quno::res {

using fw::ControlKind;

const fw::DialogTemplate& BinaryDlgTemplate() {
  static const fw::DialogTemplate dialog = {
      IDD_BINARY,
      "二值化处理",
      213,
      106,
      11,
      "宋体",
      fw::kSystemMenu | fw::kCentered,
      {
          {fw::IDC_STATIC, ControlKind::Text, "低阀值", {12, 16, 30, 8}},
          {IDC_BINARY_LOW,
           ControlKind::Edit,
           "",
           {46, 13, 50, 14},
           fw::kAutoHScroll | fw::kTabStop},
          {fw::IDC_STATIC, ControlKind::Text, "高阀值", {12, 40, 30, 8}},
          {IDC_BINARY_HIGH,
           ControlKind::Edit,
           "",
           {46, 37, 50, 14},
           fw::kAutoHScroll | fw::kTabStop | fw::kDisabled},
          {fw::IDC_STATIC, ControlKind::GroupBox, "处理方法", {110, 6, 94, 72}},
          {IDC_BINARY_BELOW,
           ControlKind::AutoRadioButton,
           "以下",
           {120, 19, 36, 10},
           fw::kGroup | fw::kTabStop},
          {IDC_BINARY_ABOVE, ControlKind::AutoRadioButton, "以上", {120, 33, 36, 10}},
          {IDC_BINARY_BETWEEN, ControlKind::AutoRadioButton, "中间", {120, 47, 36, 10}},
          {IDC_BINARY_OTSU, ControlKind::AutoRadioButton, "大津法", {120, 61, 40, 10}},
          {IDC_BINARY_RUN,
           ControlKind::PushButton,
           "二值处理",
           {7, 85, 48, 14},
           fw::kGroup | fw::kTabStop},
          {IDC_BINARY_INVERT, ControlKind::PushButton, "反转", {59, 85, 48, 14}, fw::kTabStop},
          {IDC_BINARY_RESTORE, ControlKind::PushButton, "原图像", {111, 85, 48, 14}, fw::kTabStop},
          {fw::IDCANCEL, ControlKind::PushButton, "关闭", {163, 85, 43, 14}, fw::kTabStop},
      }};
  return dialog;
}

}  // namespace quno::res
