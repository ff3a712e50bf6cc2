/*
 * Puts figures that an operation arrived at by itself into short Chinese sentences. Some functions
 * format a result struct handed to them; others take the input plane or colour model and work the
 * figure out again, with a helper here or an imaging routine. Inputs are read and never changed,
 * and nothing is kept between calls.
 */
#include "operations/chosen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/colour_transform.h"
#include "imaging/thinning.h"
#include "operations/explain_text.h"

namespace quno {

using explain::Num;

std::string ChosenByBinarize(const BinarizeParameters& parameters, const BinarizeResult& used) {
  if (parameters.method == BinarizationMethod::Otsu) return "大津法阈值：" + Num(used.low);
  // Compared with the typed value: 120 typed and 150 used gives the text, 150 for both falls
  // through to the empty one.
  if (parameters.method == BinarizationMethod::Between && used.high != parameters.high)
    return "高阀值取为 " + Num(used.high);
  return {};
}

std::string ChosenByMeasure(const RegionMeasurement& regions) {
  return "区域数：" + Num(regions.count);
}

std::string ChosenByExtraction(const RegionMeasurement& regions, ExtractionFeature feature,
                               float lower, float upper) {
  const std::vector<float>& values =
      feature == ExtractionFeature::Area ? regions.area : regions.circularity;
  int kept = 0;
  // Both limits are inclusive, and a lower limit above the upper one keeps nothing.
  for (int r = 0; r < regions.count; ++r)
    if (lower <= values[r] && values[r] <= upper) ++kept;
  return "保留区域：" + Num(kept) + " / " + Num(regions.count);
}

std::string ChosenByClassification(const Classification& classification) {
  std::string text = "分类的区域数：";
  for (int j = 0; j < classification.classCount; ++j) {
    if (j > 0) text += "，";
    text += Num(j) + " 类 " + Num(classification.classes[static_cast<std::size_t>(j)].memberCount);
  }
  // With no classes the loop adds nothing, so this completes the sentence.
  if (classification.classCount == 0) text += "没有分类";
  return text;
}

int HoughVotes(PlaneView in, detail::HoughPeak line) {
  // Degrees to radians with pi rounded to a float, as the transform converts them.
  const double radians = line.theta * 3.1415927410125732 / 180.0;
  const double cos = std::cos(radians);
  const double sin = std::sin(radians);
  int votes = 0;
  for (int y = 0; y < in.ysize; ++y) {
    for (int x = 0; x < in.xsize; ++x) {
      if (in.samples[static_cast<std::size_t>(y) * in.xsize + x] != 255) continue;
      // Truncation after fabs means -3.7 and 3.2 both vote for rho 3, while rho 0 collects
      // everything strictly between -1 and 1.
      if (static_cast<int>(std::fabs(x * cos + y * sin)) == line.rho) ++votes;
    }
  }
  return votes;
}

// A model without samples leaves the starting values, lowest 255 and highest 0.
SaturationRange SaturationRangeOf(const ColourModel& model) {
  SaturationRange range;
  for (const int s : model.sat) {
    range.lowest = std::min(range.lowest, s);
    range.highest = std::max(range.highest, s);
  }
  return range;
}

std::string ChosenByHoughLine(PlaneView in, detail::HoughPeak line) {
  const int votes = HoughVotes(in, line);
  return "直线：θ = " + Num(line.theta) + "°，ρ = " + Num(line.rho) + "，票数 " + Num(votes);
}

std::string ChosenByHoughPoint(int x0, int y0, float slope) {
  // The comparison is exact: 9999 itself marks a vertical line, 9998.5 prints as an ordinary
  // slope.
  return "过点 " + explain::Point(x0, y0) + " 的直线：斜率 " + Num(slope) +
         (slope == 9999.0f ? "（竖直）" : "");
}

std::string ChosenByStretch(PlaneView in) {
  const LevelRange range = LevelRangeOf(in);
  return "扩展亮度范围：最小 " + Num(range.smallest) + "，最大 " + Num(range.largest);
}

std::string ChosenByEqualize(PlaneView in) {
  const long long count = static_cast<long long>(in.size());
  // The division drops the remainder, which goes to level 0. With 256 levels, 1000 samples give a
  // quota of 3, so levels 255 to 1 take 765 and 235 are left for 0.
  const long long quota = count / kHistogramLevels;
  if (quota == 0) return "均衡化：像素不到 256 个，全部为 0";
  return "均衡化：灰度 255 到 1 各 " + Num(quota) + " 个像素，其余 " + Num(count - 255 * quota) +
         " 个为 0";
}

std::string ChosenByThinning(const ThinningResult& thinning) {
  return "细线化：" + Num(thinning.passes) + " 遍，删除 " + Num(thinning.deleted) + " 个像素";
}

// Runs a whole thinning just for its counts; a caller already holding the result should use the
// other overload.
std::string ChosenByThinning(PlaneView in) {
  return ChosenByThinning(ThinCounting(in));
}

std::string ChosenBySaturationPicture(const ColourModel& model) {
  const auto [lowest, highest] = SaturationRangeOf(model);
  if (lowest == highest) return "彩度处处为 " + Num(lowest) + "：无从扩展";
  return "彩度范围：" + Num(lowest) + " 到 " + Num(highest);
}

std::string ChosenByHuePicture(const HueReference& reference) {
  // The same narrowing as in HuePicture, so text and picture share one reference hue; components
  // must lie in 0 .. 255, as 256 would wrap to 0.
  const double hue = ReferenceHue(static_cast<unsigned char>(reference.red),
                                  static_cast<unsigned char>(reference.green),
                                  static_cast<unsigned char>(reference.blue));
  return "基准色相：" + Num(hue) + "°";
}

}  // namespace quno
