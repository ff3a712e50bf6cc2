#include "dialogs/color_dlg.h"

#include <QString>
#include <algorithm>

#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imaging/colour_transform.h"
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
struct ClippedPicture {
  int id;
  std::vector<int> ColourModelPlanes::*plane;
};

constexpr ClippedPicture kClippedPictures[] = {
    {IDC_COLOR_LUMINANCE, &ColourModelPlanes::y},
    {IDC_COLOR_RED_DIFF, &ColourModelPlanes::ry},
    {IDC_COLOR_BLUE_DIFF, &ColourModelPlanes::by},
};

// A plane that has the size already is left as it is: nothing is allocated, no page is touched.
template <class Sample>
bool SizePlane(std::vector<Sample>& plane, std::size_t samples) {
  return plane.size() == samples || TryResize(plane, samples);
}

void FreePlane(Plane& plane) {
  Plane().swap(plane);
}

}  // namespace

bool ColourModelPlanes::Resize(std::size_t samples) {
  for (std::vector<int>* plane : {&y, &ry, &by, &sat, &hue})
    if (!SizePlane(*plane, samples)) return false;
  return true;
}

void ColourModelPlanes::Free() {
  for (std::vector<int>* plane : {&y, &ry, &by, &sat, &hue}) std::vector<int>().swap(*plane);
}

CColorDlg::CColorDlg(QWidget* view)
    : fw::Dialog(ColorDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Colour, kNotAColourImage, {&m_pPicture}) {
  for (const PrimaryPicture& picture : kPrimaryPictures) {
    const int id = picture.id;
    commands().on(id, [this, id] { OnPrimary(id); });
  }
  commands().on(IDC_COLOR_RGB, [this] { OnColour(); });
  for (const ClippedPicture& picture : kClippedPictures) {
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
  for (const ClippedPicture& picture : kClippedPictures) {
    if (picture.id != id) continue;
    ClipToByte((m_model.*picture.plane).data(), m_pPicture.data(), m_snapshot.xsize(),
               m_snapshot.ysize());
    m_snapshot.ShowGray(m_pPicture, m_pView);
  }
}

// A saturation that is the same everywhere has no range to stretch: the picture is black.
void CColorDlg::OnSaturation() {
  if (!EnsureModel()) return;
  if (SaturationImage(m_model.sat.data(), m_pPicture.data(), m_snapshot.xsize(),
                      m_snapshot.ysize()) != 0)
    std::fill(m_pPicture.begin(), m_pPicture.end(), 0);
  m_snapshot.ShowGray(m_pPicture, m_pView);
}

void CColorDlg::OnHue() {
  // A refused text has already been told; the picture is drawn with the members as they now are.
  UpdateData(true);
  if (!EnsureModel()) return;
  // The reference components count by their low eight bits: 300 acts as 44.
  const double referenceHue =
      ReferenceHue(static_cast<unsigned char>(m_nRefR), static_cast<unsigned char>(m_nRefG),
                   static_cast<unsigned char>(m_nRefB));
  HueDistanceImage(m_model.sat.data(), m_model.hue.data(), m_pPicture.data(), m_snapshot.xsize(),
                   m_snapshot.ysize(), referenceHue);
  m_snapshot.ShowGray(m_pPicture, m_pView);
}

// Every click starts from the model of the snapshot, so that clicks do not accumulate.
void CColorDlg::OnTransform() {
  UpdateData(true);
  if (!EnsureModel() || !SizeTransformPlanes()) return;
  const int xsize = m_snapshot.xsize();
  const int ysize = m_snapshot.ysize();
  ModifyLumSatHue(m_model.y.data(), m_model.sat.data(), m_model.hue.data(), m_changed.y.data(),
                  m_changed.sat.data(), m_changed.hue.data(), xsize, ysize, m_fLumGain, m_fSatGain,
                  m_fHueShift);
  HueToColorDifference(m_changed.sat.data(), m_changed.hue.data(), m_changed.ry.data(),
                       m_changed.by.data(), xsize, ysize);
  ColorDifferenceToRGB(m_changed.y.data(), m_changed.ry.data(), m_changed.by.data(), m_pOutR.data(),
                       m_pOutG.data(), m_pOutB.data(), xsize, ysize);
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
  m_modelReady = m_model.Resize(m_snapshot.samples());
  if (!m_modelReady) {
    m_model.Free();
    TellOutOfMemory();
    return false;
  }
  const int xsize = m_snapshot.xsize();
  const int ysize = m_snapshot.ysize();
  ColorDifference(m_snapshot.red().data(), m_snapshot.green().data(), m_snapshot.blue().data(),
                  m_model.y.data(), m_model.ry.data(), m_model.by.data(), xsize, ysize);
  SaturationHue(m_model.ry.data(), m_model.by.data(), m_model.sat.data(), m_model.hue.data(), xsize,
                ysize);
  return true;
}

// Sized on the first click of a snapshot and kept: later clicks allocate nothing and touch no
// fresh pages.
bool CColorDlg::SizeTransformPlanes() {
  const std::size_t samples = m_snapshot.samples();
  if (m_changed.Resize(samples) && SizePlane(m_pOutR, samples) && SizePlane(m_pOutG, samples) &&
      SizePlane(m_pOutB, samples))
    return true;
  m_changed.Free();
  for (Plane* plane : {&m_pOutR, &m_pOutG, &m_pOutB}) FreePlane(*plane);
  TellOutOfMemory();
  return false;
}

void CColorDlg::TellOutOfMemory() {
  fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
}

}  // namespace quno
