/*
 * Decides whether a command may run by turning its check into a rule and holding the image's state
 * against it; the first condition that fails gives the refusal.
 */
#include "view/preconditions.h"

#include "imagestore/imagestore.h"
#include "res/refusals.h"

namespace quno {

namespace {

using namespace res;

struct Rule {
  ImageKind needed;
  const char* notLoaded;  // nullptr: refuse without a word
  const char* wrongType;
};

Rule RuleFor(ImageCheck check) {
  switch (check) {
    case ImageCheck::G1:
      return {ImageKind::Gray, kNoGrayImage, kGrayImagesOnly};
    case ImageCheck::G2:
      return {ImageKind::Gray, nullptr, kGrayImagesOnly};
    case ImageCheck::G3:
      return {ImageKind::Gray, kNoGrayImageYet, kNotAGrayImage};
    case ImageCheck::C1:
      return {ImageKind::Colour, kNoColourImageYet, kNotAColourImage};
    case ImageCheck::C2:
      return {ImageKind::Colour, kNoColourImageYet, nullptr};
    case ImageCheck::None:
      break;
  }
  // Only None gets here, and CheckImage answers that before it asks for a rule.
  return {ImageKind::Gray, nullptr, nullptr};
}

CheckResult Refuse(const char* message) {
  CheckResult result{CheckOutcome::Refuse, std::nullopt};
  // A null text leaves the optional empty: still a refusal, but a silent one.
  if (message) result.message = QString::fromUtf8(message);
  return result;
}

}  // namespace

CheckResult CheckImage(ImageCheck check, bool loaded, int type) {
  if (check == ImageCheck::None) return {};
  const Rule rule = RuleFor(check);
  // Comes before the kind, so G1 without an image gives kNoGrayImage whatever type says.
  if (!loaded) return Refuse(rule.notLoaded);
  if (KindOfImageType(type) != rule.needed) return Refuse(rule.wrongType);
  return {};
}

}  // namespace quno
