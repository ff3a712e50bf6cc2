// The shape commands chain with binarization through the store: coins binarized by Otsu's method,
// then "特征提取(&A)" measures the coins and keeps the round ones, shown with their gray values
// from the file, and "模式识别(&R)" works on the binary image that is shown next.
#include <QtTest>
#include <cstdio>
#include <vector>

#include "dialogs/binary_dlg.h"
#include "dialogs/cabstract_dlg.h"
#include "dialogs/pattern_recog_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/regions.h"
#include "operations/planes.h"
#include "res/binary_dlg_template.h"
#include "res/cabstract_dlg_template.h"
#include "res/pattern_recog_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

// One line of the feature table as numbers; the region's own number is checked while parsing and
// not kept, so a row's index in the vector stands for it.
struct TableRow {
  int area = 0;
  float perimeter = 0;
  float circularity = 0;
};

// The rows of the feature table, numbered from 0 in order.
std::vector<TableRow> ParseTable(const QString& table) {
  std::vector<TableRow> rows;
  const QStringList lines = table.split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    int number = -1;
    TableRow row;
    const QByteArray line = lines[i].toLatin1();
    // All four fields must convert, and the number must equal the count of rows read so far: after
    // rows 0 to 4, the next line has to begin with 5. A gap, a repeat or a malformed line ends the
    // whole test program through qFatal.
    if (std::sscanf(line.constData(), "%d %d %f %f", &number, &row.area, &row.perimeter,
                    &row.circularity) != 4 ||
        number != static_cast<int>(rows.size()))
      qFatal("not a row of the table: %s", line.constData());
    rows.push_back(row);
  }
  return rows;
}

// "二值化(&B)" by "大津法", the result left shown.
bool BinarizeByOtsu(Workspace& w) {
  return WorkModal<CBinaryDlg>([&] { w.route(ID_BINARIZE); },
                               [](CBinaryDlg& dlg) {
                                 Click(dlg, IDC_BINARY_OTSU);
                                 Click(dlg, IDC_BINARY_RUN);
                               });
}

}  // namespace

class ShapeChainTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void coinsMeasuredAndTheRoundOnesKept() {
    // Declared before the workspace and so destroyed after it, which keeps the recorder in place
    // while the workspace closes.
    MessageRecorder messages;
    Workspace w;
    const QString coins = SamplePath("coins.bmp");
    QVERIFY(w.open(coins));
    // Taken before binarization replaces the shown image, as the expected picture at the end needs
    // the file's gray values.
    const Plane gray = StoreGray();
    const int xsize = GetXSize();
    const int ysize = GetYSize();

    QVERIFY(BinarizeByOtsu(w));
    Plane binary = StoreGray();
    // Works on the local copy only. The areas counted from it are compared with the table one by
    // one, so both must leave out the same two-pixel border.
    ClearTwoPixelFrame(binary.data(), xsize, ysize);
    const std::vector<int> pieces = PieceSizes(binary, xsize, ysize);
    // Keeps the comparisons below from passing on an image with hardly any regions.
    QVERIFY(pieces.size() > 10);

    Plane kept;
    std::vector<TableRow> table;
    QVERIFY(WorkModal<CCAbstractDlg>([&] { w.route(ID_FEATURE_EXTRACTION); },
                                     [&](CCAbstractDlg& dlg) {
                                       Click(dlg, IDC_ABSTRACT_MEASURE);
                                       Click(dlg, IDC_ABSTRACT_TABLE);
                                       // A failure here leaves only the lambda, not the test; the
                                       // table then stays empty and the size comparison after the
                                       // dialog fails.
                                       QCOMPARE(messages.texts().size(), 1);
                                       table = ParseTable(messages.texts()[0]);
                                       TypeText(dlg, IDC_ABSTRACT_CIRCLE_UPPER, "1.0");
                                       TypeText(dlg, IDC_ABSTRACT_CIRCLE_LOWER, "0.8");
                                       Click(dlg, IDC_ABSTRACT_BY_CIRCLE);
                                       // Has to be read before the next click, which replaces the
                                       // region labels in the store with gray values.
                                       kept = StoreGray();
                                       Click(dlg, IDC_ABSTRACT_ORIGINAL);
                                     }));
    QCOMPARE(static_cast<int>(table.size()), static_cast<int>(pieces.size()));
    // Compares by index, so the table and PieceSizes must also number the regions in the same
    // order.
    for (std::size_t r = 0; r < table.size(); ++r) QCOMPARE(table[r].area, pieces[r]);

