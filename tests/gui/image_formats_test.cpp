// Image files other than bitmaps through the workspace: PNG, TIFF and PGM/PPM saved and opened
// again exactly, gray pictures opening as 8-bit gray images, JPEG gray or colour by its content,
// "保存" of a file that cannot hold the result exactly, the question before a JPEG is written,
// formats that are not offered, the file choosers' filters, and files that cannot be read or
// written.
#include <QBuffer>
#include <QMdiSubWindow>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "framework/file_chooser.h"
#include "gui_test_support.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

// Every level and every colour different from its neighbours, so that a lost row, a swapped
// channel or a smoothed sample shows.
Plane Pattern(std::size_t size, int seed) {
  Plane plane(size);
  for (std::size_t i = 0; i < plane.size(); ++i)
    plane[i] = static_cast<unsigned char>((i * 37 + seed * 101 + (i * i) % 13) % 256);
  return plane;
}

constexpr int kWidth = 23, kHeight = 17;

QString GrayFixture() {
  return WriteBmp("gray.bmp", GrayBmp(kWidth, kHeight, Pattern(kWidth * kHeight, 1)));
}

QString ColourFixture() {
  return WriteBmp("colour.bmp", ColourBmp(kWidth, kHeight, Pattern(kWidth * kHeight * 3, 2)));
}

QByteArray Encoded(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, format, 95)) qFatal("cannot encode %s", format);
  return bytes;
}

// A picture of the given format filled by colourOf(x, y).
template <class ColourOf>
QImage Drawn(QImage::Format format, ColourOf colourOf) {
  QImage picture(kWidth, kHeight, format);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture.setPixelColor(x, y, colourOf(x, y));
  return picture;
}

// A GIF of 8-bit indices over a palette of 256 colours, LZW-coded without compression: every
// index is sent as a literal code of 9 bits, with a clear code before the table grows to 10 bits.
QByteArray Gif(int width, int height, const std::vector<QRgb>& palette, const Plane& indices) {
  QByteArray gif("GIF89a");
  const auto put16 = [&gif](int value) { gif.append(char(value & 0xFF)).append(char(value >> 8)); };
  put16(width);
  put16(height);
  gif.append(char(0xF7)).append('\0').append('\0');  // global table of 256 entries
  for (QRgb colour : palette)
    gif.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
  gif.append(',');
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  gif.append('\0').append(char(8));  // no local table; minimum code size 8
  QByteArray codes;
  quint32 bits = 0;
  int count = 0;
  const auto sendCode = [&](int code) {
    bits |= quint32(code) << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8) codes.append(char(bits & 0xFF));
  };
  constexpr int kClear = 256, kEnd = 257;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % 250 == 0) sendCode(kClear);
    sendCode(indices[i]);
  }
  sendCode(kEnd);
  if (count > 0) codes.append(char(bits & 0xFF));
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const QByteArray block = codes.mid(at, 255);
    gif.append(char(block.size())).append(block);
  }
  return gif.append('\0').append(';');
}

QColor GrayAt(int x, int y) {
  const int level = (x * 11 + y * 7) % 256;
  return QColor(level, level, level);
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The gray levels of an image file of any format, as the store reads them.
Plane GrayOfFile(const QString& path) {
  bmp::Image image;
  QString error;
  if (!ReadImageFile(path, image, error)) qFatal("cannot read %s", qPrintable(path));
  return GrayPlaneOf(image);
}

}  // namespace

class ImageFormatsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void saveAndOpenAgainIsExact_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");  // how the saved file starts
    struct Case {
      const char* name;
      const char* magic;
    };
    for (const Case c :
         {Case{"out.png", "\x89PNG"}, Case{"out.tif", "II*"}, Case{"out.tiff", "II*"}}) {
      QTest::addRow("gray %s", c.name) << GrayFixture() << c.name << QByteArray(c.magic);
      QTest::addRow("colour %s", c.name) << ColourFixture() << c.name << QByteArray(c.magic);
    }
    QTest::newRow("gray out.pgm") << GrayFixture() << "out.pgm" << QByteArray("P5");
    QTest::newRow("colour out.ppm") << ColourFixture() << "out.ppm" << QByteArray("P6");
    // A gray image in the colour-only format comes back as the same gray image.
    QTest::newRow("gray out.ppm") << GrayFixture() << "out.ppm" << QByteArray("P6");
  }

  // "另存为" writes the format the name asks for, retitles the window, and opening that file
  // again gives the image as it was, sample for sample and of the same type.
  void saveAndOpenAgainIsExact() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    const QString saved = QDir(TempDir()).filePath(name);
    QFile::remove(saved);
    MessageRecorder messages;
    StoreState before;
    {
      Workspace w;
      QVERIFY(w.open(source));
      before = CaptureStore();
      FileChooserScript chooser({saved});
      QVERIFY(w.route(res::ID_FILE_SAVE_AS));
      QCOMPARE(ShownTitle(w.view->parentWidget()), name);
    }
    QCOMPARE(messages.texts(), QStringList{});
    QVERIFY(Contents(saved).startsWith(magic));

    Workspace again({QStringLiteral("quno"), saved});  // from the command line
    QCOMPARE(messages.texts(), QStringList{});
    StoreState after = CaptureStore();
    QCOMPARE(after.fileName, QFileInfo(saved).absoluteFilePath());
    after.fileName = before.fileName;
    QVERIFY(after == before);
    QCOMPARE(again.view->m_xsize, kWidth);
  }

  void grayPicturesOpenAsGrayImages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ending");
    // Qt keeps these as colour pictures; their pixels are all gray nonetheless.
    QTest::newRow("RGB PNG of grays")
        << Encoded(Drawn(QImage::Format_RGB32, GrayAt), "png") << "png";
    QTest::newRow("16-bit gray PNG")
        << Encoded(Drawn(QImage::Format_Grayscale16, GrayAt), "png") << "png";
    std::vector<QRgb> grays(256);
    for (int level = 0; level < 256; ++level) grays[level] = qRgb(level, level, level);
    Plane levels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) levels[y * kWidth + x] = GrayAt(x, y).red();
    QTest::newRow("GIF of grays") << Gif(kWidth, kHeight, grays, levels) << "gif";
  }

  // All-gray pixels open as an 8-bit gray image with the gray plane, and the gray commands take
  // it: "二值化" opens its dialog instead of refusing.
  void grayPicturesOpenAsGrayImages() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ending);
    const QString path = WriteTempFile(QStringLiteral("gray picture.") + ending, bytes);
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(GetImageType(), kGrayImageType);
    Plane expected(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        expected[y * kWidth + x] = static_cast<unsigned char>(GrayAt(x, y).red());
    QCOMPARE(StoreGray(), expected);
    QCOMPARE(w.view->m_pImage, expected);
    constexpr int kBinarizationDialog = 9;
    QCOMPARE(RunClosingModals([&] { w.route(res::ID_BINARIZE); }), QList<int>{kBinarizationDialog});
    QCOMPARE(messages.texts(), QStringList{});
  }

  void jpegOpensByItsContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::newRow("gray JPEG") << Encoded(Drawn(QImage::Format_Grayscale8, GrayAt), "jpeg")
                               << kGrayImageType;
    QTest::newRow("colour JPEG") << Encoded(Drawn(QImage::Format_RGB32,
                                                  [](int x, int y) {
                                                    return QColor(x * 10, 255 - y * 12, 128);
                                                  }),
                                            "jpeg")
                                 << kColourImageType;
  }

  // JPEG is lossy: the type follows the content; the samples are only near the originals.
  void jpegOpensByItsContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    const QString path = WriteTempFile(QStringLiteral("photo.jpg"), bytes);
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(GetImageType(), type);
    QCOMPARE(QSize(GetXSize(), GetYSize()), QSize(kWidth, kHeight));
    RunClosingModals([&] { w.route(res::ID_BINARIZE); });
    QCOMPARE(messages.texts(), type == kGrayImageType
                                   ? QStringList{}
                                   : QStringList{QStringLiteral("该命令只能处理灰度图像。")});
  }

  void damagedPngChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = Encoded(Drawn(QImage::Format_RGB32, GrayAt), "png");
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QByteArray scrambled = good;
    for (qsizetype i = 60; i < scrambled.size() - 20; ++i) scrambled[i] = char(i * 13);
    QTest::newRow("scrambled pixel data") << scrambled;
    QTest::newRow("header only") << good.left(8);
  }

  // A PNG that cannot be decoded is named in one message; the window keeps what it showed.
  void damagedPngChangesNothing() {
    QFETCH(QByteArray, bytes);
    Workspace w;
    QVERIFY(w.open(ColourFixture()));
    const QString path = WriteTempFile(QStringLiteral("损坏的图像.png"), bytes);
    const StoreState store = CaptureStore();
    const ViewState view = CaptureView(*w.view);
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QCOMPARE(messages.texts().size(), 1);
    const QString message = messages.texts().constFirst();
    QVERIFY2(message.startsWith(QStringLiteral("无法打开图像文件“")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("损坏的图像.png")), qPrintable(message));
    QCOMPARE(CaptureStore(), store);
    QCOMPARE(CaptureView(*w.view), view);
  }

  // PGM holds gray images only: a colour image is not saved as one, and nothing is written.
  void colourIsNotSavedAsPgm() {
    Workspace w;
    QVERIFY(w.open(ColourFixture()));
    const QString title = ShownTitle(w.view->parentWidget());
    const QString target = QDir(TempDir()).filePath("colour.pgm");
    QFile::remove(target);
    MessageRecorder messages;
    FileChooserScript chooser({target});
    QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().constFirst().contains("colour.pgm"));
    QVERIFY(messages.texts().constFirst().contains("PGM"));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(ShownTitle(w.view->parentWidget()), title);
  }

  void saveToAFileThatCannotHoldTheResultAsksForAPngName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    const QString asPng = QStringLiteral("请另存为其他格式（建议 PNG）。");
    QTest::newRow("JPEG")
        << "photo.jpg" << Encoded(Drawn(QImage::Format_Grayscale8, GrayAt), "jpeg")
        << QStringLiteral("JPEG 是有损格式，保存到“photo.jpg”的图像将与显示的不同，") + asPng;
    std::vector<QRgb> grays(256);
    for (int level = 0; level < 256; ++level) grays[level] = qRgb(level, level, level);
    QTest::newRow("GIF") << "anim.gif" << Gif(kWidth, kHeight, grays, Pattern(kWidth * kHeight, 3))
                         << QStringLiteral(
                                "QUNO 不能写入 GIF 文件，显示的图像不能保存到“anim.gif”，") +
                                asPng;
    QTest::newRow("no ending") << "picture" << Contents(GrayFixture())
                               << QStringLiteral("“picture”的扩展名不是 QUNO 能保存的格式，") +
                                      asPng;
  }

  // "保存" writes exactly what is shown: a file whose format cannot hold the result is left as it
  // is, and after one line saying why the chooser proposes the same folder and name as PNG. Once
  // saved there, "保存" writes the PNG without asking.
  void saveToAFileThatCannotHoldTheResultAsksForAPngName() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const QString path = WriteTempFile(name, bytes);
    const QString proposed = QDir(TempDir()).filePath(QFileInfo(name).completeBaseName() + ".png");
    QFile::remove(proposed);
    Workspace w;
    QVERIFY(w.open(path));
    QVERIFY(w.route(res::ID_MEDIAN));
    const StoreState shown = CaptureStore();
    MessageRecorder messages;
    QList<fw::FileRequest> requests;
    QStringList answers{QString(), proposed};
    fw::SetFileHook([&](const fw::FileRequest& request) {
      requests.append(request);
      return answers.takeFirst();
    });

    QVERIFY(w.route(res::ID_FILE_SAVE));  // the chooser cancelled: nothing written
    QCOMPARE(messages.texts(), QStringList{why});
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].startPath, proposed);
    QCOMPARE(requests[0].selectedFilter, QStringLiteral("PNG 图像 (*.png)"));
    QVERIFY(!QFileInfo::exists(proposed));
    QCOMPARE(ShownTitle(w.view->parentWidget()), name + "*");

    messages.clear();
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QCOMPARE(messages.texts(), QStringList{why});
    QCOMPARE(Contents(path), bytes);
    QCOMPARE(GrayOfFile(proposed), shown.gray);
    QCOMPARE(ShownTitle(w.view->parentWidget()), QFileInfo(proposed).fileName());

    messages.clear();
    QVERIFY(w.route(res::ID_EROSION));
    QVERIFY(w.route(res::ID_FILE_SAVE));
    fw::SetFileHook(nullptr);
    QCOMPARE(messages.texts(), QStringList{});
    QCOMPARE(requests.size(), 2);
    QCOMPARE(GrayOfFile(proposed), StoreGray());
  }

  // A JPEG name in "另存为" is written only when the user agrees to lose exactness.
  void saveAsJpegAsksFirst() {
    Workspace w;
    QVERIFY(w.open(GrayFixture()));
    const QString target = QDir(TempDir()).filePath("asked.jpg");
    QFile::remove(target);
    const QString question =
        QStringLiteral("JPEG 是有损格式，保存的图像将与显示的不同。是否继续？");
    MessageRecorder messages;
    FileChooserScript chooser({target, target});
    QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    QCOMPARE(messages.texts(), QStringList{question});
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(ShownTitle(w.view->parentWidget()), QStringLiteral("gray.bmp"));

    messages.clear();
    messages.answerQuestionsWith(true);
    QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    QCOMPARE(messages.texts(), QStringList{question});
    QVERIFY(Contents(target).startsWith("\xFF\xD8"));
    QCOMPARE(ShownTitle(w.view->parentWidget()), QStringLiteral("asked.jpg"));
  }

  // Only the offered formats are decoded: an icon file named as a PNG is refused by its contents
  // before any reader runs, and the window keeps what it showed.
  void otherFormatsAreRefused() {
    Workspace w;
    QVERIFY(w.open(ColourFixture()));
    const QString path = WriteTempFile(
        QStringLiteral("looks_like.png"),
        Encoded(
            Drawn(QImage::Format_RGB32, [](int x, int y) { return QColor(x * 10, y * 12, 90); }),
            "icns"));
    const StoreState store = CaptureStore();
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("无法打开图像文件“%1”：不支持的图像格式。")
                             .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(CaptureStore(), store);
  }

  // The choosers list the formats: opening shows every image file at first, saving a bitmap.
  void choosersListTheFormats() {
    Workspace w;
    QVERIFY(w.open(GrayFixture()));
    QList<fw::FileRequest> requests;
    fw::SetFileHook([&](const fw::FileRequest& request) {
      requests.append(request);
      return QString();
    });
    w.route(res::ID_FILE_OPEN);
    w.route(res::ID_FILE_SAVE_AS);
    fw::SetFileHook(nullptr);
    QCOMPARE(requests.size(), 2);
    const QStringList open = requests[0].filter.split(";;");
    QCOMPARE(open.first(),
             QStringLiteral("图像文件 (*.bmp *.png *.tif *.tiff *.jpg *.jpeg *.pgm *.ppm *.gif)"));
    QCOMPARE(open.last(), QStringLiteral("所有文件 (*)"));
    const QStringList save = requests[1].filter.split(";;");
    QCOMPARE(save.first(), QStringLiteral("位图文件 (*.bmp)"));
    for (const char* pattern : {"(*.png)", "(*.tif *.tiff)", "(*.jpg *.jpeg)", "(*.pgm *.ppm)"})
      QVERIFY2(requests[1].filter.contains(pattern), pattern);
  }
};

QTEST_MAIN(ImageFormatsTest)
#include "image_formats_test.moc"
