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

}  // namespace quno::res
