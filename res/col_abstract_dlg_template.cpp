/*
 * Lays out the colour segmentation dialog as constant data. The left side holds the channel
 * radios, the frame for the histogram and the buttons for the two-dimensional histograms; the
 * right side holds a minimum and a maximum edit for each channel with the extraction buttons
 * below. Two text lines that start empty run across the bottom.
 */
#include "res/col_abstract_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// Each call returns the same constant object; text that changes while the dialog runs belongs in
// the dialog's controls, not here.
const DialogTemplate& ColAbstractDlgTemplate() {
  // The red, green and blue radios must keep this order, since the index of the checked one
  // selects the channel. The range edits can't be walked by counting up from the first: 1080 and
  // 1081 are the red pair, but 1082 is the extract button and green starts at 1083. The tab order
  // takes minimum then maximum, channel by channel. The statistics text spans y 157 to 175,
  // exactly where the pointed-level text begins, and that one ends at 184 of 186, so a taller line
  // needs a larger cy.
  static const DialogTemplate dialog = {
      .id = IDD_COL_ABSTRACT,
      .caption = "彩色分割",
      .cx = 342,
      .cy = 186,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kSystemMenu | kCentered,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_STATIC, GroupBox, "直方图", {7, 5, 222, 148}},
              {IDC_COLSEG_RED, AutoRadioButton, "红", {16, 17, 30, 10}, kGroup | kTabStop},
              {IDC_COLSEG_GREEN, AutoRadioButton, "绿", {52, 17, 30, 10}},
              {IDC_COLSEG_BLUE, AutoRadioButton, "蓝", {88, 17, 30, 10}},
              {IDC_COLSEG_PLOT, StaticFrame, "", {15, 31, 206, 94}},
              // Under the histogram's group.
              {IDC_COLSEG_STATISTICS, Text, "", {9, 157, 326, 18}},
              {IDC_COLSEG_POINTED, Text, "", {9, 175, 326, 9}},
              {IDC_STATIC, Text, "二维", {16, 134, 18, 8}},
              {IDC_COLSEG_RED_GREEN, PushButton, "横轴R-纵轴G", {38, 131, 70, 14}, kTabStop},
              {IDC_COLSEG_RED_BLUE, PushButton, "横轴R-纵轴B", {114, 131, 70, 14}, kTabStop},
              {IDC_STATIC, GroupBox, "阀值设定", {235, 5, 100, 82}},
              {IDC_STATIC, Text, "最小", {256, 17, 30, 8}},
              {IDC_STATIC, Text, "最大", {294, 17, 30, 8}},
              {IDC_STATIC, Text, "R", {244, 31, 8, 8}, kNoStyle, IDC_COLSEG_RED_MIN},
              {IDC_COLSEG_RED_MIN,
               Edit,
               "",
               {256, 28, 34, 14},
               kAutoHScroll | kTabStop,
               0,
               "R 最小"},
              {IDC_COLSEG_RED_MAX,
               Edit,
               "",
               {294, 28, 34, 14},
               kAutoHScroll | kTabStop,
               0,
               "R 最大"},
              {IDC_STATIC, Text, "G", {244, 49, 8, 8}, kNoStyle, IDC_COLSEG_GREEN_MIN},
              {IDC_COLSEG_GREEN_MIN,
               Edit,
               "",
               {256, 46, 34, 14},
               kAutoHScroll | kTabStop,
               0,
               "G 最小"},
              {IDC_COLSEG_GREEN_MAX,
               Edit,
               "",
               {294, 46, 34, 14},
               kAutoHScroll | kTabStop,
               0,
               "G 最大"},
              {IDC_STATIC, Text, "B", {244, 67, 8, 8}, kNoStyle, IDC_COLSEG_BLUE_MIN},
              {IDC_COLSEG_BLUE_MIN,
               Edit,
               "",
               {256, 64, 34, 14},
               kAutoHScroll | kTabStop,
               0,
               "B 最小"},
              {IDC_COLSEG_BLUE_MAX,
               Edit,
               "",
               {294, 64, 34, 14},
               kAutoHScroll | kTabStop,
               0,
               "B 最大"},
              {IDC_COLSEG_EXTRACT, PushButton, "抽出", {235, 93, 48, 14}, kTabStop},
              {IDC_COLSEG_ORIGINAL, PushButton, "原图像", {287, 93, 48, 14}, kTabStop},
              {IDCANCEL, PushButton, "关闭", {287, 139, 48, 14}, kTabStop},
          },
      .tabOrder = {IDC_COLSEG_RED, IDC_COLSEG_GREEN, IDC_COLSEG_BLUE, IDC_COLSEG_RED_GREEN,
                   IDC_COLSEG_RED_BLUE, IDC_COLSEG_RED_MIN, IDC_COLSEG_RED_MAX,
                   IDC_COLSEG_GREEN_MIN, IDC_COLSEG_GREEN_MAX, IDC_COLSEG_BLUE_MIN,
                   IDC_COLSEG_BLUE_MAX, IDC_COLSEG_EXTRACT, IDC_COLSEG_ORIGINAL, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
