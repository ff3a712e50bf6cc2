// Template 319: the compositing dialog.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

constexpr int IDD_SYNTH = 319;

constexpr int IDC_SYNTH_LOAD_FORE = 1089;  // "前景图像", loads the foreground
constexpr int IDC_SYNTH_LOAD_BACK = 1090;  // "背景图像", loads the background

// The display radio group, in template order (its index is m_nShow); all start disabled.
constexpr int IDC_SYNTH_SHOW_FORE = 1099;       // "前景图像", first of the group
constexpr int IDC_SYNTH_SHOW_BACK = 1092;       // "背景图像"
constexpr int IDC_SYNTH_SOFT_KEY = 1095;        // "合成键" of "软合成"
constexpr int IDC_SYNTH_SOFT_COMPOSITE = 1100;  // "合成图像" of "软合成"
constexpr int IDC_SYNTH_SOFT_NO_BORDER = 1101;  // "合成图像(去除边界)"
constexpr int IDC_SYNTH_HARD_KEY = 1093;        // "合成键" of "硬合成"
// Alone in a group of its own: checking it clears none of the others.
constexpr int IDC_SYNTH_HARD_COMPOSITE = 1096;  // "合成图像" of "硬合成"

constexpr int IDC_SYNTH_HARD_THRESHOLD = 1094;  // edit beside "阀值"
constexpr int IDC_SYNTH_SOFT_MIN = 1097;        // edit under "min"
constexpr int IDC_SYNTH_SOFT_MAX = 319;         // edit under "max"
// "关闭" is the cancel button, fw::IDCANCEL.

const fw::DialogTemplate& SynthDlgTemplate();

}  // namespace quno::res
