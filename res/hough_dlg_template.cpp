/*
 * Describes a small dialog with two Hough commands and a close button as constant data. The style
 * includes kVisible, unlike that of the modal-frame templates.
 */
#include "res/hough_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

const DialogTemplate& HoughDlgTemplate() {
  // Initialised once, on the first call, so the returned reference stays valid for later callers.
  static const DialogTemplate dialog = {
      .id = IDD_HOUGH,
      .caption = "Hough变换",
      .cx = 132,
      .cy = 144,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kVisible | kCentered | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDC_HOUGH_GENERAL, DefPushButton, "一般Hough变换", {29, 39, 82, 14}, kTabStop},
              {IDC_HOUGH_THROUGH_POINT,
               DefPushButton,
               "过已知点Hough变换",
               {29, 57, 82, 14},
               kTabStop},
              {IDCANCEL, PushButton, "关闭", {38, 108, 50, 14}, kTabStop},
          },
      .tabOrder = {IDC_HOUGH_GENERAL, IDC_HOUGH_THROUGH_POINT, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
