// The numbers an operation chose itself, in the words the status bar of its window shows until
// the next command: Otsu's threshold, the regions counted, the class sizes, the Hough line, the
// range a stretch found. Each is the recipe's own result put into words; an empty text means the
// operation chose nothing the user had not typed. UTF-8, no Qt.
#pragma once

#include <string>

#include "imaging/hough.h"
#include "operations/colour.h"
#include "operations/gray.h"
#include "operations/regions.h"

namespace quno {

// The white pixels that voted for a line: those whose truncated |x cos theta + y sin theta| at its
// angle is its rho.
int HoughVotes(PlaneView in, detail::HoughPeak line);
// The smallest and largest saturation of a model, searched from 255 and from 0 as the saturation
// picture searches them.
struct SaturationRange {
  int lowest = 255;
  int highest = 0;
};
SaturationRange SaturationRangeOf(const ColourModel& model);

// "大津法阈值：107"; between thresholds "高阀值取为 150" when the high one was raised.
std::string ChosenByBinarize(const BinarizeParameters& parameters, const BinarizeResult& used);
// "区域数：92"
std::string ChosenByMeasure(const RegionMeasurement& regions);
// "保留区域：12 / 92"
std::string ChosenByExtraction(const RegionMeasurement& regions, ExtractionFeature feature,
                               float lower, float upper);
// "分类的区域数：0 类 40，1 类 52"
std::string ChosenByClassification(const Classification& classification);
// "直线：θ = 90°，ρ = 3，票数 384"
std::string ChosenByHoughLine(PlaneView in, detail::HoughPeak line);
// "过点 (120, 80) 的直线：斜率 0.4948"
std::string ChosenByHoughPoint(int x0, int y0, float slope);
// "扩展亮度范围：最小 12，最大 230"
std::string ChosenByStretch(PlaneView in);
// "均衡化：灰度 255 到 1 各 1024 个像素，其余 256 个为 0"
std::string ChosenByEqualize(PlaneView in);
// "细线化：7 遍，删除 1234 个像素"
std::string ChosenByThinning(const ThinningResult& thinning);
// The same for the thinning of in, run here.
std::string ChosenByThinning(PlaneView in);
// "彩度范围：0 到 193"
std::string ChosenBySaturationPicture(const ColourModel& model);
// "基准色相：113.25°"
std::string ChosenByHuePicture(const HueReference& reference);

}  // namespace quno
