// The application icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace quno::res {

// The application icon (resource 128): a gray ramp with the letter Q, drawn at each size.
QIcon AppIcon();

// The icon drawn at one size, as the desktop's icon theme takes it.
QPixmap AppIconPixmap(int size);

}  // namespace quno::res
