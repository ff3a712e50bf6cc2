#include "res/hist_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// No OK or Cancel button: Enter runs the default button, Esc and the close box close the dialog.
const DialogTemplate& HistDlgTemplate() {
  static const DialogTemplate dialog = {
      .id = IDD_HIST,
      .caption = "直方图",
      .cx = 276,
      .cy = 257,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kModalFrame | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_HIST_ORIGINAL, AutoRadioButton, "原数据", {40, 19, 42, 18}, kGroup | kTabStop},
              {IDC_HIST_SMOOTH, AutoRadioButton, "平滑化", {87, 19, 42, 18}},
              {IDC_HIST_BRIGHTNESS, AutoRadioButton, "亮度", {134, 19, 42, 18}},
              {IDC_HIST_STRETCH, AutoRadioButton, "扩展亮度范围", {43, 55, 64, 10}},
              {IDC_HIST_EQUALIZE, AutoRadioButton, "直方图均衡化", {124, 55, 64, 10}},
              {IDC_HIST_IMAGE, DefPushButton, "直方图图像", {193, 52, 50, 14}, kGroup | kTabStop},
              {IDC_HIST_FACTOR, Edit, "", {181, 19, 37, 16}, kAutoHScroll | kTabStop},
              {IDC_STATIC, Text, "倍数", {227, 23, 29, 17}, kNoStyle, IDC_HIST_FACTOR},
              {IDC_HIST_PLOT, StaticFrame, "", {20, 111, 232, 132}},
              {IDC_HIST_WAIT, Text, "", {23, 74, 214, 17}},
              // In the room between the wait message and the plot, and under the plot.
              {IDC_HIST_STATISTICS, Text, "", {20, 92, 232, 18}},
              {IDC_HIST_POINTED, Text, "", {20, 245, 232, 10}},
          },
      .tabOrder = {IDC_HIST_ORIGINAL, IDC_HIST_SMOOTH, IDC_HIST_BRIGHTNESS, IDC_HIST_FACTOR,
                   IDC_HIST_STRETCH, IDC_HIST_EQUALIZE, IDC_HIST_IMAGE},
  };
  return dialog;
}

}  // namespace quno::res
