#include "gui_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/main_frame.h"
#include "app/quno_app.h"
#include "drawing/histogram_plot.h"
#include "framework/file_chooser.h"
#include "framework/message_box.h"
#include "imagestore/bmp_codec.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/histogram.h"
#include "res/resource.h"
#include "view/quno_view.h"

namespace quno::testing {

MessageRecorder::MessageRecorder() {
  InstallStorePrompts();
  fw::SetMessageHook([this](const fw::MessageRequest& request) { texts_.append(request.text); });
  fw::SetAnswerHook([this](const fw::MessageRequest&) { return yes_; });
  fw::SetSaveAnswerHook([this](const fw::MessageRequest&) { return saveChoice_; });
}

MessageRecorder::~MessageRecorder() {
  fw::SetMessageHook(nullptr);
  fw::SetAnswerHook(nullptr);
  fw::SetSaveAnswerHook(nullptr);
}

FileChooserScript::FileChooserScript(QStringList answers) : answers_(std::move(answers)) {
  InstallStorePrompts();
  fw::SetFileHook([this](const fw::FileRequest&) {
    ++asked_;
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
  });
}

FileChooserScript::~FileChooserScript() {
  fw::SetFileHook(nullptr);
}

QString SamplePath(const QString& name) {
  // An unset and an empty QUNO_SAMPLES both fall back to the source tree.
  QString folder = qEnvironmentVariable("QUNO_SAMPLES");
  if (folder.isEmpty()) folder = QStringLiteral(QUNO_SOURCE_DIR "/samples");
  return QDir(folder).filePath(name);
}

// Made on the first call and then the same for the whole process, so files of equal name from
// different tests replace each other.
QString TempDir() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (!dir) dir = std::make_unique<QTemporaryDir>();
  return dir->path();
}

void LoadGrayImage(int width, int height, const std::vector<unsigned char>& samples) {
  // A new name for each load, gray1.bmp, then gray2.bmp, leaves the files of earlier images as
  // they were.
  static int serial = 0;
  const QString path =
      WriteBmp(QStringLiteral("gray%1.bmp").arg(++serial), GrayBmp(width, height, samples));
  if (!Load_original_image(path)) qFatal("cannot load %s", qPrintable(path));
}

void LoadColourImage(int width, int height, const std::vector<unsigned char>& red,
                     const std::vector<unsigned char>& green,
                     const std::vector<unsigned char>& blue) {
  static int serial = 0;
  std::vector<unsigned char> rgb;
  // Interleaves the planes: red {1, 2}, green {3, 4}, blue {5, 6} become 1 3 5 2 4 6. Green and
  // blue must be at least as long as red.
  for (std::size_t i = 0; i < red.size(); ++i) rgb.insert(rgb.end(), {red[i], green[i], blue[i]});
  const QString path =
      WriteBmp(QStringLiteral("colour%1.bmp").arg(++serial), ColourBmp(width, height, rgb));
  if (!Load_original_image(path)) qFatal("cannot load %s", qPrintable(path));
}

std::vector<unsigned char> StoreGray() {
  std::vector<unsigned char> plane(static_cast<std::size_t>(GetXSize()) * GetYSize());
  ReadImageData(plane.data());
  return plane;
}

// Flood fill with its own stack instead of recursion, so a large piece cannot exhaust the call
// stack. The plane must hold xsize * ysize samples.
std::vector<int> PieceSizes(const std::vector<unsigned char>& plane, int xsize, int ysize) {
  std::vector<bool> seen(plane.size(), false);
  std::vector<int> stack;
  std::vector<int> sizes;
  for (int start = 0; start < static_cast<int>(plane.size()); ++start) {
    if (plane[start] != 255 || seen[start]) continue;
    int size = 0;
    // Marked when pushed, not when popped; otherwise a sample reached from two neighbours would be
    // counted twice.
    seen[start] = true;
    stack.push_back(start);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++size;
      const int x = at % xsize;
      const int y = at / xsize;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          // Tested as coordinates, not as an index: with xsize 5, the left neighbour of index 5
          // would be 4, the end of the row above.
          if (nx < 0 || ny < 0 || nx >= xsize || ny >= ysize) continue;
          const int next = ny * xsize + nx;
          if (plane[next] != 255 || seen[next]) continue;
          seen[next] = true;
          stack.push_back(next);
        }
      }
    }
    sizes.push_back(size);
  }
  return sizes;
}

const char* ControlOutside(const fw::DialogTemplate& dialog) {
  for (const fw::ControlTemplate& c : dialog.controls) {
    const fw::DialogRect& r = c.rect;
    // Touching the edge is allowed: in a dialog 100 wide, x 90 with width 10 fits, x 91 does not.
    if (r.x < 0 || r.y < 0 || r.x + r.cx > dialog.cx || r.y + r.cy > dialog.cy) return c.text;
  }
  return nullptr;
}

QStringList TemplateTexts(const fw::DialogTemplate& dialog) {
  QStringList texts;
  for (const fw::ControlTemplate& c : dialog.controls) texts << QString::fromUtf8(c.text);
  return texts;
}

