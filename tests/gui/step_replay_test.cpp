// Every button of every dialog and every direct command that shows an image says how it was made:
// the step's invocation, run by the operations' execution on the image it worked on (and the
// files it names), gives the image shown, byte for byte. A chain across three dialogs with its
// invocations as quno-cli writes them, every dialog's buttons in turn, and steps undone and
// redone.
#include <QtTest>
#include <functional>
#include <vector>

#include "dialogs/differen_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/execution.h"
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
#include "res/synth_dlg_template.h"
#include "res/wavelet_dlg_template.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

Picture PictureOf(const ImagePlanes& image) {
  if (image.kind == ImageKind::Gray) return GrayPicture(image.gray);
  return ColourPicture(image.colour.red, image.colour.green, image.colour.blue);
}

QString CommandLine(const Invocation& invocation) {
  QStringList words;
  for (const std::string& word : ArgumentsOf(invocation)) words << QString::fromStdString(word);
  return words.join(' ');
}

// Watches a view's history: every step that a button or a command adds is replayed from its
// record and compared with what the store shows.
class Replays {
 public:
  explicit Replays(CQUNOView& view) : view_(view), index_(view.history().stack().index()) {}

  // After a button or a command; what: how the test names it.
  void Check(const QString& what) {
    const int index = view_.history().stack().index();
    if (index == index_) return;
    index_ = index;
    ++steps_;
    const std::optional<StepRecord> step = view_.ShownStep();
    if (!step) return Fail(what, QStringLiteral("the step does not say how it was made"));
    const OperationResult result = RunOrigin(step->origin);
    const QString invocation = step->origin.invocation ? CommandLine(*step->origin.invocation)
                                                       : QStringLiteral("(the image it worked on)");
    if (result.problem)
      return Fail(what, invocation + ": " + QString::fromStdString(*result.problem));
    if (result.image.xsize != GetXSize() || result.image.ysize != GetYSize() ||
        PictureOf(result.image) != ShownPicture())
      Fail(what, invocation + " gives another image");
  }

  int steps() const { return steps_; }
  const QStringList& failures() const { return failures_; }

 private:
  void Fail(const QString& what, const QString& why) { failures_ << what + ": " + why; }

  CQUNOView& view_;
  int index_;
  int steps_ = 0;
  QStringList failures_;
};

// One thing done in a dialog: a click on a button that shows an image, a click on a radio button
// that only chooses, or text typed into an edit.
struct Action {
  int id;
  QString text;  // null: a click
  bool shows = false;
};
Action Press(int id) {
  return {id, QString(), true};
}
Action Choose(int id) {
  return {id, QString(), false};
}
Action Type(int id, const char* text) {
  return {id, QString::fromUtf8(text), false};
}

void Perform(fw::Dialog& dialog, const std::vector<Action>& actions, Replays& replays,
             const QString& dialogName) {
  for (const Action& action : actions) {
    if (!action.text.isNull()) {
      TypeText(dialog, action.id, action.text);
      continue;
    }
    Click(dialog, action.id);
    replays.Check(QStringLiteral("%1, %2").arg(dialogName, dialog.GetDlgItemText(action.id)));
  }
}

// A left click at a position of the view's viewport, as events of its own.
void ClickView(CQUNOView& view, QPoint viewportPoint) {
  QWidget* viewport = view.viewport();
  const QPointF local(viewportPoint);
  const QPointF global(viewport->mapToGlobal(viewportPoint));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
}

// Binarized by Otsu's method in the binarization dialog, the result left shown.
bool Binarize(Workspace& w, Replays& replays) {
  return WorkModalDialog(
      [&] { w.route(ID_BINARIZE); },
      [&](fw::Dialog& dialog) {
        Perform(dialog, {Choose(IDC_BINARY_OTSU), Press(IDC_BINARY_RUN)}, replays, "二值化");
        return true;
      });
}

struct DialogScript {
  const char* name;
  const char* sample;
  bool binarizeFirst;  // the dialog works on a binary image
  int command;
  std::vector<Action> actions;
};

}  // namespace

class StepReplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Coins binarized, measured and the round ones kept with the file's gray values, the binary
  // image shown again and classified: each step's invocation is what quno-cli would be given.
  void aChainAcrossThreeDialogs() {
    MessageRecorder messages;
    Workspace w;
    const QString coins = SamplePath("coins.bmp");
    QVERIFY(w.open(coins));
    Replays replays(*w.view);
    QVERIFY(Binarize(w, replays));
    QCOMPARE(CommandLine(*w.view->ShownStep()->origin.invocation),
             QString("binarize --low 100 --high 120 --method otsu"));

    QString kept;
    QVERIFY(WorkModalDialog([&] { w.route(ID_FEATURE_EXTRACTION); },
                            [&](fw::Dialog& dialog) {
                              Perform(dialog,
                                      {Press(IDC_ABSTRACT_MEASURE),
                                       Type(IDC_ABSTRACT_CIRCLE_UPPER, "1.0"),
                                       Type(IDC_ABSTRACT_CIRCLE_LOWER, "0.8"),
                                       Press(IDC_ABSTRACT_BY_CIRCLE), Press(IDC_ABSTRACT_ORIGINAL)},
                                      replays, "特征提取");
                              kept = CommandLine(*w.view->ShownStep()->origin.invocation);
                              Perform(dialog, {Press(IDC_ABSTRACT_BINARY)}, replays, "特征提取");
                              return true;
                            }));
    QCOMPARE(kept, QString("extract-circularity --upper 1.0 --lower 0.8 --original %1")
                       .arg(QFileInfo(coins).absoluteFilePath()));
    // The binary image as measured, its frame cleared, is what pattern recognition works on.
    QCOMPARE(CommandLine(*w.view->ShownStep()->origin.invocation), QString("clear-frame"));

    QVERIFY(WorkModalDialog([&] { w.route(ID_PATTERN_RECOGNITION); },
                            [&](fw::Dialog& dialog) {
                              Perform(
                                  dialog,
                                  {Press(IDC_PATTERN_MEASURE), Choose(IDC_PATTERN_AREA),
                                   Type(IDC_PATTERN_CLASS_COUNT, "3"), Press(IDC_PATTERN_CLASSIFY)},
                                  replays, "模式识别");
                              return true;
                            }));
    QCOMPARE(CommandLine(*w.view->ShownStep()->origin.invocation),
             QString("classify --classes 3 --feature area"));
    QCOMPARE(replays.steps(), 7);
    QVERIFY2(replays.failures().isEmpty(), qPrintable(replays.failures().join(QLatin1Char('\n'))));
  }

  void everyButtonOfEveryModalDialog_data() {
    QTest::addColumn<int>("script");
    for (int i = 0; i < static_cast<int>(Scripts().size()); ++i)
      QTest::newRow(Scripts()[static_cast<std::size_t>(i)].name) << i;
  }

  void everyButtonOfEveryModalDialog() {
    QFETCH(int, script);
    const DialogScript& s = Scripts()[static_cast<std::size_t>(script)];
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath(s.sample)));
    Replays replays(*w.view);
    if (s.binarizeFirst) QVERIFY(Binarize(w, replays));
    const int before = replays.steps();
    QVERIFY(WorkModalDialog([&] { w.route(s.command); },
                            [&](fw::Dialog& dialog) {
                              Perform(dialog, s.actions, replays, s.name);
                              return true;
                            }));
    int shown = 0;
    for (const Action& action : s.actions) shown += action.shows ? 1 : 0;
    QCOMPARE(replays.steps() - before, shown);
    QVERIFY2(replays.failures().isEmpty(), qPrintable(replays.failures().join(QLatin1Char('\n'))));
  }

  // The two images of the compositing dialog are its files, named by their paths.
  void compositing() {
    MessageRecorder messages;
    Workspace w;
    Replays replays(*w.view);
    const QString fore = SamplePath("bluescreen_fore.bmp");
    const QString back = SamplePath("bluescreen_back.bmp");
    QString firstComposite;
    QVERIFY(WorkModalDialog(
        [&] { w.route(ID_IMAGE_SYNTHESIS); },
        [&](fw::Dialog& dialog) {
          FileChooserScript chooser({fore, back});
          Perform(dialog,
                  {Press(IDC_SYNTH_LOAD_FORE), Press(IDC_SYNTH_LOAD_BACK),
                   Type(IDC_SYNTH_HARD_THRESHOLD, "-60"), Press(IDC_SYNTH_HARD_KEY),
                   Type(IDC_SYNTH_HARD_THRESHOLD, "20"), Press(IDC_SYNTH_HARD_COMPOSITE)},
                  replays, "图像合成");
          firstComposite = CommandLine(*w.view->ShownStep()->origin.invocation);
          Perform(dialog,
                  {Press(IDC_SYNTH_SOFT_KEY), Press(IDC_SYNTH_SOFT_COMPOSITE),
                   Press(IDC_SYNTH_SOFT_NO_BORDER), Press(IDC_SYNTH_SHOW_FORE),
                   Press(IDC_SYNTH_SHOW_BACK), Press(IDC_SYNTH_HARD_COMPOSITE)},
                  replays, "图像合成");
          return true;
        }));
    QCOMPARE(replays.steps(), 10);
    QVERIFY2(replays.failures().isEmpty(), qPrintable(replays.failures().join(QLatin1Char('\n'))));
    // The composite by the key as it was computed: the threshold typed after it is not read.
    const QString background = QFileInfo(back).absoluteFilePath();
    QCOMPARE(firstComposite,
             QString("composite --background %1 --key hard --threshold -60").arg(background));
    // The foreground read again makes the key be computed again, with the threshold that the
    // soft key's button read.
    QCOMPARE(CommandLine(*w.view->ShownStep()->origin.invocation),
             QString("composite --background %1 --key hard --threshold 20").arg(background));
  }

  // The modeless dialogs and the direct commands, on the window's image; the Hough line through
  // the point clicked in the view.
  void modelessDialogsAndDirectCommands() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    Replays replays(*w.view);
    QVERIFY(w.route(ID_DIFFERENTIAL));
    CDifferenDlg& differential = *w.view->m_pDifferenDlg;
    Perform(differential,
            {Type(IDC_DIFF_GAIN, "2.5"), Press(IDC_DIFF_RUN), Choose(IDC_DIFF_PREWITT),
             Press(IDC_DIFF_RUN), Press(IDC_DIFF_RESTORE)},
            replays, "微分处理");
    differential.DestroyWindow();
    for (const int command : {ID_MOVING_AVERAGE, ID_MEDIAN}) {
      QVERIFY(w.route(command));
      replays.Check(QStringLiteral("command %1").arg(command));
    }
    QVERIFY(Binarize(w, replays));
    for (const int command : {ID_DILATION, ID_EROSION, ID_THINNING}) {
      QVERIFY(w.route(command));
      replays.Check(QStringLiteral("command %1").arg(command));
    }
    QVERIFY(w.route(ID_HOUGH));
    CHoughTransDlg& hough = *w.view->m_pHoughDlg;
    Perform(hough, {Press(IDC_HOUGH_GENERAL), Choose(IDC_HOUGH_THROUGH_POINT)}, replays, "Hough");
    ClickView(*w.view, QPoint(120, 80));
    replays.Check("Hough, the point clicked");
    QCOMPARE(CommandLine(*w.view->ShownStep()->origin.invocation), QString("hough --point 120,80"));
    hough.DestroyWindow();
    QCOMPARE(replays.steps(), 11);

    // Undone and redone, a step still knows its input: the image it replaced, for a command.
    QUndoStack& stack = w.view->history().stack();
    stack.undo();
    stack.undo();
    replays.Check("undone");
    QCOMPARE(w.view->ShownStep()->name, QString("细线化"));
    stack.redo();
    replays.Check("redone");
    QVERIFY2(replays.failures().isEmpty(), qPrintable(replays.failures().join(QLatin1Char('\n'))));

    // Colour to gray works on the colour image it replaces.
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    Replays colour(*w.view);
    QVERIFY(w.route(ID_COLOR_TO_GRAY));
    colour.Check("彩色转灰度");
    QCOMPARE(colour.steps(), 1);
    QVERIFY2(colour.failures().isEmpty(), qPrintable(colour.failures().join(QLatin1Char('\n'))));
  }

  // The image a dialog worked on is kept once for all its steps.
  void aSnapshotIsKeptOnceForItsSteps() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    const std::size_t image = static_cast<std::size_t>(GetXSize()) * GetYSize();
    QVERIFY(WorkModalDialog([&] { w.route(ID_BINARIZE); },
                            [&](fw::Dialog& dialog) {
                              for (const char* low : {"60", "80", "100", "120", "140", "160"}) {
                                TypeText(dialog, IDC_BINARY_LOW, low);
                                Click(dialog, IDC_BINARY_RUN);
                              }
                              return true;
                            }));
    QCOMPARE(w.view->history().stack().count(), 6);
    // Six replaced images with their palettes, and the snapshot once.
    QVERIFY(w.view->history().bytes() < 8 * image);
    QVERIFY(w.view->history().bytes() > 7 * image);
  }

 private:
  static const std::vector<DialogScript>& Scripts() {
    static const std::vector<DialogScript> scripts = {
        {"二值化",
         "coins.bmp",
         false,
         ID_BINARIZE,
         {Press(IDC_BINARY_RUN), Choose(IDC_BINARY_ABOVE), Type(IDC_BINARY_LOW, "90"),
          Press(IDC_BINARY_RUN), Choose(IDC_BINARY_BETWEEN), Type(IDC_BINARY_LOW, "150"),
          Type(IDC_BINARY_HIGH, "120"), Press(IDC_BINARY_RUN), Press(IDC_BINARY_INVERT),
          Press(IDC_BINARY_INVERT), Choose(IDC_BINARY_OTSU), Press(IDC_BINARY_RUN),
          Press(IDC_BINARY_RESTORE)}},
        {"直方图",
         "coins.bmp",
         false,
         ID_HISTOGRAM,
         {Type(IDC_HIST_FACTOR, "1.7"), Press(IDC_HIST_BRIGHTNESS), Press(IDC_HIST_IMAGE),
          Press(IDC_HIST_IMAGE), Press(IDC_HIST_STRETCH), Press(IDC_HIST_EQUALIZE),
          Press(IDC_HIST_IMAGE), Press(IDC_HIST_ORIGINAL), Press(IDC_HIST_IMAGE)}},
        {"直方图平滑化",
         "coins.bmp",
         false,
         ID_HISTOGRAM,
         // "平滑化" changes only the plot, and the histogram the picture is drawn from.
         {Choose(IDC_HIST_SMOOTH), Press(IDC_HIST_IMAGE), Press(IDC_HIST_STRETCH),
          Choose(IDC_HIST_SMOOTH), Press(IDC_HIST_IMAGE), Type(IDC_HIST_FACTOR, "0.5"),
          Press(IDC_HIST_BRIGHTNESS), Choose(IDC_HIST_SMOOTH), Press(IDC_HIST_IMAGE)}},
        {"特征提取",
         "coins.bmp",
         true,
         ID_FEATURE_EXTRACTION,
         {Press(IDC_ABSTRACT_BINARY), Press(IDC_ABSTRACT_MEASURE), Press(IDC_ABSTRACT_BINARY),
          Type(IDC_ABSTRACT_AREA_UPPER, "3000"), Type(IDC_ABSTRACT_AREA_LOWER, "10"),
          Press(IDC_ABSTRACT_BY_AREA), Press(IDC_ABSTRACT_ORIGINAL), Press(IDC_ABSTRACT_BY_CIRCLE),
          Press(IDC_ABSTRACT_MEASURE), Press(IDC_ABSTRACT_ORIGINAL)}},
        {"模式识别",
         "coins.bmp",
         true,
         ID_PATTERN_RECOGNITION,
         {Press(IDC_PATTERN_MEASURE), Press(IDC_PATTERN_CLASSIFY), Choose(IDC_PATTERN_PERIMETER),
          Type(IDC_PATTERN_CLASS_COUNT, "4"), Press(IDC_PATTERN_CLASSIFY),
          Type(IDC_PATTERN_CLASS_COUNT, "0"), Press(IDC_PATTERN_CLASSIFY),
          Press(IDC_PATTERN_MEASURE), Press(IDC_PATTERN_CLASSIFY)}},
        {"颜色变换",
         "chelsea.bmp",
         false,
         ID_COLOR_TRANSFORM,
         {Press(IDC_COLOR_RED), Press(IDC_COLOR_GREEN), Press(IDC_COLOR_BLUE), Press(IDC_COLOR_RGB),
          Press(IDC_COLOR_LUMINANCE), Press(IDC_COLOR_RED_DIFF), Press(IDC_COLOR_BLUE_DIFF),
          Press(IDC_COLOR_SATURATION), Type(IDC_COLOR_REF_RED, "300"),
          Type(IDC_COLOR_REF_BLUE, "256"), Press(IDC_COLOR_HUE), Type(IDC_COLOR_LUM_GAIN, "1.1"),
          Type(IDC_COLOR_HUE_SHIFT, "-400"), Type(IDC_COLOR_SAT_GAIN, "0.6"),
          Press(IDC_COLOR_TRANSFORM)}},
        {"彩色分割",
         "chelsea.bmp",
         false,
         ID_COLOR_SEGMENTATION,
         {Press(IDC_COLSEG_RED_GREEN), Press(IDC_COLSEG_RED_BLUE), Type(IDC_COLSEG_RED_MIN, "50"),
          Type(IDC_COLSEG_BLUE_MAX, "120"), Type(IDC_COLSEG_BLUE_MIN, "0"),
          Press(IDC_COLSEG_EXTRACT), Press(IDC_COLSEG_ORIGINAL)}},
        {"几何变换",
         "coins.bmp",
         false,
         ID_GEOMETRIC,
         {Type(IDC_GEO_MAG_X, "0.7"), Type(IDC_GEO_MAG_Y, "1.5"), Press(IDC_GEO_NEAREST),
          Press(IDC_GEO_LINEAR), Press(IDC_GEO_FORWARD), Type(IDC_GEO_SHIFT_X, "2.5"),
          Type(IDC_GEO_SHIFT_Y, "-3"), Press(IDC_GEO_TRANSLATE), Type(IDC_GEO_ROT_Z, "30"),
          Press(IDC_GEO_ROTATE), Press(IDC_GEO_AFFINE), Type(IDC_GEO_ROT_X, "-20"),
          Type(IDC_GEO_VIEWPOINT, "40"), Press(IDC_GEO_PERSPECTIVE), Press(IDC_GEO_ORIGINAL)}},
        {"傅里叶变换",
         "camera.bmp",
         false,
         ID_FOURIER,
         {Press(IDC_FFT_SPECTRUM), Type(IDC_FFT_BAND_LOW, "5"), Type(IDC_FFT_BAND_HIGH, "60"),
          Press(IDC_FFT_FILTERED), Press(IDC_FFT_BAND_SPECTRUM), Press(IDC_FFT_ORIGINAL)}},
        {"小波变换",
         "camera.bmp",
         false,
         ID_WAVELET,
         {Press(IDC_WAVELET_ZERO_RIGHT), Press(IDC_WAVELET_BANDS), Press(IDC_WAVELET_ZERO_RIGHT),
          Press(IDC_WAVELET_ZERO_BELOW), Press(IDC_WAVELET_RECONSTRUCT),
          Press(IDC_WAVELET_ZERO_DIAG), Press(IDC_WAVELET_ZERO_LOW), Press(IDC_WAVELET_ORIGINAL),
          Press(IDC_WAVELET_RECONSTRUCT), Press(IDC_WAVELET_BANDS)}},
    };
    return scripts;
  }
};

QTEST_MAIN(StepReplayTest)
#include "step_replay_test.moc"
