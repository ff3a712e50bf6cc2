// Template 321: the modeless Hough dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_HOUGH = 321;

constexpr int IDC_HOUGH_THROUGH_POINT = 1118;  // default button "过已知点Hough变换"
constexpr int IDC_HOUGH_GENERAL = 1119;        // default button "一般Hough变换"
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& HoughDlgTemplate();

}  // namespace quno::res
