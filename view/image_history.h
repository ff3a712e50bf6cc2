// The history of what an image window showed, on Qt's undo stack. Every command or dialog button
// that changes the shown image is one step, named by the command or the button: undoing it puts
// back the image shown before (pixels, type, file name, identity) and the window's own planes as
// they were; redoing it puts the result back. Images are moved between the store and the steps,
// never copied: a step holds the one image of the two that is not shown, and undo and redo
// exchange it with the shown one.
//
// The stack's clean state is the file's image: a window is modified while the image it shows is
// not the one its file holds.
//
// While its window holds the store's current image, the history is the store's keeper: inside a
// running command (Begin ... End) the first change of the shown image hands the replaced image
// over, and the window hands over the planes that it replaces. A command that changed nothing
// leaves no step. The steps together hold at most limitBytes() (the newest step is kept
// whatever its size); the oldest go first.
//
// A step also keeps how its image was made (dialogs/origin_report.h): the invocation and the
// image it worked on, shared with the dialog and the other steps made from the same image (and
// counted once). Record() gives it back with that image, for replaying a step outside the
// program or explaining one of its pixels.
#pragma once

#include <QSize>
#include <QString>
#include <QUndoStack>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/origin_report.h"
#include "imagestore/held_image.h"
#include "operations/execution.h"
#include "operations/planes.h"

namespace quno {

// The window's working state that a step replaced: each part only if the step replaced it.
struct PlaneChange {
  std::optional<QSize> size;  // m_xsize, m_ysize
  std::optional<Plane> gray;
  std::optional<Plane> red;
  std::optional<Plane> green;
  std::optional<Plane> blue;
  std::size_t bytes() const;
  // Takes the parts of older that this change does not have yet.
  void Merge(PlaneChange&& older);
};

// A step as it was made: its name, where its command sits in the menus, and how its image came
// from the image it worked on (the input always there).
struct StepRecord {
  QString name;
  // The menus above the command, or the command whose dialog made the step with the menus above
  // it, joined by " → " ("去噪声", "二值化", "彩色处理 → 图像合成"); empty for a command at the
  // top of the menu bar.
  QString menu;
  ImageOrigin origin;
};

// An image that a window showed, with the file it was shown under.
struct HistoryImage {
  std::shared_ptr<const ImagePlanes> image;
  QString fileName;
};

class ImageHistory : public ReplacedImageKeeper, public OriginKeeper {
 public:
  struct Window {
    // Exchanges the window's planes with the parts that change has.
    std::function<void(PlaneChange& change)> exchangePlanes;
    // Undo or redo changed what the window shows.
    std::function<void()> changed;
  };
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{256} << 20;

  explicit ImageHistory(Window window);
  ~ImageHistory();
  ImageHistory(const ImageHistory&) = delete;
  ImageHistory& operator=(const ImageHistory&) = delete;

  QUndoStack& stack() { return stack_; }
  const QUndoStack& stack() const { return stack_; }

  // A command or a button of a dialog runs; its first change of the shown image is a step named
  // name (access keys and trailing dots dropped), from the menus menu (StepRecord). Commands may
  // nest: each records its own, and one begun without a menu inside another (a button of the
  // dialog that a command opened) is of that command.
  void Begin(const QString& name, const QString& menu = {});
  void End();
  // Whether a command is running; undo and redo wait until it has ended.
  bool Recording() const { return !running_.empty(); }
  // The window replaced some of its planes in the running command; kept for the step.
  void KeepPlanes(PlaneChange&& replaced);

  // Forgets every step, and what the running commands have kept (another file was opened).
  void Clear();

  // The image shown now is its file's image (it was opened or saved): the stack is clean here,
  // and the window unmodified (QUndoStack::isClean) until a step leads elsewhere; undoing or
  // redoing back to this step makes it clean again. Inside a running command it takes effect when
  // the outermost command has ended, after its step.
  void MarkSaved();
  // Whether the image shown differs from its file's (or was never saved).
  bool Modified() const { return !stack_.isClean(); }

  // The store's keeper, and the dialogs', while the window holds the current image.
  void Attach();
  void Detach();

  // How the step at index (0 the oldest) was made, for the steps done (index below
  // stack().index()); none for another index or a step that was not told how (a file loaded).
  std::optional<StepRecord> Record(int index) const;
  // The same for the step whose image is shown, if any.
  std::optional<StepRecord> ShownRecord() const;
  // The image shown before the step at index, for the steps done: the image it replaced, which
  // the step before made (for index 0, the image the history starts from). None for another
  // index.
  std::optional<HistoryImage> ImageBefore(int index) const;

  std::size_t limitBytes() const { return limitBytes_; }
  void SetLimitBytes(std::size_t limit);
  // Memory that the steps hold.
  std::size_t bytes() const;

  bool WantsReplacedImage() const override;
  void KeepReplacedImage(HeldImage image) override;
  // The last origin told in the running command is its step's.
  void KeepOrigin(ImageOrigin origin) override;

 private:
  // Images already counted, shared by several steps.
  using Counted = std::vector<const ImagePlanes*>;
  struct StepData {
    HeldImage image;
    PlaneChange planes;
    std::optional<ImageOrigin> origin;
    QString menu;
    std::size_t bytes(Counted& counted) const;
  };
  class Step;
  struct Running {
    QString name;
    QString menu;
    std::optional<HeldImage> image;
    PlaneChange planes;
    std::optional<ImageOrigin> origin;
    bool forgotten = false;
  };

  void Exchange(StepData& data);
  void DropOldest();

  Window window_;
  QUndoStack stack_;
  std::vector<Running> running_;
  std::size_t limitBytes_ = kDefaultLimitBytes;
  bool savedWhenEnded_ = false;
};

// A menu or button text as a step's name: "二值化(&B)" and "打开(&O)...\tCtrl+O" become "二值化"
// and "打开".
QString StepName(const QString& text);

}  // namespace quno
