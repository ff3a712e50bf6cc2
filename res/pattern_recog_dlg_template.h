// Template 324: the pattern recognition dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_PATTERN_RECOG = 324;

constexpr int IDC_PATTERN_MEASURE = 1126;      // "参数测量"
constexpr int IDC_PATTERN_LIST = 1128;         // "显示参数", starts disabled
constexpr int IDC_PATTERN_CLASS_COUNT = 1129;  // edit: number of classes
constexpr int IDC_PATTERN_CLASSIFY = 1127;     // "模式识别", starts disabled
constexpr int IDC_PATTERN_CIRCLE = 1130;       // radio "圆形度", first of the feature group
constexpr int IDC_PATTERN_AREA = 1131;         // radio "面积"
constexpr int IDC_PATTERN_PERIMETER = 1132;    // radio "周长"
constexpr int IDC_PATTERN_CENTROID = 1133;     // radio "重心"
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& PatternRecogDlgTemplate();

}  // namespace quno::res
