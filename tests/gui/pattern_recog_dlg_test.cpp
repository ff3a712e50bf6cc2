// The pattern recognition dialog driven through its controls: measuring, the list of the chosen
// feature, the class report and the class picture for each feature, class counts out of range,
// the enabling of its buttons, too many regions and images too small to hold any.
#include <QtTest>
#include <vector>

#include "dialogs/pattern_recog_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/regions.h"
#include "operations/planes.h"
#include "res/pattern_recog_dlg_template.h"
#include "shape_fixture.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;
using Grays = std::vector<int>;  // the gray of each region's class
using OpenPatternDlg = OpenDialog<CPatternRecogDlg>;

// The reference result for the shapes picture that init() stores. Tests compare the store with
// this separate measurement, so it has to use the same picture and the same size as init().
KernelRegions ShapesByKernels() {
  return MeasureByKernels(ShapesImage(), kShapesWidth, kShapesHeight);
}

// The measurement image with every region painted in the gray of its class.
Plane Painted(const KernelRegions& regions, const Grays& grays) {
  // Starting from the measured picture keeps the pixels outside the regions at the values that
  // measuring left there, since classification is expected to repaint only the regions.
  Plane picture = regions.measured;
  // Subtracting 100 turns a label into a region number: label 100 takes grays[0] and label 103
  // takes grays[3]. The index is not checked, so grays needs an entry for every region in the
  // picture.
  for (std::size_t i = 0; i < picture.size(); ++i)
    if (regions.label[i] >= kFirstRegionLabel) picture[i] = grays[regions.label[i] - 100];
  return picture;
}

