// The rule every dialog follows with its snapshot of the store's image: when another image has
// taken the place of the one the dialog opened on, each button works on that image as a dialog
// opened on it would, or, for an image of the wrong kind, says what the dialog's menu command
// would say and changes nothing. And the loss of data the rule prevents: a modeless dialog's old
// snapshot put into another image and saved into that image's file. The colour kind of the
// snapshot is also tested on the object itself.
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/binary_dlg.h"
#include "dialogs/cabstract_dlg.h"
#include "dialogs/col_abstract_dlg.h"
#include "dialogs/color_dlg.h"
#include "dialogs/differen_dlg.h"
#include "dialogs/distortion_dlg.h"
#include "dialogs/fft_dlg.h"
#include "dialogs/hist_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "dialogs/pattern_recog_dlg.h"
#include "dialogs/store_snapshot.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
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
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

// A dialog of the table: how it is made on a view, the buttons that read or show the store's
// image, what it says of an image of another kind, and the kind it works on.
struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<fw::Dialog>(QWidget*)> make;
  std::vector<int> buttons;
  const char* wrongKind;
  ImageKind kind = ImageKind::Gray;
};

template <class DialogClass>
std::unique_ptr<fw::Dialog> Make(QWidget* view) {
  return std::make_unique<DialogClass>(view);
}

const std::vector<DialogCase>& Dialogs() {
  static const std::vector<DialogCase> dialogs = {
      {"二值化处理",
       Make<CBinaryDlg>,
       {IDC_BINARY_RUN, IDC_BINARY_INVERT, IDC_BINARY_RESTORE},
       "该命令只能处理灰度图像。"},
      {"微分变换", Make<CDifferenDlg>, {IDC_DIFF_RUN, IDC_DIFF_RESTORE}, "请读入灰度图像"},
      {"直方图",
       Make<CHistDlg>,
       {IDC_HIST_ORIGINAL, IDC_HIST_BRIGHTNESS, IDC_HIST_STRETCH, IDC_HIST_EQUALIZE,
        IDC_HIST_IMAGE},
       "该命令只能处理灰度图像。"},
      {"特征提取",
       Make<CCAbstractDlg>,
       {IDC_ABSTRACT_MEASURE, IDC_ABSTRACT_BY_AREA, IDC_ABSTRACT_BY_CIRCLE, IDC_ABSTRACT_BINARY},
       "该命令只能处理灰度图像。"},
      {"模式识别", Make<CPatternRecogDlg>, {IDC_PATTERN_MEASURE}, "该命令只能处理灰度图像。"},
      {"颜色变换",
       Make<CColorDlg>,
       {IDC_COLOR_RED, IDC_COLOR_GREEN, IDC_COLOR_BLUE, IDC_COLOR_RGB, IDC_COLOR_LUMINANCE,
        IDC_COLOR_RED_DIFF, IDC_COLOR_BLUE_DIFF, IDC_COLOR_SATURATION, IDC_COLOR_HUE,
        IDC_COLOR_TRANSFORM},
       "请读入一幅彩色图象。",
       ImageKind::Colour},
      {"彩色分割",
       Make<CColAbstractDlg>,
       {IDC_COLSEG_RED, IDC_COLSEG_GREEN, IDC_COLSEG_BLUE, IDC_COLSEG_RED_GREEN,
        IDC_COLSEG_RED_BLUE, IDC_COLSEG_EXTRACT, IDC_COLSEG_ORIGINAL},
       "请读入一幅彩色图象。",
       ImageKind::Colour},
      {"几何变换",
       Make<CDistortionDlg>,
       {IDC_GEO_NEAREST, IDC_GEO_LINEAR, IDC_GEO_FORWARD, IDC_GEO_TRANSLATE, IDC_GEO_ROTATE,
        IDC_GEO_AFFINE, IDC_GEO_PERSPECTIVE},
       "请读入一幅灰度图象。"},
      {"傅里叶变换",
       Make<CFftDlg>,
       {IDC_FFT_ORIGINAL, IDC_FFT_SPECTRUM, IDC_FFT_FILTERED, IDC_FFT_BAND_SPECTRUM},
       "请读入一幅灰度图象。"},
      // The transform through a point waits for a click in the view (hough_dlg_test.cpp).
      {"Hough变换", Make<CHoughTransDlg>, {IDC_HOUGH_GENERAL}, "该命令只能处理灰度图像。"},
  };
  return dialogs;
}

// A dialog of the table opened modelessly on a stand-in view.
struct Opened {
  PaintCountingView view;
  std::unique_ptr<fw::Dialog> dlg;

  explicit Opened(const DialogCase& c) : dlg(c.make(&view)) {
    view.show();
    dlg->Create(&view);
    dlg->GetSafeHwnd()->show();
  }
};

