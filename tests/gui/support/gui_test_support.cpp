#include "gui_test_support.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/bmp_codec.h"
#include "imagestore/imagestore.h"

namespace quno::testing {

MessageRecorder::MessageRecorder() {
  fw::SetMessageHook([this](const fw::MessageRequest& request) { texts_.append(request.text); });
}

MessageRecorder::~MessageRecorder() { fw::SetMessageHook(nullptr); }

FileChooserScript::FileChooserScript(QStringList answers) : answers_(std::move(answers)) {
  fw::SetFileHook([this](const fw::FileRequest&) {
    ++asked_;
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
  });
}

FileChooserScript::~FileChooserScript() { fw::SetFileHook(nullptr); }

QString SamplePath(const QString& name) {
  QString folder = qEnvironmentVariable("QUNO_SAMPLES");
  if (folder.isEmpty()) folder = QStringLiteral(QUNO_SOURCE_DIR "/samples");
  return QDir(folder).filePath(name);
}

QString TempDir() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (!dir) dir = std::make_unique<QTemporaryDir>();
  return dir->path();
}

void LoadGrayImage(int width, int height, const std::vector<unsigned char>& samples) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 8;
  for (std::uint32_t level = 0; level < 256; ++level)
    image.palette.push_back((level << 16) | (level << 8) | level);
  image.indices = samples;
  const std::vector<unsigned char> bytes = bmp::Encode(image);
  static int serial = 0;
  const QString path = QDir(TempDir()).filePath(QStringLiteral("gray%1.bmp").arg(++serial));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  file.close();
  if (!Load_original_image(path)) qFatal("cannot load %s", qPrintable(path));
}

std::vector<unsigned char> StoreGray() {
  std::vector<unsigned char> plane(static_cast<std::size_t>(GetXSize()) * GetYSize());
  ReadImageData(plane.data());
  return plane;
}

void Click(fw::Dialog& dialog, int id) {
  QWidget* control = dialog.GetDlgItem(id);
  if (!control) qFatal("dialog has no control %d", id);
  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void TypeText(fw::Dialog& dialog, int id, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
  if (!edit) qFatal("dialog has no edit %d", id);
  edit->setText(text);
}

}  // namespace quno::testing
