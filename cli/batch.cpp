#include "cli/batch.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <optional>

#include "cli/input_order.h"
#include "imagestore/allocation.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"
#include "imagestore/platform_files.h"
#include "operations/execution.h"

namespace quno::cli {

namespace {

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// A reason as the user reads it: one sentence, ending with a full stop.
QString Sentence(QString reason) {
  // The mark is added only when missing, so reasons that already end with one are not given a
  // second.
  if (!reason.endsWith(QStringLiteral("。"))) reason += QStringLiteral("。");
  return reason;
}

// Reads an image file; a reader short of memory is a failure of that file, not the end of the run.
bool ReadInputFile(const QString& path, bmp::Image& image, QString& error) {
  try {
    return ReadImageFile(path, image, error);
  } catch (const std::bad_alloc&) {
    error = QString::fromUtf8(kOutOfMemoryText);
  }
  return false;
}

// One input and where its result goes (empty: standard output).
struct Job {
  QString input;
  QString output;
};

// What became of one input, told in the order of the inputs once its work is done.
struct Outcome {
  QStringList warnings;  // told first
  QString problem;       // why the input failed; empty when it succeeded
  // What goes to standard output when the input succeeded: a table without -o, the threshold.
  QByteArray standardOutput;
};

// How many inputs are worked on at once: -j, else as many as the hardware runs threads at once
// (those the process may use), never more than there are inputs.
int JobThreads(int asked, qsizetype inputs) {
  const int threads = asked > 0 ? asked : std::max(1, QThread::idealThreadCount());
  return static_cast<int>(std::clamp<qsizetype>(inputs, 1, threads));
}

// While several inputs are at work, each one's kernels run on its share of the hardware's
// threads (one thread each for a batch of many inputs): the whole inputs, their reading and
// writing included, keep the cores busy, and the kernels' threads do not multiply with the jobs.
// A QUNO_THREADS the user set stays as it is. Before the first kernel, which reads it once.
void ShareThreadsWithKernels(int jobs) {
  if (jobs <= 1 || !qEnvironmentVariableIsEmpty("QUNO_THREADS")) return;
  const int share = std::max(1, QThread::idealThreadCount() / jobs);
  qputenv("QUNO_THREADS", QByteArray::number(share));
}

// The progress line on standard error, shown only for batches when standard error is a terminal.
class Progress {
 public:
  void Start(qsizetype total) {
    total_ = total;
    shown_ = total > 1 && platform::StandardErrorIsTerminal();
  }
  ~Progress() { Clear(); }

  // The inputs finished, and the first one still at work (or waiting) in their order.
  void Show(qsizetype finished, const QString& input) {
    if (!shown_) return;
    Clear();
    Print(stderr, QStringLiteral("[%1/%2] %3").arg(finished).arg(total_).arg(input));
    std::fflush(stderr);
    onScreen_ = true;
  }
  void Clear() {
    if (!onScreen_) return;
    Print(stderr, QStringLiteral("\r\033[K"));
    onScreen_ = false;
  }

 private:
  qsizetype total_ = 0;
  bool shown_ = false;
  bool onScreen_ = false;
};

// One operation of the table, with the images that its options name read once for all inputs.
class OperationWork final : public BatchWork {
 public:
  explicit OperationWork(const Invocation& invocation)
      : invocation_(invocation),
        operation_(*invocation.operation),
        operationInvocation_{operation_.name, invocation.options} {}

  OutputKind output() const override { return operation_.output; }
  QString name() const override { return QString::fromStdString(operation_.name); }

  std::optional<QString> Prepare() override {
    for (const OptionDefinition& option : operation_.options) {
      const auto given = invocation_.options.find(option.name);
      if (option.type != ValueKind::File || given == invocation_.options.end()) continue;
      const QString path = QString::fromStdString(given->second);
      bmp::Image image;
      QString error;
      if (!ReadInputFile(path, image, error))
        return QStringLiteral("%1: %2").arg(path, Sentence(error));
      files_[option.name] = ImagePlanesOf(image);
    }
    return std::nullopt;
  }

  // Runs the operation on the input's planes, read by the store's rules.
  std::optional<QString> Run(const QString& path, const bmp::Image& image,
                             Product& product) const override {
    InvocationFiles files;
    for (const auto& [name, planes] : files_) files.emplace(name, planes.view());
    const ImagePlanes planes = ImagePlanesOf(image);
    OperationResult result = RunInvocation(operationInvocation_, planes.view(), files);
    if (result.problem) return QString::fromStdString(*result.problem);
    if (operation_.output == OutputKind::Image)
      product.image = result.inputUnchanged ? image : BitmapOf(std::move(result.image));
    else
      product.table = std::move(result.table);
    if (const ChosenValue* threshold = result.Chosen("threshold"))
      product.standardOutput << QStringLiteral("%1\t%2").arg(path).arg(
          static_cast<int>(threshold->value));
    for (const std::string& warning : result.warnings)
      product.warnings
          << QStringLiteral("注意：“%1”的%2").arg(path, QString::fromStdString(warning));
    return std::nullopt;
  }

