/*
 * Puts the image store's questions and problems on the screen. InstallStorePrompts registers one
 * WindowPrompts object with the store; from then on the store's calls arrive at its overrides,
 * which fill a file request or pass a sentence to a message box, placed over the active window.
 * The choosers build their filter lists from one shared table of formats, and FilterOfName reads
 * that same table back to preselect an entry. StoreProblemText words a problem without opening a
 * window, so it can be called apart from the prompts.
 */
#include "imagestore/store_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/image_files.h"

namespace quno {

namespace {

// Null when no window of the program is active; the chooser or box then gets no parent.
QWidget* MessageParent() {
  return QApplication::activeWindow();
}

// "名称 (*.a *.b)" for a list of endings.
QString FilterEntry(const QString& name, const QStringList& endings) {
  // The endings tif and tiff become "*.tif *.tiff" between the brackets. FilterOfName takes this
  // form apart again, so the two must change together, and a name must not contain an opening
  // bracket itself.
  QStringList patterns;
  for (const QString& ending : endings) patterns << QStringLiteral("*.") + ending;
  return QStringLiteral("%1 (%2)").arg(name, patterns.join(' '));
}

// The formats one by one, as the file choosers list them after the first entry.
QStringList FormatFilters() {
  return {
      FilterEntry(QStringLiteral("位图文件"), {QStringLiteral("bmp")}),
      FilterEntry(QStringLiteral("PNG 图像"), {QStringLiteral("png")}),
      FilterEntry(QStringLiteral("TIFF 图像"), {QStringLiteral("tif"), QStringLiteral("tiff")}),
      FilterEntry(QStringLiteral("JPEG 图像"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}),
      FilterEntry(QStringLiteral("PGM/PPM 图像"), {QStringLiteral("pgm"), QStringLiteral("ppm")})};
}

// Opening shows every image file at first; the formats alone and all files follow.
QString OpenFilter() {
  QStringList filters{FilterEntry(QStringLiteral("图像文件"), ReadEndings())};
  // GIF is added here and not in FormatFilters, because SaveFilter uses that list too and GIF is
  // only read. Qt expects ";;" between filters.
  filters << FormatFilters() << FilterEntry(QStringLiteral("GIF 图像"), {QStringLiteral("gif")})
          << QStringLiteral("所有文件 (*)");
  return filters.join(QStringLiteral(";;"));
}

// Saving offers a bitmap first; the chosen name's ending decides the format.
QString SaveFilter() {
  return (FormatFilters() << QStringLiteral("所有文件 (*)")).join(QStringLiteral(";;"));
}

QString Reason(const StoreProblem& problem, QString (*fileText)(FileProblem)) {
  // The file's own problem goes before the contents text. The caller passes the wording for
  // reading or for writing, as the same FileProblem is told differently in each.
  return problem.file != FileProblem::None ? fileText(problem.file) : problem.contents;
}

// The one line that says why "保存" asks for another name, by the format of the file's name.
QString NotExactText(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const QString asOther = QStringLiteral("请另存为其他格式（建议 PNG）。");
  if (SaveFormatOfName(path) == ImageFileFormat::Jpeg)
    return QStringLiteral("JPEG 是有损格式，保存到“%1”的图像将与显示的不同，").arg(name) + asOther;
  if (SaveFormatOfName(path) == ImageFileFormat::Pgm)
    return QStringLiteral("PGM 文件只能保存灰度图像，显示的彩色图像不能保存到“%1”，").arg(name) +
           asOther;
  // GIF is recognised by its ending, after the formats that SaveFormatOfName tells apart; whatever
  // is left, a name without an ending included, gets the general sentence.
  if (HasEnding(path, {QStringLiteral("gif")}))
    return QStringLiteral("QUNO 不能写入 GIF 文件，显示的图像不能保存到“%1”，").arg(name) + asOther;
  return QStringLiteral("“%1”的扩展名不是 QUNO 能保存的格式，").arg(name) + asOther;
}

// The filter of the chooser that lists the files of path's format, if one does.
QString FilterOfName(const QString& path) {
  for (const QString& filter : FormatFilters()) {
    // From "TIFF 图像 (*.tif *.tiff)" this keeps "*.tif *.tiff": the part after the bracket, less
    // the closing one. Each pattern then loses its "*." and leaves tif or tiff to compare.
    const QString patterns = filter.section(QLatin1Char('('), 1).chopped(1);
    for (const QString& pattern : patterns.split(QLatin1Char(' ')))
      if (HasEnding(path, {pattern.mid(2)})) return filter;
  }
  return QString();
}

class WindowPrompts final : public StorePrompts {
 public:
  QString FileToOpen(const QString& startFolder) override {
    fw::FileRequest request;
    request.choice = fw::FileChoice::Open;
    request.caption = QStringLiteral("打开图像文件");
    request.filter = OpenFilter();
    request.startPath = startFolder;
    return fw::ChooseFile(MessageParent(), request);
  }

