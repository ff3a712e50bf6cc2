// The image view: shows the store's current image (or a start banner) in a scrolling window, opens
// and saves files through the store, keeps working copies of the opened image for the operations it
// runs itself, and owns the modeless dialogs.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/operation_reports.h"
#include "framework/command_map.h"
#include "framework/window_placement.h"
#include "imagestore/held_image.h"
#include "operations/gray.h"
#include "view/image_history.h"
#include "view/image_marks.h"
#include "view/preconditions.h"
#include "view/region_results.h"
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

class CQUNOView : public QAbstractScrollArea,
                  public fw::CommandTarget,
                  public fw::DialogNeighbour,
                  public OperationReports {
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
  // How the image shown now was made: the step's name, its invocation and the image it worked
  // on (with the images its files name), so that RunOrigin makes the same image again. None
  // while the window shows its file as opened, or a step that no operation made (a file loaded).
  std::optional<StepRecord> ShownStep() const { return history_->ShownRecord(); }
  // Each command of a dialog of this window is a step of its history when it changes the image;
  // a modeless dialog's command first activates the window, whose image the dialog works on. A
  // modal dialog runs inside the command that opened it; a modeless one names the command that
  // shows it.
  void RecordDialog(fw::Dialog& dialog, std::optional<int> modelessCommand = std::nullopt);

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

  // What the operations chose and measured (view_reports.cpp): the numbers the last command's
  // operation chose, shown until a command changes the picture, and the regions last measured in
  // this window with their table.
  const QString& chosenNumbers() const { return chosen_; }
  std::shared_ptr<const RegionResults> regionResults() const { return regions_; }
  // Outlines region r of the results over the image (-1: none).
  void OutlineRegion(int region);
  int outlinedRegion() const { return outlined_; }
  void ReportChosen(const QString& text) override;
  void ReportRegions(const RegionMeasurement& regions) override;
  void ReportClasses(const RegionMeasurement& regions,
                     const Classification& classification) override;
  // ---- Measuring and comparing (view_marks.cpp, view_windows.cpp) ----
  // The selection and the profile line, in image pixels. Commands still work on the whole image;
  // the marks feed the measurements only. A new image in the window clears them.
  const ImageMarks& marks() const { return marks_; }
  void SetSelection(std::optional<QRect> rect);
  void SetProfileLine(std::optional<QLine> line);
  // The size and type of the image the window shows, current or held aside; empty and 0 while it
  // shows none.
  QSize ShownImageSize() const;
  int ShownImageType() const;
  // The shown image's planes: one gray plane for a gray image, red, green and blue for any other.
  // Read from the store; empty unless the window holds the current image.
  struct Planes {
    QSize size;
    bool colour = false;
    std::vector<std::vector<unsigned char>> planes;
    bool empty() const { return planes.empty(); }
  };
  Planes ReadShownPlanes() const;
  // The status bar's words on the marks (the selection's place, size and pixel count, the line's
  // ends and length) or on how a compared picture came about; empty when there is nothing to say.
  QString MarksText() const;
  // Shows planes as a new image without a file, titled title, with a history of its own that
  // starts here; note stays in the status bar until the image changes. False, with the window as
  // it was, when memory runs short (the user is told).
  bool ShowNewImage(const Planes& image, const QString& title, const QString& note = {});
  // Makes the image windows that the crop, comparison and new-window commands open.
  static void SetWindowMaker(std::function<CQUNOView*()> maker);
  // Windows of one image size follow the active one's zoom, scroll and mouse ("同步缩放和滚动").
  static bool Linked();
  static void SetLinked(bool linked);
  // Zoom and scroll as the active window has them.
  void FollowView(const CQUNOView& leader);
  // A pixel pointed at elsewhere (the mouse in the window this one follows, a sample of the
  // profile plot), drawn as a cross; none to hide it.
  void ShowPointedPixel(std::optional<QPoint> pixel);
  const std::optional<QPoint>& PointedPixel() const { return pointedPixel_; }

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
  void chosenNumbersChanged(const QString& text);
  void regionResultsChanged();
  // The selection, the profile line or the status note changed.
  void marksChanged();
  // Whether a command of the view is enabled or checked may have changed.
  void commandStatesChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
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
  bool ShowOpened(const QString& path);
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
  void RunDirectOperation(DirectOperation operation);
  // A direct command's step with the plane that compute makes of the shown gray image.
  void RunDirectStep(DirectOperation operation, const std::function<Plane(PlaneView)>& compute);
  void Invalidate();

  // The window's steps as a script; see view_export.cpp.
  void RegisterExportCommand();
  void OnExportSteps();

  // Zoom commands and copying what is shown; see view_zoom.cpp.
  void RegisterViewCommands();
  void ZoomStep(bool in, QPoint anchor);
  void OnEditCopy();
  bool ShowsImage() const;

  // Reports of the commands (view_reports.cpp): a command that changes the picture without saying
  // what it chose clears what the one before had said.
  void CommandStarts();
  void CommandEnded();
  bool PictureChangedInCommand() const;
  void SetChosen(const QString& text);
  // Drawn over the image in the view's paint, each a small step of its own: the outline of the
  // selected region, the pixel values at high zoom (pixel_values.cpp).
  void PaintRegionOutline(QPainter& painter) const;
  void PaintPixelValues(QPainter& painter) const;
  // Marks, measuring and comparing; see view_marks.cpp and view_windows.cpp.
  void RegisterMarkCommands();
  void RegisterWindowCommands();
  ImagePlacement Placement() const;
  void PaintOverlay(QPainter& painter);
  void MarksChanged(int changes);
  void ClearMarks();
  void KeepMarksOnImage();
  void UpdateToolCursor(QPoint at);
  void ToggleTool(MarkTool tool);
  void OnCropToNewWindow();
  void OnCompareWith();
  void OnNewWindow();
  // Tells the windows that follow this one where its mouse is, or that it left.
  void LeadMouse(std::optional<QPoint> viewportPoint);
  // Tells the windows that follow this one its zoom and scroll.
  void LeadView();
  QList<CQUNOView*> Followers() const;
  static CQUNOView* MakeWindow();

  void PrintTo(QPrinter& printer);
  void UpdateScrollBars();
  // Puts plane, read from the store, in the place of the gray plane; the history keeps the old.
  void ReplaceGrayPlane(std::vector<unsigned char>&& plane);
  void ExchangePlanes(PlaneChange& change);
  void AfterUndoOrRedo();

  // The text of a command of the menus, as a step of the history names it, and of the menus
  // above it (StepRecord::menu).
  static QStringList CommandPath(int id);
  static QString CommandName(int id);
  static QString CommandMenu(int id);

  CQUNODoc* document_;
  fw::CommandMap commands_;
  QSize scrollSize_;  // the image's size; the scroll range is its zoomed size
  ViewZoom zoom_;
  PixelReadout* readout_ = nullptr;
  int wheelAngle_ = 0;  // Ctrl+wheel turned short of a step
  // This window's image while another window's image is current.
  HeldImage held_;
  std::unique_ptr<ImageHistory> history_;
  QString chosen_;
  bool reportedInCommand_ = false;
  const void* stepAtCommandStart_ = nullptr;
  int indexAtCommandStart_ = 0;
  std::shared_ptr<const RegionResults> regions_;
  int outlined_ = -1;
  ImageMarks marks_;
  std::optional<QPoint> pointedPixel_;
  QString note_;  // how a compared picture came about, while it is shown
  bool toolCursor_ = false;
  bool following_ = false;  // taking zoom and scroll from the active window
};

}  // namespace quno