 private:
  const Invocation& invocation_;
  const Operation& operation_;
  const quno::Invocation operationInvocation_;
  // The images that options name, as the operation reads them.
  std::map<std::string, ImagePlanes> files_;
};

class Batch {
 public:
  Batch(const BatchFiles& files, BatchWork& work) : files_(files), work_(work) {}

  int Run() {
    QStringList inputs;
    for (const QString& input : files_.inputs) Expand(input, inputs);
    QList<Job> jobs;
    if (!Plan(inputs, jobs)) return kUsageError;
    if (const std::optional<QString> problem = work_.Prepare()) {
      Tell(QStringLiteral("quno-cli: %1\n").arg(*problem));
      return kSomeFailed;
    }
    progress_.Start(jobs.size());
    const int threads = JobThreads(files_.jobs, jobs.size());
    ShareThreadsWithKernels(threads);
    RunInInputOrder<Outcome>(
        static_cast<std::size_t>(jobs.size()), threads,
        [&](std::size_t i) { return Process(jobs[static_cast<qsizetype>(i)]); },
        [&](std::size_t i, const Outcome& outcome) {
          Tell(jobs[static_cast<qsizetype>(i)].input, outcome);
        },
        [&](InputsProgress at) {
          if (at.firstUnfinished < static_cast<std::size_t>(jobs.size()))
            progress_.Show(static_cast<qsizetype>(at.finished),
                           jobs[static_cast<qsizetype>(at.firstUnfinished)].input);
        });
    progress_.Clear();
    return failures_ == 0 ? kAllSucceeded : kSomeFailed;
  }

 private:
  // A folder stands for the image files in it, in the order of their names.
  void Expand(const QString& input, QStringList& inputs) {
    const QFileInfo info(input);
    if (!info.isDir()) {
      inputs << input;
      return;
    }
    // Set even if the folder holds a single image, so that -o is then taken as a folder and not as
    // a file name.
    toFolder_ = true;
    QStringList patterns;
    for (const QString& ending : ReadEndings()) patterns << QStringLiteral("*.") + ending;
    const QDir folder(input);
    // Only readable files directly inside the folder are taken, not those in subfolders. Name
    // patterns match without regard to case unless QDir::CaseSensitive is given.
    const QStringList names =
        folder.entryList(patterns, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) Fail(input, QStringLiteral("文件夹里没有图像文件"));
    for (const QString& name : names) inputs << folder.filePath(name);
  }

  // Where each result goes. False after a usage error.
  bool Plan(const QStringList& inputs, QList<Job>& jobs) {
    const bool table = work_.output() == OutputKind::Table;
    // "-o -" is standard output, where a table goes without -o too; an image never goes there.
    const bool toStandardOutput = files_.output == QLatin1String("-");
    if (toStandardOutput && !table)
      return UsageError(
          QStringLiteral("%1 的结果是图像，不能写到标准输出（-o -）；请用 -o 给出输出文件")
              .arg(work_.name()));
    const QString output = toStandardOutput ? QString() : files_.output;
    toFolder_ =
        toFolder_ || inputs.size() > 1 ||
        (!output.isEmpty() && (output.endsWith(QLatin1Char('/')) || QFileInfo(output).isDir()));
    if (table && !files_.format.isEmpty())
      return UsageError(QStringLiteral("%1 写 CSV 表格，不用 --format").arg(work_.name()));
    if (output.isEmpty() && (!table || toFolder_))
      return UsageError(toFolder_ ? QStringLiteral("多个输入需要用 -o 给出输出文件夹")
                                  : QStringLiteral("缺少 -o 输出文件"));
    if (!toFolder_) {
      if (!files_.format.isEmpty())
        return UsageError(
            QStringLiteral("--format 只用于输出到文件夹；输出文件的格式由它的扩展名决定"));
      if (!table && !output.isEmpty() && !HasEnding(output, SavedEndings()))
        return UsageError(QStringLiteral("输出文件“%1”的扩展名不是 %2 之一")
                              .arg(output, SavedEndings().join(QStringLiteral("、"))));
      for (const QString& input : inputs) jobs.append({input, output});
      return true;
    }
    QHash<QString, QString> inputOfOutput;
    for (const QString& input : inputs) {
      const QString path = QDir(output).filePath(OutputName(input));
      const QString key = QFileInfo(path).absoluteFilePath();
      if (inputOfOutput.contains(key))
        return UsageError(
            QStringLiteral("“%1”和“%2”都会写到“%3”").arg(inputOfOutput[key], input, path));
      inputOfOutput.insert(key, input);
      jobs.append({input, path});
    }
    return true;
  }

