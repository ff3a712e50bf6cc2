/*
 * Lays out the geometric transform dialog as constant data. Two boxes of command buttons, one for
 * scaling and one for the mappings, sit above a box of ten edits that hold the parameters. The
 * controls are listed in a different order from the one the keyboard follows, which the tab order
 * sets separately.
 */
#include "res/distortion_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

namespace {
// Shared by the ten parameter edits, so a style change here reaches them all; without
// kAutoHScroll, text longer than these narrow fields could not be typed in.
constexpr unsigned kEditStyle = kAutoHScroll | kTabStop;
}  // namespace

// Each edit of "参数总合" has its axis letter as a label of its own to its left.
const DialogTemplate& DistortionDlgTemplate() {
  // The restore and close buttons come first in the control list, yet the tab order visits restore
  // after the three scaling buttons and close at the very end. The label beside an axis edit is
  // just a letter, and X occurs three times, so each of these edits also carries a full string
  // such as "放大率 X". The viewpoint and screen edits have complete labels and need none. The edit
  // ids run from 1107 to 1117, but 1116 in between is the restore button, so a loop over that
  // range would hit a button. Magnification has no Z edit, unlike shift and rotation.
  static const DialogTemplate dialog = {
      .id = IDD_DISTORTION,
      .caption = "几何变换",
      .cx = 230,
      .cy = 180,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kModalFrame | kSystemMenu | kCentered,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_GEO_ORIGINAL, DefPushButton, "原图像", {174, 25, 46, 13}, kTabStop},
              {IDCANCEL, PushButton, "关闭", {179, 150, 41, 14}, kTabStop},
              {IDC_STATIC, GroupBox, "放大缩小", {17, 7, 157, 40}},
              {IDC_GEO_NEAREST, PushButton, "最近旁法", {27, 25, 44, 13}, kTabStop},
              {IDC_GEO_LINEAR, PushButton, "线行内插法", {78, 25, 44, 13}, kTabStop},
              {IDC_GEO_FORWARD, PushButton, "错误方法", {128, 25, 44, 13}, kTabStop},
              {IDC_STATIC, GroupBox, "线形补间法", {13, 52, 207, 40}},
              {IDC_GEO_TRANSLATE, PushButton, "位移【X，Y】", {23, 70, 48, 13}, kTabStop},
              {IDC_GEO_ROTATE, PushButton, "旋转【Z轴】", {78, 70, 44, 13}, kTabStop},
              {IDC_GEO_AFFINE, PushButton, "仿射变换", {128, 70, 44, 13}, kTabStop},
              {IDC_GEO_PERSPECTIVE, PushButton, "透视变换", {176, 70, 44, 13}, kTabStop},
              {IDC_STATIC, GroupBox, "参数总合", {20, 98, 156, 75}},
              {IDC_STATIC, Text, "放大率", {35, 109, 27, 8}},
              {IDC_STATIC, Text, "X", {27, 122, 7, 8}, kNoStyle, IDC_GEO_MAG_X},
              {IDC_GEO_MAG_X, Edit, "", {35, 119, 21, 13}, kEditStyle, 0, "放大率 X"},
              {IDC_STATIC, Text, "Y", {27, 141, 7, 8}, kNoStyle, IDC_GEO_MAG_Y},
              {IDC_GEO_MAG_Y, Edit, "", {35, 138, 21, 13}, kEditStyle, 0, "放大率 Y"},
              {IDC_STATIC, Text, "移动量", {69, 109, 27, 8}},
              {IDC_STATIC, Text, "X", {63, 121, 7, 8}, kNoStyle, IDC_GEO_SHIFT_X},
              {IDC_GEO_SHIFT_X, Edit, "", {71, 118, 21, 13}, kEditStyle, 0, "移动量 X"},
              {IDC_STATIC, Text, "Y", {63, 138, 7, 8}, kNoStyle, IDC_GEO_SHIFT_Y},
              {IDC_GEO_SHIFT_Y, Edit, "", {71, 135, 21, 13}, kEditStyle, 0, "移动量 Y"},
              {IDC_STATIC, Text, "Z", {63, 155, 7, 8}, kNoStyle, IDC_GEO_SHIFT_Z},
              {IDC_GEO_SHIFT_Z, Edit, "", {71, 152, 21, 13}, kEditStyle, 0, "移动量 Z"},
              {IDC_STATIC, Text, "旋转（度）", {100, 108, 39, 8}},
              {IDC_STATIC, Text, "X", {101, 120, 7, 8}, kNoStyle, IDC_GEO_ROT_X},
              {IDC_GEO_ROT_X, Edit, "", {109, 117, 21, 13}, kEditStyle, 0, "旋转（度） X"},
              {IDC_STATIC, Text, "Y", {101, 137, 7, 8}, kNoStyle, IDC_GEO_ROT_Y},
              {IDC_GEO_ROT_Y, Edit, "", {109, 134, 21, 13}, kEditStyle, 0, "旋转（度） Y"},
              {IDC_STATIC, Text, "Z", {101, 154, 7, 8}, kNoStyle, IDC_GEO_ROT_Z},
              {IDC_GEO_ROT_Z, Edit, "", {109, 151, 21, 13}, kEditStyle, 0, "旋转（度） Z"},
              {IDC_STATIC, Text, "视点位置", {139, 109, 33, 8}, kNoStyle, IDC_GEO_VIEWPOINT},
              {IDC_GEO_VIEWPOINT, Edit, "", {144, 117, 21, 13}, kEditStyle},
              {IDC_STATIC, Text, "屏幕位置", {136, 137, 32, 8}, kNoStyle, IDC_GEO_SCREEN},
              {IDC_GEO_SCREEN, Edit, "", {144, 151, 21, 13}, kEditStyle},
          },
      .tabOrder = {IDC_GEO_NEAREST, IDC_GEO_LINEAR, IDC_GEO_FORWARD, IDC_GEO_ORIGINAL,
                   IDC_GEO_TRANSLATE, IDC_GEO_ROTATE, IDC_GEO_AFFINE, IDC_GEO_PERSPECTIVE,
                   IDC_GEO_MAG_X, IDC_GEO_MAG_Y, IDC_GEO_SHIFT_X, IDC_GEO_SHIFT_Y, IDC_GEO_SHIFT_Z,
                   IDC_GEO_ROT_X, IDC_GEO_ROT_Y, IDC_GEO_ROT_Z, IDC_GEO_VIEWPOINT, IDC_GEO_SCREEN,
                   IDCANCEL},
  };
  // Callers share this one object and get it as const, so edit values typed by the user have to be
  // kept elsewhere.
  return dialog;
}

}  // namespace quno::res
