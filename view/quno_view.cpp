// The image view: its construction, the commands it routes, its own image while another window's
// is current, and its history. Files, painting and scrolling, and the mouse are in view_files.cpp,
// view_painting.cpp and view_mouse.cpp; zoom and printing in view_zoom.cpp and
// view_printing.cpp; the image commands in view_commands.cpp; the selection and the profile line
// in view_marks.cpp; new windows and linked ones in view_windows.cpp; the steps as a script in
// view_export.cpp.
#include "view/quno_view.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "dialogs/differen_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "framework/menu_template.h"
#include "imagestore/imagestore.h"
#include "res/menus.h"
#include "res/resource.h"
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
  // The window is modified while the image it shows is not its file's.
  connect(&history_->stack(), &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (document_) document_->SetModifiedFlag(!clean);
  });
  RegisterImageCommands();
  RegisterViewCommands();
  RegisterMarkCommands();
  RegisterWindowCommands();
  RegisterExportCommand();
  readout_ = new PixelReadout(this);
  // What the operations reported was of the image before.
  connect(this, &CQUNOView::imageOpened, this, [this] {
    SetChosen(QString());
    regions_.reset();
    outlined_ = -1;
    emit regionResultsChanged();
  });
  // What a compared picture's note says holds only until the picture changes.
  connect(&history_->stack(), &QUndoStack::indexChanged, this, [this] {
    if (note_.isEmpty()) return;
    note_.clear();
    emit marksChanged();
  });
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
  m_pDifferenDlg = std::make_unique<CDifferenDlg>(this);
  m_pHoughDlg = std::make_unique<CHoughTransDlg>(this);
  RecordDialog(*m_pDifferenDlg, res::ID_DIFFERENTIAL);
  RecordDialog(*m_pHoughDlg, res::ID_HOUGH);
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

// The texts of the menus above a command of the image menu and of the command itself, as a step
// names them; empty for a command the menu does not have.
QStringList CQUNOView::CommandPath(int id) {
  const auto find = [id](const auto& self, const std::vector<fw::MenuItem>& items) -> QStringList {
    for (const fw::MenuItem& item : items) {
      if (item.kind == fw::MenuItem::Command && item.id == id)
        return {StepName(QString::fromUtf8(item.text))};
      if (item.kind != fw::MenuItem::Popup) continue;
      if (QStringList path = self(self, item.items); !path.isEmpty()) {
        path.prepend(StepName(QString::fromUtf8(item.text)));
        return path;
      }
    }
    return {};
  };
  return find(find, res::ImageMenu());
}

QString CQUNOView::CommandName(int id) {
  const QStringList path = CommandPath(id);
  return path.isEmpty() ? QString() : path.last();
}

QString CQUNOView::CommandMenu(int id) {
  const QStringList path = CommandPath(id);
  return path.mid(0, path.size() - 1).join(QStringLiteral(" → "));
}

bool CQUNOView::OnCommand(int id) {
  if (!commands_.handles(id)) return false;
  OnActivateView();
  if (id == res::ID_EDIT_UNDO || id == res::ID_EDIT_REDO) return commands_.dispatch(id);
  history_->Begin(CommandName(id), CommandMenu(id));
  CommandStarts();
  commands_.dispatch(id);
  history_->End();
  CommandEnded();
  KeepMarksOnImage();
  return true;
}

// The marks stay on the image when a command or a step changes its size.
void CQUNOView::KeepMarksOnImage() {
  MarksChanged(marks_.fitTo(ShownImageSize()));
}

bool CQUNOView::HoldsCurrentImage() const {
  return storeHolder == this;
}

CQUNOView* CQUNOView::SetCurrentImageAside() {
  CQUNOView* holder = storeHolder;
  if (!holder) return nullptr;
  holder->held_ = TakeCurrentImage();
  holder->history_->Detach();
  storeHolder = nullptr;
  return holder;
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

void CQUNOView::RecordDialog(fw::Dialog& dialog, std::optional<int> modelessCommand) {
  dialog.SetCommandObserver([this, &dialog, modelessCommand](int id, bool starting) {
    if (!starting) {
      history_->End();
      CommandEnded();
      // A dialog may have loaded another file (compositing): the title names it.
      RetitleFromStore();
      KeepMarksOnImage();
      return;
    }
    // A modal dialog's buttons run inside the command that opened it, whose menus they take.
    QString menu;
    if (modelessCommand) {
      if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* area = subWindow->mdiArea()) area->setActiveSubWindow(subWindow);
      OnActivateView();
      menu = CommandPath(*modelessCommand).join(QStringLiteral(" → "));
    }
    history_->Begin(dialog.GetDlgItemText(id), menu);
    CommandStarts();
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
  SetChosen(QString());
  KeepMarksOnImage();
  Invalidate();
}

}  // namespace quno