// Gray planes whose levels, histograms and edges all differ from one seed to the next.
std::vector<unsigned char> Pattern(int width, int height, int seed) {
  std::vector<unsigned char> plane(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      plane[y * width + x] = static_cast<unsigned char>((x * (3 + seed) + y * y * seed) % 200 + 20);
  return plane;
}

// The images that take the place of the 80 x 60 image a dialog opened on. Each makes itself the
// store's image; called again, it does so again.
enum class Replacement {
  SameSizeGray,
  OtherSizeGray,
  ColourToGray,
  Colour,
  OtherSizeColour,
  FourBit
};

void Load(const QString& name, const bmp::Image& image) {
  QVERIFY(Load_original_image(WriteBmp(name, image)));
}

void Replace(Replacement replacement) {
  switch (replacement) {
    case Replacement::SameSizeGray:
      return Load("same size.bmp", GrayBmp(80, 60, Pattern(80, 60, 2)));
    case Replacement::OtherSizeGray:
      return Load("other size.bmp", GrayBmp(70, 45, Pattern(70, 45, 3)));
    case Replacement::ColourToGray:
      Load("to gray.bmp", ColourBmp(80, 60, Pattern(240, 60, 4)));
      return Color_to_mono();
    case Replacement::Colour:
      return Load("colour.bmp", ColourBmp(80, 60, Pattern(240, 60, 4)));
    case Replacement::OtherSizeColour:
      return Load("other colour.bmp", ColourBmp(50, 70, Pattern(150, 70, 5)));
    case Replacement::FourBit:
      return Load("four.bmp", FourBitBmp(80, 60));
  }
}

// Whether a dialog that works on images of the kind takes the replacement as its new image.
bool Accepts(ImageKind kind, Replacement replacement) {
  switch (replacement) {
    case Replacement::Colour:
    case Replacement::OtherSizeColour:
      return kind == ImageKind::Colour;
    case Replacement::FourBit:
      return false;
    default:
      return kind == ImageKind::Gray;
  }
}

// The image a dialog opens on, of the kind it works on.
void LoadOpened(ImageKind kind) {
  if (kind == ImageKind::Gray)
    Load("opened.bmp", GrayBmp(80, 60, Pattern(80, 60, 1)));
  else
    Load("opened.bmp", ColourBmp(80, 60, Pattern(240, 60, 1)));
}

}  // namespace

Q_DECLARE_METATYPE(Replacement)

class DialogSnapshotTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void everyButtonFollowsTheStoresImage_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("button");
    QTest::addColumn<Replacement>("replacement");
    const std::pair<Replacement, const char*> replacements[] = {
        {Replacement::SameSizeGray, "gray of the same size"},
        {Replacement::OtherSizeGray, "gray of another size"},
        {Replacement::ColourToGray, "colour converted to gray"},
        {Replacement::Colour, "colour"},
        {Replacement::OtherSizeColour, "colour of another size"},
        {Replacement::FourBit, "4-bit"},
    };
    for (std::size_t d = 0; d < Dialogs().size(); ++d)
      for (const int button : Dialogs()[d].buttons)
        for (const auto& [replacement, name] : replacements)
          QTest::addRow("%s %d, %s", Dialogs()[d].name, button, name)
              << static_cast<int>(d) << button << replacement;
  }

  void everyButtonFollowsTheStoresImage() {
    QFETCH(int, dialog);
    QFETCH(int, button);
    QFETCH(Replacement, replacement);
    const DialogCase& c = Dialogs()[dialog];
    LoadOpened(c.kind);
    Opened stale(c);
    Replace(replacement);
    const StoreState replaced = CaptureStore();
    MessageRecorder messages;
    Click(*stale.dlg, button);

    if (!Accepts(c.kind, replacement)) {
      QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(c.wrongKind)});
      QCOMPARE(CaptureStore(), replaced);
      return;
    }
    QVERIFY(messages.texts().isEmpty());
    const StoreState followed = CaptureStore();
    Replace(replacement);
    Opened fresh(c);
    Click(*fresh.dlg, button);
    QCOMPARE(followed, CaptureStore());
  }

  // The colour kind: three planes taken and shown, under the same rule.
  void aColourSnapshotFollowsTheRuleToo() {
    Load("colour A.bmp", ColourBmp(10, 10, Pattern(30, 10, 6)));
    const StoreState a = CaptureStore();
    Plane result;
    StoreSnapshot snapshot(ImageKind::Colour, "请读入一幅彩色图象。", {&result});
    snapshot.Take(nullptr);
    QCOMPARE(snapshot.red(), a.red);
    QCOMPARE(snapshot.green(), a.green);
    QCOMPARE(snapshot.blue(), a.blue);
    QCOMPARE(result, Plane(100, 0));

    // A result put into the store keeps the snapshot current, a gray one too: the store's image
    // is then gray, but it is still the image the snapshot came from.
    PaintCountingView view;
    QVERIFY(snapshot.ShowColour(snapshot.blue(), snapshot.red(), snapshot.green(), &view, {}));
    QCOMPARE(CaptureStore().red, a.blue);
    QVERIFY(snapshot.IsCurrent());
    QVERIFY(snapshot.ShowGray(snapshot.green(), &view, {}));
    QCOMPARE(GetImageType(), kGrayImageType);
    {
      MessageRecorder none;
      QVERIFY(snapshot.EnsureCurrent(nullptr));
      QVERIFY(none.texts().isEmpty());
    }
    QCOMPARE(snapshot.red(), a.red);

    // Another colour image is taken afresh, at its size.
    Load("colour B.bmp", ColourBmp(4, 3, Pattern(12, 3, 7)));
    QVERIFY(!snapshot.IsCurrent());
    MessageRecorder messages;
    QVERIFY(snapshot.EnsureCurrent(nullptr));
    QCOMPARE(snapshot.green(), CaptureStore().green);
    QCOMPARE(result, Plane(12, 0));

    // A gray image is refused as the colour commands refuse it, and nothing is shown in it.
    Load("gray.bmp", GrayBmp(4, 3, Pattern(4, 3, 8)));
    const StoreState gray = CaptureStore();
    QVERIFY(!snapshot.EnsureCurrent(nullptr));
    QCOMPARE(messages.texts(), QStringList{"请读入一幅彩色图象。"});
    QVERIFY(!snapshot.ShowColour(snapshot.red(), snapshot.green(), snapshot.blue(), &view, {}));
    QCOMPARE(CaptureStore(), gray);

    snapshot.Release();
    QVERIFY(!snapshot.IsCurrent());
    QVERIFY(snapshot.red().empty() && result.empty());
  }

  // Short of memory for a snapshot: the user is told, the dialog has none (nothing can be shown
  // from it) and the store keeps its image; the next handler tries again.
  void aSnapshotShortOfMemoryIsToldAndTriedAgain() {
    Load("A.bmp", GrayBmp(6, 5, Pattern(6, 5, 3)));
    const StoreState a = CaptureStore();
    Plane result;
    StoreSnapshot snapshot(ImageKind::Gray, "该命令只能处理灰度图像。", {&result});
    MessageRecorder messages;
    SimulateAllocationFailure(1);
    QVERIFY(!snapshot.Take(nullptr));
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QVERIFY(!snapshot.IsCurrent());
    QVERIFY(snapshot.gray().empty() && result.empty());
    PaintCountingView view;
    QVERIFY(!snapshot.ShowGray(result, &view, {}));
    QCOMPARE(CaptureStore(), a);

    QVERIFY(snapshot.EnsureCurrent(nullptr));
    QCOMPARE(snapshot.gray(), a.gray);
    QCOMPARE(result, Plane(30, 0));
  }

  // A dialog that had the store read its file again keeps its own snapshot (say, a binary image
  // made from that file) as current; a file that changed size meanwhile is not adopted.
  void aReloadByTheDialogItselfKeepsTheSnapshot() {
    const QString path = WriteBmp("file.bmp", GrayBmp(6, 5, Pattern(6, 5, 4)));
    QVERIFY(Load_original_image(path));
    const Plane binary(30, 255);
    Disp_image(binary.data());
    StoreSnapshot snapshot(ImageKind::Gray, "该命令只能处理灰度图像。");
    QVERIFY(snapshot.Take(nullptr));
    QVERIFY(Load_original_image(path));
    QVERIFY(!snapshot.IsCurrent());
    QVERIFY(snapshot.Adopt());
    QVERIFY(snapshot.IsCurrent());
    QCOMPARE(snapshot.gray(), binary);

    WriteBmp("file.bmp", GrayBmp(7, 5, Pattern(7, 5, 4)));
    QVERIFY(Load_original_image(path));
    QVERIFY(!snapshot.Adopt());
    QVERIFY(!snapshot.IsCurrent());
  }

  // Open A, open "微分变换", open C of the same size, "原图像", "保存": C's file keeps C's pixels,
  // whether C is gray (the snapshot follows it) or colour (the dialog refuses it).
  void aStaleSnapshotNeverReachesAnotherFile_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("gray C") << false;
    QTest::newRow("colour C") << true;
  }

  void aStaleSnapshotNeverReachesAnotherFile() {
    QFETCH(bool, colour);
    const QString a = WriteBmp("A.bmp", GrayBmp(40, 30, Pattern(40, 30, 1)));
    const QString c = colour ? WriteBmp("C.bmp", ColourBmp(40, 30, Pattern(120, 30, 5)))
                             : WriteBmp("C.bmp", GrayBmp(40, 30, Pattern(40, 30, 2)));
    const bmp::Image cOnDisk = ReadBmp(c);
    Workspace w;
    QVERIFY(w.open(a));
    QVERIFY(w.route(ID_DIFFERENTIAL));
    CDifferenDlg& differential = *w.view->m_pDifferenDlg;
    QVERIFY(differential.IsWindow());
    QVERIFY(w.open(c));

    MessageRecorder messages;
    Click(differential, IDC_DIFF_RESTORE);
    QVERIFY(w.route(ID_FILE_SAVE));
    QVERIFY(ReadBmp(c) == cOnDisk);
    QCOMPARE(messages.texts(), colour ? QStringList{"请读入灰度图像"} : QStringList{});
    differential.DestroyWindow();
  }
};

QTEST_MAIN(DialogSnapshotTest)
#include "dialog_snapshot_test.moc"
