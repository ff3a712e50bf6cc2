/*
 * Runs the steps of a script on a batch of inputs. RunScript reads and parses the script, then
 * hands a ScriptWork to RunBatch. Prepare has to come before Run, since Run takes the images named
 * in the script from files_. A script that cannot be read or parsed ends with kUsageError before
 * RunBatch starts; a problem in a named file or a step comes back as text, where nullopt means
 * success.
 */
#include "cli/script_run.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "cli/batch.h"
#include "imagestore/allocation.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"
#include "operations/step_script.h"

namespace quno::cli {

namespace {

// A script is a few lines; a larger file is not one.
constexpr std::size_t kLargestScript = std::size_t{4} << 20;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QString Sentence(QString reason) {
  if (!reason.endsWith(QStringLiteral("。"))) reason += QStringLiteral("。");
  return reason;
}

void Tell(const QString& text) {
  // Flushes buffered results first, so that they come before the message when both streams go to
  // one terminal.
  std::fflush(stdout);
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// The script's text; false after telling why it cannot be read.
bool ReadScript(const QString& path, std::string& text) {
  std::vector<unsigned char> bytes;
  const FileProblem problem = ReadWholeFile(FileSystemPath(path), kLargestScript, bytes);
  if (problem == FileProblem::None) {
    text.assign(bytes.begin(), bytes.end());
    return true;
  }
  const QString why = problem == FileProblem::Folder ? QStringLiteral("这是一个文件夹，不是脚本。")
                                                     : ReadProblemText(problem);
  Tell(QStringLiteral("quno-cli: %1: %2\n").arg(path, why));
  return false;
}

// The steps of one script, with the image files it names read once for all inputs.
class ScriptWork final : public BatchWork {
 public:
  ScriptWork(QString path, StepScript script)
      : path_(std::move(path)), script_(std::move(script)) {}

  // The last step decides what the whole script yields; a last step without an invocation counts
  // as an image. back() needs an element, so the script must have at least one step.
  OutputKind output() const override {
    const ScriptStep& last = script_.steps.back();
    return last.invocation ? FindOperation(last.invocation->operation)->result : OutputKind::Image;
  }
  QString name() const override { return QStringLiteral("脚本“%1”").arg(path_); }

  // Files are named as written; one not absolute is beside the script.
  std::optional<QString> Prepare() override {
    const QDir folder = QFileInfo(path_).absoluteDir();
    for (const NamedFile& file : FilesOfScript(script_)) {
      // filePath leaves an absolute path as it is and joins a relative one to the folder:
      // "mask.bmp" named in /a/s.txt becomes /a/mask.bmp.
      const QString path = folder.filePath(Text(file.path));
      bmp::Image image;
      QString error;
      bool read = false;
      try {
        read = ReadImageFile(path, image, error);
      } catch (const std::bad_alloc&) {
        // read is still false here, so running out of memory is returned below like a failed read,
        // with the script's line.
        error = QString::fromUtf8(kOutOfMemoryText);
      }
      if (!read) return QStringLiteral("%1：%2: %3").arg(Where(file.line), path, Sentence(error));
      // The key is the path as the script writes it; the resolved path serves only for opening the
      // file and for messages.
      files_[file.path] = std::make_shared<const ImagePlanes>(ImagePlanesOf(image));
    }
    return std::nullopt;
  }

  // Reads the members without changing them, so the files loaded by Prepare serve each input. When
  // a step fails, product stays untouched and the returned text names the step's line.
  std::optional<QString> Run(const QString& path, const bmp::Image& image,
                             Product& product) const override {
    const ScriptRun run =
        RunStepScript(script_, std::make_shared<const ImagePlanes>(ImagePlanesOf(image)), files_);
    if (run.problem)
      return QStringLiteral("脚本第 %1 行：%2")
          .arg(run.problem->line)
          .arg(Text(run.problem->message));
    if (run.kind == OutputKind::Image)
      product.image = BitmapOf(ImagePlanes(*run.image));
    else
      product.table = run.table;
    // Beside an image result, as each binarize command of the shell script says it; a table may
    // go to standard output, which then holds the CSV alone.
    for (const ChosenValue& chosen : run.chosen)
      if (chosen.name == "threshold" && run.kind == OutputKind::Image)
        product.standardOutput << QStringLiteral("%1\t%2").arg(path).arg(
            static_cast<int>(chosen.value));
    // Warnings do not fail the input: they travel in product beside the result.
    for (const ScriptProblem& warning : run.warnings)
      product.warnings << QStringLiteral("注意：“%1”的%2（脚本第 %3 行）")
                              .arg(path, Text(warning.message))
                              .arg(warning.line);
    return std::nullopt;
  }

 private:
  QString Where(int line) const { return QStringLiteral("%1 第 %2 行").arg(path_).arg(line); }

  QString path_;
  StepScript script_;
  ScriptFiles files_;
};

}  // namespace

int RunScript(const Invocation& invocation) {
  std::string text;
  if (!ReadScript(invocation.script, text)) return kUsageError;
  ParsedScript parsed = ParseStepScript(text);
  if (parsed.problem) {
    const QString where =
        parsed.problem->line > 0
            ? QStringLiteral("%1 第 %2 行").arg(invocation.script).arg(parsed.problem->line)
            : invocation.script;
    Tell(QStringLiteral("quno-cli: %1：%2\n").arg(where, Sentence(Text(parsed.problem->message))));
    return kUsageError;
  }
  ScriptWork work(invocation.script, std::move(parsed.script));
  return RunBatch({invocation.inputs, invocation.output, invocation.format, invocation.jobs}, work);
}

}  // namespace quno::cli
