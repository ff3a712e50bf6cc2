// Template 316 of the colour transform dialog, with the ids of its controls.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_COLOR = 316;

// "原色表示": the dialog's copy of the image, plane by plane and as a whole.
constexpr int IDC_COLOR_RED = 1046;    // "红(R)"
constexpr int IDC_COLOR_GREEN = 1047;  // "绿(G)"
constexpr int IDC_COLOR_BLUE = 1048;   // "蓝(B)"
constexpr int IDC_COLOR_RGB = 1062;    // "彩色(RGB)"

// "各种变换表示": pictures of the luminance / colour-difference model.
constexpr int IDC_COLOR_LUMINANCE = 1049;   // "亮度(Y)"
constexpr int IDC_COLOR_RED_DIFF = 1050;    // "色差(R-Y)"
constexpr int IDC_COLOR_BLUE_DIFF = 1052;   // "色差(B-Y)"
constexpr int IDC_COLOR_SATURATION = 1051;  // "彩度图像"
constexpr int IDC_COLOR_HUE = 1053;         // "色相图像"

// "基准色": the reference colour of the hue picture, as integers.
constexpr int IDC_COLOR_REF_RED = 1054;
constexpr int IDC_COLOR_REF_GREEN = 1055;
constexpr int IDC_COLOR_REF_BLUE = 1056;

// "改变参数": the transformed image and its parameters, as reals.
constexpr int IDC_COLOR_LUM_GAIN = 1058;   // beside "亮度 乘"
constexpr int IDC_COLOR_HUE_SHIFT = 1059;  // beside "色相 加", followed by "度"
constexpr int IDC_COLOR_SAT_GAIN = 1060;   // beside "彩度 乘"
constexpr int IDC_COLOR_TRANSFORM = 1061;  // "变换图像"
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& ColorDlgTemplate();

}  // namespace quno::res
