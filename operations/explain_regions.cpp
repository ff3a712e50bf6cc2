// Explanations of the region pictures: the region a pixel belongs to, its label and its features,
// the feature range that kept or dropped it, and the class that painted it.
#include "imaging/floating_point.h"

#include "imaging/recognition.h"
#include "operations/explain.h"
#include "operations/explain_text.h"

namespace quno {

namespace {

using explain::Builder;
using explain::Num;
using explain::PlaneExplainer;
using explain::Point;

// Measures and, if asked, classifies the whole image once in the constructor; each pixel's
// explanation then only looks up the stored results. The lines follow a fixed order: sample,
// region and features, then what the chosen picture shows.
class RegionsExplainer : public PlaneExplainer {
 public:
  RegionsExplainer(PlaneView in, const RegionPictureParameters& parameters)
      : PlaneExplainer(in), parameters_(parameters) {
    // The original is copied because its view may point into a buffer that lives only as long as
    // the call making this explainer. An absent original leaves original_ empty, which
    // WithOriginal tests.
    if (parameters.original.samples)
      original_.assign(parameters.original.samples,
                       parameters.original.samples + parameters.original.size());
    // Drops the view copied along with the other parameters, so that no pointer into the caller's
    // memory stays behind.
    parameters_.original = {};
    // The measuring works on a copy, which keeps input() as the samples that SampleLine and At
    // report.
    Plane binary = input();
    outcome_ = MeasureRegionsOf(binary.data(), in.xsize, in.ysize, regions_);
    // Classification needs at least one region. If it yields nothing, classification_ stays empty
    // and Classes says so.
    if (parameters.picture == RegionPicture::Classes && regions_.count > 0)
      classification_ = ClassifyRegionsBy(regions_, parameters.feature, parameters.classCount);
  }

 protected:
  Explanation ExplainInside(int x, int y) const override {
    Builder b(Title(), x, y);
    const std::size_t i = static_cast<std::size_t>(y) * xsize() + x;
    // Clearing the frame depends on the pixel's position alone, so this picture is finished before
    // anything about regions is said.
    if (parameters_.picture == RegionPicture::ClearedFrame) {
      b.Line(SampleLine(x, y));
      if (OnTwoPixelFrame(x, y)) return b.Line("在宽两个像素的边框上：清为 0").Gray(0);
      return b.Line("不在边框上：原样").Gray(At(x, y));
    }
    b.WholeImage("区域由整幅图像标号和测量：这里给出本像素所属的区域和它的特征");
    b.Line(SampleLine(x, y));
    // Without labels there is nothing to look up, so this return and the next show the input gray
    // unchanged and come before regions_ is read at a sample.
    if (outcome_ == MeasureOutcome::TooManyRegions)
      return b.Line("区域超过 155 个，不能标号：图像不变").Gray(At(x, y));
    if (outcome_ == MeasureOutcome::OutOfMemory || regions_.count == 0)
      return b.Line("没有区域：图像不变").Gray(At(x, y));
    b.Line("测量前宽两个像素的边框清为 0；共 " + Num(regions_.count) + " 个区域，按 8 连通标号");
    b.Term("区域数", regions_.count, Num(regions_.count));
    const int label = regions_.label[i];
    const int region = RegionOf(label);
    // A pixel in no region is explained by the frame first, because measuring clears the frame and
    // a bright input sample there would otherwise seem to be missing from its region.
    if (region >= 0) {
      b.Line("标号 " + Num(label) + "：区域 " + Num(region));
      FeatureLines(b, region);
    } else if (OnTwoPixelFrame(x, y)) {
      b.Line("在宽两个像素的边框上：清为 0");
    } else {
      b.Line("背景（不属于任何区域）");
    }
    switch (parameters_.picture) {
      case RegionPicture::Measurement:
        return WithOriginal(i, Measurement(b, i, region));
      case RegionPicture::ExtractByArea:
      case RegionPicture::ExtractByCircularity:
        return WithOriginal(i, Extraction(b, label, region));
      case RegionPicture::ClearedFrame:
      case RegionPicture::Classes:
        break;
    }
    // Only the class picture arrives here, as the cleared frame returned earlier; it is shown
    // without the original's gray levels.
    return Classes(b, i, label, region);
  }

 private:
  // With an image file's gray levels inside what the picture keeps ("原图像抽取").
  Explanation WithOriginal(std::size_t i, Explanation picture) const {
    // The picture's own value decides what is kept: 0 stays 0 and any other value gives way to the
    // original's gray. In the measurement picture that includes pixels marked 255 for a centroid
    // or a perimeter.
    if (original_.empty()) return picture;
    if (picture.value.channels[0] == 0) {
      picture.lines.push_back("原图像抽取：不在保留的区域内，0");
    } else {
      picture.lines.push_back("原图像抽取：显示图像文件的灰度 " + Num(original_[i]));
      picture.value = ShownValue::Gray(original_[i]);
    }
    return picture;
  }

  std::string Title() const {
    switch (parameters_.picture) {
      case RegionPicture::ClearedFrame:
        return "清除边框";
      case RegionPicture::Measurement:
        return "测量";
      case RegionPicture::ExtractByArea:
        return "面积提取（" + Num(parameters_.lower) + " 到 " + Num(parameters_.upper) + "）";
      case RegionPicture::ExtractByCircularity:
        return "圆形提取（" + Num(parameters_.lower) + " 到 " + Num(parameters_.upper) + "）";
      case RegionPicture::Classes:
        break;
    }
    return "模式识别（" + Num(parameters_.classCount) + " 类）";
  }

