/*
 * Describes a dialog that loads a foreground and a background image and selects which picture to
 * show: either of them, or a key or composite made by hard or soft thresholds. The order of the
 * controls carries meaning, because neighbouring radio buttons form a group and the index within
 * it is the dialog's choice. The radio buttons start disabled, while the load buttons and the
 * threshold edits do not.
 */
#include "res/synth_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// Counted from 0, the group runs: foreground 0, background 1, soft key 2, soft composite 3, soft
// composite without border 4, hard key 5. The hard box is drawn above the soft one, yet its key
// comes last, so sorting the entries by position would change what an index means. The tab order
// does follow the picture, hard before soft, and can be changed without touching the indices.
const DialogTemplate& SynthDlgTemplate() {
  // The edits carry a full description as their last string, because "阀值" labels both the hard and
  // the soft thresholds and does not tell them apart.
  static const DialogTemplate dialog = {
      .id = IDD_SYNTH,
      .caption = "图像合成",
      .cx = 300,
      .cy = 178,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kSystemMenu | kCentered,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_STATIC, GroupBox, "读入图像", {7, 7, 82, 62}},
              {IDC_SYNTH_LOAD_FORE, PushButton, "前景图像", {18, 24, 60, 14}, kGroup | kTabStop},
              {IDC_SYNTH_LOAD_BACK, PushButton, "背景图像", {18, 46, 60, 14}, kTabStop},
              {IDC_STATIC, GroupBox, "图像表示", {97, 7, 196, 164}},
              // The radios of one group run back to back, whatever box each sits in.
              {IDC_SYNTH_SHOW_FORE,
               AutoRadioButton,
               "前景图像",
               {108, 21, 64, 10},
               kGroup | kTabStop | kDisabled},
              {IDC_SYNTH_SHOW_BACK, AutoRadioButton, "背景图像", {180, 21, 64, 10}, kDisabled},
              {IDC_SYNTH_SOFT_KEY, AutoRadioButton, "合成键", {113, 104, 50, 10}, kDisabled},
              {IDC_SYNTH_SOFT_COMPOSITE,
               AutoRadioButton,
               "合成图像",
               {113, 140, 64, 10},
               kDisabled},
              {IDC_SYNTH_SOFT_NO_BORDER,
               AutoRadioButton,
               "合成图像(去除边界)",
               {113, 153, 110, 10},
               kDisabled},
              {IDC_SYNTH_HARD_KEY, AutoRadioButton, "合成键", {113, 51, 50, 10}, kDisabled},
              {IDC_STATIC, GroupBox, "硬合成", {104, 37, 182, 48}},
              // A label with the group style ends the group above, so 1096 stands alone.
              {IDC_STATIC, Text, "阀值", {175, 52, 22, 8}, kGroup, IDC_SYNTH_HARD_THRESHOLD},
              {IDC_SYNTH_HARD_COMPOSITE,
               AutoRadioButton,
               "合成图像",
               {113, 68, 64, 10},
               kTabStop | kDisabled},
              {IDC_SYNTH_HARD_THRESHOLD,
               Edit,
               "",
               {199, 49, 44, 14},
               kAutoHScroll | kTabStop,
               0,
               "硬合成 阀值"},
              {IDC_STATIC, GroupBox, "软合成", {104, 90, 182, 77}},
              {IDC_STATIC, GroupBox, "阀值", {170, 96, 108, 40}},
              {IDC_STATIC, Text, "min", {178, 106, 20, 8}, kNoStyle, IDC_SYNTH_SOFT_MIN},
              {IDC_SYNTH_SOFT_MIN,
               Edit,
               "",
               {178, 116, 44, 14},
               kAutoHScroll | kTabStop,
               0,
               "软合成 阀值 min（下限）"},
              {IDC_STATIC, Text, "max", {228, 106, 20, 8}, kNoStyle, IDC_SYNTH_SOFT_MAX},
              {IDC_SYNTH_SOFT_MAX,
               Edit,
               "",
               {228, 116, 44, 14},
               kAutoHScroll | kTabStop,
               0,
               "软合成 阀值 max（上限）"},
              {IDCANCEL, PushButton, "关闭", {18, 157, 60, 14}, kGroup | kTabStop},
          },
      .tabOrder = {IDC_SYNTH_LOAD_FORE, IDC_SYNTH_LOAD_BACK, IDC_SYNTH_SHOW_FORE,
                   IDC_SYNTH_SHOW_BACK, IDC_SYNTH_HARD_KEY, IDC_SYNTH_HARD_THRESHOLD,
                   IDC_SYNTH_HARD_COMPOSITE, IDC_SYNTH_SOFT_KEY, IDC_SYNTH_SOFT_MIN,
                   IDC_SYNTH_SOFT_MAX, IDC_SYNTH_SOFT_COMPOSITE, IDC_SYNTH_SOFT_NO_BORDER,
                   IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
