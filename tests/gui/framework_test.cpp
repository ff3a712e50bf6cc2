// The dialog framework: templates become windows with controls by id, data exchange with its
// complaints, radio groups, and the separate lives of dialog object and window.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cfloat>
#include <climits>
#include <cmath>

#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/dialog_units.h"
#include "gui_test_support.h"

using namespace quno;

namespace {

// One template, built on the first call and shared by reference by every SampleDlg. The tests find
// controls by the ids set here, so changing an id or a rectangle means changing the tests that
// name it.
const fw::DialogTemplate& SampleTemplate() {
  using namespace fw;
  using enum ControlKind;
  // The order of the controls matters for radio buttons: the two marked kGroup, 20 and 30, begin
  // the groups that the tests expect back as 20, 21, 22 and 30, 31. Moving a radio button across
  // such a mark changes its group and its index.
  static const DialogTemplate dialog = {
      .id = 500,
      .caption = "样例",
      .cx = 200,
      .cy = 100,
      .fontPoints = 11,
      .fontFace = "宋体",
      .style = kSystemMenu | kVisible,
      .controls =
          {
              {10, Edit, "", {5, 5, 40, 12}},
              {11, Edit, "", {5, 20, 40, 12}},
              {20, AutoRadioButton, "甲", {60, 5, 40, 10}, kGroup},
              {21, AutoRadioButton, "乙", {60, 17, 40, 10}},
              {22, AutoRadioButton, "丙", {60, 29, 40, 10}},
              {IDC_STATIC, Text, "标签", {5, 40, 40, 10}},
              {30, AutoRadioButton, "丁", {60, 50, 40, 10}, kGroup},
              {31, AutoRadioButton, "戊", {60, 62, 40, 10}},
              {40, PushButton, "运行", {120, 5, 50, 14}},
              {IDCANCEL, PushButton, "关闭", {120, 25, 50, 14}},
              {50, CheckBox, "己", {120, 45, 70, 10}},
          },
  };
  return dialog;
}

// The members serve both as the values a new window starts with and as the targets the controls
// are read into. They belong to the object, so they outlast any one window.
class SampleDlg : public fw::Dialog {
 public:
  // The handler of button 40 ignores the result of UpdateData, so runs goes up even when a text
  // was refused. The refusal test relies on this to show that the handler went on.
  explicit SampleDlg(QWidget* parent) : fw::Dialog(SampleTemplate(), parent) {
    commands().on(40, [this] {
      UpdateData(true);
      ++runs;
    });
  }
  int number = 7;
  float gain = 1.5f;
  // Radio members hold a zero-based position within their group, not a control id: first = 1
  // stands for button 21, second = 0 for button 30.
  int first = 1;
  int second = 0;
  int runs = 0;
  // Counts windows destroyed, not objects, so it can pass 1 for a single dialog.
  int destroyed = 0;

 protected:
  // One function serves both directions: Create fills the controls from the members,
  // UpdateData(true) reads them back. The order shows in the results: a refused number leaves gain
  // unread, while a refused gain comes after number has already been stored.
  void DoDataExchange(fw::DataExchange& dx) override {
    dx.text(10, number);
    dx.text(11, gain);
    dx.radio(20, first);
    dx.radio(30, second);
  }
  void OnDestroy() override { ++destroyed; }
};

}  // namespace

class FrameworkTest : public QObject {
  Q_OBJECT
 private slots:
  void initialisationWritesMembersIntoControls() {
    QWidget view;
    SampleDlg dialog(&view);
    QVERIFY(dialog.Create(&view));
    QCOMPARE(dialog.GetDlgItemText(10), QString("7"));
    QCOMPARE(dialog.GetDlgItemText(11), QString("1.5"));
    // Nothing was clicked: the checks come from the initial members, position 1 of the first group
    // and position 0 of the second.
    QVERIFY(dialog.IsDlgButtonChecked(21));
    QVERIFY(dialog.IsDlgButtonChecked(30));
    QCOMPARE(dialog.GetSafeHwnd()->windowTitle(), QString("样例"));
    QVERIFY(dialog.GetSafeHwnd()->isVisible());
  }

  void radioGroupsAreSeparateAndExclusive() {
    QWidget view;
    SampleDlg dialog(&view);
    dialog.Create(&view);
    // Both clicks must hold at once. If the groups were joined, choosing 31 would clear 22 and the
    // first position could not come back as 2.
    testing::Click(dialog, 22);
    testing::Click(dialog, 31);
    QVERIFY(!dialog.IsDlgButtonChecked(21));
    QCOMPARE(dialog.RadioGroup(20), (std::vector<int>{20, 21, 22}));
    QCOMPARE(dialog.RadioGroup(30), (std::vector<int>{30, 31}));
    testing::Click(dialog, 40);
    QCOMPARE(dialog.first, 2);
    QCOMPARE(dialog.second, 1);
  }

