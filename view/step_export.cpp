#include "view/step_export.h"

#include <QFileInfo>
#include <map>
#include <new>
#include <vector>

#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"

namespace quno {

namespace {

// An image file as quno-cli reads it; null when it cannot be read.
std::shared_ptr<const ImagePlanes> ReadAsQunoCli(const QString& path) {
  bmp::Image image;
  QString error;
  try {
    if (!ReadImageFile(path, image, error)) return nullptr;
    return std::make_shared<const ImagePlanes>(ImagePlanesOf(image));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool SameFile(const QString& a, const QString& b) {
  return !a.isEmpty() && !b.isEmpty() &&
         QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class Exporter {
 public:
  Exporter(const ImageHistory& history, const HistoryImage& shown, const QString& openedFile)
      : history_(history), openedFile_(openedFile) {
    const int count = history.stack().index();
    for (int k = 0; k < count; ++k) images_.push_back(*history.ImageBefore(k));
    images_.push_back(shown);
  }

  StepExport Export() {
    const int count = static_cast<int>(images_.size()) - 1;
    if (count <= 0) return Refuse(QStringLiteral("这个窗口还没有处理步骤。"));
    const std::shared_ptr<const ImagePlanes> opened = ReadAsQunoCli(openedFile_);
    if (opened && *opened == *images_[0].image) result_.input = openedFile_;
    for (int k = 1; k <= count; ++k)
      if (std::optional<QString> why = AddStep(k)) return RefuseStep(k, *why);
    if (std::optional<QString> why = CheckEnd()) return Refuse(*why);
    if (std::optional<StepExport> refused = Replay()) return *refused;
    return std::move(result_);
  }

 private:
  // Step k (from 1): its name and what it works on. The reason, when it cannot be written.
  std::optional<QString> AddStep(int k) {
    // Kept while the export runs: the identities of the images in sources_ stay theirs.
    records_.push_back(history_.Record(k - 1));
    const std::optional<StepRecord>& record = records_.back();
    ScriptStep step;
    step.name = Utf8(NameOf(k, record));
    std::optional<ImageReference> source;
    if (!record) {
      // A step that does not say how it was made (a file opened again): an image shown before, or
      // the file it shows.
      source = LatestWithPixels(*images_[k].image, k - 1);
      if (!source && !images_[k].fileName.isEmpty())
        source = ImageReference::File(Utf8(images_[k].fileName));
      if (!source) return QStringLiteral("不知道这一步的图像是怎样得到的");
      step.source = *source;
      steps().push_back(std::move(step));
      return std::nullopt;
    }
    const ImageOrigin& origin = record->origin;
    const ImagePlanes* input = origin.input.get();
    if (const auto known = sources_.find(input); known != sources_.end()) source = known->second;
    if (!source) source = LatestWithPixels(*input, k - 1);
    // A dialog showing a file it loaded itself.
    if (!source && !origin.invocation && !images_[k].fileName.isEmpty())
      source = ImageReference::File(Utf8(images_[k].fileName));
    if (!source) return QStringLiteral("它处理的图像既不是打开的文件，也不是前面某一步的结果");
    sources_[input] = *source;
    step.source = *source;
    step.invocation = origin.invocation;
    if (step.invocation) {
      step.name = StepName(step.name, *step.invocation);
      NameFiles(*step.invocation);
    }
    steps().push_back(std::move(step));
    return std::nullopt;
  }

  // As the menu and the button named it.
  QString NameOf(int k, const std::optional<StepRecord>& record) const {
    if (!record) return history_.stack().text(k - 1);
    return record->menu.isEmpty() ? record->name
                                  : record->menu + QStringLiteral(" → ") + record->name;
  }

  // The image shown after step j for the latest j before, with these pixels.
  std::optional<ImageReference> LatestWithPixels(const ImagePlanes& image, int latest) const {
    for (int j = latest; j >= 0; --j)
      if (*images_[static_cast<std::size_t>(j)].image == image)
        return j == 0 ? ImageReference::Input() : ImageReference::Step(j);
    return std::nullopt;
  }

  // The opened file, when the steps start from it, is the script's input; other files keep their
  // full paths.
  void NameFiles(Invocation& invocation) const {
    const OperationDescription* operation = FindOperation(invocation.operation);
    for (auto& [name, value] : invocation.values) {
      const Parameter* parameter = operation ? operation->Find(name) : nullptr;
      if (!parameter || parameter->type != ParameterType::File) continue;
      const QString path = FromUtf8(value);
      if (result_.input && SameFile(path, openedFile_))
        value = ValueOfImageReference(ImageReference::Input());
      else
        value = Utf8(QFileInfo(path).absoluteFilePath());
    }
  }

  // A shell script can only write an image that an operation made.
  std::optional<QString> CheckEnd() const {
    if (EndsInOperation(result_.script)) return std::nullopt;
    const ImageReference last = ResolvedReference(result_.script, steps().back().source);
    if (last.kind == ImageReference::Kind::File)
      return QStringLiteral("显示的是图像文件“%1”本身，没有要导出的处理步骤。")
          .arg(FromUtf8(last.file));
    return QStringLiteral("显示的是打开的图像本身（“原图像”），没有要导出的处理步骤。");
  }

  // Runs the steps as quno-cli runs them, the files read from the disk, and compares every step's
  // image with the window's.
  std::optional<StepExport> Replay() {
    ScriptFiles files;
    for (const NamedFile& file : FilesOfScript(result_.script)) {
      const QString path = FromUtf8(file.path);
      std::shared_ptr<const ImagePlanes> image = ReadAsQunoCli(path);
      if (!image)
        return RefuseStep(file.step, QStringLiteral("无法读取它用到的图像文件“%1”").arg(path));
      files[file.path] = std::move(image);
    }
    int differs = 0;
    const ScriptRun run = RunStepScript(result_.script, images_[0].image, files,
                                        [&](std::size_t step, const ImagePlanes& image) {
                                          if (differs == 0 && image != *images_[step + 1].image)
                                            differs = static_cast<int>(step) + 1;
                                        });
    if (run.problem) return RefuseStep(run.problem->step, FromUtf8(run.problem->message));
    if (differs > 0)
      return RefuseStep(differs, QStringLiteral("按这些步骤重做，得到的图像与程序显示的不同"
                                                "（它用到的图像文件可能已经改变）"));
    return std::nullopt;
  }

  std::vector<ScriptStep>& steps() { return result_.script.steps; }
  const std::vector<ScriptStep>& steps() const { return result_.script.steps; }

  StepExport Refuse(const QString& why) const {
    StepExport refused;
    refused.refusal = why;
    return refused;
  }

  StepExport RefuseStep(int k, const QString& why) const {
    const QString name = NameOf(k, history_.Record(k - 1));
    return Refuse(QStringLiteral("无法导出第 %1 步“%2”：%3。").arg(k).arg(name, why));
  }

  const ImageHistory& history_;
  const QString openedFile_;
  // images_[k]: the image shown after step k; images_[0] the image the steps start from.
  std::vector<HistoryImage> images_;
  std::vector<std::optional<StepRecord>> records_;
  // What each image a step worked on is, by its identity: the steps made from one snapshot.
  std::map<const ImagePlanes*, ImageReference> sources_;
  StepExport result_;
};

}  // namespace

StepExport ExportSteps(const ImageHistory& history, const HistoryImage& shown,
                       const QString& openedFile) {
  return Exporter(history, shown, openedFile).Export();
}

}  // namespace quno
