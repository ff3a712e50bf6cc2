// Template 9: the binarization dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_BINARY = 9;

constexpr int IDC_BINARY_LOW = 1000;      // edit "低阀值"
constexpr int IDC_BINARY_HIGH = 1001;     // edit "高阀值", starts disabled
constexpr int IDC_BINARY_BELOW = 1002;    // radio "以下", first of the method group
constexpr int IDC_BINARY_ABOVE = 1003;    // radio "以上"
constexpr int IDC_BINARY_BETWEEN = 1004;  // radio "中间"
constexpr int IDC_BINARY_OTSU = 1157;     // radio "大津法"
constexpr int IDC_BINARY_RUN = 1005;      // "二值处理"
constexpr int IDC_BINARY_INVERT = 3;      // "反转"
constexpr int IDC_BINARY_RESTORE = 4;     // "原图像"
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& BinaryDlgTemplate();

}  // namespace quno::res
