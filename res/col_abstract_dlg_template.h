// Template 318 of the colour segmentation dialog, with the ids of its controls.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_COL_ABSTRACT = 318;

// The channel whose histogram is plotted, in template order: the index of the checked button.
constexpr int IDC_COLSEG_RED = 1075;    // "红", first of the group
constexpr int IDC_COLSEG_GREEN = 1076;  // "绿"
constexpr int IDC_COLSEG_BLUE = 1077;   // "蓝"
constexpr int IDC_COLSEG_PLOT = 1088;   // static the channel's histogram is drawn into

// Two-dimensional histograms, after the label "二维".
constexpr int IDC_COLSEG_RED_GREEN = 1078;  // "横轴R-纵轴G"
constexpr int IDC_COLSEG_RED_BLUE = 1079;   // "横轴R-纵轴B"

// "阀值设定": the inclusive range of each channel, as integers.
constexpr int IDC_COLSEG_RED_MIN = 1080;
constexpr int IDC_COLSEG_RED_MAX = 1081;
constexpr int IDC_COLSEG_GREEN_MIN = 1083;
constexpr int IDC_COLSEG_GREEN_MAX = 1084;
constexpr int IDC_COLSEG_BLUE_MIN = 1085;
constexpr int IDC_COLSEG_BLUE_MAX = 1086;

constexpr int IDC_COLSEG_EXTRACT = 1082;   // "抽出"
constexpr int IDC_COLSEG_ORIGINAL = 1087;  // "原图像"
// The statistics of the plotted channel, and the level under the mouse over the plot.
constexpr int IDC_COLSEG_STATISTICS = 1172;
constexpr int IDC_COLSEG_POINTED = 1173;
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& ColAbstractDlgTemplate();

}  // namespace quno::res