// The mouse events are delivered before this returns, so the outcome can be read on the next line.
void Click(fw::Dialog& dialog, int id) {
  QWidget* control = dialog.GetDlgItem(id);
  if (!control) qFatal("dialog has no control %d", id);
  // The middle of the control's rectangle: buttons of a template answer clicks anywhere in it.
  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void TypeText(fw::Dialog& dialog, int id, const QString& text) {
  // A missing control and one that is not a line edit both give null here.
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
  if (!edit) qFatal("dialog has no edit %d", id);
  edit->setText(text);
}

void UseTemporaryProfile() {
  const QString folder = QDir(TempDir()).filePath(QStringLiteral("profile"));
  QDir().mkpath(folder);
  // QSettings takes its folder from this variable on Linux and remembers it once used, hence the
  // call before any profile is read.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
}

void UseOffscreenScreen(QSize size) {
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
  const QString path = QDir(TempDir()).filePath(QStringLiteral("screen.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, )"
                            R"("height": %2, "logicalDpi": 96}]})")
                 .arg(size.width())
                 .arg(size.height())
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", QFile::encodeName("offscreen:configfile=" + path));
}

bmp::Image GrayBmp(int width, int height, const std::vector<unsigned char>& samples) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 8;
  // Entry 128 is 0x808080, so a sample serves directly as palette index and as gray value.
  for (std::uint32_t level = 0; level < 256; ++level)
    image.palette.push_back((level << 16) | (level << 8) | level);
  image.indices = samples;
  return image;
}

bmp::Image ColourBmp(int width, int height, const std::vector<unsigned char>& rgb) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 24;
  image.rgb = rgb;
  return image;
}

bmp::Image FourBitBmp(int width, int height) {
  bmp::Image image;
  image.width = width;
  image.height = height;
  image.bitsPerPixel = 4;
  // One byte climbs while another falls: entry 0 is 0x0000FF, entry 15 is 0xF0000F. No entry is
  // gray.
  for (std::uint32_t i = 0; i < 16; ++i) image.palette.push_back((i * 16u) << 16 | (255 - i * 16u));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.indices.push_back(static_cast<unsigned char>((x + y) % 16));
  return image;
}

QString WriteTempFile(const QString& name, const QByteArray& bytes) {
  const QString path = QDir(TempDir()).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

QString WriteBmp(const QString& name, const bmp::Image& image) {
  const std::vector<unsigned char> bytes = bmp::Encode(image);
  if (bytes.empty()) qFatal("cannot encode %s", qPrintable(name));
  return WriteTempFile(name, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size())));
}

QString CopySample(const QString& sampleName, const QString& copyName) {
  const QString path = QDir(TempDir()).filePath(copyName);
  // QFile::copy does not overwrite, so a copy left by an earlier test has to go first.
  QFile::remove(path);
  if (!QFile::copy(SamplePath(sampleName), path)) qFatal("cannot copy %s", qPrintable(sampleName));
  // The copy inherits the sample's permissions; a read-only sample would otherwise give a file
  // that cannot be saved over.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

bmp::Image ReadBmp(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  const QByteArray bytes = file.readAll();
  bmp::Image image;
  std::string error;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (!bmp::Decode({data, static_cast<std::size_t>(bytes.size())}, image, error))
    qFatal("cannot decode %s: %s", qPrintable(path), error.c_str());
  return image;
}

StoreState CaptureStore() {
  StoreState state;
  state.width = GetXSize();
  state.height = GetYSize();
  state.type = GetImageType();
  state.fileName = ImageFileName();
  const std::size_t size = static_cast<std::size_t>(state.width) * state.height;
  state.gray.resize(size);
  state.red.resize(size);
  state.green.resize(size);
  state.blue.resize(size);
  // Without an image the planes stay empty and nothing is read.
  if (size == 0) return state;
  ReadImageData(state.gray.data());
  ReadImageDataRGB(state.red.data(), state.green.data(), state.blue.data());
  return state;
}

QString ShownTitle(const QWidget* window) {
  QString title = window->windowTitle();
  return title.replace(QStringLiteral("[*]"),
                       window->isWindowModified() ? QStringLiteral("*") : QString());
}

ViewState CaptureView(const CQUNOView& v) {
  const QWidget* frame = v.parentWidget() ? v.parentWidget() : &v;
  return {v.m_bLoaded,   v.m_xsize,
          v.m_ysize,     v.m_strFileName,
          v.m_pImage,    v.m_pRed,
          v.m_pGreen,    v.m_pBlue,
          frame->size(), frame->windowTitle().remove(QStringLiteral("[*]"))};
}

Picture GrayPicture(std::vector<unsigned char> gray) {
  return {std::move(gray), {}, {}, {}};
}

Picture ColourPicture(std::vector<unsigned char> red, std::vector<unsigned char> green,
                      std::vector<unsigned char> blue) {
  return {{}, std::move(red), std::move(green), std::move(blue)};
}

Picture ShownPicture() {
  StoreState store = CaptureStore();
  // Drops the planes that do not belong to the type, so the result equals a GrayPicture or
  // ColourPicture built by a test.
  if (store.type == kGrayImageType) return GrayPicture(std::move(store.gray));
  return ColourPicture(std::move(store.red), std::move(store.green), std::move(store.blue));
}

Histogram HistogramOf(const std::vector<unsigned char>& plane, int xsize, int ysize) {
  Histogram hist{};
  CountHistogram(plane.data(), xsize, ysize, hist.data());
  return hist;
}

Histogram Smoothed(const Histogram& hist) {
  Histogram out{};
  SmoothHistogram(hist.data(), out.data());
  return out;
}

QRect PlotArea(const QWidget* plotStatic) {
  // Only the erased rectangle is wanted, so empty percentages do. ShownPlot and PlotOf both crop
  // to it, which makes their images comparable.
  const float none[256] = {};
  return LayoutHistogramPlot(plotStatic->rect(), none, 0).erase;
}

QImage ShownPlot(QWidget* plotStatic) {
  const QImage image = plotStatic->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return image.copy(PlotArea(plotStatic));
}

QImage PlotOf(const QWidget* plotStatic, const Histogram& hist, QColor bars) {
  std::array<float, 256> percent{};
  float maxPercent = 0;
  HistogramPercent(hist.data(), percent.data(), &maxPercent);
  QImage image(plotStatic->size(), QImage::Format_RGB32);
  // Any spot the plot did not erase would stay gray and show up in the comparison.
  image.fill(Qt::gray);
  QPainter painter(&image);
  painter.setFont(plotStatic->font());
  DrawHistogramPlot(painter, image.rect(), percent.data(), maxPercent, bars);
  painter.end();
  return image.copy(PlotArea(plotStatic));
}

// The timer is started before the command, which does not return until its dialog has closed. It
// fires once, so only the first dialog is worked; a second one would keep the command waiting.
bool WorkModalDialog(const std::function<void()>& command,
                     const std::function<bool(fw::Dialog&)>& work) {
  bool seen = false;
  // A timer of this call only: should the command open no dialog, it does not fire later.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&seen, &work] {
    fw::Dialog* modal = fw::Dialog::ActiveModal();
    if (!modal) return;
    seen = work(*modal);
    // Work may have ended the dialog itself; the pointer is only compared until it is known to be
    // still active.
    if (fw::Dialog::ActiveModal() == modal) modal->EndDialog(fw::IDCANCEL);
  });
  timer.start(0);
  command();
  timer.stop();
  return seen;
}

