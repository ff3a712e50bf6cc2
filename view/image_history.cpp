#include "view/image_history.h"

#include <QRegularExpression>
#include <QUndoCommand>
#include <algorithm>

#include "imagestore/image_planes.h"

namespace quno {

namespace {

std::size_t SizeOf(const std::optional<Plane>& plane) {
  return plane ? plane->size() : 0;
}

template <class T>
void TakeIfMissing(std::optional<T>& mine, std::optional<T>& older) {
  if (!mine && older) mine = std::move(older);
}

std::size_t SharedBytes(const std::shared_ptr<const ImagePlanes>& image,
                        std::vector<const ImagePlanes*>& counted) {
  if (!image || std::find(counted.begin(), counted.end(), image.get()) != counted.end()) return 0;
  counted.push_back(image.get());
  return image->bytes();
}

}  // namespace

std::size_t PlaneChange::bytes() const {
  return SizeOf(gray) + SizeOf(red) + SizeOf(green) + SizeOf(blue);
}

void PlaneChange::Merge(PlaneChange&& older) {
  TakeIfMissing(size, older.size);
  TakeIfMissing(gray, older.gray);
  TakeIfMissing(red, older.red);
  TakeIfMissing(green, older.green);
  TakeIfMissing(blue, older.blue);
}

QString StepName(const QString& text) {
  QString name = text.section(QLatin1Char('\t'), 0, 0);
  static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
  name.remove(accessKey);
  name.remove(QLatin1Char('&'));
  while (name.endsWith(QLatin1Char('.'))) name.chop(1);
  return name.trimmed();
}

// One step on the stack. It is pushed after its command has run, so its first redo has nothing to
// do; so are the steps pushed again when the oldest are dropped.
class ImageHistory::Step : public QUndoCommand {
 public:
  Step(ImageHistory& history, const QString& name, std::shared_ptr<StepData> data)
      : QUndoCommand(name), history_(history), data_(std::move(data)) {}
  void undo() override { history_.Exchange(*data_); }
  void redo() override {
    if (applied_) {
      applied_ = false;
      return;
    }
    history_.Exchange(*data_);
  }
  const std::shared_ptr<StepData>& data() const { return data_; }

