// "导出处理步骤": the steps of an image window's history, from the image it starts from to the
// image shown (undone steps left out), as a script of steps (operations/step_script.h) that makes
// the shown image again, byte for byte, with quno-cli.
//
// Each step is fed the image it really worked on. A dialog works on the snapshot it took when it
// opened, so that two of its buttons work on one image, and "原图像" shows the snapshot or the
// file again: a step's source is the earlier image that its input is (the same snapshot for every
// step made from it, else the latest image shown before it with the same pixels; the opened file
// is the script's input), or the file a dialog loaded (the compositing foreground). The images
// that File parameters name are their files by full path, the opened file being the input. The
// steps are then run as quno-cli runs them, the files read again from the disk, and every step's
// image compared with the one the window showed: steps that would not make the same pictures are
// refused, naming the step, and never written.
#pragma once

#include <QString>
#include <optional>

#include "operations/step_script.h"
#include "view/image_history.h"

namespace quno {

struct StepExport {
  // Why the steps cannot be written, naming the step (a sentence for the user); the rest is then
  // empty.
  std::optional<QString> refusal;
  StepScript script;  // each step named as the menu and the button named it, with its choices
  // The opened file when it still holds the image the steps start from: the script's input
  // unless another is given.
  std::optional<QString> input;
};

// The steps done in history, ending in shown (the image shown now, with its file); openedFile is
// the window's file, empty for a window that opened none.
StepExport ExportSteps(const ImageHistory& history, const HistoryImage& shown,
                       const QString& openedFile);

}  // namespace quno
