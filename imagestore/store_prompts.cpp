#include "imagestore/store_prompts.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/image_files.h"

namespace quno {

namespace {

QWidget* MessageParent() {
  return QApplication::activeWindow();
}

// "名称 (*.a *.b)" for a list of endings.
QString FilterEntry(const QString& name, const QStringList& endings) {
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
  filters << FormatFilters() << FilterEntry(QStringLiteral("GIF 图像"), {QStringLiteral("gif")})
          << QStringLiteral("所有文件 (*)");
  return filters.join(QStringLiteral(";;"));
}

// Saving offers a bitmap first; the chosen name's ending decides the format.
QString SaveFilter() {
  return (FormatFilters() << QStringLiteral("所有文件 (*)")).join(QStringLiteral(";;"));
}

QString ReadProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::Missing:
      return QStringLiteral("文件不存在。");
    case FileProblem::Folder:
      return QStringLiteral("这是一个文件夹，不是图像文件。");
    case FileProblem::NotRegular:
      return QStringLiteral("不是普通文件。");
    case FileProblem::NoPermission:
      return QStringLiteral("没有读取权限。");
    case FileProblem::TooLarge:
      return QStringLiteral("文件过大。");
    default:
      return QStringLiteral("读取文件时出错。");
  }
}

QString WriteProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::Folder:
      return QStringLiteral("已有同名的文件夹。");
    case FileProblem::NotRegular:
      return QStringLiteral("不是普通文件。");
    case FileProblem::NoFolder:
      return QStringLiteral("文件夹不存在。");
    case FileProblem::NoPermission:
      return QStringLiteral("没有写入权限。");
    case FileProblem::FolderNoPermission:
      return QStringLiteral("文件夹没有写入权限。");
    case FileProblem::DiskFull:
      return QStringLiteral("磁盘空间不足。");
    default:
      return QStringLiteral("写入文件时出错。");
  }
}

QString Reason(const StoreProblem& problem, QString (*fileText)(FileProblem)) {
  return problem.file != FileProblem::None ? fileText(problem.file) : problem.contents;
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
    return fw::ChooseFile(MessageParent(), request);
  }

  bool SaveWithoutAlpha() override {
    return fw::AskYesNo(MessageParent(), QStringLiteral("该图像的透明通道不会被保存。是否继续？"));
  }

  void Tell(const StoreProblem& problem) override {
    if (!problem) return;
    fw::MessageBox(MessageParent(), StoreProblemText(problem), fw::MessageIcon::Warning);
  }
};

}  // namespace

void InstallStorePrompts() {
  static WindowPrompts prompts;
  SetStorePrompts(&prompts);
}

QString StoreProblemText(const StoreProblem& problem) {
  const QString path = QDir::toNativeSeparators(problem.path);
  switch (problem.kind) {
    case StoreProblem::Kind::None:
      break;
    case StoreProblem::Kind::OutOfMemory:
      return QString::fromUtf8(kOutOfMemoryText);
    case StoreProblem::Kind::CannotOpen:
      return QStringLiteral("无法打开图像文件“%1”：%2").arg(path, Reason(problem, ReadProblemText));
    case StoreProblem::Kind::CannotSave:
      return QStringLiteral("无法保存图像文件“%1”：%2")
          .arg(path, Reason(problem, WriteProblemText));
    case StoreProblem::Kind::NotWritableAsBitmap:
      return QStringLiteral("无法保存图像文件“%1”：%2")
          .arg(path, QStringLiteral("该图像无法写成位图文件。"));
  }
  return QString();
}

void ReportOutOfMemory(QWidget* parent) {
  fw::MessageBox(parent ? parent : MessageParent(), QString::fromUtf8(kOutOfMemoryText),
                 fw::MessageIcon::Warning);
}

}  // namespace quno
