#include "view/quno_view.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "dialogs/differen_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "framework/invalidate.h"
#include "framework/menu_template.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/plane.h"
#include "res/hough_dlg_template.h"
#include "res/menus.h"
#include "res/resource.h"
#include "view/banner.h"
#include "view/frame_minimum.h"
#include "view/pixel_readout.h"
#include "view/quno_doc.h"

namespace quno {

namespace {

// The view whose image is the store's current image, if any.
CQUNOView* storeHolder = nullptr;

}  // namespace

CQUNOView::CQUNOView(CQUNODoc* document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document) {
  setAttribute(Qt::WA_DeleteOnClose);
  viewport()->setBackgroundRole(QPalette::Base);
  commands_.on(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
  commands_.on(res::ID_FILE_SAVE, [this] { OnFileSave(); });
  commands_.on(res::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  commands_.on(res::ID_FILE_PRINT, [this] { OnFilePrint(); });
  commands_.on(res::ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
  commands_.on(res::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  // Undo and redo wait while a command runs (the Hough dialog waiting for its point).
  commands_.on(res::ID_EDIT_UNDO, [this] {
    if (!history_->Recording()) history_->stack().undo();
  });
  commands_.on(res::ID_EDIT_REDO, [this] {
    if (!history_->Recording()) history_->stack().redo();
  });
  history_ = std::make_unique<ImageHistory>(ImageHistory::Window{
      [this](PlaneChange& change) { ExchangePlanes(change); }, [this] { AfterUndoOrRedo(); }});
  RegisterImageCommands();
  RegisterViewCommands();
  readout_ = new PixelReadout(this);
}

CQUNOView::~CQUNOView() {
  DeleteDispDib();
  // The window's image goes with it.
  if (storeHolder == this) {
    TakeCurrentImage();
    storeHolder = nullptr;
  }
  // The dialog windows are children of this view: end them before the view goes.
  m_pDifferenDlg.reset();
  m_pHoughDlg.reset();
}

void CQUNOView::OnInitialUpdate() {
  // Fitted twice, as a scroll view needs whose first fit shows or hides its scroll bars: the
  // second fit then allows for the bars as they are. This FitToImage works from the viewport
  // without bars, so here the second call finds nothing left to change.
  FitToImage(m_xsize, m_ysize);
  FitToImage(m_xsize, m_ysize);
  CreateDispDib(this, m_xsize, m_ysize);
  m_pDifferenDlg = std::make_unique<CDifferenDlg>(this, 1.0f, 0);
  m_pHoughDlg = std::make_unique<CHoughTransDlg>(this);
  RecordDialog(*m_pDifferenDlg, /*modeless=*/true);
  RecordDialog(*m_pHoughDlg, /*modeless=*/true);
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // The frame takes its title from the document first (it connected first).
    if (document_)
      connect(document_, &CQUNODoc::titleChanged, this,
              [subWindow] { KeepMinimumFrameSize(*subWindow); });
    connect(subWindow, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates state) {
              // Only activation counts: a window deactivated because a dialog or another
              // program took the focus keeps its image current.
              if (state & Qt::WindowActive) OnActivateView();
            });
  }
  // While the Hough dialog waits for its known point, the view shows that it expects a click.
  m_pHoughDlg->SetWaitObserver([this](bool waiting) {
    if (waiting)
      viewport()->setCursor(Qt::CrossCursor);
    else
      viewport()->unsetCursor();
  });
}

// ---- The window's own image ---------------------------------------------------------------

namespace {

// The text of a command in the image menu, as a step's name.
QString CommandName(int id) {
  const auto find = [id](const auto& self, const std::vector<fw::MenuItem>& items) -> QString {
    for (const fw::MenuItem& item : items) {
      if (item.kind == fw::MenuItem::Command && item.id == id)
        return StepName(QString::fromUtf8(item.text));
      if (item.kind == fw::MenuItem::Popup)
        if (QString name = self(self, item.items); !name.isEmpty()) return name;
    }
    return QString();
  };
  return find(find, res::ImageMenu());
}

}  // namespace

bool CQUNOView::OnCommand(int id) {
  if (!commands_.handles(id)) return false;
  OnActivateView();
  if (id == res::ID_EDIT_UNDO || id == res::ID_EDIT_REDO) return commands_.dispatch(id);
  history_->Begin(CommandName(id));
  commands_.dispatch(id);
  history_->End();
  return true;
}

bool CQUNOView::HoldsCurrentImage() const {
  return storeHolder == this;
}

// A window that is first to hold an image takes the store as it finds it (an image loaded
// before any window showed one).
void CQUNOView::OnActivateView() {
  if (storeHolder == this) return;
  if (storeHolder) {
    storeHolder->held_ = TakeCurrentImage();
    MakeCurrent(std::move(held_));
  } else if (!held_.empty()) {
    MakeCurrent(std::move(held_));
  }
  storeHolder = this;
  history_->Attach();
}

void CQUNOView::RecordDialog(fw::Dialog& dialog, bool modeless) {
  dialog.SetCommandObserver([this, &dialog, modeless](int id, bool starting) {
    if (!starting) {
      history_->End();
      // A dialog may have loaded another file (compositing): the title names it.
      RetitleFromStore();
      return;
    }
    if (modeless) {
      if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* area = subWindow->mdiArea()) area->setActiveSubWindow(subWindow);
      OnActivateView();
    }
    history_->Begin(dialog.GetDlgItemText(id));
  });
}

// ---- History --------------------------------------------------------------------------------

void CQUNOView::ReplaceGrayPlane(std::vector<unsigned char>&& plane) {
  PlaneChange replaced;
  replaced.size = QSize(m_xsize, m_ysize);
  replaced.gray = std::move(m_pImage);
  m_pImage = std::move(plane);
  m_xsize = GetXSize();
  m_ysize = GetYSize();
  history_->KeepPlanes(std::move(replaced));
}

void CQUNOView::ExchangePlanes(PlaneChange& change) {
  if (change.size) {
    const QSize size(m_xsize, m_ysize);
    m_xsize = change.size->width();
    m_ysize = change.size->height();
    change.size = size;
  }
  const auto exchange = [](std::optional<Plane>& kept, std::vector<unsigned char>& plane) {
    if (kept) kept->swap(plane);
  };
  exchange(change.gray, m_pImage);
  exchange(change.red, m_pRed);
  exchange(change.green, m_pGreen);
  exchange(change.blue, m_pBlue);
}

// The image shown may have another size or file than before (compositing loads images).
void CQUNOView::AfterUndoOrRedo() {
  if (GetXSize() > 0 && GetYSize() > 0 && QSize(GetXSize(), GetYSize()) != scrollSize_)
    FitToImage(GetXSize(), GetYSize());
  RetitleFromStore();
  Invalidate();
}

// ---- Painting -------------------------------------------------------------------------------

void CQUNOView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  if (ShowsImage() && !zoom_.isActualSize()) {
    painter.scale(zoom_.factor(), zoom_.factor());
    // Enlarged pixels stay sharp squares; a reduced image is averaged rather than thinned out.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_.factor() < 1.0);
  }
  OnDraw(painter);
}

void CQUNOView::OnDraw(QPainter& painter) {
  if (!document_) return;
  if (!m_bLoaded) {
    DrawBanner(painter);
    return;
  }
  const bool current = HoldsCurrentImage();
  if (current ? GetXSize() <= 0 || GetYSize() <= 0 : held_.empty()) {
    // Compositing before its dialog has loaded an image: the workspace's ground says that nothing
    // is shown yet, where a white page would pass for a white image.
    painter.fillRect(
        viewport()->rect().translated(horizontalScrollBar()->value(), verticalScrollBar()->value()),
        palette().brush(QPalette::Dark));
    return;
  }
  if (!current) {
    painter.drawImage(QPoint(0, 0), held_.picture());
    return;
  }
  if (CDib* dib = GetDib()) {
    dib->UsePalette(&painter, false);
    dib->Draw(&painter, QPoint(0, 0), QSize(GetXSize(), GetYSize()));
  }
}

void CQUNOView::DrawBanner(QPainter& painter) {
  PaintBanner(painter, viewport()->rect().translated(horizontalScrollBar()->value(),
                                                     verticalScrollBar()->value()));
}

// ---- Scrolling and fitting ------------------------------------------------------------------

void CQUNOView::FitToImage(int xsize, int ysize) {
  // The scroll range covers the whole image, so that its last row and column can be scrolled into
  // view when the window is smaller than the image.
  scrollSize_ = QSize(std::max(xsize, 0), std::max(ysize, 0));
  // The window is fitted to the image as it is, one pixel to a screen pixel.
  zoom_.setActualSize();
  emit zoomChanged();
  const QMargins frame = contentsMargins();
  QSize wanted(xsize + frame.left() + frame.right(), ysize + frame.top() + frame.bottom());
  auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (subWindow) {
    // The frame's margins hold its border and title bar, whether or not it is shown yet.
    const QMargins border = subWindow->contentsMargins();
    QSize frameSize =
        wanted + QSize(border.left() + border.right(), border.top() + border.bottom());
    // A large image opens in a window that fits the workspace; the view scrolls the rest.
    if (QWidget* area = subWindow->mdiArea(); area && area->isVisible())
      frameSize = frameSize.boundedTo(area->size());
    if (!subWindow->isMaximized()) subWindow->resize(frameSize);
    // A tiny image still gets a window with its title and buttons; the image stays at the top
    // left of the view.
    KeepMinimumFrameSize(*subWindow);
  } else {
    resize(wanted);
  }
  UpdateScrollBars();
}

void CQUNOView::UpdateScrollBars() {
  // Whether a bar is needed is judged on the viewport without bars, not on the present one: a
  // bar shown once would otherwise keep itself by taking room from an image that fits. A bar in
  // one direction takes room from the other, which may then need a bar too.
  const QSize whole = maximumViewportSize();
  const QSize content = zoom_.contentSize(scrollSize_);
  QSize page = whole;
  for (int pass = 0; pass < 2; ++pass) {
    const bool needH = content.width() > page.width();
    const bool needV = content.height() > page.height();
    page = whole - QSize(needV ? verticalScrollBar()->sizeHint().width() : 0,
                         needH ? horizontalScrollBar()->sizeHint().height() : 0);
  }
  horizontalScrollBar()->setRange(0, std::max(0, content.width() - page.width()));
  verticalScrollBar()->setRange(0, std::max(0, content.height() - page.height()));
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setPageStep(page.height());
  horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 100));
  verticalScrollBar()->setSingleStep(std::max(1, page.height() / 100));
}

