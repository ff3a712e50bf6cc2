// The colour transform dialog driven through its controls: every picture button against the colour
// recipes on the image it opened on, the typed parameters and the order they are
// read in, tiny images, memory running short, and the dialog opened by the view's command. The
// worked values of the model are the kernels' tests; following a replaced store image is tested
// with the other dialogs in dialog_snapshot_test.cpp.
#include <QtTest>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "dialogs/color_dlg.h"
#include "framework/data_exchange.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/colour.h"
#include "operations/planes.h"
#include "res/color_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::IntPlane;
using quno::Plane;

// The parameters of "色相图像" and "变换图像"; the reference as the bytes it counts as.
struct Parameters {
  unsigned char refR = 255;
  unsigned char refG = 0;
  unsigned char refB = 0;
  float lumGain = 1.0f;
  float satGain = 1.0f;
  float hueShift = 45.0f;
};

// The image a dialog opened on, with its model and its pictures made by the colour recipes.
struct ColourImage {
  int xsize = 0;
  int ysize = 0;
  Plane r, g, b;
  ColourModel model;

  static ColourImage FromStore() {
    const StoreState store = CaptureStore();
    ColourImage image{store.width, store.height, store.red, store.green, store.blue, {}};
    ComputeColourModel(
        ColourView(image.r.data(), image.g.data(), image.b.data(), image.xsize, image.ysize),
        image.model);
    return image;
  }

  Plane clipped(const IntPlane& plane) const {
    Plane out(plane.size());
    ClippedPicture(model, plane, out.data());
    return out;
  }

  // Black when the saturation is the same everywhere.
  Plane saturationPicture() const {
    Plane out(r.size());
    SaturationPicture(model, out.data());
    return out;
  }

  Plane huePicture(const Parameters& p) const {
    Plane out(r.size());
    HuePicture(model, p.refR, p.refG, p.refB, out.data());
    return out;
  }

  Picture transformed(const Parameters& p) const {
    ColourModel changed;
    Picture out;
    TransformColours(model, {p.lumGain, p.satGain, p.hueShift}, changed, out.red, out.green,
                     out.blue);
    return out;
  }

  // What a button shows, with the parameters given.
  Picture pictureOf(int button, const Parameters& p = {}) const {
    switch (button) {
      case IDC_COLOR_RED:
        return GrayPicture(r);
      case IDC_COLOR_GREEN:
        return GrayPicture(g);
      case IDC_COLOR_BLUE:
        return GrayPicture(b);
      case IDC_COLOR_RGB:
        return ColourPicture(r, g, b);
      case IDC_COLOR_LUMINANCE:
        return GrayPicture(clipped(model.y));
      case IDC_COLOR_RED_DIFF:
        return GrayPicture(clipped(model.ry));
      case IDC_COLOR_BLUE_DIFF:
        return GrayPicture(clipped(model.by));
      case IDC_COLOR_SATURATION:
        return GrayPicture(saturationPicture());
      case IDC_COLOR_HUE:
        return GrayPicture(huePicture(p));
      default:
        return transformed(p);
    }
  }
};

const QList<int> kButtons = {IDC_COLOR_RED,       IDC_COLOR_GREEN,      IDC_COLOR_BLUE,
                             IDC_COLOR_RGB,       IDC_COLOR_LUMINANCE,  IDC_COLOR_RED_DIFF,
                             IDC_COLOR_BLUE_DIFF, IDC_COLOR_SATURATION, IDC_COLOR_HUE,
                             IDC_COLOR_TRANSFORM};

// Planes of a colour image whose pixels are the given colours, then colours of a formula.
void LoadColours(int width, int height, const std::vector<std::array<int, 3>>& first = {}) {
  const std::size_t n = static_cast<std::size_t>(width) * height;
  Plane r(n), g(n), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<int, 3> c =
        i < first.size()
            ? first[i]
            : std::array<int, 3>{static_cast<int>(i * 67 % 256), static_cast<int>(i * 151 % 256),
                                 static_cast<int>(i * 29 % 256)};
    r[i] = static_cast<unsigned char>(c[0]);
    g[i] = static_cast<unsigned char>(c[1]);
    b[i] = static_cast<unsigned char>(c[2]);
  }
  LoadColourImage(width, height, r, g, b);
}

