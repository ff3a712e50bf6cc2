#include "dialogs/color_dlg.h"

#include <QString>
#include <algorithm>

#include "dialogs/checked_memory.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "res/color_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

namespace {

// The buttons that show one plane of the dialog's copy of the image as a gray picture.
struct PrimaryPicture {
  int id;
  const Plane& (StoreSnapshot::*plane)() const;
};

constexpr PrimaryPicture kPrimaryPictures[] = {
    {IDC_COLOR_RED, &StoreSnapshot::red},
    {IDC_COLOR_GREEN, &StoreSnapshot::green},
    {IDC_COLOR_BLUE, &StoreSnapshot::blue},
};

// The buttons that show a plane of the model clipped to 0 .. 255 (negative differences black).
struct ClippedButton {
  int id;
  const IntPlane ColourModel::*plane;
};

constexpr ClippedButton kClippedButtons[] = {
    {IDC_COLOR_LUMINANCE, &ColourModel::y},
    {IDC_COLOR_RED_DIFF, &ColourModel::ry},
    {IDC_COLOR_BLUE_DIFF, &ColourModel::by},
};

void FreePlane(Plane& plane) {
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
  dx.text(IDC_COLOR_HUE_SHIFT, m_fHueShift);
  dx.text(IDC_COLOR_SAT_GAIN, m_fSatGain);
  dx.text(IDC_COLOR_LUM_GAIN, m_fLumGain);
}

bool CColorDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  if (m_snapshot.Take(GetSafeHwnd())) ComputeModel();
  return true;
}

void CColorDlg::OnDestroy() {
  m_snapshot.Release();
  m_model.Free();
  m_modelReady = false;
  m_changed.Free();
  for (Plane* plane : {&m_pOutR, &m_pOutG, &m_pOutB}) FreePlane(*plane);
}

void CColorDlg::OnPrimary(int id) {
  if (!EnsureSnapshot()) return;
  for (const PrimaryPicture& picture : kPrimaryPictures)
    if (picture.id == id) m_snapshot.ShowGray((m_snapshot.*picture.plane)(), m_pView);
}

void CColorDlg::OnColour() {
  if (!EnsureSnapshot()) return;
  m_snapshot.ShowColour(m_snapshot.red(), m_snapshot.green(), m_snapshot.blue(), m_pView);
}

void CColorDlg::OnClipped(int id) {
  if (!EnsureModel()) return;
  for (const ClippedButton& picture : kClippedButtons) {
    if (picture.id != id) continue;
    ClippedPicture(m_model, m_model.*picture.plane, m_pPicture.data());
    m_snapshot.ShowGray(m_pPicture, m_pView);
  }
}

void CColorDlg::OnSaturation() {
  if (!EnsureModel()) return;
  SaturationPicture(m_model, m_pPicture.data());
  m_snapshot.ShowGray(m_pPicture, m_pView);
}

void CColorDlg::OnHue() {
  // A refused text has already been told; the picture is drawn with the members as they now are.
  UpdateData(true);
  if (!EnsureModel()) return;
  HuePicture(m_model, m_nRefR, m_nRefG, m_nRefB, m_pPicture.data());
  m_snapshot.ShowGray(m_pPicture, m_pView);
}

// Every click starts from the model of the snapshot, so that clicks do not accumulate. The planes
// are sized on the first click of a snapshot and kept: later clicks allocate nothing.
void CColorDlg::OnTransform() {
  UpdateData(true);
  if (!EnsureModel()) return;
  const ColourTransformParameters parameters{m_fLumGain, m_fSatGain, m_fHueShift};
  if (!TransformColours(m_model, parameters, m_changed, m_pOutR, m_pOutG, m_pOutB,
                        CheckedMemory())) {
    m_changed.Free();
    for (Plane* plane : {&m_pOutR, &m_pOutG, &m_pOutB}) FreePlane(*plane);
    TellOutOfMemory();
    return;
  }
  m_snapshot.ShowColour(m_pOutR, m_pOutG, m_pOutB, m_pView);
}

// Another image taken into the snapshot needs a model of its own, computed when next needed.
bool CColorDlg::EnsureSnapshot() {
  const bool wasCurrent = m_snapshot.IsCurrent();
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return false;
  if (!wasCurrent) m_modelReady = false;
  return true;
}

bool CColorDlg::EnsureModel() {
  return EnsureSnapshot() && (m_modelReady || ComputeModel());
}

bool CColorDlg::ComputeModel() {
  m_modelReady = ComputeColourModel(
      ColourView(m_snapshot.red().data(), m_snapshot.green().data(), m_snapshot.blue().data(),
                 m_snapshot.xsize(), m_snapshot.ysize()),
      m_model, CheckedMemory());
  if (!m_modelReady) {
    m_model.Free();
    TellOutOfMemory();
  }
  return m_modelReady;
}

void CColorDlg::TellOutOfMemory() {
  fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
}

}  // namespace quno