// Adds the choice to the first radio button's id, which works only while the four ids are
// consecutive and in the order circle, area, perimeter, centroid. The choice column of the data
// tables uses the same 0 to 3.
int RadioOf(int choice) {
  return IDC_PATTERN_CIRCLE + choice;
}

}  // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first to fill its
// rows. Most tests compare both the messages and the stored picture, because a command can get one
// right and the other wrong.
class PatternRecogDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  // Runs before every test and again before every data row, so painting done by one row never
  // reaches the next. Tests that need another picture load it over this one.
  void init() { LoadGrayImage(kShapesWidth, kShapesHeight, ShapesImage()); }

  void opensWithItsDefaults() {
    QCOMPARE(ControlOutside(PatternRecogDlgTemplate()), nullptr);
    OpenPatternDlg d;
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("模式识别"));
    QCOMPARE(d.dlg.RadioGroup(IDC_PATTERN_CIRCLE),
             (std::vector<int>{IDC_PATTERN_CIRCLE, IDC_PATTERN_AREA, IDC_PATTERN_PERIMETER,
                               IDC_PATTERN_CENTROID}));
    QVERIFY(d.dlg.IsDlgButtonChecked(IDC_PATTERN_CIRCLE));
    // The rows of classCounts with unreadable text depend on this default: they expect a report
    // with two classes.
    QCOMPARE(d.text(IDC_PATTERN_CLASS_COUNT), QString("2"));
    QVERIFY(!d.enabled(IDC_PATTERN_CLASSIFY));
    QVERIFY(!d.enabled(IDC_PATTERN_LIST));
    QVERIFY(d.enabled(IDC_PATTERN_MEASURE));
  }

  void measuringShowsAndEnables() {
    MessageRecorder messages;
    OpenPatternDlg d;
    // Waits for the first paint before taking the count. Otherwise that late paint could pass for
    // the repaint that measuring has to cause.
    QTRY_VERIFY(d.view.paints > 0);
    const int paints = d.view.paints;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    QCOMPARE(StoreGray(), ShapesByKernels().measured);
    QTRY_VERIFY(d.view.paints > paints);
    QVERIFY(d.enabled(IDC_PATTERN_CLASSIFY));
    QVERIFY(d.enabled(IDC_PATTERN_LIST));
    QVERIFY(messages.texts().isEmpty());
  }

  void listsTheChosenFeature_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("list");
    // The tables of this test check each other, as circularity is 4 * pi * area / perimeter
    // squared. Region 0 has area 9 and perimeter 13.6569, so 113.097 / 186.51 gives 0.6064.
    QTest::newRow("圆形度") << 0
                            << "序号    圆形度 \n  0    0.6064\n  1    0.3927\n  2    0.4043\n"
                               "  3    0.6640\n  4    0.6872\n";
    QTest::newRow("面积") << 1
                          << "序号    面积 \n  0         9\n  1         1\n  2         3\n"
                             "  3       120\n  4        36\n";
    QTest::newRow("周长") << 2
                          << "序号    周长 \n  0   13.6569\n  1    5.6569\n  2    9.6569\n"
                             "  3   47.6569\n  4   25.6569\n";
    QTest::newRow("重心") << 3
                          << "序号    重心 \n  0  (4, 4)\n  1  (10, 3)\n  2  (15, 3)\n"
                             "  3  (27, 6)\n  4  (5, 12)\n";
  }

  void listsTheChosenFeature() {
    QFETCH(int, choice);
    QFETCH(QString, list);
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    Click(d.dlg, RadioOf(choice));
    // Recording starts after the measuring, so the list has to be the only message from here on.
    MessageRecorder messages;
    Click(d.dlg, IDC_PATTERN_LIST);
    QCOMPARE(messages.texts(), QStringList{list});
    // Listing only reports: the picture must still be the measured one.
    QCOMPARE(StoreGray(), ShapesByKernels().measured);
  }

  // The gray of class k among n is 255 - (k + 1) * 100 / n in whole numbers. Two classes give 205
  // and 155; three give 222, 189 and 155. The last class is always 155. Each Grays entry belongs
  // to a region, not to a class.
  void classifies_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("classes");
    QTest::addColumn<QString>("report");
    QTest::addColumn<Grays>("grays");
    QTest::newRow("圆形度, 2 classes") << 0 << "2"
                                       << "分类0\n  0    0.6064\n  3    0.6640\n  4    0.6872\n"
                                          "分类1\n  1    0.3927\n  2    0.4043\n"
                                       << Grays{205, 155, 155, 205, 205};
    // Areas with four decimals here, unlike the list.
    QTest::newRow("面积, 2 classes")
        << 1 << "2"
        << "分类0\n  3  120.0000\n分类1\n  0    9.0000\n  1    1.0000\n  2    3.0000\n"
           "  4   36.0000\n"
        << Grays{155, 155, 155, 205, 155};
    // The expected groups agree with nearest-mean grouping that starts from the first n regions.
    // Here the means start at 13.6569, 5.6569 and 9.6569; regions 3 and 4 join class 0 and pull
    // its mean up to about 29, so region 0 moves to class 2. Class numbers therefore do not follow
    // the size of the feature.
    QTest::newRow("周长, 3 classes")
        << 2 << "3"
        << "分类0\n  3   47.6569\n  4   25.6569\n分类1\n  1    5.6569\n分类2\n  0   13.6569\n"
           "  2    9.6569\n"
        << Grays{155, 189, 155, 222, 222};
    QTest::newRow("重心, 2 classes")
        << 3 << "2"
        << "分类0\n  0  (4, 4)\n  4  (5, 12)\n分类1\n  1  (10, 3)\n  2  (15, 3)\n  3  (27, 6)\n"
        << Grays{205, 155, 155, 155, 205};
    QTest::newRow("面积, 1 class")
        << 1 << "1"
        << "分类0\n  0    9.0000\n  1    1.0000\n  2    3.0000\n  3  120.0000\n  4   36.0000\n"
        << Grays{155, 155, 155, 155, 155};
    // With one class for each region nobody shares, so class i holds region i, and the grays fall
    // in steps of 20 from 235 to 155.
    QTest::newRow("面积, as many classes as regions")
        << 1 << "5"
        << "分类0\n  0    9.0000\n分类1\n  1    1.0000\n分类2\n  2    3.0000\n分类3\n"
           "  3  120.0000\n分类4\n  4   36.0000\n"
        << Grays{235, 215, 195, 175, 155};
  }

  void classifies() {
    QFETCH(int, choice);
    QFETCH(QString, classes);
    QFETCH(QString, report);
    QFETCH(Grays, grays);
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    Click(d.dlg, RadioOf(choice));
    TypeText(d.dlg, IDC_PATTERN_CLASS_COUNT, classes);
    MessageRecorder messages;
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    QCOMPARE(messages.texts(), QStringList{report});
    QCOMPARE(StoreGray(), Painted(ShapesByKernels(), grays));
  }

  // Classifying again repaints every region with its new class.
  void classifyingAgainRepaints() {
    // The first run uses the defaults, circularity and two classes. The second changes the gray of
    // every region but region 2, which is 155 both times, so a region left unpainted would show.
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    MessageRecorder messages;
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    Click(d.dlg, IDC_PATTERN_PERIMETER);
    TypeText(d.dlg, IDC_PATTERN_CLASS_COUNT, "3");
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(StoreGray(), Painted(ShapesByKernels(), {155, 189, 155, 222, 222}));
  }

  // A count beyond the five regions, or below 0, is refused and changes nothing; 0 classes give
  // an empty report and leave the picture as it is. Text that is not an integer is complained
  // about, and the classification runs with the count as it was and the feature just chosen.
  void classCounts_data() {
    QTest::addColumn<QString>("classes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("painted");
    const QStringList outOfRange{"分类数应在 0 到 5 之间。"};
    const QString twoAreaClasses =
        "分类0\n  3  120.0000\n分类1\n  0    9.0000\n  1    1.0000\n  2    3.0000\n"
        "  4   36.0000\n";
    QTest::newRow("-1") << "-1" << outOfRange << false;
    QTest::newRow("6") << "6" << outOfRange << false;
    // This is the largest 32-bit integer: it can still be read as a number, so the range check has
    // to refuse it, unlike the longer number below.
    QTest::newRow("2147483647") << "2147483647" << outOfRange << false;
    QTest::newRow("0") << "0" << QStringList{""} << false;
    QTest::newRow("letters") << "two" << QStringList{"请输入一个整数。", twoAreaClasses} << true;
    QTest::newRow("beyond 32 bits")
        << "99999999999" << QStringList{"请输入一个整数。", twoAreaClasses} << true;
    QTest::newRow("empty") << "" << QStringList{"请输入一个整数。", twoAreaClasses} << true;
  }

  void classCounts() {
    QFETCH(QString, classes);
    QFETCH(QStringList, messages);
    QFETCH(bool, painted);
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    Click(d.dlg, IDC_PATTERN_AREA);
    TypeText(d.dlg, IDC_PATTERN_CLASS_COUNT, classes);
    // Created after the typing, so the complaint about unreadable text is expected from the
    // classify click, followed by the report.
    MessageRecorder recorder;
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(StoreGray(), painted ? Painted(ShapesByKernels(), {155, 155, 155, 205, 155})
                                  : ShapesByKernels().measured);
  }

  void tooManyRegions() {
    const Plane image = Dots(156, 44, 22);
    LoadGrayImage(44, 22, image);
    MessageRecorder messages;
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    QCOMPARE(messages.texts(), QStringList{"Error! too many labels."});
    // A measurement that gives up must leave the stored picture untouched and, as checked next,
    // offer nothing to list or classify.
    QCOMPARE(StoreGray(), image);
    QVERIFY(!d.enabled(IDC_PATTERN_CLASSIFY));
    QVERIFY(!d.enabled(IDC_PATTERN_LIST));
  }

  // Images whose cleared frame leaves nothing, and uniform ones: measuring an image without
  // regions does nothing and says nothing; one region makes one class at most.
  void awkwardImages_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("messages");
    // The three messages answer the three clicks after measuring: the list, two classes refused
    // for a single region, then one class. The value 0.6872 equals that of the 36-pixel region in
    // the shapes, which fits a cleared frame two pixels wide: 10 x 10 leaves 6 x 6, and 4 x 4
    // leaves nothing.
    const QStringList oneRegion{"序号    圆形度 \n  0    0.6872\n", "分类数应在 0 到 1 之间。",
                                "分类0\n  0    0.6872\n"};
    QTest::newRow("1 x 1 white") << 1 << 1 << 255 << QStringList{};
    QTest::newRow("1 x 9 white") << 1 << 9 << 255 << QStringList{};
    QTest::newRow("9 x 1 white") << 9 << 1 << 255 << QStringList{};
    QTest::newRow("4 x 4 white") << 4 << 4 << 255 << QStringList{};
    QTest::newRow("10 x 10 black") << 10 << 10 << 0 << QStringList{};
    QTest::newRow("10 x 10 white") << 10 << 10 << 255 << oneRegion;
  }

  void awkwardImages() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, level);
    QFETCH(QStringList, messages);
    const Plane image(static_cast<std::size_t>(width) * height, static_cast<unsigned char>(level));
    LoadGrayImage(width, height, image);
    const KernelRegions expected = MeasureByKernels(image, width, height);
    MessageRecorder recorder;
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    // Without regions the store must keep the loaded image, not the reference's measured picture.
    QCOMPARE(StoreGray(), expected.count ? expected.measured : image);
    QCOMPARE(d.enabled(IDC_PATTERN_CLASSIFY), expected.count > 0);
    // These clicks are made even when nothing was measured; the rows with an empty message list
    // then prove that they stay silent.
    Click(d.dlg, IDC_PATTERN_LIST);
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    TypeText(d.dlg, IDC_PATTERN_CLASS_COUNT, "1");
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    QCOMPARE(recorder.texts(), messages);
    QCOMPARE(StoreGray(), expected.count ? Painted(expected, {155}) : image);
  }

  // Another image in the store is worked on as by a window opened on it: nothing measured.
  void anotherImageStartsOver() {
    OpenPatternDlg d;
    Click(d.dlg, IDC_PATTERN_MEASURE);
    const Plane other = Dots(3, 12, 10);
    // Replaces the picture behind the open dialog, with a different size too. Regions measured
    // before no longer fit it, so the next click must neither report them nor paint them.
    LoadGrayImage(12, 10, other);
    MessageRecorder messages;
    Click(d.dlg, IDC_PATTERN_CLASSIFY);
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(StoreGray(), other);
    QVERIFY(!d.enabled(IDC_PATTERN_CLASSIFY));
    QVERIFY(!d.enabled(IDC_PATTERN_LIST));
    // The same dialog has to recover without being reopened: measuring now takes the new picture
    // and its 12 x 10 size.
    Click(d.dlg, IDC_PATTERN_MEASURE);
    QCOMPARE(StoreGray(), MeasureByKernels(other, 12, 10).measured);
  }
};

// The .moc include has to follow, because a class with Q_OBJECT defined in a .cpp file gets its
// meta-object code from there.
QTEST_MAIN(PatternRecogDlgTest)
#include "pattern_recog_dlg_test.moc"
