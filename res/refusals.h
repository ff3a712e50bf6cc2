// What the image commands and their dialogs tell the user when no image is shown or the shown
// image is not of the kind the command works on.
#pragma once

namespace quno::res {

inline constexpr char kNoGrayImage[] = "请读入灰度图像。";
inline constexpr char kGrayImagesOnly[] = "该命令只能处理灰度图像。";
inline constexpr char kNoGrayImageYet[] = "请预先读入灰度图像。";
inline constexpr char kNotAGrayImage[] = "请读入一幅灰度图象。";
inline constexpr char kNotASquareImage[] = "请读入一幅长和宽相等的灰度图象。";
inline constexpr char kNoColourImageYet[] = "请预先读入彩色图像。";
inline constexpr char kNotAColourImage[] = "请读入一幅彩色图象。";

// What the shape dialogs say when an image holds more regions than the labels can number, when a
// class count is out of its range (%1: the number of measured regions), and when the image file
// has changed its size since it was opened, so that its samples no longer match the regions.
inline constexpr char kTooManyRegions[] = "Error! too many labels.";
inline constexpr char kClassCountOutOfRange[] = "分类数应在 0 到 %1 之间。";
inline constexpr char kImageFileResized[] = "图像文件的大小已改变，无法抽取原图像。";
// The compositing dialog, of an image it loaded itself and of a pair it cannot lay over each other.
inline constexpr char kLoadAColourImage[] = "请读入彩色图像。";
inline constexpr char kLoadTwoImagesOfOneSize[] = "请读入两副大小相同的图像。";

}  // namespace quno::res