// Red, cyan, blue, a gray, white, black and yellow first: the hue and saturation pictures and
// the transform have something to show.
void LoadTestImage() {
  LoadColours(6, 4,
              {{255, 0, 0},
               {0, 255, 255},
               {0, 0, 255},
               {128, 128, 128},
               {255, 255, 255},
               {0, 0, 0},
               {255, 255, 0}});
}

using OpenColorDlg = OpenDialog<CColorDlg>;

}  // namespace

Q_DECLARE_METATYPE(Parameters)

class ColorDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() { LoadTestImage(); }
  void cleanup() { CancelAllocationFailure(); }

  void opensWithItsControlsAndDefaults() {
    const fw::DialogTemplate& t = ColorDlgTemplate();
    QCOMPARE(ControlOutside(t), nullptr);
    QCOMPARE(t.id, 316);
    QCOMPARE(QString::fromUtf8(t.fontFace), QString("宋体"));
    QCOMPARE(t.fontPoints, 11);
    const QStringList texts = TemplateTexts(t);
    for (const char* label :
         {"原色表示", "各种变换表示", "基准色", "改变参数", "亮度 乘", "色相 加", "度", "彩度 乘"})
      QVERIFY2(texts.contains(QString::fromUtf8(label)), label);

    const StoreState store = CaptureStore();
    OpenColorDlg d;
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("颜色变换"));
    const std::pair<int, const char*> shown[] = {
        {IDC_COLOR_RED, "红(R)"},
        {IDC_COLOR_GREEN, "绿(G)"},
        {IDC_COLOR_BLUE, "蓝(B)"},
        {IDC_COLOR_RGB, "彩色(RGB)"},
        {IDC_COLOR_LUMINANCE, "亮度(Y)"},
        {IDC_COLOR_RED_DIFF, "色差(R-Y)"},
        {IDC_COLOR_BLUE_DIFF, "色差(B-Y)"},
        {IDC_COLOR_SATURATION, "彩度图像"},
        {IDC_COLOR_HUE, "色相图像"},
        {IDC_COLOR_TRANSFORM, "变换图像"},
        {fw::IDCANCEL, "关闭"},
        {IDC_COLOR_REF_RED, "255"},
        {IDC_COLOR_REF_GREEN, "0"},
        {IDC_COLOR_REF_BLUE, "0"},
        {IDC_COLOR_LUM_GAIN, "1"},
        {IDC_COLOR_HUE_SHIFT, "45"},
        {IDC_COLOR_SAT_GAIN, "1"},
    };
    for (const auto& [id, text] : shown) {
      QCOMPARE(d.text(id), QString::fromUtf8(text));
      QVERIFY(d.enabled(id));
    }
    // Opening shows nothing.
    QCOMPARE(CaptureStore(), store);
  }

  void everyButtonShowsItsPicture_data() {
    QTest::addColumn<int>("button");
    for (const int id : kButtons) QTest::addRow("%d", id) << id;
  }

  // Each picture is made from the image the dialog opened on: a gray picture and a colour one
  // shown in between change nothing, and the view is repainted each time.
  void everyButtonShowsItsPicture() {
    QFETCH(int, button);
    const ColourImage image = ColourImage::FromStore();
    const Picture expected = image.pictureOf(button);
    MessageRecorder messages;
    OpenColorDlg d;
    QTRY_VERIFY(d.view.paints > 0);
    int paints = d.view.paints;
    Click(d.dlg, button);
    QCOMPARE(ShownPicture(), expected);
    QTRY_VERIFY(d.view.paints > paints);

    Click(d.dlg, IDC_COLOR_RED);
    Click(d.dlg, IDC_COLOR_RGB);
    paints = d.view.paints;
    Click(d.dlg, button);
    QCOMPARE(ShownPicture(), expected);
    QTRY_VERIFY(d.view.paints > paints);
    QVERIFY(messages.texts().isEmpty());
  }

  // Typed values reach the kernels: a reference component counts by its low eight bits, any
  // float is taken as it is, and every value the edits accept gives a defined picture.
  void typedParametersReachTheKernels_data() {
    QTest::addColumn<QStringList>("typed");  // 1054, 1055, 1056, 1058, 1059, 1060
    QTest::addColumn<Parameters>("used");
    QTest::newRow("defaults") << QStringList{"255", "0", "0", "1", "45", "1"} << Parameters{};
    QTest::newRow("300 acts as 44")
        << QStringList{"300", "0", "0", "1", "45", "1"} << Parameters{44, 0, 0};
    QTest::newRow("largest and smallest integers")
        << QStringList{"2147483647", "-2147483647", "-2147483648", "1", "45", "1"}
        << Parameters{255, 1, 0};
    QTest::newRow("gains and a shift of -400") << QStringList{"0", "255", "64", "0.5", "-400", "2"}
                                               << Parameters{0, 255, 64, 0.5f, 2.0f, -400.0f};
    QTest::newRow("saturation gain 0") << QStringList{"255", "0", "0", "1.25", "10", "0"}
                                       << Parameters{255, 0, 0, 1.25f, 0.0f, 10.0f};
    QTest::newRow("floats of integer size")
        << QStringList{"255", "0", "0", "2147483647", "2147483647", "-2147483647"}
        << Parameters{255, 0, 0, 2147483648.0f, -2147483648.0f, 2147483648.0f};
  }

  void typedParametersReachTheKernels() {
    QFETCH(QStringList, typed);
    QFETCH(Parameters, used);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColorDlg d;
    const int edits[] = {IDC_COLOR_REF_RED,  IDC_COLOR_REF_GREEN, IDC_COLOR_REF_BLUE,
                         IDC_COLOR_LUM_GAIN, IDC_COLOR_HUE_SHIFT, IDC_COLOR_SAT_GAIN};
    for (int i = 0; i < 6; ++i) TypeText(d.dlg, edits[i], typed[i]);
    Click(d.dlg, IDC_COLOR_HUE);
    QCOMPARE(ShownPicture(), image.pictureOf(IDC_COLOR_HUE, used));
    Click(d.dlg, IDC_COLOR_TRANSFORM);
    QCOMPARE(ShownPicture(), image.transformed(used));
    QVERIFY(messages.texts().isEmpty());
  }

  // The edits are read in the order 1056, 1055, 1054, 1059, 1060, 1058; the exchange stops at
  // a refused text, and the picture is drawn with the members as they then are.
  void aRefusedTextStopsTheExchange_data() {
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Parameters>("used");
    QTest::addColumn<QString>("complaint");
    const QString integer = fw::kNotAnInteger;
    const QString number = fw::kNotANumber;
    QTest::newRow("blue refused: nothing read")
        << IDC_COLOR_REF_BLUE << "abc" << Parameters{} << integer;
    QTest::newRow("red empty: blue and green read")
        << IDC_COLOR_REF_RED << "" << Parameters{255, 20, 10} << integer;
    QTest::newRow("shift refused: the reference read")
        << IDC_COLOR_HUE_SHIFT << "x" << Parameters{30, 20, 10} << number;
    QTest::newRow("luminance gain empty: all else read")
        << IDC_COLOR_LUM_GAIN << "" << Parameters{30, 20, 10, 1.0f, 0.5f, 90.0f} << number;
  }

  void aRefusedTextStopsTheExchange() {
    QFETCH(int, refused);
    QFETCH(QString, text);
    QFETCH(Parameters, used);
    QFETCH(QString, complaint);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColorDlg d;
    const std::pair<int, const char*> typed[] = {
        {IDC_COLOR_REF_RED, "30"}, {IDC_COLOR_REF_GREEN, "20"}, {IDC_COLOR_REF_BLUE, "10"},
        {IDC_COLOR_LUM_GAIN, "2"}, {IDC_COLOR_HUE_SHIFT, "90"}, {IDC_COLOR_SAT_GAIN, "0.5"},
    };
    for (const auto& [id, value] : typed) TypeText(d.dlg, id, id == refused ? text : value);
    Click(d.dlg, IDC_COLOR_HUE);
    QCOMPARE(ShownPicture(), image.pictureOf(IDC_COLOR_HUE, used));
    Click(d.dlg, IDC_COLOR_TRANSFORM);
    QCOMPARE(ShownPicture(), image.transformed(used));
    QCOMPARE(messages.texts(), (QStringList{complaint, complaint}));
  }

  // With no range to stretch, the saturation picture is black, even after another picture has
  // been drawn.
  void aUniformSaturationShowsBlack_data() {
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("grays") << -1 << -1 << -1;
    QTest::newRow("pure red") << 255 << 0 << 0;
  }

  void aUniformSaturationShowsBlack() {
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    std::vector<std::array<int, 3>> colours;
    for (int i = 0; i < 12; ++i)
      colours.push_back(red < 0 ? std::array<int, 3>{i * 20, i * 20, i * 20}
                                : std::array<int, 3>{red, green, blue});
    LoadColours(4, 3, colours);
    OpenColorDlg d;
    Click(d.dlg, IDC_COLOR_LUMINANCE);
    QVERIFY(StoreGray() != Plane(12, 0));
    Click(d.dlg, IDC_COLOR_SATURATION);
    QCOMPARE(ShownPicture(), GrayPicture(Plane(12, 0)));
  }

  void tinyImagesTakeEveryButton_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1 x 1") << 1 << 1;
    QTest::newRow("1 x 7") << 1 << 7;
    QTest::newRow("7 x 1") << 7 << 1;
  }

  void tinyImagesTakeEveryButton() {
    QFETCH(int, width);
    QFETCH(int, height);
    LoadColours(width, height, {{255, 0, 0}});
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColorDlg d;
    for (const int button : kButtons) {
      Click(d.dlg, button);
      QCOMPARE(ShownPicture(), image.pictureOf(button));
    }
    QVERIFY(messages.texts().isEmpty());
  }

  // Whichever plane the opening cannot have, the user is told once and the store keeps its image;
  // the pictures then come as usual, the model computed when first needed.
  void memoryShortAtOpening_data() {
    QTest::addColumn<int>("successes");
    // The snapshot's four planes, then the model's five.
    for (int successes = 0; successes < 9; ++successes)
      QTest::addRow("after %d allocations", successes) << successes;
  }

  void memoryShortAtOpening() {
    QFETCH(int, successes);
    const ColourImage image = ColourImage::FromStore();
    const StoreState store = CaptureStore();
    MessageRecorder messages;
    SimulateAllocationFailure(successes);
    OpenColorDlg d;
    QVERIFY(!AllocationFailurePending());
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QCOMPARE(CaptureStore(), store);

    messages.clear();
    for (const int button : {IDC_COLOR_LUMINANCE, IDC_COLOR_RED, IDC_COLOR_TRANSFORM}) {
      Click(d.dlg, button);
      QCOMPARE(ShownPicture(), image.pictureOf(button));
    }
    QVERIFY(messages.texts().isEmpty());
  }

  // "变换图像" short of any of its eight working planes: told, nothing shown; the next click works.
  void memoryShortForTheTransform_data() {
    QTest::addColumn<int>("successes");
    for (int successes = 0; successes < 8; ++successes)
      QTest::addRow("after %d allocations", successes) << successes;
  }

  void memoryShortForTheTransform() {
    QFETCH(int, successes);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColorDlg d;
    Click(d.dlg, IDC_COLOR_LUMINANCE);
    const StoreState shown = CaptureStore();
    SimulateAllocationFailure(successes);
    Click(d.dlg, IDC_COLOR_TRANSFORM);
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QCOMPARE(CaptureStore(), shown);

    Click(d.dlg, IDC_COLOR_TRANSFORM);
    QCOMPARE(ShownPicture(), image.transformed({}));
    QCOMPARE(messages.texts().size(), 1);
  }

  // The menu command opens the dialog modally on the view; whatever the dialog shows, the view's
  // own planes and size stay as they were, and the last picture stays shown after "关闭".
  void theViewsCommandLeavesTheViewsPlanesAlone() {
    Workspace w;
    QVERIFY(w.open(SamplePath("astronaut.bmp")));
    QVERIFY(!w.view->m_pRed.empty());
    const ColourImage image = ColourImage::FromStore();
    const ModalRun run = ClickThroughModal(w, ID_COLOR_TRANSFORM, kButtons);
    QCOMPARE(run.templateId, IDD_COLOR);
    QCOMPARE(run.parent, static_cast<QWidget*>(w.view));
    QVERIFY(run.closed);
    QVERIFY(run.viewUnchanged);
    QCOMPARE(ShownPicture(), image.transformed({}));
  }
};

QTEST_MAIN(ColorDlgTest)
#include "color_dlg_test.moc"
