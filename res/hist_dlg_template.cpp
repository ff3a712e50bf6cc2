#include "res/hist_dlg_template.h"

namespace quno::res {

using fw::ControlKind;

// No OK or Cancel button: Enter runs the default button, Esc and the close box close the dialog.
const fw::DialogTemplate& HistDlgTemplate() {
  static const fw::DialogTemplate dialog = {
      IDD_HIST,
      "直方图",
      276,
      257,
      11,
      "宋体",
      fw::kModalFrame | fw::kSystemMenu,
      {
          {IDC_HIST_ORIGINAL,
           ControlKind::AutoRadioButton,
           "原数据",
           {40, 19, 42, 18},
           fw::kGroup | fw::kTabStop},
          {IDC_HIST_SMOOTH, ControlKind::AutoRadioButton, "平滑化", {87, 19, 42, 18}},
          {IDC_HIST_BRIGHTNESS, ControlKind::AutoRadioButton, "亮度", {134, 19, 42, 18}},
          {IDC_HIST_STRETCH, ControlKind::AutoRadioButton, "扩展亮度范围", {43, 55, 64, 10}},
          {IDC_HIST_EQUALIZE, ControlKind::AutoRadioButton, "直方图均衡化", {124, 55, 64, 10}},
          {IDC_HIST_IMAGE,
           ControlKind::DefPushButton,
           "直方图图像",
           {193, 52, 50, 14},
           fw::kGroup | fw::kTabStop},
          {IDC_HIST_FACTOR,
           ControlKind::Edit,
           "",
           {181, 19, 37, 16},
           fw::kAutoHScroll | fw::kTabStop},
          {fw::IDC_STATIC, ControlKind::Text, "倍数", {227, 23, 29, 17}},
          {IDC_HIST_PLOT, ControlKind::StaticFrame, "", {20, 111, 232, 132}},
          {IDC_HIST_WAIT, ControlKind::Text, "", {23, 74, 214, 17}},
      }};
  return dialog;
}

}  // namespace quno::res
