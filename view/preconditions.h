// What each image command needs before it runs, and what the user is told when it is missing.
#pragma once

#include <QString>
#include <optional>

namespace quno {

// The image kind a command needs, and which refusals are told.
enum class ImageCheck {
  None,
  G1,  // gray image; both refusals are told
  G2,  // gray image; without an image nothing happens
  G3,  // gray image; told in other words
  C1,  // colour image; both refusals are told
  C2,  // colour image; a gray image is passed over silently
};

enum class CheckOutcome { Run, Refuse };

struct CheckResult {
  CheckOutcome outcome = CheckOutcome::Run;
  // The message to show when refusing, if any.
  std::optional<QString> message;
};

// loaded: an image is shown; type: the store's image type (8 gray, 24 colour).
CheckResult CheckImage(ImageCheck check, bool loaded, int type);

}  // namespace quno
