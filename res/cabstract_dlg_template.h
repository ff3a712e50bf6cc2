// Template 315: the feature extraction dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_CABSTRACT = 315;

constexpr int IDC_ABSTRACT_MEASURE = 1031;       // "测量"
constexpr int IDC_ABSTRACT_TABLE = 1034;         // "数据表示", starts disabled
constexpr int IDC_ABSTRACT_AREA_MAX = 1032;      // edit: largest area, disabled
constexpr int IDC_ABSTRACT_AREA_MIN = 1035;      // edit: smallest area, disabled
constexpr int IDC_ABSTRACT_CIRCLE_MAX = 1036;    // edit: largest circularity, disabled
constexpr int IDC_ABSTRACT_CIRCLE_MIN = 1037;    // edit: smallest circularity, disabled
constexpr int IDC_ABSTRACT_BY_AREA = 1038;       // "面积提取"
constexpr int IDC_ABSTRACT_AREA_UPPER = 1041;    // edit: area upper bound
constexpr int IDC_ABSTRACT_AREA_LOWER = 1042;    // edit: area lower bound
constexpr int IDC_ABSTRACT_BY_CIRCLE = 1039;     // "圆形提取"
constexpr int IDC_ABSTRACT_CIRCLE_UPPER = 1043;  // edit: circularity upper bound
constexpr int IDC_ABSTRACT_CIRCLE_LOWER = 1044;  // edit: circularity lower bound
constexpr int IDC_ABSTRACT_BINARY = 1040;        // "二值图像"
constexpr int IDC_ABSTRACT_ORIGINAL = 1045;      // "原图像抽取", default, starts disabled
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& CAbstractDlgTemplate();

}  // namespace quno::res
