// The template of the About box.
#pragma once

#include "framework/dialog_template.h"

namespace quno::res {

const fw::DialogTemplate& AboutDlgTemplate();

}  // namespace quno::res
