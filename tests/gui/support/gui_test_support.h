// Helpers shared by the Qt Test suites: recorded message boxes, scripted file choosers, sample
// images, dialogs opened and clicked by control id, the state of the store and of the view, and
// the histogram plot as a dialog shows it.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "framework/dialog.h"
#include "framework/message_box.h"
#include "imagestore/bmp_codec.h"

namespace quno {
class CMainFrame;
class CQUNOApp;
class CQUNOView;
}  // namespace quno

namespace quno::testing {

// Records every message box shown while it lives, instead of showing it; questions are answered
// No, and questions whether to save changes Cancel, unless told otherwise.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  const QStringList& texts() const { return texts_; }
  void clear() { texts_.clear(); }
  void answerQuestionsWith(bool yes) { yes_ = yes; }
  void answerSaveQuestionsWith(fw::SaveChoice choice) { saveChoice_ = choice; }

 private:
  QStringList texts_;
  bool yes_ = false;
  fw::SaveChoice saveChoice_ = fw::SaveChoice::Cancel;
};

// Answers the file choosers with the given paths in turn (an empty path cancels).
class FileChooserScript {
 public:
  explicit FileChooserScript(QStringList answers = {});
  ~FileChooserScript();
  void push(const QString& answer) { answers_.append(answer); }
  int asked() const { return asked_; }

 private:
  QStringList answers_;
  int asked_ = 0;
};

// Stands in for the image view: counts the repaints a dialog asks for.
class PaintCountingView : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// A dialog's window opened modelessly on a stand-in view, so that its buttons can be clicked
// without a nested event loop. Arguments after the view go to the dialog's constructor.
template <class DialogClass>
struct OpenDialog {
  PaintCountingView view;
  DialogClass dlg;

  template <class... Args>
  explicit OpenDialog(Args... args) : dlg(&view, args...) {
    view.resize(64, 64);
    view.show();
    dlg.Create(&view);
    dlg.GetSafeHwnd()->show();
  }
  QString text(int id) const { return dlg.GetDlgItemText(id); }
  bool enabled(int id) const { return dlg.GetDlgItem(id)->isEnabled(); }
};

// Runs command, which is to open a modal dialog; calls work with the dialog from inside its event
// loop, then closes it (IDCANCEL) if work has not. False if no modal dialog of the class was seen.
bool WorkModalDialog(const std::function<void()>& command,
                     const std::function<bool(fw::Dialog&)>& work);
template <class DialogClass, class Work>
bool WorkModal(const std::function<void()>& command, Work work) {
  return WorkModalDialog(command, [&work](fw::Dialog& dialog) {
    auto* opened = dynamic_cast<DialogClass*>(&dialog);
    if (opened) work(*opened);
    return opened != nullptr;
  });
}

// Full path of a file in samples/.
QString SamplePath(const QString& name);

// A fresh temporary folder for the current test, removed at exit.
QString TempDir();

// Loads a plane into the store as the current gray image (via a temporary 8-bit BMP file).
void LoadGrayImage(int width, int height, const std::vector<unsigned char>& samples);
// Loads red, green and blue planes into the store as the current colour image (via a temporary
// 24-bit BMP file).
void LoadColourImage(int width, int height, const std::vector<unsigned char>& red,
                     const std::vector<unsigned char>& green,
                     const std::vector<unsigned char>& blue);
// The store's current image as a gray plane.
std::vector<unsigned char> StoreGray();

// The sizes of the 8-connected pieces of 255 samples of a plane, in the raster order of their
// first samples: an oracle for region counts that shares nothing with the labeling kernel.
std::vector<int> PieceSizes(const std::vector<unsigned char>& plane, int xsize, int ysize);

// The text of the first control of a template that does not lie inside the dialog, or null.
const char* ControlOutside(const fw::DialogTemplate& dialog);
// The texts of a template's controls, labels and group boxes included, in template order.
QStringList TemplateTexts(const fw::DialogTemplate& dialog);

// Clicks a control of a dialog's window with the mouse, by id.
void Click(fw::Dialog& dialog, int id);
// Replaces the text of an edit control.
void TypeText(fw::Dialog& dialog, int id, const QString& text);

// Keeps the application profile (settings) of this process in a temporary folder. Call before
// anything reads the profile.
void UseTemporaryProfile();

// On the offscreen platform, gives the process one screen of the given size instead of the
// platform's own (800 x 800). Call before the application object is made; see
// QUNO_TEST_MAIN_ON_SCREEN.
void UseOffscreenScreen(QSize size);

