// The image view: shows the store's current image (or a start banner) in a scrolling window, opens
// and saves files through the store, keeps working copies of the opened image for the operations it
// runs itself, and owns the modeless dialogs.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <memory>
#include <vector>

#include "framework/command_map.h"
#include "framework/window_placement.h"
#include "imagestore/held_image.h"
#include "view/image_history.h"
#include "view/preconditions.h"
#include "view/zoom.h"

class QPainter;
class QPrinter;

namespace quno {

namespace fw {
class Dialog;
}
class CQUNODoc;
class CDifferenDlg;
class CHoughTransDlg;
class PixelReadout;

class CQUNOView : public QAbstractScrollArea, public fw::CommandTarget, public fw::DialogNeighbour {
  Q_OBJECT
 public:
  explicit CQUNOView(CQUNODoc* document, QWidget* parent = nullptr);
  ~CQUNOView() override;

  CQUNODoc* GetDocument() const { return document_; }
  const fw::CommandMap& commands() const override { return commands_; }
  // Runs command id if the view handles it, on this window's image.
  bool OnCommand(int id);

  // The window was activated: its image becomes the store's current image, and the window whose
  // image was current keeps its own aside. Also done by every command and open of the view.
  void OnActivateView();
  // Whether this window's image is the store's current image.
  bool HoldsCurrentImage() const;
  // The window whose image is current keeps it aside and the store is left empty, so that a file
  // can be loaded for a window that is still to be made; activating a window makes its image
  // current again. Returns the window that held the image, or null.
  static CQUNOView* SetCurrentImageAside();

  // What the window showed, step by step ("撤销", "重做").
  ImageHistory& history() { return *history_; }
  // Each command of a dialog of this window is a step of its history when it changes the image;
  // a modeless dialog's command first activates the window, whose image the dialog works on.
  void RecordDialog(fw::Dialog& dialog, bool modeless = false);

  void OnInitialUpdate();
  void OnDraw(QPainter& painter);
  void DrawBanner(QPainter& painter);
  void FitToImage(int xsize, int ysize);

  // Opens a named file as "打开" opens a chosen one (command line, recent files).
  bool OpenImageFile(const QString& path);

  // Before the window closes: when its image differs from its file, asks whether to save it
  // ("保存" / "不保存" / "取消") and saves when told to. False when the window is to stay open:
  // cancelled, or the save did not happen.
  bool SaveModified();

  // The image column and row under a position of the viewport, scrolling and zoom allowed for.
  QPoint ImagePointAt(QPoint viewportPoint) const;

  // Zoom (view_zoom.cpp). A new window and every image fitted to it show 1:1.
  const ViewZoom& zoom() const { return zoom_; }
  // Changes the zoom, keeping the image pixel under anchor (a viewport point) where it is.
  void ZoomAbout(const ViewZoom& zoom, QPoint anchor);
  // The zoom for the status bar; empty while no image is shown.
  QString ZoomText() const;
  PixelReadout* pixelReadout() const { return readout_; }
  // The image window down to the last row and column of the image it shows, as far as the
  // workspace shows it; empty while no image is shown. Operation dialogs open beside it.
  QRect AreaToKeepClear() const override;

  // Image state; which planes are valid is told by the store's image type.
  int m_xsize = 640;
  int m_ysize = 480;
  std::vector<unsigned char> m_pImage;
  std::vector<unsigned char> m_pRed;
  std::vector<unsigned char> m_pGreen;
  std::vector<unsigned char> m_pBlue;
  bool m_bLoaded = false;
  std::unique_ptr<CDifferenDlg> m_pDifferenDlg;
  std::unique_ptr<CHoughTransDlg> m_pHoughDlg;
  QString m_strFileName;

 signals:
  // An image file was opened in this view.
  void imageOpened(const QString& path);
  void zoomChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // File commands.
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();
  void OnLButtonDown(QPoint point);
  // Both false, with the planes as they were, when memory runs short.
  bool AfterImageLoaded();
  bool ReadPlanesFromStore();
  void RetitleFromStore();

  // Image commands; see view_commands.cpp.
  void RegisterImageCommands();
  void RunChecked(ImageCheck check, void (CQUNOView::*action)());
  void OnColorToGray();
  void OnBinarize();
  void OnHistogram();
  void OnDifferential();
  void OnThinning();
  void OnMovingAverage();
  void OnMedian();
  void OnDilation();
  void OnErosion();
  void OnFeatureExtraction();
  void OnColorTransform();
  void OnColorSegmentation();
  void OnImageSynthesis();
  void OnGeometricTransform();
  void OnHoughTransform();
  void OnFourierTransform();
  void OnWaveletTransform();
  void OnPatternRecognition();
  void RunDirectOperation(void (*operation)(const unsigned char*, unsigned char*, int, int));
  bool SyncGrayPlaneWithStore(std::vector<unsigned char>& result);
  void Invalidate();

  // Zoom commands and copying what is shown; see view_zoom.cpp.
  void RegisterViewCommands();
  void ZoomStep(bool in, QPoint anchor);
  void OnEditCopy();
  bool ShowsImage() const;

  void PrintTo(QPrinter& printer);
  void UpdateScrollBars();
  // Puts plane, read from the store, in the place of the gray plane; the history keeps the old.
  void ReplaceGrayPlane(std::vector<unsigned char>&& plane);
  void ExchangePlanes(PlaneChange& change);
  void AfterUndoOrRedo();

  // The text of a command of the menus, as a step of the history names it.
  static QString CommandName(int id);

  CQUNODoc* document_;
  fw::CommandMap commands_;
  // The result plane of the direct commands, kept between clicks.
  std::vector<unsigned char> directResult_;
  QSize scrollSize_;  // the image's size; the scroll range is its zoomed size
  ViewZoom zoom_;
  PixelReadout* readout_ = nullptr;
  int wheelAngle_ = 0;  // Ctrl+wheel turned short of a step
  // This window's image while another window's image is current.
  HeldImage held_;
  std::unique_ptr<ImageHistory> history_;
};

}  // namespace quno
