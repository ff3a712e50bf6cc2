// Files that cannot be opened or written: each one is told in a message naming the file, and the
// image store and the view stay exactly as they were.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using Plane = std::vector<unsigned char>;

QByteArray Bytes(const bmp::Image& image) {
  const std::vector<unsigned char> bytes = bmp::Encode(image);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// A valid 8-bit 6 x 4 file.
QByteArray GoodGray() {
  Plane samples(24);
  for (int i = 0; i < 24; ++i) samples[i] = static_cast<unsigned char>(i * 10);
  return Bytes(GrayBmp(6, 4, samples));
}

enum class Where { File, Directory, Missing };

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

Q_DECLARE_METATYPE(Where)

class BadFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void badFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Where>("where");
    QTest::addColumn<QString>("before");  // what the view shows when the bad file is chosen
    QTest::addColumn<QString>("reason");  // part of the message, where the file system says why
    struct Case {
      const char* name;
      QByteArray bytes;
      Where where;
      const char* reason = "";
    };
    // Every reason the decoder gives is pinned by the codec's own table; here one file it refuses
    // at once and one it refuses only at its pixels stand for them all, beside what the file
    // system refuses.
    const QByteArray good = GoodGray();
    const Case cases[] = {
        {"not a BMP", QByteArray("GIF89a\x01\x00\x01\x00 not a bitmap at all"), Where::File},
        {"truncated pixels", good.left(good.size() - 9), Where::File},
        {"a folder", QByteArray(), Where::Directory, "文件夹"},
        {"a missing file", QByteArray(), Where::Missing, "文件不存在"},
    };
    for (const Case& c : cases)
      for (const char* before : {"gray", "colour", "nothing"})
        QTest::addRow("%s, over %s", c.name, before)
            << c.bytes << c.where << QString(before) << QString::fromUtf8(c.reason);
  }

  void badFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(Where, where);
    QFETCH(QString, before);
    QFETCH(QString, reason);
    Workspace w;
    if (before == "gray")
      QVERIFY(w.open(WriteBmp("good gray.bmp", GrayBmp(10, 7, Plane(70, 99)))));
    else if (before == "colour")
      QVERIFY(w.open(SamplePath("chelsea.bmp")));

    const QString name =
        QStringLiteral("坏的图像 %1.bmp").arg(QTest::currentDataTag()).replace(',', ' ');
    const QString path = QDir(TempDir()).filePath(name);
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (where == Where::File) WriteTempFile(name, bytes);
    if (where == Where::Directory) QVERIFY(QDir().mkpath(path));

    const StoreState store = CaptureStore();
    const ViewState view = CaptureView(*w.view);
    const QStringList recent = w.app->recentFiles();
    MessageRecorder messages;
    QVERIFY(w.open(path));

    QCOMPARE(messages.texts().size(), 1);
    const QString message = messages.texts().constFirst();
    QVERIFY2(message.contains("无法打开图像文件"), qPrintable(message));
    QVERIFY2(message.contains(name), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(CaptureStore(), store);
    QCOMPARE(CaptureView(*w.view), view);
    QCOMPARE(w.app->recentFiles(), recent);
    QCOMPARE(w.frame->views().size(), 1);
  }

  // Without an image window, "打开" opens a window only for a file it could read.
  void badFileWithoutAWindowOpensNone() {
    Workspace w;
    w.frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.frame->views().isEmpty());
    const QString path = WriteTempFile("not an image.bmp", "plain text");
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().constFirst().contains("not an image.bmp"));
    QVERIFY(w.frame->views().isEmpty());
    QCOMPARE(GetXSize(), 0);
  }

  void failedSaveKeepsEverything_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("target");  // relative to the temporary folder
    QTest::addColumn<bool>("targetIsFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("save as into a missing folder")
        << res::ID_FILE_SAVE_AS << "no such folder/out.bmp" << false << "文件夹不存在";
    QTest::newRow("save as over a folder")
        << res::ID_FILE_SAVE_AS << "a folder.bmp" << true << "文件夹";
    // The opened file has been replaced by a folder of the same name.
    QTest::newRow("save over a folder") << res::ID_FILE_SAVE << "opened.bmp" << true << "文件夹";
  }

  // Saving where nothing can be written: the user is told, naming the file, and whatever was
  // there stays as it was, as do the store's image and its file name.
  void failedSaveKeepsEverything() {
    QFETCH(int, command);
    QFETCH(QString, target);
    QFETCH(bool, targetIsFolder);
    QFETCH(QString, reason);
    Workspace w;
    const QString opened = CopySample("coins.bmp", "opened.bmp");
    QVERIFY(w.open(opened));
    QVERIFY(w.route(res::ID_MEDIAN));
    const QString path = QDir(TempDir()).filePath(target);
    QDir(QDir(TempDir()).filePath("no such folder")).removeRecursively();
    const QString keep = QDir(path).filePath("keep.txt");
    if (targetIsFolder) {
      QFile::remove(path);
      QVERIFY(QDir().mkpath(path));
      WriteTempFile(QDir(target).filePath("keep.txt"), "kept");
    }
    const StoreState store = CaptureStore();
    const QString title = w.view->parentWidget()->windowTitle();

    FileChooserScript chooser({path});
    MessageRecorder messages;
    QVERIFY(w.route(command));
    QCOMPARE(messages.texts().size(), 1);
    const QString message = messages.texts().constFirst();
    QVERIFY2(message.contains("无法保存图像文件"), qPrintable(message));
    QVERIFY2(message.contains(QFileInfo(path).fileName()), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(CaptureStore(), store);
    QCOMPARE(w.view->parentWidget()->windowTitle(), title);
    if (targetIsFolder) {
      QVERIFY(QFileInfo(path).isDir());
      QCOMPARE(Contents(keep), QByteArray("kept"));
      QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList{"keep.txt"});
    } else {
      QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    }
    // Nothing is left behind next to the target either.
    const QStringList strays = QDir(QFileInfo(path).absolutePath())
                                   .entryList({"*.bmp.*", ".*.bmp*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(strays, QStringList{});
    QDir(path).removeRecursively();
  }
};

QTEST_MAIN(BadFilesTest)
#include "bad_files_test.moc"
