#include "res/wavelet_dlg_template.h"

namespace quno::res {

using namespace fw;
using enum ControlKind;

const DialogTemplate& WaveletDlgTemplate() {
  static const DialogTemplate dialog = {
      .id = IDD_WAVELET,
      .caption = "小波变换",
      .cx = 198,
      .cy = 148,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kModalFrame | kSystemMenu,
      .controls =
          {
              // id, kind, text, rectangle (x, y, width, height), style
              {IDCANCEL, PushButton, "关闭", {67, 127, 50, 14}, kTabStop},
              {IDC_STATIC, GroupBox, "高频置零", {109, 33, 71, 86}},
              {IDC_WAVELET_BANDS, PushButton, "小波图像", {20, 35, 54, 16}, kTabStop},
              {IDC_WAVELET_RECONSTRUCT, PushButton, "恢复图像", {20, 61, 54, 16}, kTabStop},
              {IDC_WAVELET_ORIGINAL, PushButton, "原图像", {20, 88, 54, 16}, kTabStop},
              {IDC_WAVELET_ZERO_RIGHT, PushButton, "右侧", {116, 44, 54, 16}, kTabStop},
              {IDC_WAVELET_ZERO_BELOW, PushButton, "下方", {116, 70, 54, 16}, kTabStop},
              {IDC_WAVELET_ZERO_DIAG, PushButton, "对角", {116, 95, 54, 16}, kTabStop},
              {IDC_WAVELET_ZERO_LOW, PushButton, "低频置零", {119, 14, 51, 15}, kTabStop},
          },
      .tabOrder = {IDC_WAVELET_BANDS, IDC_WAVELET_RECONSTRUCT, IDC_WAVELET_ORIGINAL,
                   IDC_WAVELET_ZERO_LOW, IDC_WAVELET_ZERO_RIGHT, IDC_WAVELET_ZERO_BELOW,
                   IDC_WAVELET_ZERO_DIAG, IDCANCEL},
  };
  return dialog;
}

}  // namespace quno::res
