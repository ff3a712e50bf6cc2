// Image windows side by side: new windows for crops, copies and differences, and windows of one
// image size that follow the active one's zoom, scroll and mouse ("同步缩放和滚动").
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "framework/item_chooser.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/difference.h"
#include "res/resource.h"
#include "view/pixel_readout.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

namespace quno {

namespace {

// Opens windows for copies and differences, and lets the active window lead others of equal image
// size. A window maker set from outside creates the view, and ShowNewImage fills it from planes
// already copied out of the store. Since the store works on one current image, OnActivateView()
// must come before reading or creating pixels for a view. Linking is one flag for all views:
// LeadView and LeadMouse push zoom, scroll and pointed pixel to Followers(), and following_ stops
// a follower from leading in turn.
std::function<CQUNOView*()>& WindowMaker() {
  static std::function<CQUNOView*()> maker;
  return maker;
}

bool linkedViews = false;

// Null for a view that is not in an MDI window; ViewsBeside and Followers then return empty lists.
QMdiArea* AreaOf(const QWidget* view) {
  const auto* window = qobject_cast<const QMdiSubWindow*>(view->parentWidget());
  return window ? window->mdiArea() : nullptr;
}

// Creation order keeps the list independent of which window was activated last; subwindows holding
// another kind of widget are passed over.
QList<CQUNOView*> ViewsBeside(const CQUNOView* view) {
  QList<CQUNOView*> views;
  if (QMdiArea* area = AreaOf(view))
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
      if (auto* other = qobject_cast<CQUNOView*>(window->widget()); other && other != view)
        views << other;
  return views;
}

QString TitleOf(const CQUNOView* view) {
  return view->GetDocument() ? view->GetDocument()->GetTitle() : QString();
}

}  // namespace

void CQUNOView::SetWindowMaker(std::function<CQUNOView*()> maker) {
  WindowMaker() = std::move(maker);
}

CQUNOView* CQUNOView::MakeWindow() {
  // Null until a maker has been set, so callers test the result.
  return WindowMaker() ? WindowMaker()() : nullptr;
}

void CQUNOView::RegisterWindowCommands() {
  using State = fw::CommandMap::State;
  commands_.on(res::ID_WINDOW_DUPLICATE, [this] { OnNewWindow(); });
  commands_.on(res::ID_WINDOW_COMPARE, [this] { OnCompareWith(); });
  commands_.on(res::ID_WINDOW_SYNC, [this] {
    SetLinked(!Linked());
    if (Linked()) {
      // Lines the other windows up at once instead of at the next scroll or zoom.
      LeadView();
    } else {
      // Followers() is empty once linking is off, so the pointed pixels are cleared through
      // ViewsBeside instead.
      for (CQUNOView* other : ViewsBeside(this)) other->ShowPointedPixel(std::nullopt);
      ShowPointedPixel(std::nullopt);
    }
    emit commandStatesChanged();
  });
  commands_.onUpdate(res::ID_WINDOW_SYNC, [] { return State{true, Linked()}; });
}

// Returns false without touching the window when the image is empty, and before history, title and
// marks are reset when the store cannot take it.
bool CQUNOView::ShowNewImage(const Planes& image, const QString& title, const QString& note) {
  if (image.empty() || image.size.isEmpty()) return false;
  OnActivateView();
  const int xsize = image.size.width();
  const int ysize = image.size.height();
  const StoreProblem problem = image.colour
                                   ? NewColourImage(xsize, ysize, image.planes[0].data(),
                                                    image.planes[1].data(), image.planes[2].data())
                                   : NewGrayImage(xsize, ysize, image.planes[0].data());
  if (problem || !ReadPlanesFromStore()) {
    ReportOutOfMemory(this);
    return false;
  }
  // The window's history starts with this image, which no file holds yet.
  history_->Clear();
  // An emptied undo stack counts as clean, which would pass for saved; without a clean state the
  // image counts as unsaved.
  history_->stack().resetClean();
  m_strFileName.clear();
  m_xsize = xsize;
  m_ysize = ysize;
  // Comes before m_bLoaded is set: in a window that had no image, ShownImageSize() is still empty,
  // so the resizing and scrolling done here lead no linked window.
  FitToImage(xsize, ysize);
  m_bLoaded = true;
  if (document_) document_->SetTitle(title);
  // Clears the old note too, so the new one is stored after it and announced by a signal of its
  // own.
  ClearMarks();
  note_ = note;
  emit marksChanged();
  // The signal from FitToImage can come while m_bLoaded is still false and ZoomText() is empty,
  // hence this second one.
  emit zoomChanged();  // the status bar shows the zoom of a window with an image
  Invalidate();
  return true;
}

// A copy of what the window shows, in a window of its own: a result beside its original.
void CQUNOView::OnNewWindow() {
  const Planes image = ReadShownPlanes();
  if (image.empty()) {
    // An empty result for a window that does show an image is reported; a window without one is
    // left in silence.
    if (!ShownImageSize().isEmpty()) ReportOutOfMemory(this);
    return;
  }
  if (CQUNOView* window = MakeWindow())
    window->ShowNewImage(image, QStringLiteral("%1 的副本").arg(TitleOf(this)));
}

// |A - B| of this window's image and another's of the same size and kind, in a new window; the
// status bar says how many pixels differ and by how much at most.
void CQUNOView::OnCompareWith() {
  const QSize size = ShownImageSize();
  if (size.isEmpty()) {
    fw::MessageBox(this, QStringLiteral("请先读入要比较的图像。"));
    return;
  }
  QList<CQUNOView*> others;
  // Equal size and type are required because the planes are compared pixel by pixel, one plane
  // with its counterpart.
  for (CQUNOView* other : ViewsBeside(this))
    if (other->ShownImageSize() == size && other->ShownImageType() == ShownImageType())
      others << other;
  if (others.isEmpty()) {
    fw::MessageBox(
        this, QStringLiteral("没有可以比较的图像：需要另一个窗口显示大小和类型都相同的图像。"));
    return;
  }
  fw::ItemRequest request;
  request.caption = QStringLiteral("与…比较");
  request.label = QStringLiteral("与“%1”比较的图像：").arg(TitleOf(this));
  // The numbers tell apart windows with the same title. They start at 1, while the chosen index
  // starts at 0.
  for (int i = 0; i < others.size(); ++i)
    request.items << QStringLiteral("%1 %2").arg(i + 1).arg(TitleOf(others[i]));
  const int chosen = fw::ChooseItem(this, request);
  if (chosen < 0 || chosen >= others.size()) return;
  CQUNOView* other = others[chosen];

  // This image must be copied before the other view is activated, as ReadShownPlanes reads nothing
  // from a view that is not current.
  const Planes mine = ReadShownPlanes();
  // The other image is read where it is current; then this window's image is current again.
  other->OnActivateView();
  const Planes theirs = other->ReadShownPlanes();
  OnActivateView();
  Planes difference;
  difference.size = size;
  difference.colour = mine.colour;
  difference.planes.resize(mine.planes.size());
  // Both reads and the allocation of each result plane must succeed before the loop below indexes
  // the three sets of planes together.
  bool haveMemory = !mine.empty() && theirs.planes.size() == mine.planes.size();
  for (auto& plane : difference.planes)
    haveMemory = haveMemory && TryResizePlane(plane, size.width(), size.height());
  if (!haveMemory) {
    ReportOutOfMemory(this);
    return;
  }
  std::vector<const unsigned char*> planes;
  for (std::size_t i = 0; i < difference.planes.size(); ++i) {
    AbsoluteDifference(mine.planes[i].data(), theirs.planes[i].data(), difference.planes[i].data(),
                       size.width(), size.height());
    // These pointers stay valid because difference.planes is not resized again before the summary
    // is made.
    planes.push_back(difference.planes[i].data());
  }
  const DifferenceSummary summary = SummariseDifference(planes, size.width(), size.height());
  // Identical images get a message and no window, which would show nothing but black.
  if (summary.differingPixels == 0) {
    fw::MessageBox(
        this,
        QStringLiteral("“%1”与“%2”完全相同：没有不同的像素。").arg(TitleOf(this), TitleOf(other)));
    return;
  }
  const QString note =
      QStringLiteral("%1 个像素不同，最大差 %2").arg(summary.differingPixels).arg(summary.largest);
  if (CQUNOView* window = MakeWindow())
    window->ShowNewImage(difference,
                         QStringLiteral("%1 与 %2 的差").arg(TitleOf(this), TitleOf(other)), note);
}

// ---- Linked windows -------------------------------------------------------------------------

bool CQUNOView::Linked() {
  return linkedViews;
}

// Sets the flag alone; aligning the windows and refreshing the check mark is left to the sync
// command.
void CQUNOView::SetLinked(bool linked) {
  linkedViews = linked;
}

QList<CQUNOView*> CQUNOView::Followers() const {
  QList<CQUNOView*> followers;
  const QSize size = ShownImageSize();
  // following_ is tested because setting a follower's scroll bars calls scrollContentsBy, which
  // calls LeadView again; the empty list ends that chain.
  if (!linkedViews || following_ || size.isEmpty()) return followers;
  // Only the active window leads.
  const QMdiArea* area = AreaOf(this);
  // Scrolling or pointing in an inactive window moves no other.
  if (!area || area->activeSubWindow() != parentWidget()) return followers;
  for (CQUNOView* other : ViewsBeside(this))
    if (other->ShownImageSize() == size) followers << other;
  return followers;
}

void CQUNOView::LeadView() {
  for (CQUNOView* follower : Followers()) follower->FollowView(*this);
}

void CQUNOView::FollowView(const CQUNOView& leader) {
  following_ = true;
  zoom_ = leader.zoom_;
  // The ranges must fit the new zoom before the values are set, since a scroll bar clamps to its
  // range: with a maximum of 300, a leader's 400 becomes 300.
  UpdateScrollBars();
  horizontalScrollBar()->setValue(leader.horizontalScrollBar()->value());
  verticalScrollBar()->setValue(leader.verticalScrollBar()->value());
  viewport()->update();
  readout_->refresh();
  emit zoomChanged();
  following_ = false;
}

void CQUNOView::LeadMouse(std::optional<QPoint> viewportPoint) {
  std::optional<QPoint> pixel;
  if (viewportPoint) {
    const QPoint at = ImagePointAt(*viewportPoint);
    // Outside the image pixel stays empty, which clears the followers' mark. In an image 100 wide
    // the columns run from 0 to 99, so x=100 is already outside.
    if (QRect(QPoint(0, 0), ShownImageSize()).contains(at)) pixel = at;
  }
  for (CQUNOView* follower : Followers()) follower->ShowPointedPixel(pixel);
}

void CQUNOView::ShowPointedPixel(std::optional<QPoint> pixel) {
  // When enlarged, many mouse moves stay inside one image pixel, and these cost no repaint.
  if (pixel == pointedPixel_) return;
  pointedPixel_ = pixel;
  viewport()->update();
}

}  // namespace quno