QList<int> RunClosingModals(const std::function<void()>& command) {
  QList<int> seen;
  QTimer closer;
  // Keeps firing, unlike the timer in WorkModalDialog, so dialogs opened one after another are
  // each closed.
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&seen] {
    if (fw::Dialog* dialog = fw::Dialog::ActiveModal()) {
      seen.append(dialog->Template().id);
      dialog->EndDialog(fw::IDCANCEL);
    }
  });
  closer.start();
  command();
  closer.stop();
  return seen;
}

// Owns app only; frame and view belong to the application. A test that closes the image window
// must ask the frame for its active view again.
Workspace::Workspace(const QStringList& arguments) : app(new CQUNOApp) {
  // Comes first, so that no image of an earlier test is there when the application starts.
  ResetImageStore();
  if (!app->InitInstance(arguments, /*show=*/false)) qFatal("the application did not start");
  frame = app->mainFrame();
  // Shown, so that windows are laid out as on a screen; large enough for the sample images.
  frame->resize(1280, 1024);
  frame->show();
  QCoreApplication::processEvents();
  view = frame->activeView();
}

Workspace::~Workspace() {
  delete app;
  // Windows closed on the way are deleted later: let that happen before the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Last, once the windows that use the store are gone.
  ResetImageStore();
}

bool Workspace::route(int id) {
  return frame->routeCommand(id);
}

bool Workspace::open(const QString& path) {
  FileChooserScript chooser({path});
  // The route runs first, so asked() is read after the command. True does not mean that the image
  // could be loaded.
  const bool asked = route(res::ID_FILE_OPEN) && chooser.asked() == 1;
  // Scroll bars are shown or hidden by queued events, as after any command.
  QCoreApplication::processEvents();
  return asked;
}

ModalRun ClickThroughModal(Workspace& workspace, int command, const QList<int>& buttons) {
  // Needs the starting view to be still open.
  const ViewState before = CaptureView(*workspace.view);
  ModalRun run;
  WorkModalDialog([&] { workspace.route(command); },
                  [&](fw::Dialog& dialog) {
                    run.templateId = dialog.Template().id;
                    run.parent = dialog.GetParent();
                    for (const int id : buttons) Click(dialog, id);
                    Click(dialog, fw::IDCANCEL);
                    // Ended: hidden at once, destroyed when its event loop returns.
                    run.closed = !dialog.GetSafeHwnd()->isVisible();
                    return true;
                  });
  // Also set when no dialog ran, so templateId has to be checked as well.
  run.viewUnchanged = CaptureView(*workspace.view) == before;
  return run;
}

}  // namespace quno::testing