    // Kept: exactly the regions of circularity 0.8..1, and they are coins, not specks.
    std::vector<bool> isKept(table.size(), false);
    // A kept pixel holds its region's label, kFirstRegionLabel plus the row index, so
    // kFirstRegionLabel + 3 marks row 3; 0 is background. A label outside the table makes at()
    // throw.
    for (const unsigned char v : kept)
      if (v != 0) isKept.at(v - kFirstRegionLabel) = true;
    int round = 0;
    for (std::size_t r = 0; r < table.size(); ++r) {
      // Checks both directions, with both bounds included: no region in the range is missing and
      // none outside it is kept.
      QCOMPARE(isKept[r], table[r].circularity >= 0.8f && table[r].circularity <= 1.0f);
      if (!isKept[r]) continue;
      ++round;
      QVERIFY2(table[r].area > 1000, qPrintable(QString("region %1").arg(r)));
    }
    QVERIFY(round >= 8);

    // Stays shown after the dialog has closed: the coins' own gray in the round ones.
    Plane masked(gray.size(), 0);
    for (std::size_t i = 0; i < gray.size(); ++i)
      if (kept[i] != 0) masked[i] = gray[i];
    QCOMPARE(StoreGray(), masked);
    QCOMPARE(messages.texts().size(), 1);
  }

  // Pattern recognition measures what is shown: the binary image a feature extraction showed.
  void patternRecognitionWorksOnWhatIsShown() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    const int xsize = GetXSize();
    const int ysize = GetYSize();
    QVERIFY(BinarizeByOtsu(w));
    QVERIFY(WorkModal<CCAbstractDlg>([&] { w.route(ID_FEATURE_EXTRACTION); },
                                     [](CCAbstractDlg& dlg) {
                                       Click(dlg, IDC_ABSTRACT_MEASURE);
                                       Click(dlg, IDC_ABSTRACT_BINARY);
                                     }));
    // Read after the dialog has closed, so this is the picture the next command starts from.
    const Plane binary = StoreGray();
    const int regions = static_cast<int>(PieceSizes(binary, xsize, ysize).size());

    Plane classPicture;
    QVERIFY(WorkModal<CPatternRecogDlg>([&] { w.route(ID_PATTERN_RECOGNITION); },
                                        [&](CPatternRecogDlg& dlg) {
                                          Click(dlg, IDC_PATTERN_MEASURE);
                                          Click(dlg, IDC_PATTERN_LIST);
                                          // One class more than there are regions must be refused:
                                          // with 24 regions, 25 is typed and the message names 0
                                          // to 24. The dialog stays usable, and 2 is then
                                          // accepted.
                                          TypeText(dlg, IDC_PATTERN_CLASS_COUNT,
                                                   QString::number(regions + 1));
                                          Click(dlg, IDC_PATTERN_CLASSIFY);
                                          TypeText(dlg, IDC_PATTERN_CLASS_COUNT, "2");
                                          Click(dlg, IDC_PATTERN_CLASSIFY);
                                          classPicture = StoreGray();
                                        }));
    QCOMPARE(messages.texts().size(), 3);
    // The messages come in click order: the list with its heading and one line for each region,
    // the refusal, then the classes.
    QCOMPARE(messages.texts()[0].count('\n'), 1 + regions);
    QCOMPARE(messages.texts()[1], QString("分类数应在 0 到 %1 之间。").arg(regions));
    QVERIFY(messages.texts()[2].startsWith("分类0\n"));
    QVERIFY(classPicture.size() == binary.size());
    QVERIFY(std::count(classPicture.begin(), classPicture.end(), 155) > 0);
    // The picture read inside the dialog is still the stored one after it closes.
    QCOMPARE(StoreGray(), classPicture);
  }
};

QTEST_MAIN(ShapeChainTest)
#include "shape_chain_test.moc"
