// Opening and saving files in the image view: an open is all or nothing, and the window's planes,
// size, title and history follow the file that is shown.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "res/resource.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

namespace quno {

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

// The window now shows its file's image, unmodified; the file opened again is a step that undo
// takes back to what was shown before.
bool CQUNOView::AfterImageLoaded() {
  if (!ReadPlanesFromStore()) {
    ReportOutOfMemory(this);
    return false;
  }
  // The marks were made on the image before.
  ClearMarks();
  const QString path = ImageFileName();
  const bool samePath = path.compare(m_strFileName, Qt::CaseInsensitive) == 0;
  // A file re-opened under its old name may have changed size on disk: then it is a new image.
  if (samePath && GetXSize() == m_xsize && GetYSize() == m_ysize) return ShowOpened(path);
  // Another file: the steps of the one before are no longer this window's.
  history_->Clear();
  m_strFileName = path;
  m_xsize = GetXSize();
  m_ysize = GetYSize();
  FitToImage(m_xsize, m_ysize);
  DeleteDispDib();
  CreateDispDib(this, m_xsize, m_ysize);
  PutImageFileName(path);
  return ShowOpened(path);
}

// The window shows the file just opened as saved.
bool CQUNOView::ShowOpened(const QString& path) {
  m_bLoaded = true;
  history_->MarkSaved();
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

// A save without a file name, or to a file whose format cannot hold the image exactly, asks for
// a name, as "另存为" does. The saved file holds what is shown: the window is no longer modified.
void CQUNOView::OnFileSave() {
  if (!m_bLoaded || !Save_imagefile_bmp()) return;
  history_->MarkSaved();
  RetitleFromStore();
}

void CQUNOView::OnFileSaveAs() {
  if (!m_bLoaded || !SaveAs_imagefile_bmp()) return;
  history_->MarkSaved();
  RetitleFromStore();
}

bool CQUNOView::SaveModified() {
  if (!document_ || !document_->IsModified()) return true;
  // The window asked about is the one in front.
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (QMdiArea* area = subWindow->mdiArea()) area->setActiveSubWindow(subWindow);
  const QString question = QStringLiteral("是否保存对“%1”的更改？").arg(document_->GetTitle());
  switch (fw::AskSaveChanges(this, question)) {
    case fw::SaveChoice::Save:
      OnCommand(res::ID_FILE_SAVE);
      return !document_->IsModified();
    case fw::SaveChoice::Discard:
      return true;
    case fw::SaveChoice::Cancel:
      break;
  }
  return false;
}

// The title names the file that "保存" writes: the current image's, whichever opened it last or
// saved it under another name.
void CQUNOView::RetitleFromStore() {
  const QString path = ImageFileName();
  if (document_ && !path.isEmpty()) document_->SetTitle(QFileInfo(path).fileName());
}

}  // namespace quno
