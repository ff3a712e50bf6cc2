/*
 * Asks for one path to open or save through a QFileDialog, unless an installed hook answers
 * instead, so callers get a path or an empty string either way.
 */
#include "framework/file_chooser.h"

#include <QFileDialog>

namespace quno::fw {

namespace {

FileHook& Hook() {
  static FileHook hook;
  return hook;
}

}  // namespace

void SetFileHook(FileHook hook) {
  Hook() = std::move(hook);
}

QString ChooseFile(QWidget* parent, const FileRequest& request) {
  if (Hook()) return Hook()(request);
  QFileDialog dialog(parent, request.caption, request.startPath, request.filter);
  if (!request.selectedFilter.isEmpty()) dialog.selectNameFilter(request.selectedFilter);
  if (request.choice == FileChoice::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
  } else {
    // Saving keeps the dialog's default mode, which accepts a name that does not exist yet.
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace quno::fw
