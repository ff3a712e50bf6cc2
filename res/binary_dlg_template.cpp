/*
 * Lays out the binarization dialog as constant data: two threshold edits, four method radio
 * buttons and a bottom row of command buttons. The ids come from the header, and the same ids
 * appear again in the tab order, so a control added to one list usually needs an entry in the
 * other.
 */
#include "res/binary_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

const DialogTemplate& BinaryDlgTemplate() {
  // The radio group starts at the button with kGroup and ends before the next kGroup, on the run
  // button, so the four radios must stay together in this order. Their ids are not consecutive:
  // 1157 - 1002 is 155, while the Otsu button is at index 3, so an index can't be had by
  // subtracting ids. The bottom row keeps gaps of 4 and a right margin of 7: 163 + 43 = 206 of
  // 213.
  static const DialogTemplate dialog = {
      .id = IDD_BINARY,
      .caption = "二值化处理",
      .cx = 213,
      .cy = 106,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kSystemMenu | kCentered,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_STATIC, Text, "低阀值", {12, 16, 30, 8}, kNoStyle, IDC_BINARY_LOW},
              {IDC_BINARY_LOW, Edit, "", {46, 13, 50, 14}, kAutoHScroll | kTabStop},
              {IDC_STATIC, Text, "高阀值", {12, 40, 30, 8}, kNoStyle, IDC_BINARY_HIGH},
              {IDC_BINARY_HIGH, Edit, "", {46, 37, 50, 14}, kAutoHScroll | kTabStop | kDisabled},
              {IDC_STATIC, GroupBox, "处理方法", {110, 6, 94, 72}},
              {IDC_BINARY_BELOW, AutoRadioButton, "以下", {120, 19, 36, 10}, kGroup | kTabStop},
              {IDC_BINARY_ABOVE, AutoRadioButton, "以上", {120, 33, 36, 10}},
              {IDC_BINARY_BETWEEN, AutoRadioButton, "中间", {120, 47, 36, 10}},
              {IDC_BINARY_OTSU, AutoRadioButton, "大津法", {120, 61, 40, 10}},
              {IDC_BINARY_RUN, PushButton, "二值处理", {7, 85, 48, 14}, kGroup | kTabStop},
              {IDC_BINARY_INVERT, PushButton, "反转", {59, 85, 48, 14}, kTabStop},
              {IDC_BINARY_RESTORE, PushButton, "原图像", {111, 85, 48, 14}, kTabStop},
              {IDCANCEL, PushButton, "关闭", {163, 85, 43, 14}, kTabStop},
          },
      .tabOrder = {IDC_BINARY_LOW, IDC_BINARY_HIGH, IDC_BINARY_BELOW, IDC_BINARY_ABOVE,
                   IDC_BINARY_BETWEEN, IDC_BINARY_OTSU, IDC_BINARY_RUN, IDC_BINARY_INVERT,
                   IDC_BINARY_RESTORE, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
