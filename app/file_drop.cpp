/*
 * Turns drags over a widget into calls of a callback. An event filter on the target checks the
 * dragged data with the same test while hovering and on dropping, so the cursor promises only what
 * a drop delivers. The opener is a child of its target and goes with it.
 */
#include "app/file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace quno {

QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) files << url.toLocalFile();
  return files;
}

FileDropOpener::FileDropOpener(QWidget* target, std::function<void(const QString&)> open)
    : QObject(target), open_(std::move(open)) {
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

bool FileDropOpener::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves them.
      auto* drag = static_cast<QDropEvent*>(event);
      if (DroppedFiles(drag->mimeData()).isEmpty()) {
        drag->ignore();
      } else {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList files = DroppedFiles(drop->mimeData());
      // Unconsumed, a drop without local files goes on to the target's own handling.
      if (files.isEmpty()) return false;
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      // The drag source gets its answer first: a message about a file must not keep it waiting.
      for (const QString& file : files) open_(file);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace quno
