// The colour segmentation dialog driven through its controls: the channel histogram it plots and
// the colour of its bars, the two-dimensional histograms and the extraction against the kernels
// called directly, the ranges typed and the order they are read in, tiny images, and the dialog
// opened by the view's command. The kernels' own worked values are their tests; following a
// replaced store image is tested with the other dialogs in dialog_snapshot_test.cpp.
#include <QtTest>
#include <array>
#include <cstddef>
#include <vector>

#include "dialogs/col_abstract_dlg.h"
#include "framework/data_exchange.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/colour.h"
#include "operations/planes.h"
#include "res/col_abstract_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

// The six ranges in the order of the members: red, green, blue, each minimum then maximum.
using Ranges = std::array<int, 6>;
constexpr Ranges kDefaultRanges = {100, 255, 100, 255, 100, 255};
constexpr int kRangeEdits[] = {IDC_COLSEG_RED_MIN,   IDC_COLSEG_RED_MAX,  IDC_COLSEG_GREEN_MIN,
                               IDC_COLSEG_GREEN_MAX, IDC_COLSEG_BLUE_MIN, IDC_COLSEG_BLUE_MAX};

const QColor kBarColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
const QList<int> kChannelButtons = {IDC_COLSEG_RED, IDC_COLSEG_GREEN, IDC_COLSEG_BLUE};

// The image the dialog opened on, with what each button shows computed by the kernels directly.
struct ColourImage {
  int xsize = 0;
  int ysize = 0;
  Plane r, g, b;

  static ColourImage FromStore() {
    const StoreState store = CaptureStore();
    return {store.width, store.height, store.red, store.green, store.blue};
  }

  const Plane& channel(int index) const { return index == 0 ? r : index == 1 ? g : b; }
  Histogram histogram(int index) const { return HistogramOf(channel(index), xsize, ysize); }

  ColourView view() const { return ColourView(r.data(), g.data(), b.data(), xsize, ysize); }

  Picture histogram2D(VerticalChannel vertical) const {
    Plane out(r.size());
    Histogram2DOf(view(), vertical, out.data());
    return GrayPicture(out);
  }

  Picture extracted(const Ranges& k) const {
    Picture out = ColourPicture(Plane(r.size()), Plane(r.size()), Plane(r.size()));
    ExtractColours(view(), {k[0], k[1], k[2], k[3], k[4], k[5]}, out.red.data(), out.green.data(),
                   out.blue.data());
    return out;
  }

  Picture pictureOf(int button, const Ranges& ranges = kDefaultRanges) const {
    switch (button) {
      case IDC_COLSEG_RED_GREEN:
        return histogram2D(VerticalChannel::Green);
      case IDC_COLSEG_RED_BLUE:
        return histogram2D(VerticalChannel::Blue);
      case IDC_COLSEG_EXTRACT:
        return extracted(ranges);
      default:
        return ColourPicture(r, g, b);
    }
  }
};

const QList<int> kPictureButtons = {IDC_COLSEG_RED_GREEN, IDC_COLSEG_RED_BLUE, IDC_COLSEG_EXTRACT,
                                    IDC_COLSEG_ORIGINAL};

// Channels with histograms unlike each other: red flat, green on 100 .. 163, blue on two levels.
void LoadTestImage(int width = 16, int height = 16) {
  const std::size_t n = static_cast<std::size_t>(width) * height;
  Plane r(n), g(n), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    r[i] = static_cast<unsigned char>(i);
    g[i] = static_cast<unsigned char>(i * 7 % 64 + 100);
    b[i] = i % 256 < 128 ? 30 : 200;
  }
  LoadColourImage(width, height, r, g, b);
}

