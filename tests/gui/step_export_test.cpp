// "编辑 → 导出处理步骤" as a user does it: steps made through the dialogs and the direct commands,
// exported, and run with the freshly built quno-cli (the shell script with sh, the step file with
// quno-cli run); each output is the image the program shows for that input, pixels and kind.
// Dialog buttons that work on one snapshot, "原图像" in the middle, awkward paths, the compositing
// files, and the refusals.
#include <QProcess>
#include <QtTest>

#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/cabstract_dlg.h"
#include "dialogs/distortion_dlg.h"
#include "dialogs/synth_dlg.h"
#include "gui_test_support.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/binary_dlg_template.h"
#include "res/cabstract_dlg_template.h"
#include "res/distortion_dlg_template.h"
#include "res/resource.h"
#include "res/synth_dlg_template.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

// The image shown, as the operations take it, and its type.
struct Shown {
  ImagePlanes planes;
  int type = 0;
  bool operator==(const Shown&) const = default;
};

Shown ShownNow() {
  const StoreState store = CaptureStore();
  Shown shown;
  shown.type = store.type;
  shown.planes.xsize = store.width;
  shown.planes.ysize = store.height;
  if (store.type == kColourImageType) {
    shown.planes.kind = ImageKind::Colour;
    shown.planes.colour = {store.red, store.green, store.blue};
  } else {
    shown.planes.gray = store.gray;
  }
  return shown;
}

// An output as quno-cli wrote it; type 0 when there is none.
Shown FileImage(const QString& path) {
  bmp::Image image;
  QString error;
  if (!ReadImageFile(path, image, error)) return {};
  return {ImagePlanesOf(image), image.bitsPerPixel};
}

// Where the scripts make their temporary folders (mktemp -d).
QString TemporaryFolders() {
  const QString folder = TempDir() + QStringLiteral("/tmp");
  QDir().mkpath(folder);
  return folder;
}

struct Ran {
  int exitCode = -1;
  QString out;
  QString err;
};

// A program run in folder with QUNO_CLI naming the quno-cli just built.
Ran RunIn(const QString& folder, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(folder);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QUNO_CLI"), QStringLiteral(QUNO_CLI));
  environment.insert(QStringLiteral("TMPDIR"), TemporaryFolders());
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) return {};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

Ran Sh(const QString& folder, const QStringList& arguments) {
  return RunIn(folder, QStringLiteral("sh"), arguments);
}

Ran QunoCli(const QString& folder, const QStringList& arguments) {
  return RunIn(folder, QStringLiteral(QUNO_CLI), arguments);
}

QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Exports the shown window's steps to path; false when no file was asked for (refused).
bool Export(Workspace& w, const QString& path) {
  FileChooserScript chooser({path});
  w.route(ID_EDIT_EXPORT_STEPS);
  return chooser.asked() == 1;
}

bool ExportEnabled(Workspace& w) {
  return w.frame->action(ID_EDIT_EXPORT_STEPS)->isEnabled();
}

// Coins or a horse binarized by Otsu's method, thinned, measured, rotated and dilated: three
// dialogs and two direct commands.
bool FiveSteps(Workspace& w) {
  const int before = w.view->history().stack().index();
  const bool binarized = WorkModal<CBinaryDlg>([&] { w.route(ID_BINARIZE); },
                                               [](CBinaryDlg& dialog) {
                                                 Click(dialog, IDC_BINARY_OTSU);
                                                 Click(dialog, IDC_BINARY_RUN);
                                               });
  w.route(ID_THINNING);
  const bool measured =
      WorkModal<CCAbstractDlg>([&] { w.route(ID_FEATURE_EXTRACTION); },
                               [](CCAbstractDlg& dialog) { Click(dialog, IDC_ABSTRACT_MEASURE); });
  const bool rotated = WorkModal<CDistortionDlg>([&] { w.route(ID_GEOMETRIC); },
                                                 [](CDistortionDlg& dialog) {
                                                   TypeText(dialog, IDC_GEO_ROT_Z, "30");
                                                   Click(dialog, IDC_GEO_ROTATE);
                                                 });
  w.route(ID_DILATION);
  return binarized && measured && rotated && w.view->history().stack().index() == before + 5;
}

