// Image files dropped onto the main window: each opens in a window of its own (the start window
// takes the first while it shows its banner), a file that cannot be read is told about and gets no
// window, and drags without files are refused.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

QMimeData* FilesData(const QStringList& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

// Drags data over the frame and drops it there, as a file manager does; whether the drag was
// accepted.
bool DragAndDrop(CMainFrame* frame, QMimeData* data) {
  const QPoint at = frame->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  if (enter.isAccepted()) {
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    QCoreApplication::processEvents();
  }
  delete data;
  return enter.isAccepted();
}

QStringList Titles(const CMainFrame* frame) {
  QStringList titles;
  for (const CQUNOView* view : frame->views()) titles << ShownTitle(view->parentWidget());
  return titles;
}

}  // namespace

class FileDropTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void droppedFilesOpenEachInItsOwnWindow() {
    const QString gray = WriteBmp("dropped gray.bmp", GrayBmp(6, 4, Plane(24, 77)));
    const QString colour = WriteBmp("dropped colour.bmp", ColourBmp(5, 3, Plane(45, 200)));
    const QString broken = WriteTempFile("broken.png", "\x89PNG\r\n\x1a\n broken");
    Workspace w;
    MessageRecorder messages;
    QVERIFY(DragAndDrop(w.frame, FilesData({gray, broken, colour})));

    // The start window took the first file; the broken one is told about and has no window.
    QCOMPARE(Titles(w.frame), (QStringList{"dropped gray.bmp", "dropped colour.bmp"}));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().constFirst().contains("broken.png"));
    QCOMPARE(w.frame->activeView()->m_strFileName, QFileInfo(colour).absoluteFilePath());
    QCOMPARE(GetImageType(), kColourImageType);
    QCOMPARE(w.frame->views().first()->m_pImage, Plane(24, 77));

    // With every window showing an image, a dropped file opens a new one.
    QVERIFY(DragAndDrop(w.frame, FilesData({gray})));
    QCOMPARE(Titles(w.frame),
             (QStringList{"dropped gray.bmp", "dropped colour.bmp", "dropped gray.bmp"}));
    QCOMPARE(messages.texts().size(), 1);
  }

  // Text, web addresses and folders are not files to open: the drag is refused.
  void dragsWithoutFilesAreRefused() {
    Workspace w;
    auto* text = new QMimeData;
    text->setText(QStringLiteral("coins.bmp"));
    QVERIFY(!DragAndDrop(w.frame, text));
    auto* web = new QMimeData;
    web->setUrls({QUrl(QStringLiteral("https://example.org/coins.bmp"))});
    QVERIFY(!DragAndDrop(w.frame, web));
    QVERIFY(!DragAndDrop(w.frame, FilesData({TempDir()})));
    QCOMPARE(w.frame->views().size(), 1);
    QVERIFY(!w.view->m_bLoaded);
  }
};

QTEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
