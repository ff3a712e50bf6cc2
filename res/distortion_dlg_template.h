// Template 320: the geometric transform dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_DISTORTION = 320;

// Group "放大缩小": three scalings by the magnifications.
constexpr int IDC_GEO_NEAREST = 1100;  // "最近旁法"
constexpr int IDC_GEO_LINEAR = 1101;   // "线行内插法"
constexpr int IDC_GEO_FORWARD = 1102;  // "错误方法"
// Group "线形补间法": the bilinear mappings.
constexpr int IDC_GEO_TRANSLATE = 1103;    // "位移【X，Y】"
constexpr int IDC_GEO_ROTATE = 1104;       // "旋转【Z轴】"
constexpr int IDC_GEO_AFFINE = 1105;       // "仿射变换"
constexpr int IDC_GEO_PERSPECTIVE = 1106;  // "透视变换"
// Group "参数总合": the edits.
constexpr int IDC_GEO_MAG_X = 1107;  // "放大率" X
constexpr int IDC_GEO_MAG_Y = 1108;
constexpr int IDC_GEO_SHIFT_X = 1109;  // "移动量" X
constexpr int IDC_GEO_SHIFT_Y = 1110;
constexpr int IDC_GEO_SHIFT_Z = 1111;
constexpr int IDC_GEO_ROT_X = 1112;  // "旋转（度）" X
constexpr int IDC_GEO_ROT_Y = 1113;
constexpr int IDC_GEO_ROT_Z = 1114;
constexpr int IDC_GEO_VIEWPOINT = 1115;  // "视点位置"
constexpr int IDC_GEO_SCREEN = 1117;     // "屏幕位置"
constexpr int IDC_GEO_ORIGINAL = 1116;   // "原图像", the default button
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& DistortionDlgTemplate();

}  // namespace quno::res
