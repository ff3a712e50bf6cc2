/*
 * Lays out the colour transform dialog as constant data, in three bands. Two rows of buttons pick
 * a picture to show, first the colour planes and then the luminance and colour-difference views.
 * The lower band holds the reference colour on the left and the parameters with their transform
 * button on the right.
 */
#include "res/color_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// The header groups the ids by the same captions as the group boxes here, so a control moved
// between boxes should move there too.
const DialogTemplate& ColorDlgTemplate() {
  // The buttons in both rows start 56 apart (16, 72, 128, 184, 240); the hue button at 240 is 48
  // wide instead of 50, ending at 288 inside a group that ends at 295. In the second row the ids
  // swap: the blue difference is 1052 and saturation 1051, so code that maps ids to pictures must
  // use the constants. The reference edits have no labels and carry their own descriptive strings,
  // whereas each parameter edit is named by the label before it. The degree sign text after the
  // hue edit is only a unit and names no partner.
  static const DialogTemplate dialog = {
      .id = IDD_COLOR,
      .caption = "颜色变换",
      .cx = 302,
      .cy = 166,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kSystemMenu | kCentered,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_STATIC, GroupBox, "原色表示", {7, 5, 288, 33}},
              {IDC_COLOR_RED, PushButton, "红(R)", {16, 17, 50, 14}, kTabStop},
              {IDC_COLOR_GREEN, PushButton, "绿(G)", {72, 17, 50, 14}, kTabStop},
              {IDC_COLOR_BLUE, PushButton, "蓝(B)", {128, 17, 50, 14}, kTabStop},
              {IDC_COLOR_RGB, PushButton, "彩色(RGB)", {184, 17, 50, 14}, kTabStop},
              {IDC_STATIC, GroupBox, "各种变换表示", {7, 42, 288, 33}},
              {IDC_COLOR_LUMINANCE, PushButton, "亮度(Y)", {16, 54, 50, 14}, kTabStop},
              {IDC_COLOR_RED_DIFF, PushButton, "色差(R-Y)", {72, 54, 50, 14}, kTabStop},
              {IDC_COLOR_BLUE_DIFF, PushButton, "色差(B-Y)", {128, 54, 50, 14}, kTabStop},
              {IDC_COLOR_SATURATION, PushButton, "彩度图像", {184, 54, 50, 14}, kTabStop},
              {IDC_COLOR_HUE, PushButton, "色相图像", {240, 54, 48, 14}, kTabStop},
              {IDC_STATIC, GroupBox, "基准色", {7, 79, 112, 33}},
              {IDC_COLOR_REF_RED,
               Edit,
               "",
               {16, 92, 30, 14},
               kAutoHScroll | kTabStop,
               0,
               "基准色 R"},
              {IDC_COLOR_REF_GREEN,
               Edit,
               "",
               {50, 92, 30, 14},
               kAutoHScroll | kTabStop,
               0,
               "基准色 G"},
              {IDC_COLOR_REF_BLUE,
               Edit,
               "",
               {84, 92, 30, 14},
               kAutoHScroll | kTabStop,
               0,
               "基准色 B"},
              {IDC_STATIC, GroupBox, "改变参数", {125, 79, 170, 64}},
              {IDC_STATIC, Text, "亮度 乘", {134, 94, 34, 8}, kNoStyle, IDC_COLOR_LUM_GAIN},
              {IDC_COLOR_LUM_GAIN, Edit, "", {170, 91, 44, 14}, kAutoHScroll | kTabStop},
              {IDC_STATIC, Text, "色相 加", {134, 110, 34, 8}, kNoStyle, IDC_COLOR_HUE_SHIFT},
              {IDC_COLOR_HUE_SHIFT, Edit, "", {170, 107, 44, 14}, kAutoHScroll | kTabStop},
              {IDC_STATIC, Text, "度", {217, 110, 10, 8}},
              {IDC_STATIC, Text, "彩度 乘", {134, 126, 34, 8}, kNoStyle, IDC_COLOR_SAT_GAIN},
              {IDC_COLOR_SAT_GAIN, Edit, "", {170, 123, 44, 14}, kAutoHScroll | kTabStop},
              {IDC_COLOR_TRANSFORM, PushButton, "变换图像", {234, 107, 54, 14}, kTabStop},
              {IDCANCEL, PushButton, "关闭", {245, 147, 50, 14}, kTabStop},
          },
      .tabOrder = {IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE, IDC_COLOR_RGB,
                   IDC_COLOR_LUMINANCE, IDC_COLOR_RED_DIFF, IDC_COLOR_BLUE_DIFF,
                   IDC_COLOR_SATURATION, IDC_COLOR_HUE, IDC_COLOR_REF_RED, IDC_COLOR_REF_GREEN,
                   IDC_COLOR_REF_BLUE, IDC_COLOR_LUM_GAIN, IDC_COLOR_HUE_SHIFT, IDC_COLOR_SAT_GAIN,
                   IDC_COLOR_TRANSFORM, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