  // Turns a label into an index into the feature arrays, or -1 for background. The first label is
  // region 0, and the upper bound keeps a label beyond the measured count from indexing past them.
  int RegionOf(int label) const {
    const int region = label - kFirstRegionLabel;
    return region >= 0 && region < regions_.count ? region : -1;
  }

  // In an image 6 wide, columns 0, 1, 4 and 5 are on the frame and 2 and 3 are not; with a side of
  // 4 or less every pixel is on it.
  bool OnTwoPixelFrame(int x, int y) const {
    return x < 2 || y < 2 || x >= xsize() - 2 || y >= ysize() - 2;
  }

  void FeatureLines(Builder& b, int r) const {
    b.Line("面积 " + Num(regions_.area[r]) + "，周长 " + Num(regions_.perimeter[r]) +
           "，圆形度 4π × 面积 / 周长² = " + Num(regions_.circularity[r]) + "，重心 " +
           Point(regions_.centroidX[r], regions_.centroidY[r]));
    b.Term("区域", r, Num(r))
        .Term("面积", regions_.area[r], Num(regions_.area[r]))
        .Term("周长", regions_.perimeter[r], Num(regions_.perimeter[r]))
        .Term("圆形度", regions_.circularity[r], Num(regions_.circularity[r]));
  }

  // The region whose centroid mark lies at sample i, or -1.
  int CentroidAt(std::size_t i) const {
    for (int r = 0; r < regions_.count; ++r) {
      // An empty region has no meaningful centroid and is passed over. Where two marks coincide,
      // the lower region index is reported.
      if (regions_.area[r] <= 0) continue;
      const std::size_t mark =
          static_cast<std::size_t>(regions_.centroidY[r]) * xsize() + regions_.centroidX[r];
      if (mark == i) return r;
    }
    return -1;
  }

  Explanation Measurement(Builder& b, std::size_t i, int region) const {
    const int shown = regions_.measured[i];
    // The centroid is tested first because its mark can fall on the region or outside it, as in a
    // ring, and would otherwise be described as a label or a perimeter.
    if (const int r = CentroidAt(i); r >= 0)
      return b.Line("区域 " + Num(r) + " 的重心：标成 255").Gray(shown);
    if (shown == 255 && region < 0) return b.Line("区域外侧的周长路径：标成 255").Gray(shown);
    if (region >= 0) return b.Line("显示区域的标号灰度 " + Num(shown)).Gray(shown);
    return b.Line("显示 " + Num(shown)).Gray(shown);
  }

  Explanation Extraction(Builder& b, int label, int region) const {
    const bool byArea = parameters_.picture == RegionPicture::ExtractByArea;
    if (region < 0) return b.Line("不属于任何区域：0").Gray(0);
    // Both ends of the range count as inside: with limits 100 to 200, areas 100 and 200 are kept
    // and 201 becomes 0. A kept pixel shows its label, not its input gray.
    const float value = byArea ? regions_.area[region] : regions_.circularity[region];
    const bool kept = parameters_.lower <= value && value <= parameters_.upper;
    b.Line(std::string(byArea ? "面积 " : "圆形度 ") + Num(value) + (kept ? " 在 " : " 不在 ") +
           Num(parameters_.lower) + " 到 " + Num(parameters_.upper) + " 之间（含两端）");
    if (kept) return b.Line("保留：显示标号 " + Num(label)).Gray(label);
    return b.Line("不保留：0").Gray(0);
  }

  Explanation Classes(Builder& b, std::size_t i, int label, int region) const {
    const int shown = regions_.measured[i];
    // The caller has already returned when there are no regions, so an empty classification here
    // means that the class count was not accepted; the measured picture is what is shown.
    if (!classification_) {
      return b.Line("分类数 " + Num(parameters_.classCount) + " 不在 0 到区域数之间：不分类")
          .Gray(shown);
    }
    if (region >= 0) {
      const Classification& c = *classification_;
      for (int j = 0; j < c.classCount; ++j) {
        const ClassRecord& record = c.classes[static_cast<std::size_t>(j)];
        // The scan is bounded by the capacity of the member list as well as by the count, so a
        // larger count does not read past the array. A region not found in any list falls through
        // to its measured value.
        for (int m = 0; m < record.memberCount && m < kMaxClassMembers; ++m) {
          if (record.members[m] != region) continue;
          // By the formula written below, class 0 of 4 gets 255 − 1 × 100 / 4 = 230 and class 3
          // gets 255 − 4 × 100 / 4 = 155, so later classes are darker.
          const int gray = ClassGray(j, c.classCount);
          b.Line("区域 " + Num(region) + " 属于分类 " + Num(j) + "（k 均值，" +
                 Num(record.memberCount) + " 个区域）");
          b.Line("分类 " + Num(j) + " 的灰度 255 − (" + Num(j) + " + 1) × 100 / " +
                 Num(c.classCount) + " = " + Num(gray));
          b.Term("分类", j, Num(j));
          return b.Gray(gray);
        }
      }
      b.Line("区域 " + Num(region) + "（标号 " + Num(label) + "）没有分到类：保留测量图像的值");
    }
    return b.Line("显示测量图像的值 " + Num(shown)).Gray(shown);
  }

  RegionPictureParameters parameters_;
  Plane original_;
  RegionMeasurement regions_;
  MeasureOutcome outcome_ = MeasureOutcome::Measured;
  std::optional<Classification> classification_;
};

}  // namespace

ExplainerPointer ExplainRegions(PlaneView in, const RegionPictureParameters& parameters) {
  return std::make_unique<RegionsExplainer>(in, parameters);
}

}  // namespace quno
