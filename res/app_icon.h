// The application icon.
#pragma once

#include <QIcon>

namespace quno::res {

// The application icon (resource 128): a gray ramp with the letter Q, drawn at each size.
QIcon AppIcon();

}  // namespace quno::res