void CQUNOView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void CQUNOView::scrollContentsBy(int, int) {
  viewport()->update();
}

void CQUNOView::Invalidate() {
  fw::InvalidateWindow(this);
}

// ---- Context menu ---------------------------------------------------------------------------

void CQUNOView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* popup = new QMenu(this);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  fw::ActionRegistry actions(popup);
  fw::FillMenu(popup, res::EditPopupMenu().front().items, actions);
  // Of cut, copy and paste the view handles copy, of what it shows.
  for (QAction* action : actions.all()) {
    const int id = fw::CommandId(action);
    action->setEnabled(id == res::ID_EDIT_COPY && ShowsImage());
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  }
  popup->popup(event->globalPos());
}

// ---- Mouse ----------------------------------------------------------------------------------

void CQUNOView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown(event->position().toPoint());
  QAbstractScrollArea::mousePressEvent(event);
}

// The Hough dialog takes each click as its known point, in image coordinates.
void CQUNOView::OnLButtonDown(QPoint point) {
  if (!m_pHoughDlg || !m_pHoughDlg->IsWindow()) return;
  const QPoint imagePoint = ImagePointAt(point);
  OnActivateView();
  // The click completes the dialog's line through a point: a step under that button's name.
  history_->Begin(m_pHoughDlg->GetDlgItemText(res::IDC_HOUGH_THROUGH_POINT));
  m_pHoughDlg->OnViewClick(imagePoint.x(), imagePoint.y());
  history_->End();
}

