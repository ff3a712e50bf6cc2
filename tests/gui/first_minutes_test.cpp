#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QtTest>

#include "app/looks.h"
#include "app/main_frame.h"
#include "app/quno_app.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/differen_dlg.h"
#include "dialogs/hist_dlg.h"
#include "gui_test_support.h"
#include "res/binary_dlg_template.h"
#include "res/differen_dlg_template.h"
#include "res/hist_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

// Alt+F as the keyboard gives it: to the open pop-up if there is one, else to the focused widget.
void PressAltF(Workspace& w) {
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = QApplication::focusWidget();
  if (!target) target = w.view;
  QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
  QCoreApplication::processEvents();
}

// The gray level of a region's text: its pixel that stands out most from the background at the
// region's right end, where no text reaches.
int InkGray(const QImage& image, const QRect& region) {
  const int background = qGray(image.pixel(region.right() - 2, region.center().y()));
  int ink = background;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (const int gray = qGray(image.pixel(x, y));
          std::abs(gray - background) > std::abs(ink - background))
        ink = gray;
  return ink;
}

int BackgroundGray(const QImage& image, const QRect& region) {
  return qGray(image.pixel(region.right() - 2, region.center().y()));
}

// Disabled text is gray: far from the enabled text, and still apart from its background.
void CheckGrayText(const QImage& image, const QRect& enabled, const QRect& disabled) {
  const int on = InkGray(image, enabled);
  const int off = InkGray(image, disabled);
  const QString seen = QStringLiteral("enabled %1, disabled %2 on %3")
                           .arg(on)
                           .arg(off)
                           .arg(BackgroundGray(image, disabled));
  QVERIFY2(std::abs(off - on) > 40, qPrintable(seen));
  QVERIFY2(std::abs(off - BackgroundGray(image, disabled)) > 30, qPrintable(seen));
}

QMenu* FileMenu(QMenuBar* bar) {
  for (QAction* action : bar->actions())
    if (action->menu() && action->text() == QStringLiteral("文件(&F)")) return action->menu();
  return nullptr;
}

}  // namespace

class FirstMinutesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() {
    QSettings(QString::fromUtf8(kProfileOrganisation), QString::fromUtf8(kProfileApplication))
        .clear();
  }
  void cleanup() { ApplyLook(res::ID_VIEW_APPLOOK_WINDOWS_7); }
  // "文件(&F)" and "傅里叶变换(&F)" share Alt+F: each press moves the highlight on, a pop-up opens,
  // the command never runs by itself.
  void sharedAccessKeyOnlyMovesTheHighlight() {
    Workspace w;
    MessageRecorder messages;
    QMenuBar* bar = w.frame->menuBar();
    const QStringList expected = {"文件(&F)", "傅里叶变换(&F)", "文件(&F)"};
    for (const QString& item : expected) {
      PressAltF(w);
      QVERIFY(bar->activeAction());
      QCOMPARE(bar->activeAction()->text(), item);
      const bool popup = item == "文件(&F)";
      QCOMPARE(bar->activeAction()->menu() && bar->activeAction()->menu()->isVisible(), popup);
      QCOMPARE(QApplication::activePopupWidget() != nullptr, popup);
      QCOMPARE(messages.texts(), QStringList());
      QCOMPARE(fw::Dialog::ActiveModal(), nullptr);
    }
  }

  // Alt+F, X quits, whichever of the items Alt+F last reached.
  void altFThenXQuits() {
    for (int presses : {1, 3}) {
      Workspace w;
      MessageRecorder messages;
      for (int i = 0; i < presses; ++i) PressAltF(w);
      QWidget* popup = QApplication::activePopupWidget();
      QVERIFY(popup);
      QTest::keyClick(popup, Qt::Key_X);
      QCoreApplication::processEvents();
      QVERIFY(!w.frame->isVisible());
      QCOMPARE(messages.texts(), QStringList());
    }
  }

  // A highlighted command runs on Enter, as any menu item does; Esc leaves it and the keyboard
  // goes back to the view.
  void highlightedCommandRunsOnEnterOnly() {
    Workspace w;
    MessageRecorder messages;
    QMenuBar* bar = w.frame->menuBar();
    PressAltF(w);
    PressAltF(w);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("傅里叶变换(&F)"));
    QTest::keyClick(bar, Qt::Key_Escape);
    QCOMPARE(bar->activeAction(), nullptr);
    QCOMPARE(QApplication::focusWidget(), w.view);
    QCOMPARE(messages.texts(), QStringList());

    PressAltF(w);  // the File menu again
    PressAltF(w);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("傅里叶变换(&F)"));
    QTest::keyClick(bar, Qt::Key_Return);
    QCOMPARE(messages.texts(), QStringList{"请预先读入灰度图像。"});
    QCOMPARE(bar->activeAction(), nullptr);
  }

  // From an open pop-up, a key of one item still reaches it, and Alt alone closes the pop-up.
  void otherAccessKeysActAsBefore() {
    Workspace w;
    MessageRecorder messages;
    QMenuBar* bar = w.frame->menuBar();
    PressAltF(w);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("帮助(&H)"));
    QVERIFY(bar->activeAction()->menu()->isVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Alt);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    PressAltF(w);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_B, Qt::AltModifier);
    QCOMPARE(messages.texts(), QStringList{"请读入灰度图像。"});
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
  }

  void disabledControlsLookDisabled_data() {
    QTest::addColumn<int>("look");
    QTest::newRow("Windows 2000") << int(res::ID_VIEW_APPLOOK_WIN_2000);
    QTest::newRow("Office XP") << int(res::ID_VIEW_APPLOOK_OFF_XP);
    QTest::newRow("Windows XP") << int(res::ID_VIEW_APPLOOK_WIN_XP);
    QTest::newRow("Office 2003") << int(res::ID_VIEW_APPLOOK_OFF_2003);
    QTest::newRow("Office 2007 black") << int(res::ID_VIEW_APPLOOK_OFF_2007_BLACK);
    QTest::newRow("Windows 7") << int(res::ID_VIEW_APPLOOK_WINDOWS_7);
  }

  // In every look a disabled edit has a gray base and gray text ("高阀值" of the binarization),
  // and a disabled menu item gray text ("最近的文件" with no recent files).
  void disabledControlsLookDisabled() {
    QFETCH(int, look);
    Workspace w;
    QVERIFY(w.route(look));
    LoadGrayImage(4, 4, std::vector<unsigned char>(16, 0));
    QWidget view;
    view.show();
    CBinaryDlg dlg(&view);
    dlg.Create(&view);
    auto* enabled = qobject_cast<QLineEdit*>(dlg.GetDlgItem(res::IDC_BINARY_LOW));
    auto* disabled = qobject_cast<QLineEdit*>(dlg.GetDlgItem(res::IDC_BINARY_HIGH));
    QVERIFY(enabled->isEnabled() && !disabled->isEnabled());
    const QImage on = enabled->grab().toImage();
    const QImage off = disabled->grab().toImage();
    const QPoint base(on.width() - 5, on.height() / 2);  // right of the digits
    QCOMPARE(on.pixelColor(base), QColor(Qt::white));
    QVERIFY2(off.pixelColor(base) != QColor(Qt::white), qPrintable(off.pixelColor(base).name()));
    QImage both(on.width(), on.height() * 2, QImage::Format_RGB32);
    QPainter(&both).drawImage(0, 0, on);
    QPainter(&both).drawImage(0, on.height(), off);
    CheckGrayText(both, on.rect().adjusted(3, 3, -3, -3),
                  on.rect().adjusted(3, 3, -3, -3).translated(0, on.height()));
    if (QTest::currentTestFailed()) return;

    w.frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMenu* file = FileMenu(w.frame->menuBar());
    QVERIFY(file);
    file->ensurePolished();
    file->adjustSize();
    const QImage menu = file->grab().toImage();
    QAction* open = w.frame->action(res::ID_FILE_OPEN);
    QAction* recent = w.frame->action(res::ID_FILE_MRU_FILE1);
    QVERIFY(open->isEnabled() && !recent->isEnabled());
    CheckGrayText(menu, file->actionGeometry(open), file->actionGeometry(recent));
  }

  void numberEditsTakeDecimalNumbersOnly_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : {"nan", "inf", "-inf", "1e40", "0x10"}) QTest::newRow(text) << text;
  }

  // The gain of the differential and the factor of the histogram refuse what is no decimal float:
  // one complaint, the edit selected for retyping, the run with the value as it was.
  void numberEditsTakeDecimalNumbersOnly() {
    QFETCH(QString, text);
    LoadGrayImage(4, 4, std::vector<unsigned char>(16, 100));
    QWidget view;
    view.show();
    CDifferenDlg differential(&view);
    CHistDlg histogram(&view);
    const struct {
      fw::Dialog& dialog;
      int edit;
      int button;
      const float& member;
    } dialogs[] = {
        {differential, res::IDC_DIFF_GAIN, res::IDC_DIFF_RUN, differential.m_gain},
        {histogram, res::IDC_HIST_FACTOR, res::IDC_HIST_BRIGHTNESS, histogram.m_multiple}};
    for (const auto& d : dialogs) {
      d.dialog.Create(&view);
      d.dialog.GetSafeHwnd()->show();
      TypeText(d.dialog, d.edit, text);
      MessageRecorder messages;
      Click(d.dialog, d.button);
      QCOMPARE(messages.texts(), QStringList{"请输入一个数字。"});
      auto* edit = qobject_cast<QLineEdit*>(d.dialog.GetDlgItem(d.edit));
      QCOMPARE(edit->selectedText(), text);
      QCOMPARE(d.dialog.GetSafeHwnd()->focusWidget(), edit);
      QCOMPARE(d.member, 1.0f);
      d.dialog.DestroyWindow();
    }
  }

  void oneComplaintPerClick_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("原数据") << int(res::IDC_HIST_ORIGINAL);
    QTest::newRow("平滑化") << int(res::IDC_HIST_SMOOTH);
    QTest::newRow("亮度") << int(res::IDC_HIST_BRIGHTNESS);
    QTest::newRow("扩展亮度范围") << int(res::IDC_HIST_STRETCH);
    QTest::newRow("直方图均衡化") << int(res::IDC_HIST_EQUALIZE);
    QTest::newRow("直方图图像") << int(res::IDC_HIST_IMAGE);
  }

  // With "abc" as the factor, every button of the histogram dialog complains once per click,
  // however often its handler reads the controls.
  void oneComplaintPerClick() {
    QFETCH(int, button);
    LoadGrayImage(4, 4, std::vector<unsigned char>(16, 100));
    QWidget view;
    view.show();
    CHistDlg dlg(&view);
    dlg.Create(&view);
    dlg.GetSafeHwnd()->show();
    TypeText(dlg, res::IDC_HIST_FACTOR, "abc");
    MessageRecorder messages;
    Click(dlg, button);
    QCOMPARE(messages.texts(), QStringList{"请输入一个数字。"});
    Click(dlg, button);
    QCOMPARE(messages.texts(), QStringList({"请输入一个数字。", "请输入一个数字。"}));
  }

  // Every line of the start banner lies within the 640 x 480 start area, none cut at its edge.
  void bannerLinesFitTheStartWindow() {
    Workspace w;
    QCOMPARE(w.view->viewport()->size(), QSize(640, 480));
    const QImage banner = w.view->viewport()->grab().toImage();
    const auto yellow = [&banner](int x, int y) {
      const QColor c = banner.pixelColor(x, y);
      return c.red() > 128 && c.green() > 128 && c.blue() < 128;
    };
    QRect ink;
    for (int y = 0; y < banner.height(); ++y)
      for (int x = 0; x < banner.width(); ++x)
        if (yellow(x, y)) ink |= QRect(x, y, 1, 1);
    constexpr int kMargin = 10;
    QVERIFY2(QRect(0, 0, 640, 480).adjusted(kMargin, kMargin, -kMargin, -kMargin).contains(ink),
             qPrintable(QStringLiteral("text from %1 to %2").arg(ink.left()).arg(ink.right())));
    for (int top : {100, 140, 250, 290, 350}) {  // each of the five lines is drawn
      bool drawn = false;
      for (int y = top; y < top + 40 && !drawn; ++y)
        for (int x = 0; x < banner.width() && !drawn; ++x) drawn = yellow(x, y);
      QVERIFY2(drawn, qPrintable(QString::number(top)));
    }
  }

  // The toolbar shows icons of its own, not the theme's nor the style's stand-ins (a trash can for
  // cut, a tick for paste, a computer for print); disabled ones are gray.
  void toolbarHasItsOwnIcons() {
    Workspace w;
    const QList<QStyle::StandardPixmap> standIns = {
        QStyle::SP_FileIcon,     QStyle::SP_DialogOpenButton,     QStyle::SP_DialogSaveButton,
        QStyle::SP_TrashIcon,    QStyle::SP_FileLinkIcon,         QStyle::SP_DialogApplyButton,
        QStyle::SP_ComputerIcon, QStyle::SP_MessageBoxInformation};
    QList<QImage> standInImages;
    for (QStyle::StandardPixmap standIn : standIns)
      standInImages << QApplication::style()->standardIcon(standIn).pixmap(16, 16).toImage();
    QList<QImage> drawn;
    for (int id : {res::ID_FILE_NEW, res::ID_FILE_OPEN, res::ID_FILE_SAVE, res::ID_EDIT_CUT,
                   res::ID_EDIT_COPY, res::ID_EDIT_PASTE, res::ID_FILE_PRINT, res::ID_APP_ABOUT}) {
      const QIcon icon = w.frame->action(id)->icon();
      QVERIFY2(icon.name().isEmpty(), qPrintable(icon.name()));  // not from an icon theme
      for (int size : {16, 32}) {
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        int opaque = 0;
        for (int y = 0; y < size; ++y)
          for (int x = 0; x < size; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(opaque > size * size / 5, qPrintable(QString::number(id)));
      }
      const QImage image = icon.pixmap(16, 16).toImage();
      for (const QImage& standIn : standInImages) QVERIFY(image != standIn);
      QVERIFY(!drawn.contains(image));
      drawn << image;
      const QImage disabled =
          icon.pixmap(16, 16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if (const QRgb p = disabled.pixel(x, y); qAlpha(p) == 255)
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
    }
  }

  void recentFileLabels_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("names apart") << QStringList{"/a/coins.bmp", "/a/camera.bmp"}
                                 << QStringList{"coins.bmp", "camera.bmp"};
    QTest::newRow("same name, other folders")
        << QStringList{"/a/one/coins.bmp", "/a/camera.bmp", "/a/two/coins.bmp"}
        << QStringList{"one/coins.bmp", "camera.bmp", "two/coins.bmp"};
    QTest::newRow("folders of the same name")
        << QStringList{"/x/samples/coins.bmp", "/y/samples/coins.bmp", "/y/text.bmp"}
        << QStringList{"x/samples/coins.bmp", "y/samples/coins.bmp", "text.bmp"};
    QTest::newRow("one at the root")
        << QStringList{"/coins.bmp", "/a/coins.bmp"} << QStringList{"/coins.bmp", "a/coins.bmp"};
  }

  void recentFileLabels() {
    QFETCH(QStringList, paths);
    QFETCH(QStringList, labels);
    QCOMPARE(RecentFileLabels(paths), labels);
  }

  // Two recent files of the same name read apart in the menu; an '&' in a name stays text.
  void recentFilesOfTheSameNameReadApart() {
    QDir(TempDir()).mkpath("one");
    QDir(TempDir()).mkpath("two");
    const QString one = CopySample("coins.bmp", "one/coins.bmp");
    const QString two = CopySample("coins.bmp", "two/coins.bmp");
    const QString ampersand = CopySample("text.bmp", "a&b.bmp");
    Workspace w;
    for (const QString& path : {one, two, ampersand}) QVERIFY(w.open(path));
    QStringList texts;
    for (int i = 0; i < 3; ++i) texts << w.frame->action(res::ID_FILE_MRU_FILE1 + i)->text();
    QCOMPARE(texts, QStringList({"&1 a&&b.bmp", "&2 two/coins.bmp", "&3 one/coins.bmp"}));
  }

  // Maximised or not, the frame's title names the active window's file once.
  void maximisedWindowGivesOneFileName() {
    Workspace w({"quno", SamplePath("coins.bmp")});
    QMdiSubWindow* coins = w.frame->mdiArea()->activeSubWindow();
    coins->showMaximized();
    QCoreApplication::processEvents();
    QCOMPARE(ShownTitle(w.frame), QStringLiteral("QUNO - coins.bmp"));

    // Another window, opened while maximised, then the first again.
    QVERIFY(w.route(res::ID_FILE_NEW));
    QVERIFY(w.open(SamplePath("camera.bmp")));
    QCOMPARE(ShownTitle(w.frame), QStringLiteral("QUNO - camera.bmp"));
    w.frame->mdiArea()->setActiveSubWindow(coins);
    QCoreApplication::processEvents();
    QCOMPARE(ShownTitle(w.frame), QStringLiteral("QUNO - coins.bmp"));
    coins->showNormal();
    QCoreApplication::processEvents();
    QCOMPARE(ShownTitle(w.frame), QStringLiteral("QUNO - coins.bmp"));
  }
};

QTEST_MAIN(FirstMinutesTest)
#include "first_minutes_test.moc"
