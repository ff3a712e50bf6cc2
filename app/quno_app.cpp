#include "app/quno_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QScreen>

#include "app/about_dlg.h"
#include "app/file_drop.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "res/resource.h"
#include "view/printer.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

namespace quno {

CQUNOApp::CQUNOApp() {
  // The image store asks for files and tells its problems in the program's windows.
  InstallStorePrompts();
  // Crops, comparisons and copies open in image windows of their own.
  CQUNOView::SetWindowMaker([this] { return OnFileNew(); });
  commands_.on(res::ID_FILE_NEW, [this] { OnFileNew(); });
  commands_.on(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
  commands_.on(res::ID_FILE_PRINT_SETUP, [this] { OnPrintSetup(); });
  commands_.on(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
  commands_.on(res::ID_APP_EXIT, [this] { frame_->close(); });
  for (int i = 0; i < res::kRecentFileCount; ++i)
    commands_.on(res::ID_FILE_MRU_FILE1 + i, [this, i] { OnRecentFile(i); });
}

CQUNOApp::~CQUNOApp() {
  CQUNOView::SetWindowMaker(nullptr);
}

bool CQUNOApp::InitInstance(const QStringList& arguments, bool show) {
  recentFiles_ = ReadRecentFiles();
  frame_ = std::make_unique<CMainFrame>(this);
  frame_->setRecentFiles(recentFiles_);
  new FileDropOpener(frame_.get(), [this](const QString& path) { OpenInOwnWindow(path); });
  // The first argument is the program's own name.
  const QStringList files = arguments.mid(1);
  if (files.isEmpty()) OnFileNew();
  for (const QString& file : files) {
    CQUNOView* view = OnFileNew();
    view->OpenImageFile(QFileInfo(file).absoluteFilePath());
  }
  if (show) {
    // Without a window manager to maximise it, the frame still covers the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
      frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
  }
  return true;
}

CQUNOView* CQUNOApp::OnFileNew() {
  // The document needs its title before addChild, which copies it to the window and then follows
  // its changes.
  auto* document = new CQUNODoc;
  document->OnNewDocument();
  document->SetTitle(QStringLiteral("QUNO%1").arg(++untitledCount_));
  auto* view = new CQUNOView(document);
  // The view owns the document, so closing the window frees both.
  document->setParent(view);
  frame_->addChild(view);
  view->OnInitialUpdate();
  // With the frame as context, the connection ends when the frame is destroyed.
  QObject::connect(view, &CQUNOView::imageOpened, frame_.get(),
                   [this](const QString& path) { AddToRecentFiles(path); });
  // addChild put the view inside its subwindow, so the view's parent is the window to activate.
  frame_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
  return view;
}

bool CQUNOApp::OpenInOwnWindow(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  CQUNOView* unused = frame_->activeView();
  if (unused && !unused->m_bLoaded) return unused->OpenImageFile(absolute);
  // Read first, so that a file that cannot be read leaves no empty window behind; the window
  // whose image was current keeps it aside meanwhile, and gets it back when the file fails.
  CQUNOView* previous = CQUNOView::SetCurrentImageAside();
  if (!Load_original_image(absolute)) {
    if (previous) previous->OnActivateView();
    return false;
  }
  return OnFileNew()->OpenImageFile(ImageFileName());
}

void CQUNOApp::OnFileOpen() {
  // Without an image window, the chosen image opens in a new one.
  if (!Load_imagefile_bmp()) return;
  // Named before the new window takes the store over.
  const QString path = ImageFileName();
  OnFileNew()->OpenImageFile(path);
}

void CQUNOApp::OnRecentFile(int index) {
  if (index >= recentFiles_.size()) return;
  const QString path = recentFiles_[index];
  if (!OpenInOwnWindow(path)) RemoveFromRecentFiles(path);
}

void CQUNOApp::OnAppAbout() {
  CAboutDlg about(frame_.get());
  about.DoModal();
}

void CQUNOApp::OnPrintSetup() {
  QPageSetupDialog dialog(&SharedPrinter(), frame_.get());
  dialog.exec();
}

void CQUNOApp::AddToRecentFiles(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Removing the path first keeps it from appearing twice: reopening B in A, B, C gives B, A, C.
  recentFiles_.removeAll(absolute);
  recentFiles_.prepend(absolute);
  while (recentFiles_.size() > res::kRecentFileCount) recentFiles_.removeLast();
  WriteRecentFiles(recentFiles_);
  frame_->setRecentFiles(recentFiles_);
}

void CQUNOApp::RemoveFromRecentFiles(const QString& path) {
  // Matches the exact string, which OnRecentFile takes from this same list.
  recentFiles_.removeAll(path);
  WriteRecentFiles(recentFiles_);
  frame_->setRecentFiles(recentFiles_);
}

}  // namespace quno
