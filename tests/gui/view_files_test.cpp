// Opening and saving images through the view: planes and sizes after "打开", the same file opened
// again, gray and colour images in turn, images that are neither, colour to gray, and what save and
// save as write.
#include <QMdiSubWindow>
#include <QPrinter>
#include <QScrollBar>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/resource.h"
#include "tests/imagestore/codec/bmp_test_writer.h"
#include "view/printer.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

Plane Pattern(int width, int height, int seed) {
  Plane plane(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < plane.size(); ++i)
    plane[i] = static_cast<unsigned char>((i * 7 + seed * 31) % 256);
  return plane;
}

QMdiSubWindow* FrameOf(const CQUNOView* view) {
  return qobject_cast<QMdiSubWindow*>(view->parentWidget());
}

QString Absolute(const QString& path) {
  return QFileInfo(path).absoluteFilePath();
}

// The screen colour of pixel (x, y) of a decoded file.
QRgb PixelOf(const bmp::Image& image, int x, int y) {
  const std::size_t pixel = static_cast<std::size_t>(y) * image.width + x;
  if (image.bitsPerPixel <= 8) return 0xFF000000u | image.palette[image.indices[pixel]];
  return qRgb(image.rgb[pixel * 3], image.rgb[pixel * 3 + 1], image.rgb[pixel * 3 + 2]);
}

// A 32-bit file with an alpha mask, every pixel another colour and transparency.
QByteArray AlphaBmp(int width, int height) {
  bmp::testing::BmpFile file;
  file.headerSize = bmp::testing::kV5Header;
  file.width = width;
  file.height = height;
  file.bitsPerPixel = 32;
  file.compression = bmp::testing::kBitfields;
  file.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint32_t>(i * 0x1F3D5B79u);
  file.pixels = bmp::testing::PackRows(pixels, width, height, 32, false);
  const std::vector<unsigned char> bytes = bmp::testing::Write(file);
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

}  // namespace

class ViewFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Before any image the window has a 640 x 480 client area, blue with yellow text.
  void startsWithTheBanner() {
    Workspace w;
    QCOMPARE(w.view->viewport()->size(), QSize(640, 480));
    QVERIFY(!w.view->horizontalScrollBar()->isVisible());
    const QImage shown = w.view->viewport()->grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(635, 475), QColor(0, 0, 255));
    int yellow = 0;
    for (int y = 100; y < 380; ++y)
      for (int x = 0; x < 640; ++x) yellow += shown.pixelColor(x, y) == QColor(255, 255, 0);
    QVERIFY(yellow > 100);
  }

  // An image larger than the workspace opens in a window that fits it and scrolls; the scrolled
  // view draws the part of the image at the scroll position.
  void largeImageScrolls() {
    Workspace w;
    w.frame->resize(420, 380);
    QCoreApplication::processEvents();
    QVERIFY(w.open(SamplePath("camera.bmp")));
    CQUNOView& v = *w.view;
    const QSize page = v.viewport()->size();
    QVERIFY(page.width() < 512 && page.height() < 512);
    QCOMPARE(v.horizontalScrollBar()->maximum(), 512 - page.width());
    QCOMPARE(v.verticalScrollBar()->maximum(), 512 - page.height());
    v.horizontalScrollBar()->setValue(100);
    v.verticalScrollBar()->setValue(50);
    const bmp::Image file = ReadBmp(SamplePath("camera.bmp"));
    const QImage shown = v.viewport()->grab().toImage();
    QCOMPARE(shown.pixel(0, 0), PixelOf(file, 100, 50));
    QCOMPARE(shown.pixel(10, 20), PixelOf(file, 110, 70));
    // Scrolled to the end, the last row and column of the image are in view.
    v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
    v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
    const QImage end = v.viewport()->grab().toImage();
    QCOMPARE(end.pixel(page.width() - 1, page.height() - 1), PixelOf(file, 511, 511));
  }

  void openReadsTheImageAndItsPlanes_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("8-bit gray, 384 x 303") << SamplePath("coins.bmp");
    QTest::newRow("24-bit colour, 451 x 300") << SamplePath("chelsea.bmp");
    QTest::newRow("4-bit palette, 21 x 13") << WriteBmp("four.bmp", FourBitBmp(21, 13));
    QTest::newRow("32-bit with alpha, 9 x 4") << WriteTempFile("alpha.bmp", AlphaBmp(9, 4));
  }

  void openReadsTheImageAndItsPlanes() {
    QFETCH(QString, path);
    const bmp::Image file = ReadBmp(path);
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QVERIFY(messages.texts().isEmpty());
    CQUNOView& v = *w.view;
    QVERIFY(v.m_bLoaded);
    QCOMPARE(GetXSize(), file.width);
    QCOMPARE(GetYSize(), file.height);
    QCOMPARE(GetImageType(), file.bitsPerPixel);
    QCOMPARE(v.m_xsize, file.width);
    QCOMPARE(v.m_ysize, file.height);
    QCOMPARE(v.m_strFileName, Absolute(path));
    QCOMPARE(ImageFileName(), Absolute(path));
    QCOMPARE(ShownTitle(FrameOf(&v)), QFileInfo(path).fileName());
    QCOMPARE(w.app->recentFiles().value(0), Absolute(path));

    // Planes only for the image's own type: gray for 8 bits, colour for 24, none otherwise.
    const StoreState store = CaptureStore();
    QCOMPARE(v.m_pImage, file.bitsPerPixel == kGrayImageType ? store.gray : Plane{});
    QCOMPARE(v.m_pRed, file.bitsPerPixel == kColourImageType ? store.red : Plane{});
    QCOMPARE(v.m_pGreen, file.bitsPerPixel == kColourImageType ? store.green : Plane{});
    QCOMPARE(v.m_pBlue, file.bitsPerPixel == kColourImageType ? store.blue : Plane{});

    // The view is fitted to the image and draws it; a tiny image gets the window's minimum size.
    const QSize fitted = v.viewport()->size();
    const QMdiSubWindow* frame = FrameOf(&v);
    QVERIFY(fitted.width() == file.width || frame->width() == frame->minimumWidth());
    QVERIFY(fitted.height() == file.height || frame->height() == frame->minimumHeight());
    QVERIFY(fitted.width() >= file.width && fitted.height() >= file.height);
    const QImage shown = v.viewport()->grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(file.width - 1, 0), QPoint(3, file.height - 1),
                           QPoint(file.width / 2, file.height / 2)})
      QCOMPARE(shown.pixel(p), PixelOf(file, p.x(), p.y()));
  }

  void sameFileAgainRefreshesOnly_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("gray") << false;
    QTest::newRow("colour") << true;
  }

  // The same path in another letter case is the same file: the planes are read again, nothing is
  // resized or recreated. Two files whose names differ in case stand in for one file changed on
  // disk.
  void sameFileAgainRefreshesOnly() {
    QFETCH(bool, colour);
    const auto image = [colour](int seed) {
      return colour ? ColourBmp(20, 10, Pattern(60, 10, seed))
                    : GrayBmp(20, 10, Pattern(20, 10, seed));
    };
    const QString lower = WriteBmp("same.bmp", image(1));
    const QString upper = WriteBmp("SAME.BMP", image(2));
    Workspace w;
    CQUNOView& v = *w.view;
    QVERIFY(w.open(lower));
    // The user has resized the window since.
    FrameOf(&v)->resize(333, 222);
    const QSize viewSize = v.size();

    QVERIFY(w.open(upper));
    const StoreState store = CaptureStore();
    if (colour) {
      QCOMPARE(v.m_pRed, store.red);
      QCOMPARE(v.m_pBlue, store.blue);
      QVERIFY(v.m_pImage.empty());
    } else {
      QCOMPARE(v.m_pImage, store.gray);
      QCOMPARE(v.m_pImage, image(2).indices);
      QVERIFY(v.m_pRed.empty());
    }
    QVERIFY(v.m_bLoaded);
    QCOMPARE(v.m_xsize, 20);
    QCOMPARE(v.m_ysize, 10);
    QCOMPARE(v.m_strFileName, Absolute(lower));
    QCOMPARE(FrameOf(&v)->size(), QSize(333, 222));
    QCOMPARE(v.size(), viewSize);
  }

  // A file opened again under its name whose size has changed on disk is read as a new image.
  void sameNameOtherSizeIsReadAnew() {
    const QString lower = WriteBmp("resized.bmp", GrayBmp(300, 200, Pattern(300, 200, 1)));
    const QString upper = WriteBmp("RESIZED.bmp", GrayBmp(310, 212, Pattern(310, 212, 2)));
    Workspace w;
    CQUNOView& v = *w.view;
    QVERIFY(w.open(lower));
    QVERIFY(w.open(upper));
    QCOMPARE(v.m_xsize, 310);
    QCOMPARE(v.m_ysize, 212);
    QCOMPARE(v.m_pImage, StoreGray());
    QCOMPARE(v.viewport()->size(), QSize(310, 212));
    QVERIFY(w.route(res::ID_MEDIAN));
    QCOMPARE(GetXSize(), 310);
  }

  void colourAfterGrayKeepsTheGrayPlane() {
    Workspace w;
    CQUNOView& v = *w.view;
    QVERIFY(w.open(SamplePath("text.bmp")));
    const Plane gray = v.m_pImage;
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    QCOMPARE(v.m_pImage, gray);
    QCOMPARE(v.m_xsize, 451);
    const StoreState store = CaptureStore();
    QCOMPARE(v.m_pRed, store.red);
    QCOMPARE(v.m_pGreen, store.green);
    QCOMPARE(v.m_pBlue, store.blue);

    // The store says colour, so the gray commands refuse whatever planes the view holds.
    MessageRecorder messages;
    QCOMPARE(RunClosingModals([&] { w.route(res::ID_BINARIZE); }), QList<int>{});
    QVERIFY(w.route(res::ID_THINNING));
    QCOMPARE(messages.texts(),
             QStringList({"该命令只能处理灰度图像。", "该命令只能处理灰度图像。"}));
    QCOMPARE(CaptureStore(), store);

    // And back: a gray image leaves the colour planes as they were.
    const Plane red = v.m_pRed;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    QCOMPARE(v.m_pRed, red);
    QCOMPARE(v.m_pImage, StoreGray());
  }

  void colourToGray() {
    Workspace w;
    CQUNOView& v = *w.view;
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    const StoreState colour = CaptureStore();
    MessageRecorder messages;
    QVERIFY(w.route(res::ID_COLOR_TO_GRAY));
    QVERIFY(messages.texts().isEmpty());
    const StoreState gray = CaptureStore();
    QCOMPARE(gray.type, kGrayImageType);
    QCOMPARE(gray.width, 451);
    QCOMPARE(gray.height, 300);
    QCOMPARE(gray.gray, colour.gray);
    QCOMPARE(v.m_pImage, gray.gray);
    QCOMPARE(v.m_pRed, colour.red);
    QCOMPARE(v.m_pGreen, colour.green);
    QCOMPARE(v.m_pBlue, colour.blue);
    // The image now counts as gray.
    QCOMPARE(RunClosingModals([&] { w.route(res::ID_BINARIZE); }), QList<int>{9});
    QVERIFY(w.route(res::ID_COLOR_TRANSFORM));
    QCOMPARE(messages.texts(), QStringList{"请读入一幅彩色图象。"});

    // Again, on what is now gray: nothing happens and nothing is said.
    messages.clear();
    const Plane plane = v.m_pImage;
    QVERIFY(w.route(res::ID_COLOR_TO_GRAY));
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(CaptureStore(), gray);
    QCOMPARE(v.m_pImage, plane);
  }

  void saveWritesWhatIsShown_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("operation");  // 0: none
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("8-bit sample, save as") << "camera.bmp" << 0 << true;
    QTest::newRow("8-bit sample, save") << "coins.bmp" << 0 << false;
    QTest::newRow("24-bit sample, save as") << "chelsea.bmp" << 0 << true;
    QTest::newRow("24-bit sample, save") << "astronaut.bmp" << 0 << false;
    QTest::newRow("4-bit image, save as") << "four" << 0 << true;
    QTest::newRow("moving average, save") << "coins.bmp" << res::ID_MOVING_AVERAGE << false;
    QTest::newRow("median, save as") << "text.bmp" << res::ID_MEDIAN << true;
    QTest::newRow("colour to gray, save as") << "chelsea.bmp" << res::ID_COLOR_TO_GRAY << true;
    QTest::newRow("colour to gray, save") << "chelsea.bmp" << res::ID_COLOR_TO_GRAY << false;
  }

  // Saving writes the store's image: the file as opened, or the last result shown. The file read
  // back is the shown image, pixel for pixel, with its palette.
  void saveWritesWhatIsShown() {
    QFETCH(QString, source);
    QFETCH(int, operation);
    QFETCH(bool, saveAs);
    const QString opened = source == "four" ? WriteBmp("four.bmp", FourBitBmp(17, 9))
                                            : CopySample(source, "opened.bmp");
    const bmp::Image original = ReadBmp(opened);
    Workspace w;
    QVERIFY(w.open(opened));
    if (operation) QVERIFY(w.route(operation));
    const StoreState shown = CaptureStore();

    const QString target = QDir(TempDir()).filePath("saved.bmp");
    QFile::remove(target);
    FileChooserScript chooser({target});
    MessageRecorder messages;
    QVERIFY(w.route(saveAs ? res::ID_FILE_SAVE_AS : res::ID_FILE_SAVE));
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(chooser.asked(), saveAs ? 1 : 0);
    const QString written = saveAs ? target : opened;

    const bmp::Image saved = ReadBmp(written);
    if (!operation) {
      QVERIFY(saved == original);
    } else {
      QCOMPARE(saved.bitsPerPixel, 8);
      QCOMPARE(saved.width, shown.width);
      QCOMPARE(saved.height, shown.height);
      QCOMPARE(saved.indices, shown.gray);
      QCOMPARE(saved.palette, GrayBmp(1, 1, {0}).palette);
      QVERIFY(saved.indices != ReadBmp(SamplePath(source)).indices);
    }
    // Saving shows nothing new and keeps the view as it was.
    QCOMPARE(CaptureStore().gray, shown.gray);
    if (saveAs) {
      QCOMPARE(ImageFileName(), Absolute(target));
      QCOMPARE(ShownTitle(FrameOf(w.view)), QStringLiteral("saved.bmp"));
    }
  }

  // After save as, save writes to the new name and leaves the opened file alone.
  void saveAfterSaveAsWritesTheNewFile() {
    const QString opened = CopySample("coins.bmp", "first.bmp");
    const bmp::Image original = ReadBmp(opened);
    const QString target = QDir(TempDir()).filePath("second.bmp");
    Workspace w;
    QVERIFY(w.open(opened));
    {
      FileChooserScript chooser({target});
      QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    }
    QVERIFY(w.route(res::ID_EROSION));
    FileChooserScript chooser;
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QCOMPARE(chooser.asked(), 0);
    QCOMPARE(ReadBmp(target).indices, StoreGray());
    QVERIFY(ReadBmp(opened) == original);
  }

  void saveWithoutAnImageDoesNothing_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("storeHasImage");
    QTest::newRow("save") << res::ID_FILE_SAVE << false;
    QTest::newRow("save as") << res::ID_FILE_SAVE_AS << false;
    // The view shows the banner even if the store holds an image.
    QTest::newRow("save, image only in the store") << res::ID_FILE_SAVE << true;
    QTest::newRow("save as, image only in the store") << res::ID_FILE_SAVE_AS << true;
  }

  void saveWithoutAnImageDoesNothing() {
    QFETCH(int, command);
    QFETCH(bool, storeHasImage);
    Workspace w;
    const QString stored = WriteBmp("stored.bmp", GrayBmp(4, 4, Pattern(4, 4, 1)));
    if (storeHasImage) QVERIFY(Load_original_image(stored));
    const QByteArray storedBytes = [&] {
      QFile file(stored);
      file.open(QIODevice::ReadOnly);
      return file.readAll();
    }();
    const QString target = QDir(TempDir()).filePath("never.bmp");
    QFile::remove(target);
    FileChooserScript chooser({target});
    MessageRecorder messages;
    QVERIFY(w.route(command));
    QCOMPARE(chooser.asked(), 0);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!QFile::exists(target));
    QFile file(stored);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), storedBytes);
  }

  void cancelledOpenChangesNothing() {
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    const StoreState store = CaptureStore();
    const Plane plane = w.view->m_pImage;
    FileChooserScript chooser({QString()});
    MessageRecorder messages;
    QVERIFY(w.route(res::ID_FILE_OPEN));
    QCOMPARE(chooser.asked(), 1);
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(CaptureStore(), store);
    QCOMPARE(w.view->m_pImage, plane);
    QCOMPARE(w.view->m_xsize, 384);
  }

  // Printing draws what the view shows onto the page: to a PDF file here, as to any printer.
  void printDirectWritesThePage() {
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    const QString pdf = QDir(TempDir()).filePath("coins.pdf");
    SharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    SharedPrinter().setOutputFileName(pdf);
    QVERIFY(w.route(res::ID_FILE_PRINT_DIRECT));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
    QVERIFY(file.size() > 10000);  // the image is in it, not only an empty page
  }
};

QTEST_MAIN(ViewFilesTest)
#include "view_files_test.moc"
