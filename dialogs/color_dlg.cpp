/*
 * Ties each button to a handler that makes sure the snapshot is current before it draws. The
 * primaries and the colour image come straight from the snapshot's planes, while the other
 * pictures and the transform also need m_model, which is computed from that snapshot and counts as
 * valid only while m_modelReady is set. Pictures drawn from the model share m_pPicture; the
 * transform writes to m_changed and three output planes of its own, leaving m_model intact.
 */
#include "dialogs/color_dlg.h"

#include <QString>
#include <algorithm>

#include "dialogs/checked_memory.h"
#include "dialogs/operation_reports.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "operations/chosen.h"
#include "operations/invocations.h"
#include "res/color_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

// The buttons that show one plane of the dialog's copy of the image as a gray picture.
struct PrimaryPicture {
  int id;
  // An accessor instead of a plane: it is called on the snapshot at each click and so yields the
  // planes held then.
  const Plane& (StoreSnapshot::*plane)() const;
  ColourTransformPicture picture;
};

constexpr PrimaryPicture kPrimaryPictures[] = {
    {IDC_COLOR_RED, &StoreSnapshot::red, ColourTransformPicture::Red},
    {IDC_COLOR_GREEN, &StoreSnapshot::green, ColourTransformPicture::Green},
    {IDC_COLOR_BLUE, &StoreSnapshot::blue, ColourTransformPicture::Blue},
};

// The buttons that show a plane of the model clipped to 0 .. 255 (negative differences black).
struct ClippedButton {
  int id;
  ColourTransformPicture picture;
};

constexpr ClippedButton kClippedButtons[] = {
    {IDC_COLOR_LUMINANCE, ColourTransformPicture::Luminance},
    {IDC_COLOR_RED_DIFF, ColourTransformPicture::RedDifference},
    {IDC_COLOR_BLUE_DIFF, ColourTransformPicture::BlueDifference},
};

void FreePlane(Plane& plane) {
  // Swapping with an empty temporary gives the memory back at once, where clearing a vector would
  // keep its capacity.
  Plane().swap(plane);
}

}  // namespace

CColorDlg::CColorDlg(QWidget* view)
    : fw::Dialog(ColorDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Colour, kNotAColourImage, {&m_pPicture}) {
  for (const PrimaryPicture& picture : kPrimaryPictures) {
    const int id = picture.id;
    commands().on(id, [this, id] { OnPrimary(id); });
  }
  commands().on(IDC_COLOR_RGB, [this] { OnColour(); });
  for (const ClippedButton& picture : kClippedButtons) {
    const int id = picture.id;
    commands().on(id, [this, id] { OnClipped(id); });
  }
  commands().on(IDC_COLOR_SATURATION, [this] { OnSaturation(); });
  commands().on(IDC_COLOR_HUE, [this] { OnHue(); });
  commands().on(IDC_COLOR_TRANSFORM, [this] { OnTransform(); });
}

void CColorDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.text(IDC_COLOR_REF_BLUE, m_nRefB);
  dx.text(IDC_COLOR_REF_GREEN, m_nRefG);
  dx.text(IDC_COLOR_REF_RED, m_nRefR);
  // A refused text ends the reading: with a bad hue shift the reference colour is already taken,
  // but both gains keep their earlier values.
  dx.text(IDC_COLOR_HUE_SHIFT, m_fHueShift);
  dx.text(IDC_COLOR_SAT_GAIN, m_fSatGain);
  dx.text(IDC_COLOR_LUM_GAIN, m_fLumGain);
}

bool CColorDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  // Without a snapshot there is nothing to compute from; the model then waits for the first click
  // that needs it.
  if (m_snapshot.Take(GetSafeHwnd())) ComputeModel();
  return true;
}

void CColorDlg::OnDestroy() {
  m_snapshot.Release();
  m_model.Free();
  // Cleared together with the model, because EnsureModel skips the computation while this is true.
  m_modelReady = false;
  m_changed.Free();
  for (Plane* plane : {&m_pOutR, &m_pOutG, &m_pOutB}) FreePlane(*plane);
}

