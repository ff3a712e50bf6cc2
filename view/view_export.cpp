// "编辑 → 导出处理步骤": the window's steps (view/step_export.h) written as a POSIX shell script of
// quno-cli commands, or as the step file that quno-cli run reads, as the chosen name ends.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/image_files.h"
#include "imagestore/imagestore.h"
#include "res/resource.h"
#include "view/quno_view.h"
#include "view/step_export.h"

namespace quno {

namespace {

constexpr const char* kDefaultOutput = "result.bmp";

// Shared by the save dialog's filter and the test on the chosen name, so the two cannot drift
// apart; given without the dot.
QString StepFileEnding() {
  return QStringLiteral("quno");
}

// The store's current image as the operations take it, with its file.
HistoryImage CurrentImage() {
  auto image = std::make_shared<ImagePlanes>();
  image->xsize = GetXSize();
  image->ysize = GetYSize();
  const std::size_t samples = PlaneSamples(image->xsize, image->ysize);
  if (GetImageType() == kColourImageType) {
    image->kind = ImageKind::Colour;
    // The read below writes through raw pointers, so every plane must have its full size first.
    for (Plane* plane : {&image->colour.red, &image->colour.green, &image->colour.blue})
      plane->resize(samples);
    ReadImageDataRGB(image->colour.red.data(), image->colour.green.data(),
                     image->colour.blue.data());
  } else {
    image->gray.resize(samples);
    ReadImageData(image->gray.data());
  }
  return {std::move(image), ImageFileName()};
}

// The quno-cli installed beside the program, or built beside it (build/app and build/cli).
std::optional<std::string> QunoCliBeside() {
#ifdef Q_OS_WIN
  const QString name = QStringLiteral("quno-cli.exe");
#else
  const QString name = QStringLiteral("quno-cli");
#endif
  const QDir folder(QCoreApplication::applicationDirPath());
  // The program's own folder is tried before the sibling one. The canonical path resolves links
  // and the "..", so the script can call the tool from any working directory.
  for (const QString& candidate : {folder.filePath(name), folder.filePath("../cli/" + name)}) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable())
      return info.canonicalFilePath().toUtf8().toStdString();
  }
  return std::nullopt;
}

// Names the opened file only when it still holds the image the steps start from; otherwise the
// text speaks of the window's image.
std::vector<std::string> Header(const StepExport& exported, const QString& openedFile) {
  const QString from = exported.input
                           ? QStringLiteral("打开的图像“%1”").arg(QFileInfo(openedFile).fileName())
                           : QStringLiteral("窗口的图像");
  return {QStringLiteral("QUNO 处理步骤：从%1到显示的图像，共 %2 步。")
              .arg(from)
              .arg(exported.script.steps.size())
              .toUtf8()
              .toStdString()};
}

}  // namespace

void CQUNOView::RegisterExportCommand() {
  commands_.on(res::ID_EDIT_EXPORT_STEPS, [this] { OnExportSteps(); });
  // The index counts the steps done and not undone, so undoing all of them disables the command;
  // OnExportSteps tests the same condition again before it works.
  commands_.onUpdate(res::ID_EDIT_EXPORT_STEPS, [this] {
    return fw::CommandMap::State{m_bLoaded && history_->stack().index() > 0, std::nullopt};
  });
}

// The steps are checked before a file is asked for: a refusal names the step at once.
void CQUNOView::OnExportSteps() {
  if (!m_bLoaded || history_->stack().index() == 0) return;
  // The history gives the image before each step, so the one after the last step has to come from
  // the store.
  StepExport exported = ExportSteps(*history_, CurrentImage(), m_strFileName);
  if (exported.refusal) {
    fw::MessageBox(this, *exported.refusal);
    return;
  }
  exported.script.header = Header(exported, m_strFileName);

  fw::FileRequest request;
  request.choice = fw::FileChoice::Save;
  request.caption = QStringLiteral("导出处理步骤");
  request.filter = QStringLiteral("Shell 脚本 (*.sh);;QUNO 步骤文件（quno-cli run） (*.%1)")
                       .arg(StepFileEnding());
  request.defaultSuffix = QStringLiteral("sh");
  const QFileInfo opened(m_strFileName);
  // Only the last suffix is dropped: scan.v2.bmp suggests scan.v2_steps.sh in the same folder.
  request.startPath = m_strFileName.isEmpty()
                          ? QStringLiteral("steps.sh")
                          : opened.dir().filePath(opened.completeBaseName() + "_steps.sh");
  const QString path = fw::ChooseFile(this, request);
  if (path.isEmpty()) return;

  // The ending of the chosen name decides the format, not the filter picked in the dialog; any
  // other ending gives a shell script.
  const bool stepFile = HasEnding(path, {StepFileEnding()});
  std::string text;
  if (stepFile) {
    exported.script.header.push_back(
        "运行：quno-cli run 本文件 输入图像... -o 输出（quno-cli run --help 说明写法）");
    // A step file holds one step per line, so a step that cannot be put on one line ends the
    // export here, before anything is written.
    const ScriptText written = StepScriptText(exported.script);
    if (written.problem) {
      fw::MessageBox(this, QStringLiteral("无法导出第 %1 步：%2，步骤文件里一步只能写一行。")
                               .arg(written.problem->step)
                               .arg(QString::fromStdString(written.problem->message)));
      return;
    }
    text = written.text;
  } else {
    ShellScriptSettings settings;
    // Without an input the script gets no default, and the notice at the end tells the user to
    // give one when running it.
    if (exported.input) settings.defaultInput = exported.input->toUtf8().toStdString();
    settings.defaultOutput = kDefaultOutput;
    settings.cli = QunoCliBeside();
    text = ShellScriptText(exported.script, settings);
  }
  QString error;
  if (!WriteFileAtomically(path, QByteArray::fromStdString(text), error)) {
    fw::MessageBox(this, QStringLiteral("无法保存文件“%1”：%2").arg(path, error));
    return;
  }
  // A shell script may be run by its name too.
  if (!stepFile) {
    QFile::Permissions permissions = QFile::permissions(path);
    // Execute is granted just where read already is, so nobody gains access by it: 0644 becomes
    // 0755 and 0600 becomes 0700.
    if (permissions & QFile::ReadOwner) permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup) permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther) permissions |= QFile::ExeOther;
    QFile::setPermissions(path, permissions);
  }
  // Steps that work only on named files read no input, so they need no notice.
  if (!exported.input && ReadsInput(exported.script))
    fw::MessageBox(this,
                   m_strFileName.isEmpty()
                       ? QStringLiteral("这个窗口的图像不是从文件打开的：导出的步骤没有默认的"
                                        "输入图像，运行时请给出输入图像。")
                       : QStringLiteral("“%1”已不是这些步骤开始时的图像（文件已改变，或最早的"
                                        "步骤已不在撤销历史中）：导出的步骤没有默认的输入图像，"
                                        "运行时请给出输入图像。")
                             .arg(opened.fileName()));
}

}  // namespace quno
