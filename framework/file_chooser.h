// File choosers that tests can replace.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quno::fw {

enum class FileChoice { Open, Save };

struct FileRequest {
  FileChoice choice = FileChoice::Open;
  QString caption;
  QString filter;          // e.g. "位图文件 (*.bmp)"
  QString selectedFilter;  // the entry of filter shown first; empty for the first
  QString defaultSuffix;   // added to a saved name that has none
  QString startPath;
};

// The chosen path, or an empty string when the user cancelled.
QString ChooseFile(QWidget* parent, const FileRequest& request);

using FileHook = std::function<QString(const FileRequest&)>;
void SetFileHook(FileHook hook);

}  // namespace quno::fw
