// The panel "像素计算" for a pixel of each family of operations: pointed at with the mouse, it
// names the step and shows the arithmetic of that pixel, ending in the value the window shows
// there; a picture as opened, or after "原图像", has nothing to compute.
#include <QMouseEvent>
#include <QTableWidget>
#include <QtTest>
#include <functional>

#include "app/explain_window.h"
#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/cabstract_dlg.h"
#include "dialogs/color_dlg.h"
#include "dialogs/differen_dlg.h"
#include "dialogs/distortion_dlg.h"
#include "dialogs/fft_dlg.h"
#include "dialogs/hist_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "res/binary_dlg_template.h"
#include "res/cabstract_dlg_template.h"
#include "res/color_dlg_template.h"
#include "res/differen_dlg_template.h"
#include "res/distortion_dlg_template.h"
#include "res/fft_dlg_template.h"
#include "res/hist_dlg_template.h"
#include "res/hough_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using Setup = std::function<bool(Workspace&)>;

// Builds a setup for a command that opens a modal dialog. The command and the button ids are
// captured by value, because the returned function runs long after this call, when the test body
// fetches its row.
template <class Dialog>
Setup Modal(int command, std::vector<int> buttons) {
  return [command, buttons](Workspace& w) {
    return WorkModal<Dialog>([&] { w.route(command); },
                             [&](Dialog& dlg) {
                               // The buttons are clicked in list order, so a choice has to come
                               // before the button that runs it.
                               for (const int id : buttons) Click(dlg, id);
                             });
  };
}

Setup Otsu() {
  return Modal<CBinaryDlg>(ID_BINARIZE, {IDC_BINARY_OTSU, IDC_BINARY_RUN});
}

// Chains two setups, which are copied into the result so that temporaries can be passed. If the
// first returns false the second is not run, and the whole setup counts as failed.
Setup Then(Setup first, Setup second) {
  return [first, second](Workspace& w) { return first(w) && second(w); };
}

Setup Command(int id) {
  return [id](Workspace& w) { return w.route(id); };
}

// The modeless differential dialog, Prewitt's operator.
bool PrewittEdges(Workspace& w) {
  if (!w.route(ID_DIFFERENTIAL)) return false;
  // The dialog pointer is read from the view only after the command has been routed successfully.
  CDifferenDlg& dlg = *w.view->m_pDifferenDlg;
  Click(dlg, IDC_DIFF_PREWITT);
  Click(dlg, IDC_DIFF_RUN);
  Click(dlg, IDC_DIFF_CLOSE);
  return true;
}

// The modeless Hough dialog's strongest line.
bool StrongestLine(Workspace& w) {
  if (!w.route(ID_HOUGH)) return false;
  CHoughTransDlg& dlg = *w.view->m_pHoughDlg;
  Click(dlg, IDC_HOUGH_GENERAL);
  dlg.DestroyWindow();
  return true;
}

// A binary image with a diagonal line, as a file.
QString LineImage() {
  std::vector<unsigned char> plane(64 * 48, 0);
  // Sets the pixels (10, 4) to (49, 43), so x - y is 6 all along the line. The Hough row points at
  // (20, 14), which is k = 10 and therefore on it.
  for (int k = 0; k < 40; ++k) plane[(k + 4) * 64 + k + 10] = 255;
  return WriteBmp(QStringLiteral("line.bmp"), GrayBmp(64, 48, plane));
}

