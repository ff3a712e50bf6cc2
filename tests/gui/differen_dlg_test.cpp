// The modeless differential dialog driven through its controls: each method reaches its operator
// with the gain, runs start from the snapshot, and the window is closed and created again on the
// same object. Following a replaced store image is tested with the other dialogs in
// dialog_snapshot_test.cpp.
#include <QtTest>
#include <vector>

#include "dialogs/differen_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/differen_dlg_template.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

struct Sample {
  int x;
  int y;
  unsigned char value;
};

// A black xsize x ysize plane with the given samples set.
Plane Black(int xsize, int ysize, std::initializer_list<Sample> samples = {}) {
  Plane plane(static_cast<std::size_t>(xsize) * ysize, 0);
  for (const Sample& s : samples) plane[s.y * xsize + s.x] = s.value;
  return plane;
}

// 6 x 4: black in columns 0..2, 100 from column 3 on.
constexpr int kStepWidth = 6;
Plane Step() {
  Plane plane(kStepWidth * 4, 0);
  for (int i = 0; i < 24; ++i) plane[i] = i % kStepWidth >= 3 ? 100 : 0;
  return plane;
}

// The Roberts response of the step: sqrt(20000) * gain in column 2 of the interior rows.
Plane StepEdge(unsigned char value) {
  return Black(6, 4, {{2, 1, value}, {2, 2, value}});
}

// 7 x 7 with one sample of 100 at (3, 3).
Plane Speck() {
  return Black(7, 7, {{3, 3, 100}});
}

// |kernel x 100| around the speck: the kernel -1 -1 -2 / 8 -2 -1 / -1 0 0 seen from the speck.
Plane SpeckSecondOrder() {
  return Black(
      7, 7,
      {{4, 4, 100}, {3, 4, 100}, {2, 4, 200}, {4, 3, 255}, {3, 3, 200}, {2, 3, 100}, {4, 2, 100}});
}

// Every ring position has +1 in five of the eight compass masks; the centre's responses are -200.
Plane SpeckPrewitt() {
  return Black(7, 7,
               {{2, 2, 100},
                {3, 2, 100},
                {4, 2, 100},
                {2, 3, 100},
                {4, 3, 100},
                {2, 4, 100},
                {3, 4, 100},
                {4, 4, 100}});
}

using OpenDifferenDlg = OpenDialog<CDifferenDlg>;

void Run(OpenDifferenDlg& d, int radio, const QString& gain) {
  Click(d.dlg, radio);
  TypeText(d.dlg, IDC_DIFF_GAIN, gain);
  Click(d.dlg, IDC_DIFF_RUN);
}

}  // namespace

class DifferenDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { LoadGrayImage(kStepWidth, 4, Step()); }

  // Every control inside the dialog, and the method radios one group in index order.
  void templateHoldsItsControls() {
    const fw::DialogTemplate& t = DifferenDlgTemplate();
    QCOMPARE(ControlOutside(t), nullptr);
    QWidget view;
    fw::Dialog dlg(t, &view);
    QCOMPARE(dlg.RadioGroup(IDC_DIFF_FIRST),
             (std::vector<int>{IDC_DIFF_FIRST, IDC_DIFF_SECOND, IDC_DIFF_PREWITT}));
  }

  void opensShownWithTheMembers() {
    OpenDifferenDlg d;
    QVERIFY(d.dlg.IsWindow());
    QVERIFY(d.dlg.GetSafeHwnd()->isVisible());
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("微分变换"));
    QCOMPARE(d.dlg.GetDlgItemText(IDC_DIFF_GAIN), QString("1"));
    QVERIFY(d.dlg.IsDlgButtonChecked(IDC_DIFF_FIRST));

    OpenDifferenDlg other(2.5f, 2);
    QCOMPARE(other.text(IDC_DIFF_GAIN), QString("2.5"));
    QVERIFY(other.dlg.IsDlgButtonChecked(IDC_DIFF_PREWITT));
  }

  // Each radio reaches its operator, the gain edit its gain; the frame, which no operator writes,
  // is black (the step has 100 in it).
  void eachMethodGivesItsResponse_data() {
    QTest::addColumn<Plane>("image");
    QTest::addColumn<int>("xsize");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<Plane>("expected");
    QTest::newRow("Roberts step") << Step() << 6 << IDC_DIFF_FIRST << "1" << StepEdge(141);
    QTest::newRow("second order speck")
        << Speck() << 7 << IDC_DIFF_SECOND << "1" << SpeckSecondOrder();
    QTest::newRow("Prewitt speck") << Speck() << 7 << IDC_DIFF_PREWITT << "1" << SpeckPrewitt();
    // Largest response 301 (mask M1), times 0.5: 150.5 truncated.
    QTest::newRow("Prewitt 301 x 0.5") << Plane{60, 60, 60, 60, 0, 61, 0, 0, 0} << 3
                                       << IDC_DIFF_PREWITT << "0.5" << Black(3, 3, {{1, 1, 150}});
  }

  void eachMethodGivesItsResponse() {
    QFETCH(Plane, image);
    QFETCH(int, xsize);
    QFETCH(int, radio);
    QFETCH(QString, gain);
    QFETCH(Plane, expected);
    LoadGrayImage(xsize, static_cast<int>(image.size()) / xsize, image);
    MessageRecorder messages;
    OpenDifferenDlg d;
    Run(d, radio, gain);
    QCOMPARE(StoreGray(), expected);
    QVERIFY(messages.texts().isEmpty());
  }

  // The exchange stops at the gain, before the method: both keep the values they held.
  void refusedGainRunsWithTheMembersAsTheyAre() {
    MessageRecorder messages;
    OpenDifferenDlg d;
    Run(d, IDC_DIFF_SECOND, "abc");
    QCOMPARE(messages.texts(), QStringList{"请输入一个数字。"});
    QCOMPARE(d.dlg.m_gain, 1.0f);
    QCOMPARE(d.dlg.m_method, 0);
    QCOMPARE(StoreGray(), StepEdge(141));
  }

  // Each run starts from the snapshot, not from the previous result.
  void runsOnTheSnapshotEveryTime() {
    OpenDifferenDlg d;
    Click(d.dlg, IDC_DIFF_RUN);
    Click(d.dlg, IDC_DIFF_RUN);
    QCOMPARE(StoreGray(), StepEdge(141));
    Click(d.dlg, IDC_DIFF_RESTORE);
    QCOMPARE(StoreGray(), Step());
  }

  void runRepaintsTheView() {
    OpenDifferenDlg d;
    QTRY_VERIFY(d.view.paints > 0);
    const int before = d.view.paints;
    Click(d.dlg, IDC_DIFF_RUN);
    QTRY_VERIFY(d.view.paints > before);
  }

  void returnPressesTheDefaultButton() {
    OpenDifferenDlg d;
    QTest::keyClick(d.dlg.GetDlgItem(IDC_DIFF_GAIN), Qt::Key_Return);
    QCOMPARE(StoreGray(), StepEdge(141));
    QVERIFY(d.dlg.IsWindow());
  }

  // Closing destroys only the window; the next window starts from the members and a fresh
  // snapshot of the store's image.
  void reopensWithTheLastGainAndMethod_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("关闭") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "box";
  }

  void reopensWithTheLastGainAndMethod() {
    QFETCH(QString, how);
    PaintCountingView view;
    CDifferenDlg dlg(&view);
    dlg.Create(&view);
    Click(dlg, IDC_DIFF_PREWITT);
    TypeText(dlg, IDC_DIFF_GAIN, "0.5");
    Click(dlg, IDC_DIFF_RUN);
    const Plane shown = StoreGray();

    if (how == "button")
      Click(dlg, IDC_DIFF_CLOSE);
    else if (how == "esc")
      QTest::keyClick(dlg.GetSafeHwnd(), Qt::Key_Escape);
    else
      dlg.GetSafeHwnd()->close();
    QVERIFY(!dlg.IsWindow());
    QCOMPARE(StoreGray(), shown);

    LoadGrayImage(7, 7, Speck());
    QVERIFY(dlg.Create(&view));
    QCOMPARE(dlg.GetDlgItemText(IDC_DIFF_GAIN), QString("0.5"));
    QVERIFY(dlg.IsDlgButtonChecked(IDC_DIFF_PREWITT));
    QVERIFY(!dlg.IsDlgButtonChecked(IDC_DIFF_FIRST));
    Click(dlg, IDC_DIFF_RUN);
    QCOMPARE(StoreGray(), Black(7, 7,
                                {{2, 2, 50},
                                 {3, 2, 50},
                                 {4, 2, 50},
                                 {2, 3, 50},
                                 {4, 3, 50},
                                 {2, 4, 50},
                                 {3, 4, 50},
                                 {4, 4, 50}}));
    Click(dlg, IDC_DIFF_RESTORE);
    QCOMPARE(StoreGray(), Speck());
  }
};

QTEST_MAIN(DifferenDlgTest)
#include "differen_dlg_test.moc"
