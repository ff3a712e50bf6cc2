/*
 * Looks up the image type and refusal texts that belong to a check, then tests for a shown image
 * before its type, so that without one the type is not judged.
 */
#include "view/preconditions.h"

#include "imagestore/imagestore.h"
#include "res/refusals.h"

namespace quno {

namespace {

using namespace res;

struct Rule {
  int neededType;
  const char* notLoaded;  // nullptr: refuse without a word
  const char* wrongType;
};

Rule RuleFor(ImageCheck check) {
  switch (check) {
    case ImageCheck::G1:
      return {kGrayImageType, kNoGrayImage, kGrayImagesOnly};
    case ImageCheck::G2:
      return {kGrayImageType, nullptr, kGrayImagesOnly};
    case ImageCheck::G3:
      return {kGrayImageType, kNoGrayImageYet, kNotAGrayImage};
    case ImageCheck::C1:
      return {kColourImageType, kNoColourImageYet, kNotAColourImage};
    case ImageCheck::C2:
      return {kColourImageType, kNoColourImageYet, nullptr};
    case ImageCheck::None:
      break;
  }
  // CheckImage answers None before it asks for a rule, so None does not get here from it.
  return {0, nullptr, nullptr};
}

CheckResult Refuse(const char* message) {
  CheckResult result{CheckOutcome::Refuse, std::nullopt};
  // A null text leaves the message unset, which differs from an empty one: C2 on a loaded gray
  // image refuses with no message.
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
