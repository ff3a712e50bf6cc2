#include "dialogs/synth_dlg.h"

#include <utility>

#include "dialogs/origin_report.h"
#include "framework/invalidate.h"
#include "framework/message_box.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/invocations.h"
#include "res/refusals.h"
#include "res/synth_dlg_template.h"

namespace quno {

using namespace res;

namespace {

ColourView ViewOf(const StoreSnapshot& planes) {
  return ColourView(planes.red().data(), planes.green().data(), planes.blue().data(),
                    planes.xsize(), planes.ysize());
}

StoreSnapshot ColourSnapshot() {
  // The dialog never takes the store's image on its own, so the snapshot's refusal is never said.
  return StoreSnapshot(ImageKind::Colour, kLoadAColourImage);
}

}  // namespace

CSynthDlg::CSynthDlg(QWidget* view, FitToImage fitToImage)
    : fw::Dialog(SynthDlgTemplate(), view),
      m_pView(view),
      m_fitToImage(std::move(fitToImage)),
      m_fore{ColourSnapshot(), {}, false},
      m_back{ColourSnapshot(), {}, false} {
  commands().on(IDC_SYNTH_LOAD_FORE, [this] { OnLoad(Role::Foreground); });
  commands().on(IDC_SYNTH_LOAD_BACK, [this] { OnLoad(Role::Background); });
  commands().on(IDC_SYNTH_SHOW_FORE, [this] { OnShowAgain(Role::Foreground); });
  commands().on(IDC_SYNTH_SHOW_BACK, [this] { OnShowAgain(Role::Background); });
  commands().on(IDC_SYNTH_HARD_KEY, [this] { OnKey(KeyKind::Hard); });
  commands().on(IDC_SYNTH_SOFT_KEY, [this] { OnKey(KeyKind::Soft); });
  commands().on(IDC_SYNTH_HARD_COMPOSITE, [this] { OnComposite(KeyKind::Hard, false); });
  commands().on(IDC_SYNTH_SOFT_COMPOSITE, [this] { OnComposite(KeyKind::Soft, false); });
  commands().on(IDC_SYNTH_SOFT_NO_BORDER, [this] { OnComposite(KeyKind::Soft, true); });
}

void CSynthDlg::DoDataExchange(fw::DataExchange& dx) {
  dx.radio(IDC_SYNTH_SHOW_FORE, m_nShow);
  dx.text(IDC_SYNTH_HARD_THRESHOLD, m_nKeyThreshold);
  dx.text(IDC_SYNTH_SOFT_MIN, m_nSoftMin);
  dx.text(IDC_SYNTH_SOFT_MAX, m_nSoftMax);
}

void CSynthDlg::OnDestroy() {
  for (SourceImage* image : {&m_fore, &m_back}) {
    image->planes.Release();
    image->loaded = false;
  }
  for (KeyPlane* key : {&m_hardKey, &m_softKey}) {
    Plane().swap(key->plane);
    key->current = false;
  }
}

// ---- Loading and showing the two images ---------------------------------------------------

void CSynthDlg::OnLoad(Role role) {
  // Cancelled, or a file the store could not read (it has said why): nothing changes.
  if (!Load_imagefile_bmp()) return;
  ShowStoreImage();
  if (GetImageType() != kColourImageType) {
    fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kLoadAColourImage));
    return;
  }
  if (!ReadImage(role, /*keepKeyOfSameSize=*/false)) return;
  SourceImage& image = Image(role);
  image.file = ImageFileName();
  image.loaded = true;
  ReportOrigin(image.planes.Itself());
  // Checks the image's radio and puts the members back into the edits.
  m_nShow = role == Role::Foreground ? 0 : 1;
  UpdateData(false);
  EnableDlgItem(role == Role::Foreground ? IDC_SYNTH_SHOW_FORE : IDC_SYNTH_SHOW_BACK, true);
  if (m_fore.loaded && m_back.loaded) {
    EnableDlgItem(IDC_SYNTH_HARD_KEY, true);
    EnableDlgItem(IDC_SYNTH_SOFT_KEY, true);
  }
}

void CSynthDlg::OnShowAgain(Role role) {
  SourceImage& image = Image(role);
  if (!image.loaded) return;
  // A file that can no longer be read leaves everything as it was; the store has said why.
  if (!Load_original_image(image.file)) return;
  ShowStoreImage();
  if (ReadImage(role, /*keepKeyOfSameSize=*/true)) ReportOrigin(image.planes.Itself());
}

void CSynthDlg::ShowStoreImage() {
  if (m_fitToImage) m_fitToImage(GetXSize(), GetYSize());
  fw::InvalidateWindow(m_pView);
}