  // As on Windows, a radio button or check box of a template answers a click anywhere in its
  // rectangle, not only on its mark and text.
  void buttonsAnswerClicksInTheirWholeRectangle_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("where");
    // 22 is a radio button and 50 a check box, so both kinds are covered.
    for (const int id : {22, 50}) {
      QTest::addRow("%d, far right", id) << id << "right";
      QTest::addRow("%d, bottom right corner", id) << id << "corner";
    }
  }

  void buttonsAnswerClicksInTheirWholeRectangle() {
    QFETCH(int, id);
    QFETCH(QString, where);
    QWidget view;
    SampleDlg dialog(&view);
    dialog.Create(&view);
    QWidget* button = dialog.GetDlgItem(id);
    // Widget coordinates start at 0, so width - 1 and height - 1 give the last pixel still inside
    // the button.
    const QPoint point = where == "right" ? QPoint(button->width() - 2, button->height() / 2)
                                          : QPoint(button->width() - 1, button->height() - 1);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(dialog.IsDlgButtonChecked(id));
    // Only the radio button has more to prove: it must clear 21, the initial choice, and be read
    // back as position 2. The check box has no member in the exchange.
    if (id == 22) {
      QVERIFY(!dialog.IsDlgButtonChecked(21));
      testing::Click(dialog, 40);
      QCOMPARE(dialog.first, 2);
    }
  }

  // The last two columns are the members expected after the click. Where the integer is refused,
  // gain stays 1.5 although its text "2" is valid, and only one complaint appears.
  void textThatIsNotANumberIsRefused_data() {
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<QString>("gainText");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<int>("number");
    QTest::addColumn<float>("gain");
    QTest::newRow("letters in the integer") << "12a"
                                            << "2"
                                            << "请输入一个整数。" << 7 << 1.5f;
    QTest::newRow("empty integer") << ""
                                   << "2"
                                   << "请输入一个整数。" << 7 << 1.5f;
    QTest::newRow("fraction as integer") << "1.5"
                                         << "2"
                                         << "请输入一个整数。" << 7 << 1.5f;
    QTest::newRow("integer overflow") << "99999999999"
                                      << "2"
                                      << "请输入一个整数。" << 7 << 1.5f;
    // The integer is read first, so " 12 " is stored as 12, spaces ignored, before the second edit
    // is refused.
    QTest::newRow("letters in the number") << " 12 "
                                           << "x"
                                           << "请输入一个数字。" << 12 << 1.5f;
    QTest::newRow("full-width digits") << "3"
                                       << "２"
                                       << "请输入一个数字。" << 3 << 1.5f;
    QTest::newRow("both fine") << "-4"
                               << " 2.5e1 "
                               << "" << -4 << 25.0f;
  }

  void textThatIsNotANumberIsRefused() {
    QFETCH(QString, numberText);
    QFETCH(QString, gainText);
    QFETCH(QString, complaint);
    QFETCH(int, number);
    QFETCH(float, gain);
    QWidget view;
    SampleDlg dialog(&view);
    dialog.Create(&view);
    testing::TypeText(dialog, 10, numberText);
    testing::TypeText(dialog, 11, gainText);
    // The recorder has to be in place before the click, because the complaint is raised inside the
    // button's handler.
    testing::MessageRecorder messages;
    testing::Click(dialog, 40);
    QCOMPARE(dialog.runs, 1);  // the handler goes on with the members as they are
    QCOMPARE(messages.texts(), complaint.isEmpty() ? QStringList() : QStringList{complaint});
    QCOMPARE(dialog.number, number);
    QCOMPARE(dialog.gain, gain);
  }

  void floatTextsAreDecimalNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<float>("value");
    QTest::newRow("signs, point, exponent") << " -2.5e+1 " << true << -25.0f;
    QTest::newRow("plus") << "+3" << true << 3.0f;
    QTest::newRow("leading point") << ".5" << true << 0.5f;
    QTest::newRow("trailing point") << "5." << true << 5.0f;
    QTest::newRow("largest float") << "3.4028235e38" << true << FLT_MAX;
    // Too small and too large are treated differently: an underflow is taken as 0, whereas 1e40 is
    // refused.
    QTest::newRow("below the smallest: 0") << "1e-50" << true << 0.0f;
    QTest::newRow("nan") << "nan" << false << 0.0f;
    QTest::newRow("NaN") << "NaN" << false << 0.0f;
    QTest::newRow("inf") << "inf" << false << 0.0f;
    QTest::newRow("-Infinity") << "-Infinity" << false << 0.0f;
    QTest::newRow("1e40, beyond a float") << "1e40" << false << 0.0f;
    QTest::newRow("-1e40") << "-1e40" << false << 0.0f;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0f;
    QTest::newRow("hexadecimal float") << "0x1p3" << false << 0.0f;
    QTest::newRow("point alone") << "." << false << 0.0f;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0f;
    QTest::newRow("exponent alone") << "e5" << false << 0.0f;
    QTest::newRow("two points") << "1.2.3" << false << 0.0f;
    QTest::newRow("decimal comma") << "1,5" << false << 0.0f;
    QTest::newRow("two signs") << "--1" << false << 0.0f;
  }

  void floatTextsAreDecimalNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(float, value);
    // No row expects -7, so finding it afterwards shows that a refused text wrote nothing. The
    // value column of refused rows is not used.
    float parsed = -7.0f;
    QCOMPARE(fw::ParseFloat(text, parsed), taken);
    QCOMPARE(parsed, taken ? value : -7.0f);  // a refused text leaves the value alone
  }

  // Doubles follow the same rule with their own range; integers are decimal and fit in an int.
  void doubleAndIntegerTexts() {
    double real = 0;
    // 1e40 is refused as a float but fits a double, whose range ends near 1.8e308; hence 1e309 is
    // refused below.
    QVERIFY(fw::ParseDouble("1e40", real) && real == 1e40);
    for (const char* text : {"1e309", "nan", "inf", "0x10", "1,5"})
      QVERIFY2(!fw::ParseDouble(text, real), text);
    int integer = 0;
    QVERIFY(fw::ParseInteger(" +12 ", integer) && integer == 12);
    QVERIFY(fw::ParseInteger("-2147483648", integer) && integer == INT_MIN);
    // 2147483648 is one more than INT_MAX. "1e3" and "12.0" are refused for their form, though
    // their values are whole.
    for (const char* text : {"2147483648", "0x10", "1e3", "nan", "12.0"})
      QVERIFY2(!fw::ParseInteger(text, integer), text);
    QCOMPARE(fw::FormatFloat(1.0f), QString("1"));
    // 0.1f is not exactly 0.1; the text must be the short form, without the digits of the rounding
    // error.
    QCOMPARE(fw::FormatFloat(0.1f), QString("0.1"));
  }

  void modelessWindowComesAndGoesWhileTheObjectStays() {
    QWidget view;
    SampleDlg dialog(&view);
    dialog.Create(&view);
    QVERIFY(!dialog.Create(&view));  // one window at a time
    testing::TypeText(dialog, 10, "42");
    // The click stores 42 in number, and the second Create fills its edit from that member rather
    // than from the closed window.
    testing::Click(dialog, 40);
    QTest::keyClick(dialog.GetSafeHwnd(), Qt::Key_Escape);
    QVERIFY(!dialog.IsWindow());
    QCOMPARE(dialog.destroyed, 1);
    QVERIFY(dialog.Create(&view));
    QCOMPARE(dialog.GetDlgItemText(10), QString("42"));
    testing::Click(dialog, fw::IDCANCEL);
    QVERIFY(!dialog.IsWindow());
    QCOMPARE(dialog.destroyed, 2);
  }

  void modalDialogEndsWithItsResult() {
    QWidget view;
    SampleDlg dialog(&view);
    // Queued before DoModal, which does not return until the dialog ends; the timer fires in the
    // event loop running meanwhile and closes the dialog from there.
    QTimer::singleShot(0, [] {
      fw::Dialog* active = fw::Dialog::ActiveModal();
      QVERIFY(active);
      testing::Click(*active, fw::IDCANCEL);
    });
    QCOMPARE(dialog.DoModal(), fw::IDCANCEL);
    QVERIFY(!dialog.IsWindow());
    QCOMPARE(fw::Dialog::ActiveModal(), nullptr);
  }

  void dialogUnitsFollowTheFont() {
    QWidget view;
    SampleDlg dialog(&view);
    dialog.Create(&view);
    // The units come from the dialog's own font, so the expected pixels follow whatever font the
    // machine supplies instead of being fixed numbers.
    const fw::DialogUnits units(dialog.GetSafeHwnd()->font());
    QCOMPARE(dialog.GetSafeHwnd()->width(), units.toPixelsX(200));
    QCOMPARE(dialog.GetDlgItem(40)->geometry(), units.toPixels({120, 5, 50, 14}));
    // In Windows dialog units, 4 across is an average character's width and 8 down its height, so
    // neither may come out as zero.
    QVERIFY(units.toPixelsX(4) > 0 && units.toPixelsY(8) > 0);
  }
};

QTEST_MAIN(FrameworkTest)
#include "framework_test.moc"
