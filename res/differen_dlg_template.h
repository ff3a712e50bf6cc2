// Template 313: the modeless differential dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_DIFFERENTIAL = 313;

constexpr int IDC_DIFF_RESTORE = 1023;  // "原图像"
constexpr int IDC_DIFF_GAIN = 1024;     // edit "输出像素倍数"
constexpr int IDC_DIFF_FIRST = 1025;    // radio "一阶微分", first of the method group
constexpr int IDC_DIFF_SECOND = 1026;   // radio "二阶微分"
constexpr int IDC_DIFF_PREWITT = 1027;  // radio "Prewitt法"
constexpr int IDC_DIFF_RUN = 1028;      // default button "执行"
constexpr int IDC_DIFF_CLOSE = 1029;    // "关闭"

const fw::DialogTemplate& DifferenDlgTemplate();

}  // namespace quno::res
