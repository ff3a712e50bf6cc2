// Template 322: the Fourier dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_FFT = 322;

constexpr int IDC_FFT_ORIGINAL = 1119;       // "原图像"
constexpr int IDC_FFT_SPECTRUM = 1120;       // "频率图像"
constexpr int IDC_FFT_FILTERED = 1121;       // "滤波后图像"
constexpr int IDC_FFT_BAND_SPECTRUM = 1122;  // "表示"
constexpr int IDC_FFT_BAND_LOW = 1123;       // edit, inner radius of the pass band
constexpr int IDC_FFT_BAND_HIGH = 1124;      // edit, outer radius of the pass band
// "关闭" is the cancel button, fw::IDCANCEL, and the default button.

const fw::DialogTemplate& FftDlgTemplate();

}  // namespace quno::res
