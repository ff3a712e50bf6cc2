// The feature extraction dialog driven through its controls: measuring, the range edits and the
// feature table, extraction by area and by circularity, the binary image, the file's own gray
// values in the kept regions, the enabling of its buttons, refused bounds, too many regions and
// images too small to hold any.
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <set>
#include <vector>

#include "dialogs/cabstract_dlg.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imaging/regions.h"
#include "operations/planes.h"
#include "res/cabstract_dlg_template.h"
#include "shape_fixture.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;
using Regions = std::set<int>;
using OpenAbstractDlg = OpenDialog<CCAbstractDlg>;

const char* const kShapesTable =
    "序号    面积    周长       圆形度      重心 \n"
    "  0         9   13.6569    0.6064  (4, 4)\n"
    "  1         1    5.6569    0.3927  (10, 3)\n"
    "  2         3    9.6569    0.4043  (15, 3)\n"
    "  3       120   47.6569    0.6640  (27, 6)\n"
    "  4        36   25.6569    0.6872  (5, 12)\n";

// The shapes shown in place of their gray file; returns the file's path.
QString ShowShapes() {
  return ShowBinaryOfFile("shapes.bmp", ShapesFileGray(), ShapesImage(), kShapesWidth,
                          kShapesHeight);
}

KernelRegions ShapesByKernels() {
  return MeasureByKernels(ShapesImage(), kShapesWidth, kShapesHeight);
}

Plane FileGrayInside(const Plane& kept) {
  Plane masked(kept.size(), 0);
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i] != 0) masked[i] = ShapesFileGray()[i];
  return masked;
}

// 255 where the plane is at least level, else 0.
Plane Threshold(const Plane& plane, int level) {
  Plane binary(plane.size());
  std::transform(plane.begin(), plane.end(), binary.begin(),
                 [level](unsigned char v) { return v >= level ? 255 : 0; });
  return binary;
}

const std::vector<int> kBoundEdits = {IDC_ABSTRACT_AREA_UPPER, IDC_ABSTRACT_AREA_LOWER,
                                      IDC_ABSTRACT_CIRCLE_UPPER, IDC_ABSTRACT_CIRCLE_LOWER};

}  // namespace

class CAbstractDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() { ShowShapes(); }

  void opensWithItsDefaults() {
    QCOMPARE(ControlOutside(CAbstractDlgTemplate()), nullptr);
    OpenAbstractDlg d;
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("特征提取"));
    const std::pair<int, const char*> texts[] = {
        {IDC_ABSTRACT_AREA_MAX, "0"},     {IDC_ABSTRACT_AREA_MIN, "0"},
        {IDC_ABSTRACT_CIRCLE_MAX, "0"},   {IDC_ABSTRACT_CIRCLE_MIN, "0"},
        {IDC_ABSTRACT_AREA_UPPER, "100"}, {IDC_ABSTRACT_AREA_LOWER, "1"},
        {IDC_ABSTRACT_CIRCLE_UPPER, "1"}, {IDC_ABSTRACT_CIRCLE_LOWER, "0.1"}};
    for (const auto& [id, text] : texts) {
      QCOMPARE(d.text(id), QString(text));
      // The range edits only show what measuring found.
      QCOMPARE(d.enabled(id),
               std::find(kBoundEdits.begin(), kBoundEdits.end(), id) != kBoundEdits.end());
    }
    QVERIFY(!d.enabled(IDC_ABSTRACT_TABLE));
    QVERIFY(!d.enabled(IDC_ABSTRACT_ORIGINAL));
    QVERIFY(qobject_cast<QPushButton*>(d.dlg.GetDlgItem(IDC_ABSTRACT_ORIGINAL))->isDefault());
    for (const int id : {IDC_ABSTRACT_MEASURE, IDC_ABSTRACT_BY_AREA, IDC_ABSTRACT_BY_CIRCLE,
                         IDC_ABSTRACT_BINARY, fw::IDCANCEL})
      QVERIFY(d.enabled(id));
    const QList<QGroupBox*> groups = d.dlg.GetSafeHwnd()->findChildren<QGroupBox*>();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups[0]->title(), QString("参数"));
    QVERIFY(groups[0]->isHidden());
  }

  // Measuring shows the measurement image and the ranges, and enables the table, whose text
  // lists the regions in raster order of their first samples.
  void measuresShowsAndTabulates() {
    MessageRecorder messages;
    OpenAbstractDlg d;
    QTRY_VERIFY(d.view.paints > 0);
    const int paints = d.view.paints;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(StoreGray(), ShapesByKernels().measured);
    QTRY_VERIFY(d.view.paints > paints);
    QCOMPARE(d.text(IDC_ABSTRACT_AREA_MAX), QString("120"));
    QCOMPARE(d.text(IDC_ABSTRACT_AREA_MIN), QString("1"));
    QCOMPARE(d.text(IDC_ABSTRACT_CIRCLE_MAX), QString("0.687236"));
    QCOMPARE(d.text(IDC_ABSTRACT_CIRCLE_MIN), QString("0.392699"));
    QVERIFY(d.enabled(IDC_ABSTRACT_TABLE));
    QVERIFY(!d.enabled(IDC_ABSTRACT_ORIGINAL));
    QVERIFY(messages.texts().isEmpty());

    Click(d.dlg, IDC_ABSTRACT_TABLE);
    QCOMPARE(messages.texts(), QStringList{kShapesTable});
  }

  // Short of memory while labeling (0) or for the feature arrays (1): the user is told, the store
  // keeps its image and nothing is measured.
  void measuringShortOfMemoryChangesNothing_data() {
    QTest::addColumn<int>("successes");
    QTest::newRow("labeling") << 0;
    QTest::newRow("feature arrays") << 1;
  }
  void measuringShortOfMemoryChangesNothing() {
    QFETCH(int, successes);
    OpenAbstractDlg d;
    const StoreState before = CaptureStore();
    MessageRecorder messages;
    SimulateAllocationFailure(successes);
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QVERIFY(!AllocationFailurePending());
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QCOMPARE(CaptureStore(), before);
    QVERIFY(!d.enabled(IDC_ABSTRACT_TABLE));
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(StoreGray(), ShapesByKernels().measured);
  }

  // Before a measurement the extractions do nothing.
  void extractionNeedsAMeasurement() {
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    Click(d.dlg, IDC_ABSTRACT_BY_CIRCLE);
    QCOMPARE(StoreGray(), ShapesImage());
    QVERIFY(!d.enabled(IDC_ABSTRACT_ORIGINAL));
  }

  void keepsTheRegionsInRange_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("upper");  // empty: the default
    QTest::addColumn<QString>("lower");
    QTest::addColumn<Regions>("kept");
    QTest::newRow("area, defaults 1..100") << IDC_ABSTRACT_BY_AREA << ""
                                           << "" << Regions{0, 1, 2, 4};
    QTest::newRow("area, bounds equal to areas 9..36") << IDC_ABSTRACT_BY_AREA << "36"
                                                       << "9" << Regions{0, 4};
    QTest::newRow("area, upper below lower") << IDC_ABSTRACT_BY_AREA << "1"
                                             << "100" << Regions{};
    QTest::newRow("circularity, defaults 0.1..1.0") << IDC_ABSTRACT_BY_CIRCLE << ""
                                                    << "" << Regions{0, 1, 2, 3, 4};
    QTest::newRow("circularity 0.6..1") << IDC_ABSTRACT_BY_CIRCLE << "1"
                                        << "0.6" << Regions{0, 3, 4};
    // The single sample's circularity as a float, read back exactly.
    QTest::newRow("circularity, lower bound equal to one") << IDC_ABSTRACT_BY_CIRCLE << "0.4"
                                                           << "0.392699093" << Regions{1};
  }

  void keepsTheRegionsInRange() {
    QFETCH(int, button);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(Regions, kept);
    MessageRecorder messages;
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    const bool byArea = button == IDC_ABSTRACT_BY_AREA;
    if (!upper.isEmpty()) {
      TypeText(d.dlg, byArea ? IDC_ABSTRACT_AREA_UPPER : IDC_ABSTRACT_CIRCLE_UPPER, upper);
      TypeText(d.dlg, byArea ? IDC_ABSTRACT_AREA_LOWER : IDC_ABSTRACT_CIRCLE_LOWER, lower);
    }
    Click(d.dlg, button);
    QCOMPARE(StoreGray(), KeptRegions(ShapesByKernels().label, kept));
    QVERIFY(d.enabled(IDC_ABSTRACT_ORIGINAL));
    QVERIFY(messages.texts().isEmpty());
  }

  // Each extraction starts from the labels, so the second replaces the first; measuring shows
  // the bounds last read again, not the ones typed since.
  void extractionsStartFromTheLabels() {
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    TypeText(d.dlg, IDC_ABSTRACT_AREA_UPPER, "50");
    TypeText(d.dlg, IDC_ABSTRACT_AREA_LOWER, "2");
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    QCOMPARE(StoreGray(), KeptRegions(ShapesByKernels().label, {0, 2, 4}));
    TypeText(d.dlg, IDC_ABSTRACT_CIRCLE_LOWER, "0.65");
    Click(d.dlg, IDC_ABSTRACT_BY_CIRCLE);
    QCOMPARE(StoreGray(), KeptRegions(ShapesByKernels().label, {3, 4}));

    for (const int id : kBoundEdits) TypeText(d.dlg, id, "7");
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(d.text(IDC_ABSTRACT_AREA_UPPER), QString("50"));
    QCOMPARE(d.text(IDC_ABSTRACT_AREA_LOWER), QString("2"));
    QCOMPARE(d.text(IDC_ABSTRACT_CIRCLE_UPPER), QString("1"));
    QCOMPARE(d.text(IDC_ABSTRACT_CIRCLE_LOWER), QString("0.65"));
    QCOMPARE(StoreGray(), ShapesByKernels().measured);
  }

  // The input as read when the window opened; measuring clears its two-pixel frame for good.
  void binaryImageShowsTheInput() {
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_BINARY);
    QCOMPARE(StoreGray(), ShapesImage());
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    Click(d.dlg, IDC_ABSTRACT_BINARY);
    const Plane cleared = ShapesByKernels().input;
    QVERIFY(cleared != ShapesImage());
    QCOMPARE(StoreGray(), cleared);
  }

  // The file's own gray values inside the kept regions, black elsewhere; the binary input
  // survives the reload, so everything still works afterwards.
  void originalShowsTheFilesGrayInTheKeptRegions() {
    MessageRecorder messages;
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    const Plane kept = StoreGray();
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    const Plane masked = FileGrayInside(kept);
    QCOMPARE(StoreGray(), masked);
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    QCOMPARE(StoreGray(), masked);
    Click(d.dlg, IDC_ABSTRACT_BINARY);
    QCOMPARE(StoreGray(), ShapesByKernels().input);
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    QCOMPARE(StoreGray(), masked);
    Click(d.dlg, IDC_ABSTRACT_BY_CIRCLE);
    QCOMPARE(StoreGray(), KeptRegions(ShapesByKernels().label, {0, 1, 2, 3, 4}));
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(StoreGray(), ShapesByKernels().measured);
    QVERIFY(messages.texts().isEmpty());
  }

  // A file that changed its size on disk cannot be laid over the regions: the user is told, the
  // store shows the file as it now is, and the dialog goes on with that image.
  void originalOfAFileThatChangedSize() {
    const QString path = ShowShapes();
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    const Plane resized = Dots(3, 12, 9);
    WriteBmp(QFileInfo(path).fileName(), GrayBmp(12, 9, resized));
    MessageRecorder messages;
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    QCOMPARE(messages.texts(), QStringList{"图像文件的大小已改变，无法抽取原图像。"});
    QCOMPARE(GetXSize(), 12);
    QCOMPARE(StoreGray(), resized);

    messages.clear();
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);  // nothing measured in this image yet
    QCOMPARE(StoreGray(), resized);
    QVERIFY(!d.enabled(IDC_ABSTRACT_ORIGINAL));
    QVERIFY(!d.enabled(IDC_ABSTRACT_TABLE));
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(StoreGray(), MeasureByKernels(resized, 12, 9).measured);
    QVERIFY(messages.texts().isEmpty());
  }

  // A file that can no longer be read: the store says why, and the extraction stays shown.
  void originalOfAFileThatIsGone() {
    const QString path = ShowShapes();
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    const StoreState before = CaptureStore();
    QVERIFY(QFile::remove(path));
    MessageRecorder messages;
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts()[0].contains(QFileInfo(path).fileName()));
    QCOMPARE(CaptureStore(), before);
    Click(d.dlg, IDC_ABSTRACT_BY_CIRCLE);
    QCOMPARE(StoreGray(), KeptRegions(ShapesByKernels().label, {0, 1, 2, 3, 4}));
  }

  void originalShortOfMemoryChangesNothing() {
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    const StoreState before = CaptureStore();
    MessageRecorder messages;
    SimulateAllocationFailure(1);
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    QVERIFY(!AllocationFailurePending());
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QCOMPARE(CaptureStore(), before);
  }

  // The exchange runs in member order and stops at the refused edit: the bounds after it keep
  // their values, and the extraction runs with the members as they are.
  void refusedBoundRunsWithTheMembersAsTheyAre_data() {
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<Regions>("kept");
    QTest::newRow("upper refused: 1..100") << "abc"
                                           << "5" << Regions{0, 1, 2, 4};
    QTest::newRow("lower empty: 1..10") << "10"
                                        << "" << Regions{0, 1, 2};
    QTest::newRow("lower with a unit: 1..30") << "30"
                                              << "2 px" << Regions{0, 1, 2};
  }

  void refusedBoundRunsWithTheMembersAsTheyAre() {
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(Regions, kept);
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    TypeText(d.dlg, IDC_ABSTRACT_AREA_UPPER, upper);
    TypeText(d.dlg, IDC_ABSTRACT_AREA_LOWER, lower);
    MessageRecorder messages;
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    QCOMPARE(messages.texts(), QStringList{"请输入一个数字。"});
    QCOMPARE(StoreGray(), KeptRegions(ShapesByKernels().label, kept));
  }

  void tooManyRegions_data() {
    QTest::addColumn<int>("dots");
    QTest::newRow("155 regions") << 155;
    QTest::newRow("156 regions") << 156;
  }

  // 155 regions are measured; the 156th is refused with the labeling's message, and nothing is
  // shown or enabled.
  void tooManyRegions() {
    QFETCH(int, dots);
    const Plane image = Dots(dots, 44, 22);
    LoadGrayImage(44, 22, image);
    MessageRecorder messages;
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    if (dots == 156) {
      QCOMPARE(messages.texts(), QStringList{"Error! too many labels."});
      QCOMPARE(StoreGray(), image);
      QVERIFY(!d.enabled(IDC_ABSTRACT_TABLE));
      Click(d.dlg, IDC_ABSTRACT_BY_AREA);
      QCOMPARE(StoreGray(), image);
      return;
    }
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(StoreGray(), MeasureByKernels(image, 44, 22).measured);
    Click(d.dlg, IDC_ABSTRACT_TABLE);
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(messages.texts()[0].count('\n'), 1 + 155);
    QVERIFY(messages.texts()[0].endsWith("154         1    5.6569    0.3927  (30, 16)\n"));
  }

  // Images whose cleared frame leaves nothing, and uniform ones: every button does something
  // defined, and "测量" on an image without regions does nothing and says nothing.
  void awkwardImages_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("regions");
    QTest::newRow("1 x 1 white") << 1 << 1 << 255 << 0;
    QTest::newRow("1 x 9 white") << 1 << 9 << 255 << 0;
    QTest::newRow("9 x 1 white") << 9 << 1 << 255 << 0;
    QTest::newRow("4 x 4 white") << 4 << 4 << 255 << 0;
    QTest::newRow("5 x 5 white") << 5 << 5 << 255 << 1;
    QTest::newRow("10 x 10 white") << 10 << 10 << 255 << 1;
    QTest::newRow("10 x 10 black") << 10 << 10 << 0 << 0;
  }

  void awkwardImages() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, level);
    QFETCH(int, regions);
    const Plane image(static_cast<std::size_t>(width) * height, static_cast<unsigned char>(level));
    LoadGrayImage(width, height, image);
    const KernelRegions expected = MeasureByKernels(image, width, height);
    QCOMPARE(expected.count, regions);
    MessageRecorder messages;
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(StoreGray(), regions ? expected.measured : image);
    QCOMPARE(d.enabled(IDC_ABSTRACT_TABLE), regions > 0);
    Click(d.dlg, IDC_ABSTRACT_TABLE);
    Click(d.dlg, IDC_ABSTRACT_BY_CIRCLE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    Click(d.dlg, IDC_ABSTRACT_ORIGINAL);
    // The file is the image itself: white inside the one region kept by area.
    const Plane masked = KeptRegions(expected.label, {0});
    QCOMPARE(StoreGray(), regions ? Threshold(masked, 1) : image);
    Click(d.dlg, IDC_ABSTRACT_BINARY);
    QCOMPARE(StoreGray(), expected.input);
    QCOMPARE(messages.texts().size(), regions);  // the table of the one region
  }

  // Another image in the store is worked on as by a window opened on it: what was measured and
  // kept in the old one is gone.
  void anotherImageStartsOver() {
    OpenAbstractDlg d;
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    const Plane other = Dots(4, 12, 10);
    LoadGrayImage(12, 10, other);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    QCOMPARE(StoreGray(), other);
    QVERIFY(!d.enabled(IDC_ABSTRACT_TABLE));
    QVERIFY(!d.enabled(IDC_ABSTRACT_ORIGINAL));
    Click(d.dlg, IDC_ABSTRACT_MEASURE);
    QCOMPARE(StoreGray(), MeasureByKernels(other, 12, 10).measured);
    Click(d.dlg, IDC_ABSTRACT_BY_AREA);
    QCOMPARE(StoreGray(), KeptRegions(MeasureByKernels(other, 12, 10).label, {0, 1, 2, 3}));
  }
};

QTEST_MAIN(CAbstractDlgTest)
#include "cabstract_dlg_test.moc"
