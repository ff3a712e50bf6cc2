// Template 323: the wavelet dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_WAVELET = 323;

constexpr int IDC_WAVELET_BANDS = 1125;        // "小波图像"
constexpr int IDC_WAVELET_RECONSTRUCT = 1126;  // "恢复图像"
constexpr int IDC_WAVELET_ORIGINAL = 1127;     // "原图像"
constexpr int IDC_WAVELET_ZERO_RIGHT = 1128;   // "右侧", in the group "高频置零"
constexpr int IDC_WAVELET_ZERO_BELOW = 1129;   // "下方"
constexpr int IDC_WAVELET_ZERO_DIAG = 1130;    // "对角"
constexpr int IDC_WAVELET_ZERO_LOW = 1161;     // "低频置零"
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& WaveletDlgTemplate();

}  // namespace quno::res
