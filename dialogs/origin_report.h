// Where the dialogs and the view's own commands tell how each image they show was made (an
// invocation and the image it worked on, operations/execution.h): the history of the window whose
// image is current keeps it with the step (view/image_history.h). One keeper at a time; without
// one, reports go nowhere.
#pragma once

#include "operations/execution.h"

namespace quno {

class OriginKeeper {
 public:
  virtual void KeepOrigin(ImageOrigin origin) = 0;

 protected:
  ~OriginKeeper() = default;
};

void SetOriginKeeper(OriginKeeper* keeper);
OriginKeeper* GetOriginKeeper();

// Tells the keeper how the image just shown was made.
void ReportOrigin(ImageOrigin origin);

}  // namespace quno