// A sample copied under a folder and a name that a shell must be careful with.
QString AwkwardCopy(const QString& sample) {
  const QString folder = TempDir() + QStringLiteral("/-a dir 'quoted' $HOME");
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/-\"") + sample;
  QFile::remove(path);
  if (!QFile::copy(SamplePath(sample), path)) return {};
  return path;
}

}  // namespace

class StepExportTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void fiveStepsAsAShellScript() {
    MessageRecorder messages;
    Workspace w;
    const QString coins = CopySample(QStringLiteral("coins.bmp"), QStringLiteral("coins.bmp"));
    QVERIFY(w.open(coins));
    QVERIFY(!ExportEnabled(w));
    QVERIFY(FiveSteps(w));
    QVERIFY(ExportEnabled(w));
    const Shown shown = ShownNow();

    const QString folder = TempDir();
    const QString script = folder + QStringLiteral("/coins_steps.sh");
    QVERIFY(Export(w, script));
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    const QString text = ReadText(script);
    for (const char* line :
         {"# 1. 二值化 → 二值处理（大津法）\n", "# 2. 细线化\n", "# 3. 特征提取 → 测量\n",
          "# 4. 几何变换 → 旋转【Z轴】\n", "# 5. 去噪声 → 2值图像膨胀\n"})
      QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    QVERIFY(
        text.contains(QStringLiteral("\"$QUNO_CLI\" rotate --angle 30.0 -o \"$work/4.bmp\" -- "
                                     "\"$work/3.bmp\"\n")));
    QVERIFY(QFileInfo(script).isExecutable());

    // Without arguments: the opened file into result.bmp.
    const Ran plain = Sh(folder, {script});
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/result.bmp")), shown);

