/*
 * Finds a window's image view by casting its widget, null if another type.
 */
#include "app/child_frame.h"

#include "view/quno_view.h"

namespace quno {

CQUNOView* CChildFrame::view() const {
  return qobject_cast<CQUNOView*>(widget());
}

}  // namespace quno
