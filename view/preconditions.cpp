#include "view/preconditions.h"

namespace quno {

namespace {

constexpr int kGrayType = 8;
constexpr int kColourType = 24;

struct Rule {
  int neededType;
  const char* notLoaded;  // nullptr: refuse without a word
  const char* wrongType;
};

Rule RuleFor(ImageCheck check) {
  switch (check) {
    case ImageCheck::G1:
      return {kGrayType, "请读入灰度图像。", "该命令只能处理灰度图像。"};
    case ImageCheck::G2:
      return {kGrayType, nullptr, "该命令只能处理灰度图像。"};
    case ImageCheck::G3:
      return {kGrayType, "请预先读入灰度图像。", "请读入一幅灰度图象。"};
    case ImageCheck::C1:
      return {kColourType, "请预先读入彩色图像。", "请读入一幅彩色图象。"};
    case ImageCheck::C2:
      return {kColourType, "请预先读入彩色图像。", nullptr};
    case ImageCheck::None:
      break;
  }
  return {0, nullptr, nullptr};
}

CheckResult Refuse(const char* message) {
  CheckResult result{CheckOutcome::Refuse, std::nullopt};
  if (message) result.message = QString::fromUtf8(message);
  return result;
}

}  // namespace

CheckResult CheckImage(ImageCheck check, bool loaded, int type) {
  if (check == ImageCheck::None) return {};
  const Rule rule = RuleFor(check);
  if (!loaded) return Refuse(rule.notLoaded);
  if (type != rule.neededType) return Refuse(rule.wrongType);
  return {};
}

}  // namespace quno
