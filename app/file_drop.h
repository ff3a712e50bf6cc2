// Files dragged from a file manager onto the main window: the local files among the dropped
// items are handed on one by one, in the order they were dragged.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace quno {

// The local files of a drag, folders left out.
QStringList DroppedFiles(const QMimeData* data);

class FileDropOpener : public QObject {
 public:
  // Makes target accept drops of files and calls open with each dropped one.
  FileDropOpener(QWidget* target, std::function<void(const QString&)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> open_;
};

}  // namespace quno