 private:
  ImageHistory& history_;
  std::shared_ptr<StepData> data_;
  bool applied_ = true;
};

std::size_t ImageHistory::StepData::bytes(Counted& counted) const {
  std::size_t total = image.bytes() + planes.bytes();
  if (origin) {
    total += SharedBytes(origin->input, counted);
    for (const auto& file : origin->files) total += SharedBytes(file.second, counted);
  }
  return total;
}

ImageHistory::ImageHistory(Window window) : window_(std::move(window)) {}

ImageHistory::~ImageHistory() {
  Detach();
  // Going with its window: no one is to hear of the steps going.
  stack_.blockSignals(true);
  stack_.clear();
}

void ImageHistory::Begin(const QString& name, const QString& menu) {
  QString place = menu;
  if (place.isEmpty() && !running_.empty()) {
    const Running& outer = running_.back();
    place = outer.menu.isEmpty() ? outer.name : outer.menu + QStringLiteral(" → ") + outer.name;
  }
  running_.push_back(Running{StepName(name), place, std::nullopt, {}, std::nullopt, false});
}

void ImageHistory::End() {
  if (running_.empty()) return;
  Running done = std::move(running_.back());
  running_.pop_back();
  // Planes replaced without a change of the image were only read again from it: no step.
  if (!done.forgotten && done.image) {
    auto data = std::make_shared<StepData>(StepData{std::move(*done.image), std::move(done.planes),
                                                    std::move(done.origin), done.menu});
    stack_.push(new Step(*this, done.name, std::move(data)));
    DropOldest();
  }
  if (running_.empty() && savedWhenEnded_) {
    savedWhenEnded_ = false;
    stack_.setClean();
  }
}

void ImageHistory::MarkSaved() {
  if (running_.empty())
    stack_.setClean();
  else
    savedWhenEnded_ = true;
}

void ImageHistory::KeepPlanes(PlaneChange&& replaced) {
  if (running_.empty() || running_.back().forgotten) return;
  running_.back().planes.Merge(std::move(replaced));
}

bool ImageHistory::WantsReplacedImage() const {
  return !running_.empty() && !running_.back().forgotten && !running_.back().image;
}

void ImageHistory::KeepReplacedImage(HeldImage image) {
  if (WantsReplacedImage()) running_.back().image = std::move(image);
}

void ImageHistory::KeepOrigin(ImageOrigin origin) {
  if (running_.empty() || running_.back().forgotten) return;
  running_.back().origin = std::move(origin);
}

void ImageHistory::Clear() {
  stack_.clear();
  for (Running& running : running_) {
    running.forgotten = true;
    running.image.reset();
    running.planes = PlaneChange();
    running.origin.reset();
  }
}

void ImageHistory::Attach() {
  SetReplacedImageKeeper(this);
  SetOriginKeeper(this);
}

void ImageHistory::Detach() {
  if (GetReplacedImageKeeper() == this) SetReplacedImageKeeper(nullptr);
  if (GetOriginKeeper() == this) SetOriginKeeper(nullptr);
}

// A step that is done holds the image it replaced: the input of a step that worked on what was
// shown before it.
std::optional<StepRecord> ImageHistory::Record(int index) const {
  if (index < 0 || index >= stack_.index()) return std::nullopt;
  const auto* step = static_cast<const Step*>(stack_.command(index));
  const StepData& data = *step->data();
  if (!data.origin) return std::nullopt;
  StepRecord record{step->text(), data.menu, *data.origin};
  if (!record.origin.input)
    record.origin.input = std::make_shared<const ImagePlanes>(ImagePlanesOf(data.image.image()));
  return record;
}

std::optional<StepRecord> ImageHistory::ShownRecord() const {
  return Record(stack_.index() - 1);
}

std::optional<HistoryImage> ImageHistory::ImageBefore(int index) const {
  if (index < 0 || index >= stack_.index()) return std::nullopt;
  const HeldImage& image = static_cast<const Step*>(stack_.command(index))->data()->image;
  return HistoryImage{std::make_shared<const ImagePlanes>(ImagePlanesOf(image.image())),
                      image.fileName()};
}

void ImageHistory::SetLimitBytes(std::size_t limit) {
  limitBytes_ = limit;
  DropOldest();
}

std::size_t ImageHistory::bytes() const {
  std::size_t total = 0;
  Counted counted;
  for (int i = stack_.count(); i-- > 0;)
    total += static_cast<const Step*>(stack_.command(i))->data()->bytes(counted);
  return total;
}

void ImageHistory::Exchange(StepData& data) {
  SwapCurrentImage(data.image);
  window_.exchangePlanes(data.planes);
  window_.changed();
}

// QUndoStack drops its oldest commands only by a count fixed while it is empty: the steps to keep
// are pushed again onto the cleared stack, all of them done, as they are now.
void ImageHistory::DropOldest() {
  // Only right after a push or while nothing is undone: then every step is done.
  if (stack_.index() != stack_.count() || bytes() <= limitBytes_) return;
  std::vector<std::shared_ptr<StepData>> kept;
  std::vector<QString> names;
  std::size_t total = 0;
  Counted counted;
  for (int i = stack_.count() - 1; i >= 0; --i) {
    const auto* step = static_cast<const Step*>(stack_.command(i));
    total += step->data()->bytes(counted);
    if (!kept.empty() && total > limitBytes_) break;
    kept.push_back(step->data());
    names.push_back(step->text());
  }
  // The file's image stays where it was among the kept steps; when it was among the dropped ones,
  // no step shows it any more.
  const int dropped = stack_.count() - static_cast<int>(kept.size());
  const int clean = stack_.cleanIndex() - dropped;
  stack_.clear();
  for (std::size_t i = kept.size(); i-- > 0;) {
    if (stack_.index() == clean) stack_.setClean();
    stack_.push(new Step(*this, names[i], kept[i]));
  }
  if (stack_.index() == clean)
    stack_.setClean();
  else if (clean < 0)
    stack_.resetClean();
}

}  // namespace quno
