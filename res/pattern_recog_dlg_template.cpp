/*
 * Describes a dialog with buttons to measure, list and classify, an edit for the class count and
 * four radio buttons for the feature to classify by. Listing and classifying start disabled, while
 * measuring and the count are available at once. The table is built on the first call and shared
 * by reference.
 */
#include "res/pattern_recog_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// A button or edit that the dialog enables once it has something to work with.
constexpr unsigned kTabStopDisabled = kTabStop | kDisabled;

// kGroup opens the radio group at "圆形度", and kGroup on the close button ends it, so the four radio
// buttons must stay between these two. The tab order visits the features before the class count,
// unlike the list of controls.
const DialogTemplate& PatternRecogDlgTemplate() {
  static const DialogTemplate dialog = {
      .id = IDD_PATTERN_RECOG,
      .caption = "模式识别",
      .cx = 222,
      .cy = 148,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kModalFrame | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_PATTERN_MEASURE, PushButton, "参数测量", {25, 32, 56, 18}, kTabStop},
              {IDC_PATTERN_LIST, PushButton, "显示参数", {91, 32, 56, 18}, kTabStopDisabled},
              {IDC_STATIC, Text, "分类数", {94, 66, 27, 12}, kNoStyle, IDC_PATTERN_CLASS_COUNT},
              {IDC_PATTERN_CLASS_COUNT, Edit, "", {93, 80, 53, 17}, kAutoHScroll | kTabStop},
              {IDC_PATTERN_CLASSIFY, PushButton, "模式识别", {25, 81, 56, 18}, kTabStopDisabled},
              {IDC_STATIC, GroupBox, "分类目标", {151, 18, 56, 84}},
              {IDC_PATTERN_CIRCLE, AutoRadioButton, "圆形度", {158, 33, 42, 10}, kGroup | kTabStop},
              {IDC_PATTERN_AREA, AutoRadioButton, "面积", {158, 48, 33, 10}},
              {IDC_PATTERN_PERIMETER, AutoRadioButton, "周长", {158, 65, 33, 10}},
              {IDC_PATTERN_CENTROID, AutoRadioButton, "重心", {158, 82, 33, 10}},
              {IDCANCEL, PushButton, "关闭", {84, 127, 50, 14}, kGroup | kTabStop},
          },
      .tabOrder = {IDC_PATTERN_MEASURE, IDC_PATTERN_LIST, IDC_PATTERN_CIRCLE, IDC_PATTERN_AREA,
                   IDC_PATTERN_PERIMETER, IDC_PATTERN_CENTROID, IDC_PATTERN_CLASS_COUNT,
                   IDC_PATTERN_CLASSIFY, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
