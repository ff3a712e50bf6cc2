// Image windows side by side: each keeps its own image and file, draws it while another window is
// active, and its commands, saves and modeless dialogs work on it; its title names the file that
// "保存" writes.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/differen_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/binarization.h"
#include "imaging/differential.h"
#include "res/binary_dlg_template.h"
#include "res/differen_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using Plane = std::vector<unsigned char>;

QMdiSubWindow* FrameOf(const CQUNOView* view) {
  return qobject_cast<QMdiSubWindow*>(view->parentWidget());
}

QString TitleOf(const CQUNOView* view) {
  return FrameOf(view)->windowTitle();
}

void Activate(Workspace& w, CQUNOView* view) {
  w.frame->mdiArea()->setActiveSubWindow(FrameOf(view));
  QCoreApplication::processEvents();
}

// Opens a second image window and the file in it.
CQUNOView* OpenInNewWindow(Workspace& w, const QString& path) {
  if (!w.route(res::ID_FILE_NEW)) return nullptr;
  CQUNOView* view = w.frame->activeView();
  return w.open(path) ? view : nullptr;
}

// Binarizes what the active window shows with the dialog's defaults ("以下", 100).
void Binarize(Workspace& w) {
  WorkModal<CBinaryDlg>([&] { w.route(res::ID_BINARIZE); },
                        [](CBinaryDlg& dlg) {
                          Click(dlg, res::IDC_BINARY_RUN);
                          Click(dlg, fw::IDCANCEL);
                        });
}

Plane BinarizedFile(const QString& path) {
  const bmp::Image file = ReadBmp(path);
  Plane out(file.indices.size());
  Threshold(file.indices.data(), out.data(), file.width, file.height, 100, 0);
  return out;
}

// The gray samples of a gray file (its palette is the gray ramp).
Plane GrayOfFile(const QString& path) {
  return ReadBmp(path).indices;
}

// The window's picture as drawn, at its top left, the size of the image.
QImage Drawn(CQUNOView* view, QSize size) {
  return view->viewport()->grab().toImage().copy(QRect(QPoint(0, 0), size));
}

QImage FilePicture(const QString& path) {
  return QImage(path).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class ImageWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Save as, then the first file opened again: the title follows, and "保存" writes the file the
  // title names, not the one saved as.
  void titleNamesTheFileThatSaveWrites() {
    const QString text = CopySample("text.bmp", "text.bmp");
    const QString copy = QFileInfo(text).absolutePath() + "/text_copy.bmp";
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(text));
    {
      FileChooserScript chooser({copy});
      QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    }
    QCOMPARE(TitleOf(w.view), QStringLiteral("text_copy.bmp"));
    QVERIFY(w.open(text));
    QCOMPARE(TitleOf(w.view), QStringLiteral("text.bmp"));
    QCOMPARE(w.frame->windowTitle(), QStringLiteral("QUNO - text.bmp"));

    Binarize(w);
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(GrayOfFile(text), BinarizedFile(SamplePath("text.bmp")));
    QCOMPARE(GrayOfFile(copy), GrayOfFile(SamplePath("text.bmp")));

    // Saved as another name, the window is titled so and "保存" writes there.
    const QString third = QFileInfo(text).absolutePath() + "/third.bmp";
    {
      FileChooserScript chooser({third});
      QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    }
    QCOMPARE(TitleOf(w.view), QStringLiteral("third.bmp"));
    QCOMPARE(ImageFileName(), third);
  }

  // coins in one window, the astronaut in a second: the first window still shows coins, while
  // inactive and when active again, and binarizes them.
  void eachWindowKeepsItsOwnImage() {
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    CQUNOView* coins = w.view;
    CQUNOView* astronaut = OpenInNewWindow(w, SamplePath("astronaut.bmp"));
    QVERIFY(astronaut && astronaut != coins);
    QCOMPARE(GetImageType(), kColourImageType);
    QCOMPARE(TitleOf(coins), QStringLiteral("coins.bmp"));
    QCOMPARE(Drawn(coins, QSize(384, 303)), FilePicture(SamplePath("coins.bmp")));
    QCOMPARE(Drawn(astronaut, QSize(512, 512)), FilePicture(SamplePath("astronaut.bmp")));

    Activate(w, coins);
    QCOMPARE(w.frame->activeView(), coins);
    QCOMPARE(GetImageType(), kGrayImageType);
    QCOMPARE(ImageFileName(), QFileInfo(SamplePath("coins.bmp")).absoluteFilePath());
    QCOMPARE(StoreGray(), GrayOfFile(SamplePath("coins.bmp")));
    QCOMPARE(Drawn(coins, QSize(384, 303)), FilePicture(SamplePath("coins.bmp")));
    QCOMPARE(Drawn(astronaut, QSize(512, 512)), FilePicture(SamplePath("astronaut.bmp")));

    Binarize(w);
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(StoreGray(), BinarizedFile(SamplePath("coins.bmp")));

    // Back to the astronaut: its colour commands work on it, and coins keep their result.
    Activate(w, astronaut);
    QCOMPARE(GetImageType(), kColourImageType);
    QCOMPARE(ImageFileName(), QFileInfo(SamplePath("astronaut.bmp")).absoluteFilePath());
    QVERIFY(w.route(res::ID_BINARIZE));
    QCOMPARE(messages.texts(), QStringList{"该命令只能处理灰度图像。"});
    Activate(w, coins);
    QCOMPARE(StoreGray(), BinarizedFile(SamplePath("coins.bmp")));
  }

  // "保存" in each window writes that window's image to that window's file.
  void eachWindowSavesItsOwnFile() {
    const QString coinsPath = CopySample("coins.bmp", "coins.bmp");
    const QString cameraPath = CopySample("camera.bmp", "camera.bmp");
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(coinsPath));
    CQUNOView* coins = w.view;
    Binarize(w);
    CQUNOView* camera = OpenInNewWindow(w, cameraPath);
    QVERIFY(camera);
    QVERIFY(w.route(res::ID_FILE_SAVE));
    Activate(w, coins);
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(GrayOfFile(coinsPath), BinarizedFile(SamplePath("coins.bmp")));
    QCOMPARE(GrayOfFile(cameraPath), GrayOfFile(SamplePath("camera.bmp")));
  }

  // The differential dialog of the first window works on that window's image, even while the
  // second window is active; modal dialogs keep their window's image.
  void modelessDialogBelongsToItsWindow() {
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    CQUNOView* coins = w.view;
    QVERIFY(w.route(res::ID_DIFFERENTIAL));
    CDifferenDlg& dlg = *coins->m_pDifferenDlg;
    QVERIFY(dlg.IsWindow());
    CQUNOView* camera = OpenInNewWindow(w, SamplePath("camera.bmp"));
    QVERIFY(camera);

    Click(dlg, res::IDC_DIFF_RUN);
    QCOMPARE(w.frame->activeView(), coins);
    QVERIFY(coins->HoldsCurrentImage());
    const bmp::Image file = ReadBmp(SamplePath("coins.bmp"));
    Plane expected(file.indices.size(), 0);
    FirstOrderDifferential(file.indices.data(), expected.data(), file.width, file.height, 1.0f);
    QCOMPARE(StoreGray(), expected);
    QCOMPARE(Drawn(camera, QSize(512, 512)), FilePicture(SamplePath("camera.bmp")));
    QCOMPARE(messages.texts(), QStringList());
    dlg.DestroyWindow();
  }
};

QTEST_MAIN(ImageWindowsTest)
#include "image_windows_test.moc"