    // The same coins under a name with quotes, spaces, a dollar and leading dashes, and an output
    // of that kind too.
    const QString input = AwkwardCopy(QStringLiteral("coins.bmp"));
    QVERIFY(!input.isEmpty());
    const QString output = QFileInfo(input).dir().filePath(QStringLiteral("-out 'x'.bmp"));
    const Ran awkward = Sh(folder, {script, input, output});
    QVERIFY2(awkward.exitCode == 0, qPrintable(awkward.err));
    QCOMPARE(FileImage(output), shown);
    // Otsu's threshold is told as quno-cli tells it, and the temporary folders are gone.
    QVERIFY(awkward.out.startsWith(input + QLatin1Char('\t')));
    QCOMPARE(QDir(TemporaryFolders()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    QCOMPARE(Sh(folder, {script, input, output, QStringLiteral("extra")}).exitCode, 2);

    // Undone steps are not exported; with all undone there is nothing to export.
    w.route(ID_EDIT_UNDO);
    QVERIFY(Export(w, script));
    QVERIFY(!ReadText(script).contains(QStringLiteral("# 5.")));
    for (int i = 0; i < 4; ++i) w.route(ID_EDIT_UNDO);
    QVERIFY(!ExportEnabled(w));
  }

  // The step file of the coins' five steps, run on the coins and on the horse: each output is
  // what the program shows after the same five steps on that image.
  void theStepFileOverABatch() {
    MessageRecorder messages;
    Workspace w;
    const QString folder = TempDir();
    const QString coins = CopySample(QStringLiteral("coins.bmp"), QStringLiteral("coins.bmp"));
    const QString horse = CopySample(QStringLiteral("horse.bmp"), QStringLiteral("horse.bmp"));
    QVERIFY(w.open(coins));
    QVERIFY(FiveSteps(w));
    const Shown coinsShown = ShownNow();
    const QString steps = folder + QStringLiteral("/exercise.quno");
    QVERIFY(Export(w, steps));
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    const QString text = ReadText(steps);
    QVERIFY(text.contains(QStringLiteral("# 4. 几何变换 → 旋转【Z轴】\nrotate --angle 30.0\n")));
    QVERIFY(!text.contains(QStringLiteral("#!/bin/sh")));

    QVERIFY(w.open(horse));
    QVERIFY(FiveSteps(w));
    const Shown horseShown = ShownNow();

    const Ran run = QunoCli(folder, {QStringLiteral("run"), steps, coins, horse,
                                     QStringLiteral("-o"), QStringLiteral("results")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/results/coins.bmp")), coinsShown);
    QCOMPARE(FileImage(folder + QStringLiteral("/results/horse.bmp")), horseShown);
  }

  // "二值处理" and "反转" and "二值处理" again in one binarization dialog: the second binarization
  // works on the image the dialog opened on, the inversion on what was shown.
  void twoButtonsOfOneDialogWorkOnItsSnapshot() {
    MessageRecorder messages;
    Workspace w;
    const QString coins = CopySample(QStringLiteral("coins.bmp"), QStringLiteral("coins.bmp"));
    QVERIFY(w.open(coins));
    w.route(ID_MEDIAN);
    QVERIFY(WorkModal<CBinaryDlg>([&] { w.route(ID_BINARIZE); },
                                  [](CBinaryDlg& dialog) {
                                    Click(dialog, IDC_BINARY_OTSU);
                                    Click(dialog, IDC_BINARY_RUN);
                                    Click(dialog, IDC_BINARY_INVERT);
                                    Click(dialog, IDC_BINARY_BELOW);
                                    TypeText(dialog, IDC_BINARY_LOW, "90");
                                    Click(dialog, IDC_BINARY_RUN);
                                    Click(dialog, IDC_BINARY_INVERT);
                                  }));
    QCOMPARE(w.view->history().stack().index(), 5);
    const Shown shown = ShownNow();
    const QString folder = TempDir();
    const QString steps = folder + QStringLiteral("/snapshot.quno");
    QVERIFY(Export(w, steps));
    QVERIFY(ReadText(steps).contains(QStringLiteral(
        "# 4. 二值化 → 二值处理（以下）\n@1 binarize --low 90 --high 120 --method below\n")));
    // Into a PNG file, by its name.
    const QString script = folder + QStringLiteral("/snapshot.sh");
    QVERIFY(Export(w, script));
    const Ran ran = Sh(folder, {script, coins, QStringLiteral("out.png")});
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/out.png")), shown);
    const Ran run = QunoCli(folder, {QStringLiteral("run"), steps, coins, QStringLiteral("-o"),
                                     QStringLiteral("again.bmp")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/again.bmp")), shown);
    QVERIFY(messages.texts().isEmpty());
  }

  // The geometric dialog's "原图像" reads the file again in the middle of its steps: the steps
  // after it start from the input again. Ending on it, nothing is left to export.
  void theOriginalImageInTheMiddle() {
    MessageRecorder messages;
    Workspace w;
    const QString camera = CopySample(QStringLiteral("camera.bmp"), QStringLiteral("camera.bmp"));
    QVERIFY(w.open(camera));
    QVERIFY(WorkModal<CDistortionDlg>([&] { w.route(ID_GEOMETRIC); },
                                      [](CDistortionDlg& dialog) {
                                        TypeText(dialog, IDC_GEO_ROT_Z, "20");
                                        Click(dialog, IDC_GEO_ROTATE);
                                        Click(dialog, IDC_GEO_ORIGINAL);
                                      }));
    const QString folder = TempDir();
    const QString script = folder + QStringLiteral("/original.sh");
    QVERIFY(!Export(w, script));
    QCOMPARE(messages.texts(),
             QStringList{"显示的是打开的图像本身（“原图像”），没有要导出的处理步骤。"});
    messages.clear();

    QVERIFY(WorkModal<CDistortionDlg>([&] { w.route(ID_GEOMETRIC); },
                                      [](CDistortionDlg& dialog) {
                                        TypeText(dialog, IDC_GEO_SHIFT_X, "15");
                                        Click(dialog, IDC_GEO_TRANSLATE);
                                      }));
    w.route(ID_MOVING_AVERAGE);
    const Shown shown = ShownNow();
    QVERIFY(Export(w, script));
    const QString text = ReadText(script);
    QVERIFY(
        text.contains(QStringLiteral("# 2. 几何变换 → 原图像\n# 即输入图像本身，没有命令。\n")));
    QVERIFY(text.contains(QStringLiteral("-o \"$work/3.bmp\" -- \"$input\"\n")));
    const Ran ran = Sh(folder, {script});
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/result.bmp")), shown);
    QVERIFY(messages.texts().isEmpty());
  }

  // A second binarization dialog opened on the thinned image, its "原图像" last: the shown image is
  // the thinning's result, which the shell script makes again into its output.
  void endingOnAnEarlierResult() {
    MessageRecorder messages;
    Workspace w;
    const QString coins = CopySample(QStringLiteral("coins.bmp"), QStringLiteral("coins.bmp"));
    QVERIFY(w.open(coins));
    const auto binarize = [&](bool restore) {
      return WorkModal<CBinaryDlg>([&] { w.route(ID_BINARIZE); },
                                   [restore](CBinaryDlg& dialog) {
                                     Click(dialog, IDC_BINARY_OTSU);
                                     Click(dialog, IDC_BINARY_RUN);
                                     if (restore) Click(dialog, IDC_BINARY_RESTORE);
                                   });
    };
    QVERIFY(binarize(false));
    w.route(ID_THINNING);
    QVERIFY(binarize(true));
    QCOMPARE(w.view->history().stack().index(), 4);
    const Shown shown = ShownNow();
    const QString folder = TempDir();
    const QString script = folder + QStringLiteral("/again.sh");
    QVERIFY(Export(w, script));
    QVERIFY(ReadText(script).contains(QStringLiteral("# 即第 2 步的结果，再做一次写到输出：\n")));
    const Ran ran = Sh(folder, {script});
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/result.bmp")), shown);
    QVERIFY(messages.texts().isEmpty());
  }

  // The compositing dialog's files are named by their paths; the script asks for no input. A file
  // changed since it was used would give another picture: the export is refused by its step.
  void compositingNamesItsFiles() {
    MessageRecorder messages;
    Workspace w;
    const QString fore = CopySample(QStringLiteral("bluescreen_fore.bmp"), QStringLiteral("f.bmp"));
    const QString back = CopySample(QStringLiteral("bluescreen_back.bmp"), QStringLiteral("b.bmp"));
    {
      FileChooserScript files({fore, back});
      QVERIFY(WorkModal<CSynthDlg>([&] { w.route(ID_IMAGE_SYNTHESIS); },
                                   [](CSynthDlg& dialog) {
                                     Click(dialog, IDC_SYNTH_LOAD_FORE);
                                     Click(dialog, IDC_SYNTH_LOAD_BACK);
                                     Click(dialog, IDC_SYNTH_SOFT_KEY);
                                     Click(dialog, IDC_SYNTH_SOFT_NO_BORDER);
                                   }));
    }
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    const Shown shown = ShownNow();
    QCOMPARE(shown.type, kColourImageType);
    const QString folder = TempDir();
    const QString script = folder + QStringLiteral("/composite.sh");
    QVERIFY(Export(w, script));
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    const QString text = ReadText(script);
    QVERIFY(text.contains(QStringLiteral("--background %1").arg(back)));
    // Both keys' buttons have one text: the key's group tells them apart.
    QVERIFY(text.contains(QStringLiteral("# 3. 彩色处理 → 图像合成 → 合成键（软合成）\n")));
    QVERIFY(
        text.contains(QStringLiteral("# 4. 彩色处理 → 图像合成 → 合成图像(去除边界)（软合成）\n")));
    const Ran ran = Sh(folder, {script});
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    QCOMPARE(FileImage(folder + QStringLiteral("/result.bmp")), shown);

    QFile::remove(back);
    QVERIFY(QFile::copy(SamplePath(QStringLiteral("bluescreen_fore.bmp")), back));
    QVERIFY(!Export(w, script));
    QCOMPARE(messages.texts().size(), 1);
    // The background as loaded is the first picture that would differ.
    QVERIFY2(messages.texts()[0].startsWith(
                 QStringLiteral("无法导出第 2 步“彩色处理 → 图像合成 → 背景图像”：按这些步骤重做")),
             qPrintable(messages.texts()[0]));
  }
};

QTEST_MAIN(StepExportTest)
#include "step_export_test.moc"
