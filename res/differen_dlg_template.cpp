/*
 * Lays out the differential dialog as constant data: three method radios, an edit for the output
 * gain, and a row with run, restore and close.
 */
#include "res/differen_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

const DialogTemplate& DifferenDlgTemplate() {
  // The close button has its own id, 1029, instead of IDCANCEL, so a handler for IDCANCEL alone
  // doesn't cover a press on it. The kGroup on the run button ends the radio group that starts at
  // the first method. The button row has gaps of 6 and a right margin of 7: 139 + 45 = 184 of 191.
  static const DialogTemplate dialog = {
      .id = IDD_DIFFERENTIAL,
      .caption = "微分变换",
      .cx = 191,
      .cy = 77,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kVisible | kCentered | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_STATIC, GroupBox, "变换方法", {7, 4, 90, 48}},
              {IDC_DIFF_FIRST, AutoRadioButton, "一阶微分", {16, 16, 48, 10}, kGroup | kTabStop},
              {IDC_DIFF_SECOND, AutoRadioButton, "二阶微分", {16, 28, 48, 10}},
              {IDC_DIFF_PREWITT, AutoRadioButton, "Prewitt法", {16, 40, 48, 10}},
              {IDC_STATIC, Text, "输出像素倍数", {108, 10, 70, 8}, kNoStyle, IDC_DIFF_GAIN},
              {IDC_DIFF_GAIN, Edit, "", {108, 22, 60, 14}, kAutoHScroll | kTabStop},
              {IDC_DIFF_RUN, DefPushButton, "执行", {37, 56, 45, 14}, kGroup | kTabStop},
              {IDC_DIFF_RESTORE, PushButton, "原图像", {88, 56, 45, 14}, kTabStop},
              {IDC_DIFF_CLOSE, PushButton, "关闭", {139, 56, 45, 14}, kTabStop},
          },
      .tabOrder = {IDC_DIFF_FIRST, IDC_DIFF_SECOND, IDC_DIFF_PREWITT, IDC_DIFF_GAIN, IDC_DIFF_RUN,
                   IDC_DIFF_RESTORE, IDC_DIFF_CLOSE},
  };
  return dialog;
}

}  // namespace quno::res
