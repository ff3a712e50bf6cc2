// Files that cannot be opened or written, and commands short of memory: each one is told in a
// message (naming the file, where there is one), and the image store and the view stay exactly as
// they were.
#include <sys/stat.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <functional>
#include <vector>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

QByteArray Bytes(const bmp::Image& image) {
  const std::vector<unsigned char> bytes = bmp::Encode(image);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

void PutU32(QByteArray& bytes, int at, quint32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A valid 8-bit 6 x 4 file: 14-byte file header, 40-byte info header, 256 palette entries, then
// four rows of 8 bytes (6 samples and 2 bytes of padding).
constexpr int kWidthAt = 18, kHeightAt = 22, kCompressionAt = 30, kColorsUsedAt = 46;
constexpr int kOffsetAt = 10, kPixelsAt = 14 + 40 + 1024;

QByteArray GoodGray() {
  Plane samples(24);
  for (int i = 0; i < 24; ++i) samples[i] = static_cast<unsigned char>(i * 10);
  return Bytes(GrayBmp(6, 4, samples));
}

QByteArray Edited(const std::function<void(QByteArray&)>& edit) {
  QByteArray bytes = GoodGray();
  edit(bytes);
  return bytes;
}

// An 8-bit run-length encoded file with the given stream.
QByteArray Rle8(const QByteArray& stream) {
  QByteArray bytes = GoodGray().left(kPixelsAt) + stream;
  PutU32(bytes, kCompressionAt, 1);
  PutU32(bytes, 2, static_cast<quint32>(bytes.size()));
  PutU32(bytes, 34, static_cast<quint32>(stream.size()));
  return bytes;
}

// Where the bad file is: a file with the bytes, a folder, nothing, a FIFO, a link to /dev/zero.
enum class Where { File, Directory, Missing, Fifo, DeviceLink };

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
    const QByteArray good = GoodGray();
    const Case cases[] = {
        {"not a BMP", QByteArray("GIF89a\x01\x00\x01\x00 not a bitmap at all"), Where::File},
        {"empty file", QByteArray(), Where::File},
        {"truncated file header", good.left(10), Where::File},
        {"truncated info header", good.left(30), Where::File},
        {"truncated palette", good.left(600), Where::File},
        {"truncated pixels", good.left(good.size() - 9), Where::File},
        {"truncated colour pixels", Bytes(ColourBmp(5, 5, Plane(75, 9))).chopped(20), Where::File},
        {"absurd dimensions", Edited([](QByteArray& b) {
           PutU32(b, kWidthAt, 0x7FFFFFFF);
           PutU32(b, kHeightAt, 0x7FFFFFFF);
         }),
         Where::File},
        {"wide but one row", Edited([](QByteArray& b) { PutU32(b, kWidthAt, 100000); }),
         Where::File},
        {"zero width", Edited([](QByteArray& b) { PutU32(b, kWidthAt, 0); }), Where::File},
        {"negative width", Edited([](QByteArray& b) { PutU32(b, kWidthAt, 0xFFFFFFFA); }),
         Where::File},
        {"offset past end",
         Edited([](QByteArray& b) { PutU32(b, kOffsetAt, static_cast<quint32>(b.size() + 100)); }),
         Where::File},
        {"offset inside the headers", Edited([](QByteArray& b) { PutU32(b, kOffsetAt, 20); }),
         Where::File},
        {"index past the palette", Edited([](QByteArray& b) { PutU32(b, kColorsUsedAt, 2); }),
         Where::File},
        // A run of 10 samples in a row of 6.
        {"bad RLE: run past the row", Rle8(QByteArray("\x0A\x05\x00\x01", 4)), Where::File},
        // A move below the last row.
        {"bad RLE: delta outside", Rle8(QByteArray("\x00\x02\x01\x09\x00\x01", 6)), Where::File},
        {"bad RLE: stream ends early", Rle8(QByteArray("\x02\x05\x00", 3)), Where::File},
        {"a folder", QByteArray(), Where::Directory, "文件夹"},
        {"a missing file", QByteArray(), Where::Missing, "文件不存在"},
        // Read without bound or blocked for ever, were they read.
        {"a FIFO", QByteArray(), Where::Fifo, "不是普通文件"},
        {"a device", QByteArray(), Where::DeviceLink, "不是普通文件"},
        {"too many pixels",
         Rle8(QByteArray("\x00\x01", 2))
             .replace(kWidthAt, 4, QByteArray("\x01\x20\x00\x00", 4))
             .replace(kHeightAt, 4, QByteArray("\x00\x20\x00\x00", 4)),
         Where::File, "8193 × 8192 像素，超过了 67108864 像素的上限"},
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
    if (where == Where::Fifo) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (where == Where::DeviceLink) QVERIFY(QFile::link("/dev/zero", path));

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
    const QString title = ShownTitle(w.view->parentWidget());

    FileChooserScript chooser({path});
    MessageRecorder messages;
    QVERIFY(w.route(command));
    QCOMPARE(messages.texts().size(), 1);
    const QString message = messages.texts().constFirst();
    QVERIFY2(message.contains("无法保存图像文件"), qPrintable(message));
    QVERIFY2(message.contains(QFileInfo(path).fileName()), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(CaptureStore(), store);
    QCOMPARE(ShownTitle(w.view->parentWidget()), title);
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

  void commandWithoutMemoryChangesNothing_data() {
    QTest::addColumn<QString>("before");  // what the view shows when the command runs
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("opened");  // the file that "打开" opens
    const QString gray = WriteBmp("memory gray.bmp", GrayBmp(6, 5, Plane(30, 40)));
    const QString colour = WriteBmp("memory colour.bmp", ColourBmp(7, 3, Plane(63, 90)));
    for (const char* before : {"gray", "colour", "nothing"}) {
      QTest::addRow("open gray over %s", before) << before << res::ID_FILE_OPEN << gray;
      QTest::addRow("open colour over %s", before) << before << res::ID_FILE_OPEN << colour;
    }
    QTest::newRow("colour to gray") << "colour" << res::ID_COLOR_TO_GRAY << QString();
    QTest::newRow("median") << "gray" << res::ID_MEDIAN << QString();
    QTest::newRow("thinning") << "gray" << res::ID_THINNING << QString();
  }

  // The command runs with a simulated allocation failure at each of its allocations in turn (the
  // store's and the view's): each time the user is told and nothing changes.
  void commandWithoutMemoryChangesNothing() {
    QFETCH(QString, before);
    QFETCH(int, command);
    QFETCH(QString, opened);
    int failures = 0;
    for (;; ++failures) {
      Workspace w;
      if (before == "gray") QVERIFY(w.open(SamplePath("coins.bmp")));
      if (before == "colour") QVERIFY(w.open(SamplePath("chelsea.bmp")));
      const StoreState store = CaptureStore();
      const ViewState view = CaptureView(*w.view);
      const QImage shown = w.view->viewport()->grab().toImage();
      MessageRecorder messages;
      SimulateAllocationFailure(failures);
      if (command == res::ID_FILE_OPEN)
        QVERIFY(w.open(opened));
      else
        QVERIFY(w.route(command));
      if (AllocationFailurePending()) break;  // the command needs fewer allocations
      QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
      QCOMPARE(CaptureStore(), store);
      QCOMPARE(CaptureView(*w.view), view);
      QCOMPARE(w.view->viewport()->grab().toImage(), shown);
    }
    CancelAllocationFailure();
    // Opening a file reads it and decodes it, then the view takes its planes.
    QVERIFY2(failures >= (command == res::ID_FILE_OPEN ? 3 : 1),
             qPrintable(QString::number(failures)));
  }
};

QTEST_MAIN(BadFilesTest)
#include "bad_files_test.moc"
