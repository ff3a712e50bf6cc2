// The geometric transform dialog driven through its controls: each button reaches its operation
// with the dialog's parameters on the image as it was when the dialog opened, the edits exchange in
// their fixed order, "原图像" reads the image file again (also when it changed on disk), and the
// menu command opens the dialog on what is shown. The operations' numbers are the kernel tests'.
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <array>
#include <vector>

#include "dialogs/distortion_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/geometric.h"
#include "operations/planes.h"
#include "res/distortion_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

// The ten parameters in the order in which the dialog exchanges its edits.
enum Param { kScreen, kViewpoint, kMagX, kMagY, kShiftX, kShiftY, kShiftZ, kRotX, kRotY, kRotZ };
using Parameters = std::array<float, 10>;
constexpr std::array<int, 10> kEditOf = {
    IDC_GEO_SCREEN,  IDC_GEO_VIEWPOINT, IDC_GEO_MAG_X, IDC_GEO_MAG_Y, IDC_GEO_SHIFT_X,
    IDC_GEO_SHIFT_Y, IDC_GEO_SHIFT_Z,   IDC_GEO_ROT_X, IDC_GEO_ROT_Y, IDC_GEO_ROT_Z};
constexpr Parameters kDefaults = {10.0f, 50.0f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 10.0f, 10.0f, 10.0f};
// Ten different values: an operation given one parameter for another shows another picture.
constexpr Parameters kTyped = {12.0f, 40.0f, 1.5f, 0.8f, 0.25f, -0.5f, 0.5f, 20.0f, -15.0f, 30.0f};
const char* const kTypedTexts[] = {"12",   "40",  "1.5", "0.8", "0.25",
                                   "-0.5", "0.5", "20",  "-15", "30"};

constexpr int kOperations[] = {IDC_GEO_NEAREST,    IDC_GEO_LINEAR, IDC_GEO_FORWARD,
                               IDC_GEO_TRANSLATE,  IDC_GEO_ROTATE, IDC_GEO_AFFINE,
                               IDC_GEO_PERSPECTIVE};

// The button's transform, in the order of kOperations.
constexpr GeometricOperation kTransforms[] = {
    GeometricOperation::ScaleNearest, GeometricOperation::ScaleLinear,
    GeometricOperation::ScaleForward, GeometricOperation::Translate,
    GeometricOperation::Rotate,       GeometricOperation::Affine,
    GeometricOperation::Perspective};

// What the button's operation makes of in, by the recipe with the dialog's one set of
// parameters. The output starts as neither 0 nor an earlier result: every sample must be written.
Plane Expected(int button, const Parameters& p, const Plane& in, int xsize, int ysize) {
  Plane out(in.size(), 77);
  const GeometricParameters parameters{p[kScreen], p[kViewpoint], p[kMagX], p[kMagY], p[kShiftX],
                                       p[kShiftY], p[kShiftZ],    p[kRotX], p[kRotY], p[kRotZ]};
  const auto index =
      std::find(std::begin(kOperations), std::end(kOperations), button) - std::begin(kOperations);
  Transform(PlaneView(in, xsize, ysize), kTransforms[index], parameters, out.data());
  return out;
}

Parameters MembersOf(const CDistortionDlg& d) {
  return {d.m_fScreen, d.m_fViewpoint, d.m_fMagX, d.m_fMagY, d.m_fShiftX,
          d.m_fShiftY, d.m_fShiftZ,    d.m_fRotX, d.m_fRotY, d.m_fRotZ};
}

