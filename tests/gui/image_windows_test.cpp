// Image windows: the title names the file that "保存" writes.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/binarization.h"
#include "res/binary_dlg_template.h"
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
};

QTEST_MAIN(ImageWindowsTest)
#include "image_windows_test.moc"
