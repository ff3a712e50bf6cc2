// The image store's prompts in the program's windows: its file choosers, its question about an
// alpha channel, and message boxes that say each of its problems in the program's texts.
#pragma once

#include <QString>

#include "imagestore/store_problem.h"

class QWidget;

namespace quno {

// Makes the store ask and tell through the program's file choosers and message boxes.
void InstallStorePrompts();

// The message box text of a problem (empty for none).
QString StoreProblemText(const StoreProblem& problem);

// Tells the user that a command could not have the memory it needs (kOutOfMemoryText), in a box
// over parent or the active window. The store says so itself when its own buffers fail (loading,
// Disp_image, Disp_imageRGB, Color_to_mono, saving); the callers say so for theirs: a working
// plane is sized with TryResizePlane (imagestore/allocation.h) and, when that fails, the command
// calls this and stops, changing nothing.
void ReportOutOfMemory(QWidget* parent = nullptr);

}  // namespace quno