// The image is drawn zoomed at the origin of the scrolled area (paintEvent).
QPoint CQUNOView::ImagePointAt(QPoint viewportPoint) const {
  return zoom_.imagePointAt(viewportPoint +
                            QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

// ---- Files ----------------------------------------------------------------------------------

// An open is all or nothing: when the view cannot have its planes for the new image, the store
// goes back to the image it showed before.
void CQUNOView::OnFileOpen() {
  StoreRestorePoint restore;
  if (!Load_imagefile_bmp()) return;
  if (AfterImageLoaded()) restore.Commit();
}

bool CQUNOView::OpenImageFile(const QString& path) {
  OnActivateView();
  history_->Begin(CommandName(res::ID_FILE_OPEN));
  bool opened = false;
  {
    StoreRestorePoint restore;
    opened = Load_original_image(path) && AfterImageLoaded();
    if (opened) restore.Commit();
  }
  history_->End();
  return opened;
}

bool CQUNOView::AfterImageLoaded() {
  if (!ReadPlanesFromStore()) {
    ReportOutOfMemory(this);
    return false;
  }
  const QString path = ImageFileName();
  const bool samePath = path.compare(m_strFileName, Qt::CaseInsensitive) == 0;
  // A file re-opened under its old name may have changed size on disk: then it is a new image.
  if (samePath && GetXSize() == m_xsize && GetYSize() == m_ysize) {
    m_bLoaded = true;
    RetitleFromStore();
    Invalidate();
    emit imageOpened(path);
    return true;
  }
  // Another file: the steps of the one before are no longer this window's.
  history_->Clear();
  m_strFileName = path;
  m_xsize = GetXSize();
  m_ysize = GetYSize();
  FitToImage(m_xsize, m_ysize);
  DeleteDispDib();
  CreateDispDib(this, m_xsize, m_ysize);
  PutImageFileName(path);
  m_bLoaded = true;
  RetitleFromStore();
  Invalidate();
  emit imageOpened(path);
  return true;
}

bool CQUNOView::ReadPlanesFromStore() {
  const int xsize = GetXSize();
  const int ysize = GetYSize();
  if (GetImageType() == kColourImageType) {
    std::vector<unsigned char> red, green, blue;
    if (!TryResizePlane(red, xsize, ysize) || !TryResizePlane(green, xsize, ysize) ||
        !TryResizePlane(blue, xsize, ysize))
      return false;
    ReadImageDataRGB(red.data(), green.data(), blue.data());
    m_pRed.swap(red);
    m_pGreen.swap(green);
    m_pBlue.swap(blue);
    PlaneChange replaced;
    replaced.red = std::move(red);
    replaced.green = std::move(green);
    replaced.blue = std::move(blue);
    history_->KeepPlanes(std::move(replaced));
  } else if (GetImageType() == kGrayImageType) {
    std::vector<unsigned char> gray;
    if (!TryResizePlane(gray, xsize, ysize)) return false;
    ReadImageData(gray.data());
    m_pImage.swap(gray);
    PlaneChange replaced;
    replaced.gray = std::move(gray);
    history_->KeepPlanes(std::move(replaced));
  }
  return true;
}

// A save without a file name asks for one, as "另存为" does.
void CQUNOView::OnFileSave() {
  if (!m_bLoaded) return;
  if (Save_imagefile_bmp()) RetitleFromStore();
}

void CQUNOView::OnFileSaveAs() {
  if (!m_bLoaded) return;
  if (SaveAs_imagefile_bmp()) RetitleFromStore();
}

// The title names the file that "保存" writes: the current image's, whichever opened it last or
// saved it under another name.
void CQUNOView::RetitleFromStore() {
  const QString path = ImageFileName();
  if (document_ && !path.isEmpty()) document_->SetTitle(QFileInfo(path).fileName());
}

}  // namespace quno