void CColorDlg::OnPrimary(int id) {
  // No model is asked for, so a primary can be shown even when memory for the model is short.
  if (!EnsureSnapshot()) return;
  for (const PrimaryPicture& picture : kPrimaryPictures)
    if (picture.id == id)
      m_snapshot.ShowGray((m_snapshot.*picture.plane)(), m_pView,
                          m_snapshot.MadeBy(ColourPictureInvocation(picture.picture, {})));
}

void CColorDlg::OnColour() {
  if (!EnsureSnapshot()) return;
  m_snapshot.ShowColour(m_snapshot.red(), m_snapshot.green(), m_snapshot.blue(), m_pView,
                        m_snapshot.Itself());
}

void CColorDlg::OnClipped(int id) {
  for (const ClippedButton& button : kClippedButtons)
    if (button.id == id) ShowPicture(button.picture);
}

void CColorDlg::OnSaturation() {
  ShowPicture(ColourTransformPicture::Saturation);
}

void CColorDlg::OnHue() {
  // A refused text has already been told; the picture is drawn with the members as they now are.
  UpdateData(true);
  ShowPicture(ColourTransformPicture::Hue);
}

void CColorDlg::ShowPicture(ColourTransformPicture picture) {
  if (!EnsureModel()) return;
  // Passed along for each picture, but only OnHue reads the edits beforehand; the others get the
  // members as last read.
  const HueReference reference{m_nRefR, m_nRefG, m_nRefB};
  ColourTransformPictureOf(Image(), m_model, picture, reference, m_pPicture.data());
  // The reports below are skipped when this returns false, so they speak only of a picture that
  // was shown.
  if (!m_snapshot.ShowGray(m_pPicture, m_pView,
                           m_snapshot.MadeBy(ColourPictureInvocation(picture, reference))))
    return;
  if (picture == ColourTransformPicture::Saturation)
    ReportChosen(m_pView, ChosenBySaturationPicture(m_model));
  if (picture == ColourTransformPicture::Hue) ReportChosen(m_pView, ChosenByHuePicture(reference));
}

ColourView CColorDlg::Image() const {
  return ColourView(m_snapshot.red().data(), m_snapshot.green().data(), m_snapshot.blue().data(),
                    m_snapshot.xsize(), m_snapshot.ysize());
}

// Every click starts from the model of the snapshot, so that clicks do not accumulate. The planes
// are sized on the first click of a snapshot and kept: later clicks allocate nothing.
void CColorDlg::OnTransform() {
  UpdateData(true);
  if (!EnsureModel()) return;
  const ColourTransformParameters parameters{m_fLumGain, m_fSatGain, m_fHueShift};
  if (!TransformColours(m_model, parameters, m_changed, m_pOutR, m_pOutG, m_pOutB,
                        CheckedMemory())) {
    // Drops whatever was sized before the shortage; m_model stays, so the next click can try again
    // without recomputing it.
    m_changed.Free();
    for (Plane* plane : {&m_pOutR, &m_pOutG, &m_pOutB}) FreePlane(*plane);
    TellOutOfMemory();
    return;
  }
  m_snapshot.ShowColour(m_pOutR, m_pOutG, m_pOutB, m_pView,
                        m_snapshot.MadeBy(ColourTransformInvocation(parameters)));
}

// Another image taken into the snapshot needs a model of its own, computed when next needed.
bool CColorDlg::EnsureSnapshot() {
  // Asked before EnsureCurrent, which may take another image; asked afterwards, the change would
  // go unnoticed and the old model would be used with the new planes.
  const bool wasCurrent = m_snapshot.IsCurrent();
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return false;
  if (!wasCurrent) m_modelReady = false;
  return true;
}

bool CColorDlg::EnsureModel() {
  // The snapshot comes first because checking it may clear m_modelReady, which decides whether
  // ComputeModel runs.
  return EnsureSnapshot() && (m_modelReady || ComputeModel());
}

bool CColorDlg::ComputeModel() {
  m_modelReady = ComputeColourModel(Image(), m_model, CheckedMemory());
  if (!m_modelReady) {
    // A model left half built gives its memory back, and with the flag false the next request
    // computes it from the start.
    m_model.Free();
    TellOutOfMemory();
  }
  return m_modelReady;
}

void CColorDlg::TellOutOfMemory() {
  fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
}

}  // namespace quno
