// The image commands of the view: each checks that the right kind of image is shown, then runs its
// operation directly, opens its dialog, or shows a modeless dialog.
#include <QApplication>

#include "dialogs/binary_dlg.h"
#include "dialogs/cabstract_dlg.h"
#include "dialogs/col_abstract_dlg.h"
#include "dialogs/color_dlg.h"
#include "dialogs/differen_dlg.h"
#include "dialogs/distortion_dlg.h"
#include "dialogs/fft_dlg.h"
#include "dialogs/hist_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "dialogs/origin_report.h"
#include "dialogs/pattern_recog_dlg.h"
#include "dialogs/synth_dlg.h"
#include "dialogs/wavelet_dlg.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "operations/chosen.h"
#include "operations/invocations.h"
#include "res/refusals.h"
#include "res/resource.h"
#include "view/quno_view.h"

namespace quno {

namespace {

// Modal operation dialogs: constructed with the view, run, destroyed on return.
template <class DialogClass>
void RunModal(CQUNOView* view) {
  DialogClass dialog(view);
  view->RecordDialog(dialog);
  dialog.DoModal();
}

// Modeless dialogs owned by the view: the window that exists takes the focus, else it is created.
template <class DialogClass>
void ShowModeless(DialogClass& dialog, CQUNOView* view) {
  if (dialog.IsWindow()) {
    dialog.GetSafeHwnd()->activateWindow();
    dialog.GetSafeHwnd()->raise();
    return;
  }
  dialog.m_pView = view;
  dialog.Create(view);
}

}  // namespace

void CQUNOView::RegisterImageCommands() {
  struct ImageCommand {
    int id;
    ImageCheck check;
    void (CQUNOView::*handler)();
  };
  // One row per command of the image menu: its precondition and its handler.
  static constexpr ImageCommand kImageCommands[] = {
      {res::ID_COLOR_TO_GRAY, ImageCheck::C2, &CQUNOView::OnColorToGray},
      {res::ID_BINARIZE, ImageCheck::G1, &CQUNOView::OnBinarize},
      {res::ID_HISTOGRAM, ImageCheck::G1, &CQUNOView::OnHistogram},
      {res::ID_DIFFERENTIAL, ImageCheck::G2, &CQUNOView::OnDifferential},
      {res::ID_THINNING, ImageCheck::G2, &CQUNOView::OnThinning},
      {res::ID_MOVING_AVERAGE, ImageCheck::G2, &CQUNOView::OnMovingAverage},
      {res::ID_MEDIAN, ImageCheck::G2, &CQUNOView::OnMedian},
      {res::ID_DILATION, ImageCheck::G2, &CQUNOView::OnDilation},
      {res::ID_EROSION, ImageCheck::G2, &CQUNOView::OnErosion},
      {res::ID_FEATURE_EXTRACTION, ImageCheck::G2, &CQUNOView::OnFeatureExtraction},
      {res::ID_COLOR_TRANSFORM, ImageCheck::C1, &CQUNOView::OnColorTransform},
      {res::ID_COLOR_SEGMENTATION, ImageCheck::C1, &CQUNOView::OnColorSegmentation},
      {res::ID_IMAGE_SYNTHESIS, ImageCheck::None, &CQUNOView::OnImageSynthesis},
      {res::ID_GEOMETRIC, ImageCheck::G3, &CQUNOView::OnGeometricTransform},
      {res::ID_HOUGH, ImageCheck::G1, &CQUNOView::OnHoughTransform},
      {res::ID_FOURIER, ImageCheck::G3, &CQUNOView::OnFourierTransform},
      {res::ID_WAVELET, ImageCheck::G3, &CQUNOView::OnWaveletTransform},
      {res::ID_PATTERN_RECOGNITION, ImageCheck::G2, &CQUNOView::OnPatternRecognition},
  };

  for (const ImageCommand& command : kImageCommands)
    commands_.on(command.id, [this, command] { RunChecked(command.check, command.handler); });
}

void CQUNOView::RunChecked(ImageCheck check, void (CQUNOView::*action)()) {
  const CheckResult result = CheckImage(check, m_bLoaded, GetImageType());
  if (result.outcome == CheckOutcome::Refuse) {
    if (result.message) fw::MessageBox(this, *result.message);
    return;
  }
  (this->*action)();
}

// ---- Colour to gray -------------------------------------------------------------------------

void CQUNOView::OnColorToGray() {
  std::vector<unsigned char> plane;
  if (!TryResizePlane(plane, GetXSize(), GetYSize())) {
    ReportOutOfMemory(this);
    return;
  }
  Color_to_mono();
  if (GetImageType() != kGrayImageType) return;  // the store was short of memory and has said so
  ReadImageData(plane.data());
  ReplaceGrayPlane(std::move(plane));
  ReportOrigin({ToGrayInvocation(), nullptr, {}});
  Invalidate();
}

// ---- Direct operations ----------------------------------------------------------------------

// Each works on the image shown, which its step replaces: the gray plane is refreshed from the
// store, the result goes into a plane of its own that the store then takes (moved, not copied).
// When memory runs short, nothing changes.
void CQUNOView::RunDirectOperation(DirectOperation operation) {
  // The 3 x 3 operations leave the frame alone: it keeps the input's samples, so that smoothing or
  // eroding does not paint a black frame.
  RunDirectStep(operation, [operation](PlaneView in) { return RunDirect(in, operation); });
}

void CQUNOView::RunDirectStep(DirectOperation operation,
                              const std::function<Plane(PlaneView)>& compute) {
  // The store's image can change size behind the view (compositing, a file re-opened under the
  // same name): the working plane always follows the store, never the other way round. The plane
  // replaced goes to the window's history, so a fresh one is read every time.
  std::vector<unsigned char> plane;
  std::vector<unsigned char> result;
  const auto run = [&] { result = compute(PlaneView(plane, GetXSize(), GetYSize())); };
  if (!ReadGrayPlane(plane) || !TryCompute(run)) {
    ReportOutOfMemory(this);
    return;
  }
  ReplaceGrayPlane(std::move(plane));
  PutGrayPlane(std::move(result));
  ReportOrigin({DirectInvocation(operation), nullptr, {}});
  Invalidate();
}

// The words after the click come from the same run as the picture: thinning a large photo takes
// most of the click.
void CQUNOView::OnThinning() {
  std::string chosen;
  RunDirectStep(DirectOperation::Thinning, [&chosen](PlaneView in) {
    ThinningResult thinning = ThinCounting(in);
    chosen = ChosenByThinning(thinning);
    return std::move(thinning.thinned);
  });
  if (PictureChangedInCommand()) ReportChosen(QString::fromStdString(chosen));
}
void CQUNOView::OnMovingAverage() {
  RunDirectOperation(DirectOperation::MovingAverage);
}
void CQUNOView::OnMedian() {
  RunDirectOperation(DirectOperation::Median);
}
void CQUNOView::OnDilation() {
  RunDirectOperation(DirectOperation::Dilation);
}
void CQUNOView::OnErosion() {
  RunDirectOperation(DirectOperation::Erosion);
}

// ---- Dialogs --------------------------------------------------------------------------------

void CQUNOView::OnBinarize() {
  RunModal<CBinaryDlg>(this);
}

void CQUNOView::OnHistogram() {
  RunModal<CHistDlg>(this);
}

void CQUNOView::OnColorTransform() {
  RunModal<CColorDlg>(this);
}

void CQUNOView::OnColorSegmentation() {
  RunModal<CColAbstractDlg>(this);
}

void CQUNOView::OnDifferential() {
  ShowModeless(*m_pDifferenDlg, this);
}

void CQUNOView::OnHoughTransform() {
  ShowModeless(*m_pHoughDlg, this);
}

void CQUNOView::OnFourierTransform() {
  fw::MessageBox(this, QStringLiteral("注意：图像的长和宽必须是2的次方。"));
  CFftDlg dialog(this);
  RecordDialog(dialog);
  dialog.DoModal();
}

void CQUNOView::OnWaveletTransform() {
  if (GetXSize() != GetYSize()) {
    fw::MessageBox(this, QString::fromUtf8(res::kNotASquareImage));
    return;
  }
  RunModal<CWaveletDlg>(this);
}

// ---- The other commands ---------------------------------------------------------------------
// Each has run its checks (above). Feature extraction, pattern recognition, the colour dialogs and
// the geometric transform open their dialogs, compositing too after making the view draw the
// store's image.

void CQUNOView::OnFeatureExtraction() {
  RunModal<CCAbstractDlg>(this);
}

void CQUNOView::OnImageSynthesis() {
  m_bLoaded = true;
  Invalidate();
  CSynthDlg dialog(this, [this](int xsize, int ysize) { FitToImage(xsize, ysize); });
  RecordDialog(dialog);
  dialog.DoModal();
}

void CQUNOView::OnGeometricTransform() {
  RunModal<CDistortionDlg>(this);
}

void CQUNOView::OnPatternRecognition() {
  RunModal<CPatternRecogDlg>(this);
}

}  // namespace quno