// Images to write as files: a gray ramp-like plane, a colour image and a 4-bit palette image.
bmp::Image GrayBmp(int width, int height, const std::vector<unsigned char>& samples);
bmp::Image ColourBmp(int width, int height, const std::vector<unsigned char>& rgb);
// A 4-bit image with a 16-entry palette of colours; index (x + y) % 16 at (x, y).
bmp::Image FourBitBmp(int width, int height);
// Writes bytes as a file in TempDir(); returns its full path.
QString WriteTempFile(const QString& name, const QByteArray& bytes);
QString WriteBmp(const QString& name, const bmp::Image& image);
// Copies a sample image into TempDir(), so that it may be saved over.
QString CopySample(const QString& sampleName, const QString& copyName);
// Decodes a file; fails the process if it cannot be read.
bmp::Image ReadBmp(const QString& path);

// The store's current image as colour planes, and as a whole for comparisons.
struct StoreState {
  int width = 0;
  int height = 0;
  int type = 0;
  QString fileName;
  std::vector<unsigned char> gray;
  std::vector<unsigned char> red, green, blue;
  bool operator==(const StoreState&) const = default;
};
StoreState CaptureStore();

// A window's title as its title bar shows it: "[*]" is "*" while the window is modified, nothing
// otherwise.
QString ShownTitle(const QWidget* window);

// What a view holds of the image and how its window looks, for "nothing changed" checks.
struct ViewState {
  bool loaded = false;
  int xsize = 0;
  int ysize = 0;
  QString fileName;
  std::vector<unsigned char> image, red, green, blue;
  QSize frameSize;
  QString title;  // the file it names, without the mark of a modified window
  bool operator==(const ViewState&) const = default;
};
ViewState CaptureView(const CQUNOView& view);

// What the store shows, as a dialog's picture is compared: a gray picture (the colour planes
// empty) or a colour image (the gray plane empty).
struct Picture {
  std::vector<unsigned char> gray;
  std::vector<unsigned char> red, green, blue;
  bool operator==(const Picture&) const = default;
};
Picture GrayPicture(std::vector<unsigned char> gray);
Picture ColourPicture(std::vector<unsigned char> red, std::vector<unsigned char> green,
                      std::vector<unsigned char> blue);
Picture ShownPicture();

// Histograms as the dialogs count and smooth them, and the percentage plot as a static shows it.
using Histogram = std::array<int, 256>;
Histogram HistogramOf(const std::vector<unsigned char>& plane, int xsize, int ysize);
Histogram Smoothed(const Histogram& hist);
// The area of a plot static that the plot paints (it erases it first).
QRect PlotArea(const QWidget* plotStatic);
// The plot as the static paints it now, within that area.
QImage ShownPlot(QWidget* plotStatic);
// The plot of a histogram drawn apart, in the static's font and size, with bars of a colour.
QImage PlotOf(const QWidget* plotStatic, const Histogram& hist, QColor bars);

// Runs command while closing every modal dialog it opens (with IDCANCEL) as soon as its event
// loop runs; returns the template ids of the dialogs seen, in order.
QList<int> RunClosingModals(const std::function<void()>& command);

// An application started with arguments, its main frame shown (not maximised), and the image
// window it starts with.
struct Workspace {
  explicit Workspace(const QStringList& arguments = {QStringLiteral("quno")});
  ~Workspace();
  CQUNOApp* app;
  CMainFrame* frame;
  CQUNOView* view;  // the active view at start
  bool route(int id);
  // Chooses "打开" with a file chooser that answers path; false if the chooser was not asked.
  bool open(const QString& path);
};

// What ClickThroughModal saw of the modal dialog a command opened.
struct ModalRun {
  int templateId = 0;          // 0: no modal dialog ran
  QWidget* parent = nullptr;   // the window it was opened on
  bool closed = false;         // "关闭" (IDCANCEL) ended it
  bool viewUnchanged = false;  // the view's own planes, size and file were as before
};
// Chooses command in the workspace's view, clicks the buttons by id in the modal dialog it
// opens, then "关闭".
ModalRun ClickThroughModal(Workspace& workspace, int command, const QList<int>& buttons);

}  // namespace quno::testing

// QTEST_MAIN for a test class that needs a screen of a known size.
#define QUNO_TEST_MAIN_ON_SCREEN(TestClass, width, height)   \
  int main(int argc, char* argv[]) {                         \
    quno::testing::UseOffscreenScreen(QSize(width, height)); \
    QApplication application(argc, argv);                    \
    application.setAttribute(Qt::AA_Use96Dpi, true);         \
    TestClass test;                                          \
    QTEST_SET_MAIN_SOURCE_PATH                               \
    return QTest::qExec(&test, argc, argv);                  \
  }
