/*
 * Describes the Fourier dialog as constant data: four command buttons, two edits for the radii of
 * a pass band, and a close button that is also the default. The table is built on the first call
 * and shared by reference. Drawing order and tab order are separate lists, so a new control that
 * takes the focus belongs in both.
 */
#include "res/fft_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

// The edits start empty and carry a last string that describes them. The label "到" is tied to the
// outer radius by its last field.
const DialogTemplate& FftDlgTemplate() {
  static const DialogTemplate dialog = {
      .id = IDD_FFT,
      .caption = "傅里叶变换",
      .cx = 211,
      .cy = 106,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kModalFrame | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDCANCEL, DefPushButton, "关闭", {154, 75, 50, 14}, kTabStop},
              {IDC_FFT_ORIGINAL, PushButton, "原图像", {17, 18, 50, 14}, kTabStop},
              {IDC_FFT_SPECTRUM, PushButton, "频率图像", {86, 18, 50, 14}, kTabStop},
              {IDC_FFT_FILTERED, PushButton, "滤波后图像", {154, 17, 50, 14}, kTabStop},
              {IDC_FFT_BAND_SPECTRUM, PushButton, "表示", {18, 77, 50, 14}, kTabStop},
              {IDC_FFT_BAND_LOW,
               Edit,
               "",
               {18, 53, 48, 14},
               kAutoHScroll | kTabStop,
               0,
               "通过域带 内半径（从）"},
              {IDC_FFT_BAND_HIGH,
               Edit,
               "",
               {87, 54, 48, 14},
               kAutoHScroll | kTabStop,
               0,
               "通过域带 外半径（到）"},
              {IDC_STATIC, GroupBox, "通过域带", {14, 42, 129, 57}},
              {IDC_STATIC, Text, "到", {68, 56, 10, 8}, kNoStyle, IDC_FFT_BAND_HIGH},
          },
      .tabOrder = {IDC_FFT_ORIGINAL, IDC_FFT_SPECTRUM, IDC_FFT_FILTERED, IDC_FFT_BAND_LOW,
                   IDC_FFT_BAND_HIGH, IDC_FFT_BAND_SPECTRUM, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
