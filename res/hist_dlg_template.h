// Template 311 of the histogram dialog, with the ids of its controls.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_HIST = 311;

// The radio group, in template order: the index of the checked button is the dialog's method.
constexpr int IDC_HIST_ORIGINAL = 1006;  // "原数据"
constexpr int IDC_HIST_SMOOTH = 1007;    // "平滑化"
constexpr int IDC_HIST_BRIGHTNESS = 1008;
constexpr int IDC_HIST_STRETCH = 1010;
constexpr int IDC_HIST_EQUALIZE = 1009;

constexpr int IDC_HIST_FACTOR = 1011;  // brightness factor
constexpr int IDC_HIST_IMAGE = 1012;   // "直方图图像", the default button
constexpr int IDC_HIST_PLOT = 1013;    // static the percentage plot is drawn into
constexpr int IDC_HIST_WAIT = 1014;    // static showing the wait message
// The statistics of the image shown, and the level under the mouse over the plot.
constexpr int IDC_HIST_STATISTICS = 1170;
constexpr int IDC_HIST_POINTED = 1171;

const fw::DialogTemplate& HistDlgTemplate();

}  // namespace quno::res