// Reads the store's image as the planes of role. Its key plane is made afresh, empty, at the new
// size, unless keepKeyOfSameSize and the size is the one it had. Short of memory the user is told
// and nothing changes.
bool CSynthDlg::ReadImage(Role role, bool keepKeyOfSameSize) {
  StoreSnapshot incoming = ColourSnapshot();
  if (!incoming.Take(GetSafeHwnd())) return false;
  SourceImage& image = Image(role);
  KeyPlane& key = KeyAllocatedWith(role);
  const bool sameSize = image.loaded && incoming.xsize() == image.planes.xsize() &&
                        incoming.ysize() == image.planes.ysize();
  if (!keepKeyOfSameSize || !sameSize) {
    Plane fresh;
    if (!TryResizePlane(fresh, incoming.xsize(), incoming.ysize())) {
      fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
      return false;
    }
    key.plane.swap(fresh);
    key.current = false;
  }
  image.planes = std::move(incoming);
  // Both keys are made from the foreground: read anew, it may no longer be the one they show.
  if (role == Role::Foreground) {
    m_hardKey.current = false;
    m_softKey.current = false;
  }
  return true;
}

// ---- Keys and composites ------------------------------------------------------------------

bool CSynthDlg::SameSizes() const {
  return m_fore.planes.xsize() == m_back.planes.xsize() &&
         m_fore.planes.ysize() == m_back.planes.ysize();
}

// Both images there and of one size, and the store holding one of them, so that a result put into
// it has its size. False, the user told why, otherwise.
bool CSynthDlg::ReadyToComposite() {
  if (!m_fore.loaded || !m_back.loaded) return false;
  if (SameSizes() && !m_fore.planes.IsCurrent() && !m_back.planes.IsCurrent()) {
    // A load refused since left an image of its own in the store: the foreground, shown again,
    // takes its place. Its file may have changed size meanwhile.
    OnShowAgain(Role::Foreground);
    if (!m_fore.planes.IsCurrent()) return false;  // unreadable or short of memory: told
  }
  if (SameSizes()) return true;
  fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kLoadTwoImagesOfOneSize));
  return false;
}

StoreSnapshot& CSynthDlg::ShownImage() {
  return m_fore.planes.IsCurrent() ? m_fore.planes : m_back.planes;
}

// Computes a key of the foreground with the thresholds last read from the edits.
void CSynthDlg::ComputeKey(KeyKind kind) {
  KeyPlane& key = Key(kind);
  key.thresholds = {m_nKeyThreshold, m_nSoftMin, m_nSoftMax};
  quno::ComputeKey(ViewOf(m_fore.planes), kind, key.thresholds, key.plane.data());
  key.current = true;
}

void CSynthDlg::OnKey(KeyKind kind) {
  // A refused text has already been told; the key is computed with the members as they now are.
  UpdateData(true);
  if (!ReadyToComposite()) return;
  ComputeKey(kind);
  if (kind == KeyKind::Hard) {
    EnableDlgItem(IDC_SYNTH_HARD_COMPOSITE, true);
  } else {
    EnableDlgItem(IDC_SYNTH_SOFT_COMPOSITE, true);
    EnableDlgItem(IDC_SYNTH_SOFT_NO_BORDER, true);
  }
  // Of the foreground, whichever of the two images is shown.
  ShownImage().ShowGray(Key(kind).plane, m_pView,
                        m_fore.planes.MadeBy(KeyInvocation(kind, Key(kind).thresholds)));
}

void CSynthDlg::OnComposite(KeyKind kind, bool withoutBorder) {
  if (!ReadyToComposite()) return;
  const StoreSnapshot& fore = m_fore.planes;
  const StoreSnapshot& back = m_back.planes;
  Plane red;
  Plane green;
  Plane blue;
  for (Plane* plane : {&red, &green, &blue}) {
    if (!TryResizePlane(*plane, fore.xsize(), fore.ysize())) {
      fw::MessageBox(GetSafeHwnd(), QString::fromUtf8(kOutOfMemoryText));
      return;
    }
  }
  // A key plane made afresh by a load since, or holding the key of an earlier foreground, is
  // computed again: a composite never shows a stale or an empty key.
  KeyPlane& key = Key(kind);
  if (!key.current) ComputeKey(kind);
  CompositeByKey(ViewOf(fore), ViewOf(back), key.plane.data(), withoutBorder, red.data(),
                 green.data(), blue.data());
  // The background is the file it was loaded from, named by its path; its image as read is kept
  // with the step.
  ImageOrigin origin = fore.MadeBy(
      CompositeInvocation(m_back.file.toStdString(), kind, withoutBorder, key.thresholds));
  origin.files["background"] = back.image();
  ShownImage().ShowColour(red, green, blue, m_pView, std::move(origin));
}

}  // namespace quno