  // The input's base name with the ending of the output's format.
  QString OutputName(const QString& input) const {
    const QFileInfo info(input);
    if (work_.output() == OutputKind::Table)
      return info.completeBaseName() + QStringLiteral(".csv");
    QString ending = files_.format;
    // Results are exact: those of a JPEG input are not saved lossily again unless asked for.
    if (ending.isEmpty())
      ending = HasEnding(input, SavedEndings()) && SaveFormatOfName(input) != ImageFileFormat::Jpeg
                   ? info.suffix().toLower()
                   : QStringLiteral("bmp");
    return info.completeBaseName() + QLatin1Char('.') + ending;
  }

  // The output folder is made when the first result is written: a batch that writes nothing
  // leaves nothing behind.
  bool MakeFolder(QString& error) const {
    std::lock_guard lock(folderMutex_);
    if (!toFolder_ || QDir().mkpath(files_.output)) return true;
    error = QStringLiteral("无法建立输出文件夹“%1”").arg(files_.output);
    return false;
  }

  // Reads, runs and writes one input; on any thread, several inputs at once: it writes nothing
  // but the input's own output file, and what it has to say comes back in the outcome.
  Outcome Process(const Job& job) const {
    Outcome outcome;
    bmp::Image image;
    if (!ReadInputFile(job.input, image, outcome.problem)) return outcome;
    outcome.problem = KindProblem(image);
    if (!outcome.problem.isEmpty()) return outcome;
    Product product;
    try {
      const std::optional<QString> problem = work_.Run(job.input, image, product);
      if (problem) {
        outcome.problem = *problem;
        return outcome;
      }
    } catch (const std::bad_alloc&) {
      outcome.problem = QStringLiteral("内存不足，无法完成该操作");
      return outcome;
    }
    outcome.warnings = product.warnings;
    QString error;
    if (!MakeFolder(error)) {
      outcome.problem = error;
      return outcome;
    }
    if (work_.output() == OutputKind::Table && job.output.isEmpty()) {
      outcome.standardOutput = QByteArray::fromStdString(product.table);
    } else if (!Write(job, product, error)) {
      outcome.problem = QStringLiteral("无法写入“%1”：%2").arg(job.output, error);
      return outcome;
    }
    for (const QString& line : product.standardOutput)
      outcome.standardOutput += (line + QLatin1Char('\n')).toUtf8();
    return outcome;
  }

  // What became of an input, told after what became of every input before it.
  void Tell(const QString& input, const Outcome& outcome) {
    for (const QString& warning : outcome.warnings) Tell(Sentence(warning) + QLatin1Char('\n'));
    if (!outcome.problem.isEmpty()) {
      Fail(input, outcome.problem);
      return;
    }
    if (outcome.standardOutput.isEmpty()) return;
    progress_.Clear();
    if (QString error; !WriteToStandardOutput(outcome.standardOutput, error))
      Fail(input, QStringLiteral("无法写入“标准输出”：%1").arg(error));
  }

  // Of gray and colour images the operation itself says which it takes.
  QString KindProblem(const bmp::Image& image) const {
    const int type = image.bitsPerPixel;
    if (type != kGrayImageType && type != kColourImageType)
      return QStringLiteral("这是 %1 位图像，QUNO 只处理 8 位灰度图像和 24 位彩色图像").arg(type);
    return QString();
  }

  bool Write(const Job& job, const Product& product, QString& error) const {
    if (work_.output() == OutputKind::Image)
      return WriteImageFile(job.output, *product.image, error);
    return WriteFileAtomically(job.output, QByteArray::fromStdString(product.table), error);
  }

  // Standard output may be a file on a full disk too: every write is flushed and checked.
  static bool WriteToStandardOutput(const QByteArray& bytes, QString& error) {
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0)
      return true;
    error = WriteProblemText(platform::ProblemOfErrno(errno) == FileProblem::DiskFull
                                 ? FileProblem::DiskFull
                                 : FileProblem::Other);
    return false;
  }

  // Returns false so that Plan can report and leave in one statement.
  bool UsageError(const QString& message) {
    Tell(QStringLiteral("quno-cli: %1。\n").arg(message));
    return false;
  }

  void Fail(const QString& input, const QString& reason) {
    ++failures_;
    Tell(QStringLiteral("quno-cli: %1: %2\n").arg(input, Sentence(reason)));
  }

  // Nothing is written after the progress line: a terminal would show it on the same line.
  void Tell(const QString& text) {
    progress_.Clear();
    // Flushes pending results first, so that results and messages appear in the order they were
    // produced when both go to one terminal.
    std::fflush(stdout);
    Print(stderr, text);
  }

  const BatchFiles& files_;
  BatchWork& work_;
  Progress progress_;
  bool toFolder_ = false;
  mutable std::mutex folderMutex_;
  int failures_ = 0;
};

}  // namespace

int RunBatch(const BatchFiles& files, BatchWork& work) {
  return Batch(files, work).Run();
}

int RunBatch(const Invocation& invocation) {
  OperationWork work(invocation);
  return RunBatch({invocation.inputs, invocation.output, invocation.format, invocation.jobs}, work);
}

}  // namespace quno::cli