  QString FileToSave(const QString& startPath) override {
    fw::FileRequest request;
    request.choice = fw::FileChoice::Save;
    request.caption = QStringLiteral("保存图像文件");
    request.filter = SaveFilter();
    request.defaultSuffix = QStringLiteral("bmp");
    request.startPath = startPath;
    // Empty when no listed format has the ending of startPath, for example a GIF that is to be
    // saved under another name.
    request.selectedFilter = FilterOfName(startPath);
    return fw::ChooseFile(MessageParent(), request);
  }

  bool SaveWithoutAlpha() override {
    return fw::AskYesNo(MessageParent(), QStringLiteral("该图像的透明通道不会被保存。是否继续？"));
  }

  // The path goes unused: the question names the format, not the file.
  bool SaveLossily(const QString&) override {
    return fw::AskYesNo(MessageParent(),
                        QStringLiteral("JPEG 是有损格式，保存的图像将与显示的不同。是否继续？"));
  }

  void Tell(const StoreProblem& problem) override {
    // Kind::None has an empty text, so without this test an empty box would appear.
    if (!problem) return;
    // Saving under another name is a step of "保存", not a failure.
    const bool why = problem.kind == StoreProblem::Kind::NotExactInItsFormat;
    fw::MessageBox(MessageParent(), StoreProblemText(problem),
                   why ? fw::MessageIcon::Information : fw::MessageIcon::Warning);
  }
};

}  // namespace

void InstallStorePrompts() {
  // Static, because the store keeps the bare pointer; the object lives until the program ends, and
  // a second call registers the same one.
  static WindowPrompts prompts;
  SetStorePrompts(&prompts);
}

QString StoreProblemText(const StoreProblem& problem) {
  // Native separators are for display only; NotExactText below gets the path unchanged, since it
  // examines the ending and shows just the file name.
  const QString path = QDir::toNativeSeparators(problem.path);
  switch (problem.kind) {
    case StoreProblem::Kind::None:
      break;
    case StoreProblem::Kind::OutOfMemory:
      return QString::fromUtf8(kOutOfMemoryText);
    case StoreProblem::Kind::CannotOpen:
      // Both texts go into one arg call, which fills the places in a single pass: a "%2" inside a
      // file name stays as it is, where chained calls would replace it.
      return QStringLiteral("无法打开图像文件“%1”：%2").arg(path, Reason(problem, ReadProblemText));
    case StoreProblem::Kind::CannotSave:
      return QStringLiteral("无法保存图像文件“%1”：%2")
          .arg(path, Reason(problem, WriteProblemText));
    case StoreProblem::Kind::NotWritableAsBitmap:
      return QStringLiteral("无法保存图像文件“%1”：%2")
          .arg(path, QStringLiteral("该图像无法写成位图文件。"));
    case StoreProblem::Kind::NotExactInItsFormat:
      return NotExactText(problem.path);
  }
  return QString();
}

void ReportOutOfMemory(QWidget* parent) {
  fw::MessageBox(parent ? parent : MessageParent(), QString::fromUtf8(kOutOfMemoryText),
                 fw::MessageIcon::Warning);
}

}  // namespace quno