bool Contains(const QImage& image, const QColor& colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

// The dialog opened on a stand-in view, with its plot as shown and as drawn apart.
struct OpenColAbstractDlg : OpenDialog<CColAbstractDlg> {
  QWidget* plotStatic() const { return dlg.GetDlgItem(IDC_COLSEG_PLOT); }
  QImage shownPlot() const { return ShownPlot(plotStatic()); }
  QRect plotArea() const { return PlotArea(plotStatic()); }
  QImage plotOf(const ColourImage& image, int channel) const {
    return PlotOf(plotStatic(), image.histogram(channel), kBarColours[channel]);
  }
  void typeRanges(const Ranges& ranges) {
    for (int i = 0; i < 6; ++i) TypeText(dlg, kRangeEdits[i], QString::number(ranges[i]));
  }
};

}  // namespace

Q_DECLARE_METATYPE(Ranges)

class ColAbstractDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() { LoadTestImage(); }

  void opensWithItsControlsAndDefaults() {
    const fw::DialogTemplate& t = ColAbstractDlgTemplate();
    QCOMPARE(ControlOutside(t), nullptr);
    QCOMPARE(t.id, 318);
    QCOMPARE(QString::fromUtf8(t.fontFace), QString("宋体"));
    QCOMPARE(t.fontPoints, 11);
    QCOMPARE(t.find(IDC_COLSEG_PLOT)->rect.cx, 206);
    QCOMPARE(t.find(IDC_COLSEG_PLOT)->rect.cy, 94);
    const QStringList texts = TemplateTexts(t);
    for (const char* label : {"直方图", "阀值设定", "二维", "最小", "最大", "R", "G", "B"})
      QVERIFY2(texts.contains(QString::fromUtf8(label)), label);

    const StoreState store = CaptureStore();
    OpenColAbstractDlg d;
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("彩色分割"));
    QCOMPARE(d.dlg.RadioGroup(IDC_COLSEG_RED),
             (std::vector<int>{IDC_COLSEG_RED, IDC_COLSEG_GREEN, IDC_COLSEG_BLUE}));
    QVERIFY(d.dlg.IsDlgButtonChecked(IDC_COLSEG_RED));
    const std::pair<int, const char*> shown[] = {
        {IDC_COLSEG_RED, "红"},
        {IDC_COLSEG_GREEN, "绿"},
        {IDC_COLSEG_BLUE, "蓝"},
        {IDC_COLSEG_RED_GREEN, "横轴R-纵轴G"},
        {IDC_COLSEG_RED_BLUE, "横轴R-纵轴B"},
        {IDC_COLSEG_EXTRACT, "抽出"},
        {IDC_COLSEG_ORIGINAL, "原图像"},
        {fw::IDCANCEL, "关闭"},
        {IDC_COLSEG_RED_MIN, "100"},
        {IDC_COLSEG_RED_MAX, "255"},
        {IDC_COLSEG_GREEN_MIN, "100"},
        {IDC_COLSEG_GREEN_MAX, "255"},
        {IDC_COLSEG_BLUE_MIN, "100"},
        {IDC_COLSEG_BLUE_MAX, "255"},
    };
    for (const auto& [id, text] : shown) {
      QCOMPARE(d.text(id), QString::fromUtf8(text));
      QVERIFY(d.enabled(id));
    }
    QVERIFY(d.plotArea().width() > 200);
    QCOMPARE(CaptureStore(), store);
  }

  // The plot shows the histogram of the channel chosen last, in bars of that channel's colour
  // and of no other; choosing a channel shows nothing in the view.
  void thePlotShowsTheChosenChannel_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("channel");
    QTest::newRow("at opening") << QList<int>{} << 0;
    QTest::newRow("绿 while red is plotted") << QList<int>{IDC_COLSEG_GREEN} << 1;
    QTest::newRow("蓝") << QList<int>{IDC_COLSEG_BLUE} << 2;
    QTest::newRow("绿, then 红 again") << QList<int>{IDC_COLSEG_GREEN, IDC_COLSEG_RED} << 0;
  }

  void thePlotShowsTheChosenChannel() {
    QFETCH(QList<int>, clicks);
    QFETCH(int, channel);
    const ColourImage image = ColourImage::FromStore();
    const StoreState store = CaptureStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    for (const int id : clicks) Click(d.dlg, id);
    QCOMPARE(d.dlg.m_nChannel, channel);
    const QImage shown = d.shownPlot();
    QCOMPARE(shown, d.plotOf(image, channel));
    for (int other = 0; other < 3; ++other)
      QCOMPARE(Contains(shown, kBarColours[other]), other == channel);
    QCOMPARE(CaptureStore(), store);
    QVERIFY(messages.texts().isEmpty());
  }

  void everyButtonShowsItsPicture_data() {
    QTest::addColumn<int>("button");
    for (const int id : kPictureButtons) QTest::addRow("%d", id) << id;
  }

  // Each picture is made from the image the dialog opened on, whatever was shown before, and the
  // view is repainted each time.
  void everyButtonShowsItsPicture() {
    QFETCH(int, button);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    QTRY_VERIFY(d.view.paints > 0);
    for (const int before : {0, IDC_COLSEG_RED_GREEN, IDC_COLSEG_EXTRACT}) {
      if (before != 0) Click(d.dlg, before);
      const int paints = d.view.paints;
      Click(d.dlg, button);
      QCOMPARE(ShownPicture(), image.pictureOf(button));
      QTRY_VERIFY(d.view.paints > paints);
    }
    QVERIFY(messages.texts().isEmpty());
  }

  // The two-dimensional histograms show the pixels' values whatever the ranges hold: they read no
  // control, and a range that is not a number brings no complaint.
  void theTwoDimensionalHistogramsReadNoControl() {
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    TypeText(d.dlg, IDC_COLSEG_RED_MIN, "abc");
    Click(d.dlg, IDC_COLSEG_BLUE);
    messages.clear();
    Click(d.dlg, IDC_COLSEG_RED_BLUE);
    QCOMPARE(ShownPicture(), image.histogram2D(VerticalChannel::Blue));
    Click(d.dlg, IDC_COLSEG_RED_GREEN);
    QCOMPARE(ShownPicture(), image.histogram2D(VerticalChannel::Green));
    QVERIFY(messages.texts().isEmpty());
  }

  // Typed ranges reach the extraction as they are: bounds inclusive, any integer the edit takes.
  void extractionKeepsTheTypedRanges_data() {
    QTest::addColumn<Ranges>("ranges");
    QTest::newRow("defaults") << kDefaultRanges;
    QTest::newRow("one value of each") << Ranges{100, 100, 142, 142, 30, 30};
    QTest::newRow("narrow") << Ranges{20, 200, 110, 150, 0, 100};
    QTest::newRow("a minimum above its maximum: black") << Ranges{0, 255, 160, 120, 0, 255};
    QTest::newRow("everything") << Ranges{-2147483647, 2147483647,  -2147483647 - 1,
                                          2147483647,  -2147483647, 2147483647};
    QTest::newRow("nothing") << Ranges{2147483647, 2147483647, 0, 255, 0, 255};
  }

  void extractionKeepsTheTypedRanges() {
    QFETCH(Ranges, ranges);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    d.typeRanges(ranges);
    Click(d.dlg, IDC_COLSEG_EXTRACT);
    QCOMPARE(ShownPicture(), image.extracted(ranges));
    QVERIFY(messages.texts().isEmpty());
  }

  // The radio group is read first, then 1086, 1085, 1084, 1083, 1081, 1080; the exchange stops at
  // a refused text and the extraction runs with the members as they then are. Typed: red 10 .. 240,
  // green 105 .. 150, blue 20 .. 210.
  void aRefusedRangeStopsTheExchange_data() {
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("used");
    QTest::newRow("blue maximum refused: the channel only")
        << IDC_COLSEG_BLUE_MAX << "abc" << kDefaultRanges;
    QTest::newRow("green minimum empty: blue and the green maximum")
        << IDC_COLSEG_GREEN_MIN << "" << Ranges{100, 255, 100, 150, 20, 210};
    QTest::newRow("red minimum refused: all else")
        << IDC_COLSEG_RED_MIN << "1e3" << Ranges{100, 240, 105, 150, 20, 210};
    QTest::newRow("beyond 32 bits")
        << IDC_COLSEG_RED_MAX << "2147483648" << Ranges{100, 255, 105, 150, 20, 210};
  }

  void aRefusedRangeStopsTheExchange() {
    QFETCH(int, refused);
    QFETCH(QString, text);
    QFETCH(Ranges, used);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    d.typeRanges({10, 240, 105, 150, 20, 210});
    TypeText(d.dlg, refused, text);
    d.dlg.CheckDlgButton(IDC_COLSEG_RED, false);
    d.dlg.CheckDlgButton(IDC_COLSEG_BLUE, true);
    Click(d.dlg, IDC_COLSEG_EXTRACT);
    QCOMPARE(ShownPicture(), image.extracted(used));
    QCOMPARE(messages.texts(), QStringList{fw::kNotAnInteger});
    QCOMPARE(d.dlg.m_nChannel, 2);
  }

  // A channel chosen while a range is not a number: the complaint, then the plot of that channel.
  // Repainting the dialog reads no control and complains of nothing.
  void aRefusedRangeLeavesThePlotWorking() {
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    TypeText(d.dlg, IDC_COLSEG_GREEN_MAX, "x");
    Click(d.dlg, IDC_COLSEG_GREEN);
    QCOMPARE(messages.texts(), QStringList{fw::kNotAnInteger});
    QCOMPARE(d.shownPlot(), d.plotOf(image, 1));

    messages.clear();
    d.dlg.GetSafeHwnd()->repaint();
    QCOMPARE(d.shownPlot(), d.plotOf(image, 1));
    QVERIFY(messages.texts().isEmpty());
  }

  void tinyImagesTakeEveryControl_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("1 x 1") << 1 << 1;
    QTest::newRow("1 x 7") << 1 << 7;
    QTest::newRow("7 x 1") << 7 << 1;
  }

  void tinyImagesTakeEveryControl() {
    QFETCH(int, width);
    QFETCH(int, height);
    LoadTestImage(width, height);
    const ColourImage image = ColourImage::FromStore();
    MessageRecorder messages;
    OpenColAbstractDlg d;
    for (int channel = 2; channel >= 0; --channel) {
      Click(d.dlg, kChannelButtons[channel]);
      QCOMPARE(d.shownPlot(), d.plotOf(image, channel));
    }
    for (const int button : kPictureButtons) {
      Click(d.dlg, button);
      QCOMPARE(ShownPicture(), image.pictureOf(button));
    }
    QVERIFY(messages.texts().isEmpty());
  }

  // After another colour image has taken the store's place, the next control works on it, the
  // plot included.
  void thePlotFollowsAnotherImage() {
    OpenColAbstractDlg d;
    LoadTestImage(9, 5);
    const ColourImage other = ColourImage::FromStore();
    Click(d.dlg, IDC_COLSEG_GREEN);
    QCOMPARE(d.shownPlot(), d.plotOf(other, 1));
    Click(d.dlg, IDC_COLSEG_ORIGINAL);
    QCOMPARE(ShownPicture(), other.pictureOf(IDC_COLSEG_ORIGINAL));
  }

  // The menu command opens the dialog modally on the view; whatever the dialog shows, the view's
  // own planes and size stay as they were, and the last picture stays shown after "关闭".
  void theViewsCommandLeavesTheViewsPlanesAlone() {
    Workspace w;
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    QVERIFY(!w.view->m_pRed.empty());
    const ColourImage image = ColourImage::FromStore();
    // The extraction last, so that what stays shown is no copy of the image.
    const QList<int> buttons = kChannelButtons + kPictureButtons + QList<int>{IDC_COLSEG_EXTRACT};
    const ModalRun run = ClickThroughModal(w, ID_COLOR_SEGMENTATION, buttons);
    QCOMPARE(run.templateId, IDD_COL_ABSTRACT);
    QCOMPARE(run.parent, static_cast<QWidget*>(w.view));
    QVERIFY(run.closed);
    QVERIFY(run.viewUnchanged);
    QCOMPARE(ShownPicture(), image.extracted(kDefaultRanges));
  }
};

QTEST_MAIN(ColAbstractDlgTest)
#include "col_abstract_dlg_test.moc"
