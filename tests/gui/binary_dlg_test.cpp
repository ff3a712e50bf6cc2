// The binarization dialog driven through its controls: thresholds, Otsu's method, inversion,
// restore, the enabling of the threshold edits and refused texts. Following a replaced store image
// is tested with the other dialogs in dialog_snapshot_test.cpp.
#include <QtTest>
#include <functional>
#include <vector>

#include "dialogs/binary_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/binary_dlg_template.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

// Every level 0 .. 255 once, level v at index v.
Plane Ramp() {
  Plane plane(256);
  for (int v = 0; v < 256; ++v) plane[v] = static_cast<unsigned char>(v);
  return plane;
}

Plane Map(const Plane& in, const std::function<int(int)>& rule) {
  Plane out(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<unsigned char>(rule(in[i]));
  return out;
}

Plane WhiteFromTo(const Plane& in, int low, int high) {
  return Map(in, [=](int v) { return low <= v && v <= high ? 255 : 0; });
}

using OpenBinaryDlg = OpenDialog<CBinaryDlg>;

}  // namespace

class BinaryDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { LoadGrayImage(16, 16, Ramp()); }

  // Every control inside the dialog, and the method radios one group in index order.
  void templateHoldsItsControls() {
    const fw::DialogTemplate& t = BinaryDlgTemplate();
    QCOMPARE(ControlOutside(t), nullptr);
    QWidget view;
    fw::Dialog dlg(t, &view);
    QCOMPARE(dlg.RadioGroup(IDC_BINARY_BELOW),
             (std::vector<int>{IDC_BINARY_BELOW, IDC_BINARY_ABOVE, IDC_BINARY_BETWEEN,
                               IDC_BINARY_OTSU}));
  }

  void opensWithItsDefaults() {
    OpenBinaryDlg d;
    QCOMPARE(d.text(IDC_BINARY_LOW), QString("100"));
    QCOMPARE(d.text(IDC_BINARY_HIGH), QString("120"));
    QVERIFY(d.dlg.IsDlgButtonChecked(IDC_BINARY_BELOW));
    QVERIFY(d.enabled(IDC_BINARY_LOW));
    QVERIFY(!d.enabled(IDC_BINARY_HIGH));
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("二值化处理"));
  }

  void binarizesWithTheChosenMethod_data() {
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("whiteFrom");
    QTest::addColumn<int>("whiteTo");
    QTest::addColumn<QString>("highShown");
    // No radio clicked: the defaults binarize below 100 at once.
    QTest::newRow("defaults") << 0 << "100"
                              << "120" << 0 << 100 << "120";
    QTest::newRow("below 37") << IDC_BINARY_BELOW << "37"
                              << "120" << 0 << 37 << "120";
    QTest::newRow("above 200") << IDC_BINARY_ABOVE << "200"
                               << "120" << 200 << 255 << "120";
    QTest::newRow("between 50..80") << IDC_BINARY_BETWEEN << "50"
                                    << "80" << 50 << 80 << "80";
    // The high threshold is raised to the low one and shown.
    QTest::newRow("between 150 over 120") << IDC_BINARY_BETWEEN << "150"
                                          << "120" << 150 << 150 << "150";
    // Thresholds outside 0..255 are no error.
    QTest::newRow("below -1: all black") << IDC_BINARY_BELOW << "-1"
                                         << "120" << 1 << 0 << "120";
    QTest::newRow("below 255: all white") << IDC_BINARY_BELOW << "255"
                                          << "120" << 0 << 255 << "120";
    QTest::newRow("above 256: all black") << IDC_BINARY_ABOVE << "256"
                                          << "120" << 1 << 0 << "120";
    QTest::newRow("above -7: all white") << IDC_BINARY_ABOVE << "-7"
                                         << "120" << 0 << 255 << "120";
  }

  void binarizesWithTheChosenMethod() {
    QFETCH(int, radio);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, whiteFrom);
    QFETCH(int, whiteTo);
    QFETCH(QString, highShown);
    MessageRecorder messages;
    OpenBinaryDlg d;
    if (radio != 0) {
      Click(d.dlg, radio);
      TypeText(d.dlg, IDC_BINARY_LOW, low);
      if (d.enabled(IDC_BINARY_HIGH)) TypeText(d.dlg, IDC_BINARY_HIGH, high);
    }
    Click(d.dlg, IDC_BINARY_RUN);
    QCOMPARE(StoreGray(), WhiteFromTo(Ramp(), whiteFrom, whiteTo));
    QCOMPARE(d.text(IDC_BINARY_HIGH), highShown);
    QVERIFY(messages.texts().isEmpty());
  }

  void binarizingRepaintsTheView() {
    OpenBinaryDlg d;
    QTRY_VERIFY(d.view.paints > 0);
    const int before = d.view.paints;
    Click(d.dlg, IDC_BINARY_RUN);
    QTRY_VERIFY(d.view.paints > before);
  }

  void otsuChoosesItsThreshold_data() {
    QTest::addColumn<Plane>("image");
    QTest::addColumn<int>("threshold");
    // Every s(t) is 0: the start level 128 stays.
    QTest::newRow("uniform 200: all white") << Plane(12, 200) << 128;
    QTest::newRow("uniform 127: all black") << Plane(12, 127) << 128;
    // s(t) is the same for t = 10..49: the smallest such t.
    QTest::newRow("10 and 50") << Plane{10, 50, 10, 50, 50, 10, 10, 50, 10, 50, 10, 50} << 10;
    // The maximum is reached for t = 0..254, 128 among them.
    QTest::newRow("0 and 255") << Plane{0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 0, 255} << 128;
  }

  void otsuChoosesItsThreshold() {
    QFETCH(Plane, image);
    QFETCH(int, threshold);
    LoadGrayImage(4, 3, image);
    OpenBinaryDlg d;
    Click(d.dlg, IDC_BINARY_OTSU);
    Click(d.dlg, IDC_BINARY_RUN);
    QCOMPARE(d.dlg.m_low, threshold);
    QCOMPARE(StoreGray(), Map(image, [=](int v) { return v >= threshold ? 255 : 0; }));
  }

  // The Otsu threshold goes into the member only; a later run reads the edit again.
  void otsuLeavesTheLowEditAlone() {
    const Plane image{10, 50, 10, 50, 50, 10};
    LoadGrayImage(3, 2, image);
    OpenBinaryDlg d;
    Click(d.dlg, IDC_BINARY_OTSU);
    Click(d.dlg, IDC_BINARY_RUN);
    QCOMPARE(d.text(IDC_BINARY_LOW), QString("100"));
    QCOMPARE(StoreGray(), Plane(6, 255));
    Click(d.dlg, IDC_BINARY_BELOW);
    TypeText(d.dlg, IDC_BINARY_HIGH, "30");  // disabled again: has no say
    Click(d.dlg, IDC_BINARY_RUN);
    QCOMPARE(d.dlg.m_low, 100);
    QCOMPARE(StoreGray(), Plane(6, 255));  // below 10 would have left the 50s black
  }

  // Inversion works on what is shown, so it undoes itself; restore shows the opening image.
  void invertsWhatIsShownAndRestores() {
    OpenBinaryDlg d;
    Click(d.dlg, IDC_BINARY_RUN);
    const Plane binary = StoreGray();
    Click(d.dlg, IDC_BINARY_INVERT);
    QCOMPARE(StoreGray(), Map(binary, [](int v) { return 255 - v; }));
    Click(d.dlg, IDC_BINARY_INVERT);
    QCOMPARE(StoreGray(), binary);
    Click(d.dlg, IDC_BINARY_INVERT);
    Click(d.dlg, IDC_BINARY_RESTORE);
    QCOMPARE(StoreGray(), Ramp());
  }

  void invertsTheOpeningImageBeforeAnyRun() {
    OpenBinaryDlg d;
    Click(d.dlg, IDC_BINARY_INVERT);
    QCOMPARE(StoreGray(), Map(Ramp(), [](int v) { return 255 - v; }));
  }

  void eachMethodEnablesTheEditsItUses_data() {
    QTest::addColumn<int>("radio");
    QTest::addColumn<bool>("lowEnabled");
    QTest::addColumn<bool>("highEnabled");
    QTest::newRow("以下") << IDC_BINARY_BELOW << true << false;
    QTest::newRow("以上") << IDC_BINARY_ABOVE << true << false;
    QTest::newRow("中间") << IDC_BINARY_BETWEEN << true << true;
    QTest::newRow("大津法") << IDC_BINARY_OTSU << false << false;
  }

  void eachMethodEnablesTheEditsItUses() {
    QFETCH(int, radio);
    QFETCH(bool, lowEnabled);
    QFETCH(bool, highEnabled);
    OpenBinaryDlg d;
    // From a state where the edits are the other way round where possible.
    Click(d.dlg, radio == IDC_BINARY_OTSU ? IDC_BINARY_BETWEEN : IDC_BINARY_OTSU);
    Click(d.dlg, radio);
    QCOMPARE(d.enabled(IDC_BINARY_LOW), lowEnabled);
    QCOMPARE(d.enabled(IDC_BINARY_HIGH), highEnabled);
    // A radio click only changes the edits: the mode is read when 1005 is pressed.
    QCOMPARE(d.dlg.m_mode, 0);
    QCOMPARE(StoreGray(), Ramp());
  }

  // The exchange stops at the refused edit; the run goes on with the members exchanged so far.
  void refusedIntegerRunsWithTheMembersAsTheyAre_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("whiteTo");
    // Nothing exchanged: below 100, although "中间" is checked.
    QTest::newRow("low refused") << "abc"
                                 << "200" << 100;
    QTest::newRow("low not whole") << "12.5"
                                   << "200" << 100;
    QTest::newRow("low beyond 32 bits") << "4294967296"
                                        << "200" << 100;
    // The low threshold exchanged, the mode not: below 30.
    QTest::newRow("high refused") << "30"
                                  << "x" << 30;
    QTest::newRow("high empty") << "30"
                                << "" << 30;
  }

  void refusedIntegerRunsWithTheMembersAsTheyAre() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, whiteTo);
    MessageRecorder messages;
    OpenBinaryDlg d;
    Click(d.dlg, IDC_BINARY_BETWEEN);
    TypeText(d.dlg, IDC_BINARY_LOW, low);
    TypeText(d.dlg, IDC_BINARY_HIGH, high);
    Click(d.dlg, IDC_BINARY_RUN);
    QCOMPARE(messages.texts(), QStringList{"请输入一个整数。"});
    QCOMPARE(d.dlg.m_mode, 0);
    QCOMPARE(StoreGray(), WhiteFromTo(Ramp(), 0, whiteTo));
  }

  void closeLeavesTheLastResultShown() {
    OpenBinaryDlg d;
    Click(d.dlg, IDC_BINARY_ABOVE);
    Click(d.dlg, IDC_BINARY_RUN);
    Click(d.dlg, fw::IDCANCEL);
    QVERIFY(!d.dlg.IsWindow());
    QCOMPARE(StoreGray(), WhiteFromTo(Ramp(), 100, 255));
  }
};

QTEST_MAIN(BinaryDlgTest)
#include "binary_dlg_test.moc"
