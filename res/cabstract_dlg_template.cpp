/*
 * Lays out the feature extraction dialog as constant data. The upper part pairs the measuring
 * button with four edits for the extremes of area and circularity. Below it, each extraction
 * button is followed by its upper and lower bound edits, and the last row switches pictures or
 * closes. The edits for the extremes start disabled, while those for the bounds accept input from
 * the start.
 */
#include "res/cabstract_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// A button or edit that the dialog enables once it has something to work with.
constexpr unsigned kTabStopDisabled = kTabStop | kDisabled;

// In each row of edits the left one holds the larger value, the right one the smaller.
const DialogTemplate& CAbstractDlgTemplate() {
  // The label of a measured row names only the left edit as its partner, and the bound edits have
  // a button in place of a label. Each edit therefore carries a descriptive string of its own as
  // the last value, with 0 filling the place before it. The ids don't follow the layout: 1032 and
  // 1035 are the area extremes, with the table button's 1034 between them, so address edits by
  // constant and not by offset. The tab order names the 15 controls that have their own id; the
  // group box and the two labels share IDC_STATIC and are left out.
  static const DialogTemplate dialog = {
      .id = IDD_CABSTRACT,
      .caption = "特征提取",
      .cx = 225,
      .cy = 169,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kModalFrame | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_ABSTRACT_MEASURE, PushButton, "测量", {26, 29, 50, 14}, kTabStop},
              {IDC_ABSTRACT_TABLE, PushButton, "数据表示", {84, 28, 50, 14}, kTabStopDisabled},
              {IDC_STATIC, GroupBox, "参数", {15, 15, 194, 77}, kHidden},
              {IDC_STATIC, Text, "面积", {26, 54, 16, 8}, kNoStyle, IDC_ABSTRACT_AREA_MAX},
              {IDC_ABSTRACT_AREA_MAX, Edit, "", {75, 52, 40, 14}, kTabStopDisabled, 0, "最大面积"},
              {IDC_ABSTRACT_AREA_MIN, Edit, "", {125, 52, 40, 14}, kTabStopDisabled, 0, "最小面积"},
              {IDC_STATIC, Text, "圆形度", {26, 74, 23, 8}, kNoStyle, IDC_ABSTRACT_CIRCLE_MAX},
              {IDC_ABSTRACT_CIRCLE_MAX,
               Edit,
               "",
               {75, 75, 40, 14},
               kTabStopDisabled,
               0,
               "最大圆形度"},
              {IDC_ABSTRACT_CIRCLE_MIN,
               Edit,
               "",
               {125, 74, 40, 14},
               kTabStopDisabled,
               0,
               "最小圆形度"},
              {IDC_ABSTRACT_BY_AREA, PushButton, "面积提取", {26, 108, 50, 14}, kTabStop},
              {IDC_ABSTRACT_AREA_UPPER, Edit, "", {92, 109, 40, 14}, kTabStop, 0, "面积上限"},
              {IDC_ABSTRACT_AREA_LOWER, Edit, "", {142, 109, 40, 14}, kTabStop, 0, "面积下限"},
              {IDC_ABSTRACT_BY_CIRCLE, PushButton, "圆形提取", {26, 126, 50, 14}, kTabStop},
              {IDC_ABSTRACT_CIRCLE_UPPER, Edit, "", {92, 127, 40, 14}, kTabStop, 0, "圆形度上限"},
              {IDC_ABSTRACT_CIRCLE_LOWER, Edit, "", {142, 127, 40, 14}, kTabStop, 0, "圆形度下限"},
              {IDC_ABSTRACT_BINARY, PushButton, "二值图像", {26, 145, 50, 14}, kTabStop},
              {IDC_ABSTRACT_ORIGINAL,
               DefPushButton,
               "原图像抽取",
               {90, 145, 50, 14},
               kTabStopDisabled},
              {IDCANCEL, PushButton, "关闭", {153, 145, 50, 14}, kTabStop},
          },
      .tabOrder = {IDC_ABSTRACT_MEASURE, IDC_ABSTRACT_TABLE, IDC_ABSTRACT_AREA_MAX,
                   IDC_ABSTRACT_AREA_MIN, IDC_ABSTRACT_CIRCLE_MAX, IDC_ABSTRACT_CIRCLE_MIN,
                   IDC_ABSTRACT_BY_AREA, IDC_ABSTRACT_AREA_UPPER, IDC_ABSTRACT_AREA_LOWER,
                   IDC_ABSTRACT_BY_CIRCLE, IDC_ABSTRACT_CIRCLE_UPPER, IDC_ABSTRACT_CIRCLE_LOWER,
                   IDC_ABSTRACT_BINARY, IDC_ABSTRACT_ORIGINAL, IDCANCEL},
  };
  // The object is built on the first call and lives until the program ends, so callers may keep
  // the reference.
  return dialog;
}

}  // namespace quno::res
