// Image windows side by side: each keeps its own image and file, draws it while another window is
// active, and its commands, saves and modeless dialogs work on it; its title names the file that
// "保存" writes. A changed window asks before it closes or the program quits. A tiny image still
// gets a usable window; a save into a read-only folder says so, in a message box wide enough for
// a short message.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QtTest>
#include <vector>

#include <sys/stat.h>

#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/differen_dlg.h"
#include "framework/message_box.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/binarization.h"
#include "imaging/differential.h"
#include "operations/planes.h"
#include "res/binary_dlg_template.h"
#include "res/differen_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

QMdiSubWindow* FrameOf(const CQUNOView* view) {
  return qobject_cast<QMdiSubWindow*>(view->parentWidget());
}

QString TitleOf(const CQUNOView* view) {
  return ShownTitle(FrameOf(view));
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

// Where the title bar of frame puts its label and its buttons at the frame's width.
QRect TitleBarPart(const QMdiSubWindow* frame, QStyle::SubControl part) {
  QStyleOptionTitleBar option;
  option.initFrom(frame);
  option.text = ShownTitle(frame);
  option.titleBarFlags = frame->windowFlags();
  option.titleBarState = frame->windowState();
  option.subControls = QStyle::SC_All;
  option.rect = QRect(0, 0, frame->width(),
                      frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
  return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, part, frame);
}

// Restores a folder's permissions when the test ends, however it ends.
struct WritableAgain {
  QString folder;
  ~WritableAgain() { ::chmod(QFile::encodeName(folder).constData(), 0755); }
};

// The message box that text is shown in: its label, inspected while the box runs, then closed.
struct ShownBox {
  int labelWidth = 0;
  int labelHeight = 0;
  int lineHeight = 0;
  int textWidth = 0;
};
ShownBox ShowMessage(const QString& text) {
  ShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label->font());
    shown = {label->width(), label->height(), metrics.height(), metrics.horizontalAdvance(text)};
    box->accept();
  });
  fw::MessageBox(nullptr, text);
  return shown;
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
    QCOMPARE(ShownTitle(w.frame), QStringLiteral("QUNO - text.bmp"));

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

  void closingAChangedWindowAsks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");  // fw::SaveChoice
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("messages");  // the question, then the line of a save that asks a name
    QTest::newRow("取消") << "asked.bmp" << int(fw::SaveChoice::Cancel) << false << false << 1;
    QTest::newRow("不保存") << "asked.bmp" << int(fw::SaveChoice::Discard) << true << false << 1;
    QTest::newRow("保存") << "asked.bmp" << int(fw::SaveChoice::Save) << true << true << 1;
    // "保存" asks for a name, and none is given: nothing is saved, and the window stays.
    QTest::newRow("保存, name cancelled")
        << "asked" << int(fw::SaveChoice::Save) << false << false << 2;
  }

  // Closing a window whose image differs from its file asks whether to save it, and does as told;
  // the window stays open unless the changes were saved or given up.
  void closingAChangedWindowAsks() {
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QFETCH(int, messages);
    const QString path = CopySample("coins.bmp", name);
    const Plane original = GrayOfFile(path);
    Workspace w;
    QVERIFY(w.open(path));
    QVERIFY(w.route(res::ID_MEDIAN));
    const Plane shown = StoreGray();
    MessageRecorder recorder;
    recorder.answerSaveQuestionsWith(fw::SaveChoice(answer));
    FileChooserScript chooser({QString()});
    QPointer<QMdiSubWindow> frame = FrameOf(w.view);
    QVERIFY(w.route(res::ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(recorder.texts().size(), messages);
    QCOMPARE(recorder.texts().constFirst(), QStringLiteral("是否保存对“%1”的更改？").arg(name));
    QCOMPARE(frame.isNull(), closes);
    QCOMPARE(GrayOfFile(path), saved ? shown : original);
    if (!closes) QCOMPARE(TitleOf(w.view), name + "*");
  }

  // A window that shows its file's image closes without a question.
  void closingAnUnchangedWindowAsksNothing() {
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    QVERIFY(w.route(res::ID_MEDIAN));
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    MessageRecorder recorder;
    QPointer<QMdiSubWindow> frame = FrameOf(w.view);
    QVERIFY(w.route(res::ID_FILE_CLOSE));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(recorder.texts(), QStringList());
    QVERIFY(frame.isNull());
  }

  // Quitting asks about each changed window, brought to the front; a cancel keeps the program
  // and every window open.
  void quittingAsksAboutEachChangedWindow() {
    Workspace w;
    QVERIFY(w.open(CopySample("coins.bmp", "first.bmp")));
    CQUNOView* first = w.view;
    QVERIFY(w.route(res::ID_MEDIAN));
    OpenInNewWindow(w, SamplePath("camera.bmp"));
    CQUNOView* third = OpenInNewWindow(w, CopySample("text.bmp", "third.bmp"));
    QVERIFY(w.route(res::ID_EROSION));
    Activate(w, first);
    MessageRecorder recorder;
    int asked = 0;
    fw::SetSaveAnswerHook([&](const fw::MessageRequest&) {
      ++asked;
      // In front when asked about: the first is given up, the third keeps the program open.
      return w.frame->activeView() == first ? fw::SaveChoice::Discard : fw::SaveChoice::Cancel;
    });
    QVERIFY(w.route(res::ID_APP_EXIT));
    QCOMPARE(recorder.texts(), QStringList({QStringLiteral("是否保存对“first.bmp”的更改？"),
                                            QStringLiteral("是否保存对“third.bmp”的更改？")}));
    QCOMPARE(asked, 2);
    QVERIFY(w.frame->isVisible());
    QCOMPARE(w.frame->views().size(), 3);
    QCOMPARE(w.frame->activeView(), third);

    fw::SetSaveAnswerHook([](const fw::MessageRequest&) { return fw::SaveChoice::Discard; });
    recorder.clear();
    QVERIFY(w.route(res::ID_APP_EXIT));
    QCOMPARE(recorder.texts().size(), 2);
    QVERIFY(!w.frame->isVisible());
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

  // A tiny image's window keeps its title and buttons in view and the image at its top left; the
  // rest of the view is background. The user cannot make it smaller either.
  void tinyImageKeepsAUsableWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("50 x 40") << QSize(50, 40);
  }
  void tinyImageKeepsAUsableWindow() {
    QFETCH(QSize, size);
    const Plane samples(static_cast<std::size_t>(size.width()) * size.height(), 0);
    const QString path =
        WriteBmp("a_tiny_image.bmp", GrayBmp(size.width(), size.height(), samples));
    Workspace w;
    QVERIFY(w.open(path));
    QMdiSubWindow* frame = FrameOf(w.view);
    const auto check = [&] {
      const QRect label = TitleBarPart(frame, QStyle::SC_TitleBarLabel);
      const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
      QVERIFY2(label.width() >= titleFont.horizontalAdvance(QStringLiteral("a_tiny_image.bmp")),
               qPrintable(QString::number(label.width())));
      const QRect close = TitleBarPart(frame, QStyle::SC_TitleBarCloseButton);
      QVERIFY(!close.isEmpty() && close.left() >= label.right() && close.right() < frame->width());
      QVERIFY(w.view->viewport()->height() >= 2 * w.view->fontMetrics().height());
    };
    check();
    frame->resize(10, 10);
    check();

    const QImage shown = w.view->viewport()->grab().toImage();
    const QColor background = w.view->viewport()->palette().color(QPalette::Base);
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::black));
    if (size.width() < shown.width()) QCOMPARE(shown.pixelColor(size.width(), 0), background);
    if (size.height() < shown.height()) QCOMPARE(shown.pixelColor(0, size.height()), background);
  }

  // A file in a folder that may not be written: the message names the folder as the reason, for
  // "保存" over a writable file and for "另存为" to a new one.
  void readOnlyFolderIsNamed() {
    QVERIFY(QDir(TempDir()).mkpath(QStringLiteral("locked")));
    const QString path = CopySample("text.bmp", "locked/text.bmp");
    const QString folder = QFileInfo(path).absolutePath();
    Workspace w;
    MessageRecorder messages;
    QVERIFY(w.open(path));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    WritableAgain unlock{folder};
    const QString newFile = folder + "/new.bmp";
    QVERIFY(w.route(res::ID_FILE_SAVE));
    {
      FileChooserScript chooser({newFile});
      QVERIFY(w.route(res::ID_FILE_SAVE_AS));
    }
    const QString format = QStringLiteral("无法保存图像文件“%1”：文件夹没有写入权限。");
    QCOMPARE(messages.texts(), QStringList({format.arg(path), format.arg(newFile)}));
    QVERIFY(!QFileInfo::exists(newFile));
    QCOMPARE(TitleOf(w.view), QStringLiteral("text.bmp"));
  }

  // A message box is wide enough for a short message on one line; a long one still wraps within
  // the screen.
  void shortMessagesStayOnOneLine_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("refusal") << QStringLiteral("该命令只能处理灰度图像。");
    QTest::newRow("save failure") << QStringLiteral(
        "无法保存图像文件“/tmp/quno/locked/text.bmp”：文件夹没有写入权限。");
  }
  void shortMessagesStayOnOneLine() {
    QFETCH(QString, text);
    const ShownBox shown = ShowMessage(text);
    QVERIFY(shown.lineHeight > 0);
    QVERIFY2(shown.labelWidth >= shown.textWidth,
             qPrintable(QStringLiteral("%1 < %2").arg(shown.labelWidth).arg(shown.textWidth)));
    QVERIFY(shown.labelHeight < 2 * shown.lineHeight);
  }

  void longMessagesWrapWithinTheScreen() {
    const ShownBox shown = ShowMessage(QString(400, QChar(0x6587)));
    QVERIFY(shown.lineHeight > 0);
    QVERIFY(shown.labelWidth < QGuiApplication::primaryScreen()->availableGeometry().width());
    QVERIFY(shown.labelHeight >= 2 * shown.lineHeight);
  }
};

QTEST_MAIN(ImageWindowsTest)
#include "image_windows_test.moc"
