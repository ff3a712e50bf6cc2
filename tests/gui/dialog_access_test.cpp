// Every dialog a screen reader and a keyboard can use: each edit has an accessible name (its
// label's text, or a name of its own where one label stands for two edits), labels are the buddies
// of what they name, and Tab goes down the dialog through every control that takes the focus,
// each once.
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <set>

#include "framework/dialog.h"
#include "gui_test_support.h"
#include "res/about_dlg_template.h"
#include "res/binary_dlg_template.h"
#include "res/cabstract_dlg_template.h"
#include "res/col_abstract_dlg_template.h"
#include "res/color_dlg_template.h"
#include "res/differen_dlg_template.h"
#include "res/distortion_dlg_template.h"
#include "res/fft_dlg_template.h"
#include "res/hist_dlg_template.h"
#include "res/hough_dlg_template.h"
#include "res/pattern_recog_dlg_template.h"
#include "res/synth_dlg_template.h"
#include "res/wavelet_dlg_template.h"

using namespace quno;
using namespace quno::res;

Q_DECLARE_METATYPE(const fw::DialogTemplate*)

namespace {

// A dialog's window opened on a stand-in parent, without its class's handlers.
struct OpenTemplate {
  QWidget parent;
  fw::Dialog dialog;
  explicit OpenTemplate(const fw::DialogTemplate& t) : dialog(t, &parent) {
    dialog.Create(&parent);
    dialog.GetSafeHwnd()->show();
  }
};

bool TakesFocus(const QWidget* widget) {
  return widget && (widget->focusPolicy() & Qt::TabFocus);
}

}  // namespace

class DialogAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void everyDialog_data() {
    QTest::addColumn<const fw::DialogTemplate*>("dialog");
    const std::pair<const char*, const fw::DialogTemplate*> dialogs[] = {
        {"about", &AboutDlgTemplate()},
        {"binarization", &BinaryDlgTemplate()},
        {"feature extraction", &CAbstractDlgTemplate()},
        {"colour segmentation", &ColAbstractDlgTemplate()},
        {"colour transform", &ColorDlgTemplate()},
        {"differential", &DifferenDlgTemplate()},
        {"geometric transform", &DistortionDlgTemplate()},
        {"Fourier", &FftDlgTemplate()},
        {"histogram", &HistDlgTemplate()},
        {"Hough", &HoughDlgTemplate()},
        {"pattern recognition", &PatternRecogDlgTemplate()},
        {"compositing", &SynthDlgTemplate()},
        {"wavelet", &WaveletDlgTemplate()},
    };
    for (const auto& [name, dialog] : dialogs) QTest::newRow(name) << dialog;
  }

  void everyDialog() {
    QFETCH(const fw::DialogTemplate*, dialog);
    OpenTemplate open(*dialog);
    fw::Dialog& dlg = open.dialog;

    // Names, and labels as the buddies of what they name.
    for (const fw::ControlTemplate& control : dialog->controls) {
      if (control.kind == fw::ControlKind::Edit) {
        QVERIFY2(!dlg.GetDlgItem(control.id)->accessibleName().isEmpty(),
                 qPrintable(QStringLiteral("edit %1").arg(control.id)));
      }
      if (control.labelFor != 0) QVERIFY(dlg.GetDlgItem(control.labelFor) != nullptr);
    }
    for (const QLabel* label : dlg.GetSafeHwnd()->findChildren<QLabel*>()) {
      if (!label->buddy()) continue;
      const fw::ControlTemplate* named = dialog->find(label->buddy()->objectName().toInt());
      QVERIFY(named && named->labelFor == 0);
      if (!named->name) QCOMPARE(label->buddy()->accessibleName(), label->text());
    }

    // Tab from the first control of the order goes through the order and back to its start; the
    // order holds every control that takes the focus, once.
    std::set<int> focusable;
    for (const fw::ControlTemplate& control : dialog->controls)
      if (control.id != fw::IDC_STATIC && TakesFocus(dlg.GetDlgItem(control.id)))
        focusable.insert(control.id);
    const std::vector<int>& order = dialog->tabOrder;
    QCOMPARE(std::set<int>(order.begin(), order.end()), focusable);
    QCOMPARE(order.size(), focusable.size());
    QWidget* widget = dlg.GetDlgItem(order.front());
    for (std::size_t k = 1; k <= order.size(); ++k) {
      do {
        widget = widget->nextInFocusChain();
      } while (!TakesFocus(widget) || widget->objectName().isEmpty());
      QCOMPARE(widget->objectName().toInt(), order[k % order.size()]);
    }
  }

  // The extraction's range edits say which bound they hold, also where the screen shows only a
  // row of two edits.
  void extractionRangesSayUpperAndLower() {
    OpenTemplate open(CAbstractDlgTemplate());
    fw::Dialog& dlg = open.dialog;
    QCOMPARE(dlg.GetDlgItem(IDC_ABSTRACT_AREA_UPPER)->accessibleName(), QStringLiteral("面积上限"));
    QCOMPARE(dlg.GetDlgItem(IDC_ABSTRACT_AREA_LOWER)->accessibleName(), QStringLiteral("面积下限"));
    QCOMPARE(dlg.GetDlgItem(IDC_ABSTRACT_CIRCLE_UPPER)->toolTip(), QStringLiteral("圆形度上限"));
    QCOMPARE(dlg.GetDlgItem(IDC_ABSTRACT_CIRCLE_LOWER)->toolTip(), QStringLiteral("圆形度下限"));
  }
};

QTEST_MAIN(DialogAccessTest)
#include "dialog_access_test.moc"