// Levels that differ along both axes and are not symmetric about the centre, so that a wrong
// direction, sign or parameter shows.
Plane Pattern(int width, int height, int seed) {
  Plane plane(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      plane[y * width + x] = static_cast<unsigned char>((x * (29 + seed) + y * y * 7 + seed) % 256);
  return plane;
}

constexpr int kWidth = 23;
constexpr int kHeight = 17;

using OpenDistortionDlg = OpenDialog<CDistortionDlg>;

// Presses every operation button of one dialog in turn: each result is the operation on `from`
// with the defaults, whatever the one before it left in the dialog's output.
void PressEveryOperation(CDistortionDlg& dlg, const Plane& from, int width, int height) {
  for (const int button : kOperations) {
    Click(dlg, button);
    QCOMPARE(StoreGray(), Expected(button, kDefaults, from, width, height));
  }
}

// A gray file whose image is loaded into the store and then covered by a shown result, as after an
// earlier operation: the dialog opens on that result.
struct FileUnderAResult {
  QString path;
  Plane file;
  Plane shown;
  FileUnderAResult()
      : path(WriteBmp("geometric.bmp", GrayBmp(kWidth, kHeight, Pattern(kWidth, kHeight, 1)))),
        file(Pattern(kWidth, kHeight, 1)),
        shown(Pattern(kWidth, kHeight, 2)) {
    if (!Load_original_image(path)) qFatal("cannot load %s", qPrintable(path));
    Disp_image(shown.data());
  }
};

}  // namespace

class DistortionDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Every control inside the dialog; the edits show the defaults, each in its own edit.
  void opensWithItsDefaults() {
    QCOMPARE(ControlOutside(DistortionDlgTemplate()), nullptr);
    LoadGrayImage(kWidth, kHeight, Pattern(kWidth, kHeight, 1));
    OpenDistortionDlg d;
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("几何变换"));
    const QStringList shown = {"10", "50", "1.2", "1.2", "1", "1", "1", "10", "10", "10"};
    for (std::size_t k = 0; k < kEditOf.size(); ++k) QCOMPARE(d.text(kEditOf[k]), shown[k]);
    QCOMPARE(MembersOf(d.dlg), kDefaults);
    QVERIFY(qobject_cast<QPushButton*>(d.dlg.GetDlgItem(IDC_GEO_ORIGINAL))->isDefault());
  }

  void everyButtonRunsItsOperation_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("typed");
    for (const int button : kOperations) {
      // For 1101 this is "线行内插法" right after opening: bilinear scaling by 1.2.
      QTest::addRow("%d with the defaults", button) << button << false;
      QTest::addRow("%d with typed parameters", button) << button << true;
    }
  }

  // The result is the operation on the opening image with the dialog's parameters, in the store
  // and asked of the view; pressed again, the same (nothing accumulates).
  void everyButtonRunsItsOperation() {
    QFETCH(int, button);
    QFETCH(bool, typed);
    const Plane opening = Pattern(kWidth, kHeight, 3);
    LoadGrayImage(kWidth, kHeight, opening);
    MessageRecorder messages;
    OpenDistortionDlg d;
    if (typed)
      for (std::size_t k = 0; k < kEditOf.size(); ++k) TypeText(d.dlg, kEditOf[k], kTypedTexts[k]);
    const Parameters parameters = typed ? kTyped : kDefaults;
    const Plane expected = Expected(button, parameters, opening, kWidth, kHeight);
    QVERIFY(expected != opening);

    QTRY_VERIFY(d.view.paints > 0);
    const int paintsBefore = d.view.paints;
    Click(d.dlg, button);
    QCOMPARE(MembersOf(d.dlg), parameters);
    QCOMPARE(StoreGray(), expected);
    QTRY_VERIFY(d.view.paints > paintsBefore);
    Click(d.dlg, button);
    QCOMPARE(StoreGray(), expected);
    QVERIFY(messages.texts().isEmpty());
  }

  void everyButtonOnSmallAndOddSizes_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1 x 1") << 1 << 1;
    QTest::newRow("1 x 9") << 1 << 9;
    QTest::newRow("9 x 1") << 9 << 1;
    QTest::newRow("2 x 2") << 2 << 2;
    QTest::newRow("7 x 5") << 7 << 5;
  }

  void everyButtonOnSmallAndOddSizes() {
    QFETCH(int, width);
    QFETCH(int, height);
    const Plane opening = Pattern(width, height, 4);
    LoadGrayImage(width, height, opening);
    MessageRecorder messages;
    OpenDistortionDlg d;
    PressEveryOperation(d.dlg, opening, width, height);
    QVERIFY(messages.texts().isEmpty());
  }

  void originalShowsTheFileAfterAnyOperation_data() {
    QTest::addColumn<int>("button");
    for (const int button : kOperations) QTest::addRow("after %d", button) << button;
  }

  // "原图像" shows the file's image, not the result the dialog opened on, without reading the
  // edits; the operations then start from the file's image.
  void originalShowsTheFileAfterAnyOperation() {
    QFETCH(int, button);
    const FileUnderAResult f;
    MessageRecorder messages;
    OpenDistortionDlg d;
    QTRY_VERIFY(d.view.paints > 0);
    const int paintsOpen = d.view.paints;
    Click(d.dlg, button);
    QCOMPARE(StoreGray(), Expected(button, kDefaults, f.shown, kWidth, kHeight));
    QTRY_VERIFY(d.view.paints > paintsOpen);
    const int paintsBefore = d.view.paints;
    TypeText(d.dlg, IDC_GEO_MAG_X, "x");
    Click(d.dlg, IDC_GEO_ORIGINAL);
    QCOMPARE(StoreGray(), f.file);
    QTRY_VERIFY(d.view.paints > paintsBefore);
    TypeText(d.dlg, IDC_GEO_MAG_X, "1.2");
    Click(d.dlg, button);
    QCOMPARE(StoreGray(), Expected(button, kDefaults, f.file, kWidth, kHeight));
    QVERIFY(messages.texts().isEmpty());
  }

  void originalFollowsTheFileOnDisk_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("same size") << "same size";
    // Snapshot and result plane follow the file's new size.
    QTest::newRow("smaller") << "11 x 6";
    QTest::newRow("larger") << "40 x 31";
    QTest::newRow("now colour") << "colour";
    QTest::newRow("gone") << "gone";
  }

  void originalFollowsTheFileOnDisk() {
    QFETCH(QString, change);
    const FileUnderAResult f;
    OpenDistortionDlg d;
    Click(d.dlg, IDC_GEO_ROTATE);
    const Plane rotated = StoreGray();

    int width = kWidth;
    int height = kHeight;
    Plane onDisk = Pattern(width, height, 5);
    if (change == "smaller" || change == "larger") {
      width = change == "smaller" ? 11 : 40;
      height = change == "smaller" ? 6 : 31;
      onDisk = Pattern(width, height, 5);
    }
    if (change == "colour")
      WriteBmp("geometric.bmp", ColourBmp(kWidth, kHeight, Pattern(3 * kWidth, kHeight, 6)));
    else if (change == "gone")
      QVERIFY(QFile::remove(f.path));
    else
      WriteBmp("geometric.bmp", GrayBmp(width, height, onDisk));

    MessageRecorder messages;
    Click(d.dlg, IDC_GEO_ORIGINAL);
    if (change == "colour") {
      // Shown as the file is now; no operation takes it.
      QCOMPARE(GetImageType(), kColourImageType);
      const StoreState colour = CaptureStore();
      Click(d.dlg, IDC_GEO_LINEAR);
      QCOMPARE(messages.texts(), QStringList(2, "请读入一幅灰度图象。"));
      QCOMPARE(CaptureStore(), colour);
      return;
    }
    if (change == "gone") {
      // The store says so and keeps the result; the operations keep the opening image.
      const QString path = QFileInfo(f.path).absoluteFilePath();
      QCOMPARE(messages.texts(), QStringList{"无法打开图像文件“" + path + "”：文件不存在。"});
      QCOMPARE(StoreGray(), rotated);
      Click(d.dlg, IDC_GEO_LINEAR);
      QCOMPARE(StoreGray(), Expected(IDC_GEO_LINEAR, kDefaults, f.shown, kWidth, kHeight));
      return;
    }
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(GetXSize(), width);
    QCOMPARE(GetYSize(), height);
    QCOMPARE(StoreGray(), onDisk);
    PressEveryOperation(d.dlg, onDisk, width, height);
    QVERIFY(messages.texts().isEmpty());
  }

  // The exchange stops at the refused edit: those before it in the order 1117, 1115, 1107 .. 1114
  // hold their typed values, it and those after it their previous ones. The perspective mapping,
  // which takes all ten, runs with them.
  void refusedTextRunsWithTheMembersAsTheyAre_data() {
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("text");
    for (int k = 0; k < static_cast<int>(kEditOf.size()); ++k)
      QTest::addRow("%d holds a letter", kEditOf[k]) << k << "a";
    QTest::newRow("1108 empty") << static_cast<int>(kMagY) << "";
  }

  void refusedTextRunsWithTheMembersAsTheyAre() {
    QFETCH(int, refused);
    QFETCH(QString, text);
    const Plane opening = Pattern(kWidth, kHeight, 7);
    LoadGrayImage(kWidth, kHeight, opening);
    MessageRecorder messages;
    OpenDistortionDlg d;
    for (std::size_t k = 0; k < kEditOf.size(); ++k) TypeText(d.dlg, kEditOf[k], kTypedTexts[k]);
    TypeText(d.dlg, kEditOf[refused], text);
    Click(d.dlg, IDC_GEO_PERSPECTIVE);

    QCOMPARE(messages.texts(), QStringList{"请输入一个数字。"});
    Parameters expected = kDefaults;
    for (int k = 0; k < refused; ++k) expected[k] = kTyped[k];
    QCOMPARE(MembersOf(d.dlg), expected);
    QCOMPARE(StoreGray(), Expected(IDC_GEO_PERSPECTIVE, expected, opening, kWidth, kHeight));
  }

  // camera.bmp through the menu: bilinear scaling at once; the result stays after "关闭" and is
  // shown; opened again, the dialog works on that result, and "原图像" brings back the file.
  void theMenuCommandChainsOnTheShownImage() {
    Workspace w;
    const QString camera = SamplePath("camera.bmp");
    QVERIFY(w.open(camera));
    const StoreState file = CaptureStore();
    const Plane scaled = Expected(IDC_GEO_LINEAR, kDefaults, file.gray, file.width, file.height);
    MessageRecorder messages;
    QVERIFY(WorkModal<CDistortionDlg>([&] { QVERIFY(w.route(ID_GEOMETRIC)); },
                                      [&](CDistortionDlg& dlg) {
                                        Click(dlg, IDC_GEO_LINEAR);
                                        QCOMPARE(StoreGray(), scaled);
                                        Click(dlg, fw::IDCANCEL);
                                      }));
    QCOMPARE(StoreGray(), scaled);
    const QImage shown = w.view->viewport()->grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(100, 300), QPoint(256, 256), QPoint(511, 400)}) {
      const int level = scaled[p.y() * file.width + p.x()];
      QCOMPARE(shown.pixel(p), qRgb(level, level, level));
    }

    QVERIFY(WorkModal<CDistortionDlg>([&] { QVERIFY(w.route(ID_GEOMETRIC)); },
                                      [&](CDistortionDlg& dlg) {
                                        Click(dlg, IDC_GEO_ROTATE);
                                        QCOMPARE(StoreGray(),
                                                 Expected(IDC_GEO_ROTATE, kDefaults, scaled,
                                                          file.width, file.height));
                                        Click(dlg, IDC_GEO_ORIGINAL);
                                        QCOMPARE(CaptureStore(), file);
                                      }));
    QVERIFY(messages.texts().isEmpty());
  }
};

QTEST_MAIN(DistortionDlgTest)
#include "distortion_dlg_test.moc"