void PointAt(CQUNOView& view, QPoint pixel) {
  // 1:1 and not scrolled: the viewport point of a pixel is the pixel.
  QWidget* viewport = view.viewport();
  // A move with no button held, so it is pointing and not a drag. sendEvent delivers it before
  // returning, so a caller can check the panel on the next line.
  QMouseEvent move(QEvent::MouseMove, QPointF(pixel), QPointF(viewport->mapToGlobal(pixel)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
}

}  // namespace

// Lets a Setup travel through a QTest data column and QFETCH. The macro has to stand at global
// scope, outside the namespace above.
Q_DECLARE_METATYPE(Setup)

class ExplainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Each row gives an image, the setup that produces a result from it, the pixel to point at, and
  // text fragments that must all occur in the panel's steps.
  void onePixelOfEachFamily_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QStringList>("says");
    const QString camera = QStringLiteral("camera.bmp");
    const QString coins = QStringLiteral("coins.bmp");
    // The explicit Setup(...) is needed here because PrewittEdges is a plain function, and a data
    // row takes only values of exactly the column's type. Modal, Then and Command already return a
    // Setup.
    QTest::newRow("edges: the compass masks") << camera << Setup(PrewittEdges) << QPoint(120, 90)
                                              << QStringList{"M1 = ", "m = max(0, M1 … M8)"};
    QTest::newRow("noise removal: the sorted nine")
        << camera << Command(ID_MEDIAN) << QPoint(60, 60) << QStringList{"九个样本从小到大"};
    QTest::newRow("threshold: Otsu's comparison")
        << coins << Otsu() << QPoint(100, 100) << QStringList{"大津法阈值 107", "阈值 107"};
    QTest::newRow("point transform: the table entry")
        << camera << Modal<CHistDlg>(ID_HISTOGRAM, {IDC_HIST_STRETCH}) << QPoint(30, 40)
        << QStringList{"最小灰度", "表项"};
    QTest::newRow("colour picture: the luminance")
        << QStringLiteral("chelsea.bmp")
        << Modal<CColorDlg>(ID_COLOR_TRANSFORM, {IDC_COLOR_LUMINANCE}) << QPoint(50, 50)
        << QStringList{"Y = 0.3×", "R−Y = 0.7×"};
    QTest::newRow("geometric: source, neighbours and weights")
        << camera << Modal<CDistortionDlg>(ID_GEOMETRIC, {IDC_GEO_ROTATE}) << QPoint(150, 150)
        << QStringList{"源位置", "四个邻点", "权："};
    QTest::newRow("measurement image: the region and its features")
        << coins
        << Then(Otsu(), Modal<CCAbstractDlg>(ID_FEATURE_EXTRACTION, {IDC_ABSTRACT_MEASURE}))
        << QPoint(60, 60) << QStringList{"区域", "面积"};
    // The empty image name makes the test open the file from LineImage instead of a sample.
    QTest::newRow("Hough: the line's equation")
        << QString() << Setup(StrongestLine) << QPoint(20, 14)
        << QStringList{"最强的直线", "|x cos θ + y sin θ|"};
    QTest::newRow("whole image: equalization")
        << coins << Modal<CHistDlg>(ID_HISTOGRAM, {IDC_HIST_EQUALIZE}) << QPoint(70, 80)
        << QStringList{"整幅图像", "每个输出灰度"};
    QTest::newRow("whole image: the spectrum")
        << camera << Modal<CFftDlg>(ID_FOURIER, {IDC_FFT_SPECTRUM}) << QPoint(200, 180)
        << QStringList{"整幅图像", "频率 (u, v)"};
    // Thinning works on the picture that the Otsu threshold leaves, hence the two chained steps.
    QTest::newRow("whole image: thinning") << coins << Then(Otsu(), Command(ID_THINNING))
                                           << QPoint(150, 60) << QStringList{"逐遍", "遍"};
  }

  void onePixelOfEachFamily() {
    QFETCH(QString, image);
    QFETCH(Setup, setup);
    QFETCH(QPoint, pixel);
    QFETCH(QStringList, says);
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(image.isEmpty() ? LineImage() : SamplePath(image)));
    auto* panel = w.frame->findChild<ExplainWindow*>();
    // The panel exists from the start as a hidden child of the frame, so it is found before the
    // command that shows it.
    QVERIFY(panel && panel->isHidden());
    QVERIFY(w.route(ID_VIEW_EXPLAIN));
    QVERIFY(panel->isVisible());
    // The operation runs with the panel already open, and the mouse moves only afterwards, so the
    // text checked belongs to the finished result.
    QVERIFY(setup(w));
    PointAt(*w.view, pixel);
    QVERIFY2(
        panel->heading().endsWith(QStringLiteral("像素 (%1, %2)").arg(pixel.x()).arg(pixel.y())),
        qPrintable(panel->heading()));
    for (const QString& text : says)
      QVERIFY2(panel->steps().contains(text), qPrintable(text + "\n" + panel->steps()));
    PixelValue shown;
    // The expected value is read back from the displayed picture, not written into the rows, so
    // the panel's arithmetic must end in what is really shown.
    QVERIFY(ReadPixel(pixel.x(), pixel.y(), shown));
    // An image type of 8 has one gray value per pixel; any other type is expected to list red,
    // green and blue.
    const QString value = GetImageType() == 8 ? QStringLiteral("结果：%1").arg(shown.gray)
                                              : QStringLiteral("结果：R %1，G %2，B %3")
                                                    .arg(shown.red)
                                                    .arg(shown.green)
                                                    .arg(shown.blue);
    QCOMPARE(panel->value(), value);
  }

  // The neighbourhood of a 3 x 3 operation is shown as a grid; a file as opened, or the picture
  // "原图像" shows again, has no arithmetic.
  void gridAndPicturesWithoutArithmetic() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("camera.bmp")));
    QVERIFY(w.route(ID_VIEW_EXPLAIN));
    auto* panel = w.frame->findChild<ExplainWindow*>();
    // Pointing before any operation must give the explanation that there is none yet, and an empty
    // value.
    PointAt(*w.view, QPoint(10, 10));
    QVERIFY(panel->steps().contains(QStringLiteral("还没有运算")));
    QCOMPARE(panel->value(), QString());
    QVERIFY(w.route(ID_MOVING_AVERAGE));
    PointAt(*w.view, QPoint(10, 11));
    QVERIFY(panel->neighbourhood()->isVisible());
    // The samples come from the file itself, as the store holds the averaged picture by now.
    const std::vector<unsigned char> input = ReadBmp(SamplePath("camera.bmp")).indices;
    // Grid cells are addressed as row, column, and the centre is the pixel pointed at: (10, 11) in
    // a picture 512 wide is index 11 * 512 + 10 = 5642. Cell (0, 0) is its upper left neighbour
    // (9, 10), index 5129.
    QCOMPARE(panel->neighbourhood()->item(1, 1)->text(), QString::number(input[11 * 512 + 10]));
    QCOMPARE(panel->neighbourhood()->item(0, 0)->text(), QString::number(input[10 * 512 + 9]));
    // Undone, the window shows its file again.
    QVERIFY(w.route(ID_EDIT_UNDO));
    // The mouse is not moved after the undo, so the panel has to refresh by itself.
    QVERIFY(panel->steps().contains(QStringLiteral("还没有运算")));
    QVERIFY(!panel->neighbourhood()->isVisible());
    // Modal returns a function, which is called here directly on the workspace. Thresholding and
    // then restoring leads to a different text from that of a freshly opened file.
    QVERIFY(Modal<CBinaryDlg>(ID_BINARIZE, {IDC_BINARY_RUN, IDC_BINARY_RESTORE})(w));
    PointAt(*w.view, QPoint(10, 11));
    QVERIFY2(panel->steps().contains(QStringLiteral("原来的图像")), qPrintable(panel->steps()));
  }
};

QTEST_MAIN(ExplainWindowTest)
#include "explain_window_test.moc"
