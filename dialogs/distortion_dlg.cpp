#include "dialogs/distortion_dlg.h"

#include "dialogs/origin_report.h"
#include "framework/invalidate.h"
#include "imagestore/imagestore.h"
#include "operations/invocations.h"
#include "res/distortion_dlg_template.h"
#include "res/refusals.h"

namespace quno {

using namespace res;

CDistortionDlg::CDistortionDlg(QWidget* view)
    : fw::Dialog(DistortionDlgTemplate(), view),
      m_pView(view),
      m_snapshot(ImageKind::Gray, kNotAGrayImage, {&m_pOutput}) {
  OnMapping(IDC_GEO_NEAREST, GeometricOperation::ScaleNearest);
  OnMapping(IDC_GEO_LINEAR, GeometricOperation::ScaleLinear);
  OnMapping(IDC_GEO_FORWARD, GeometricOperation::ScaleForward);
  OnMapping(IDC_GEO_TRANSLATE, GeometricOperation::Translate);
  OnMapping(IDC_GEO_ROTATE, GeometricOperation::Rotate);
  OnMapping(IDC_GEO_AFFINE, GeometricOperation::Affine);
  OnMapping(IDC_GEO_PERSPECTIVE, GeometricOperation::Perspective);
  commands().on(IDC_GEO_ORIGINAL, [this] { OnOriginal(); });
}

void CDistortionDlg::DoDataExchange(fw::DataExchange& dx) {
  // This order decides which members a refused text leaves as they were.
  dx.text(IDC_GEO_SCREEN, m_fScreen);
  dx.text(IDC_GEO_VIEWPOINT, m_fViewpoint);
  dx.text(IDC_GEO_MAG_X, m_fMagX);
  dx.text(IDC_GEO_MAG_Y, m_fMagY);
  dx.text(IDC_GEO_SHIFT_X, m_fShiftX);
  dx.text(IDC_GEO_SHIFT_Y, m_fShiftY);
  dx.text(IDC_GEO_SHIFT_Z, m_fShiftZ);
  dx.text(IDC_GEO_ROT_X, m_fRotX);
  dx.text(IDC_GEO_ROT_Y, m_fRotY);
  dx.text(IDC_GEO_ROT_Z, m_fRotZ);
}

bool CDistortionDlg::OnInitDialog() {
  fw::Dialog::OnInitDialog();
  m_snapshot.Take(GetSafeHwnd());
  // The whole path, however long: a path cut short would read another file or none.
  m_strFileName = ImageFileName();
  return true;
}

void CDistortionDlg::OnDestroy() {
  m_snapshot.Release();
}

void CDistortionDlg::OnMapping(int id, GeometricOperation operation) {
  commands().on(id, [this, operation] { RunMapping(operation); });
}

GeometricParameters CDistortionDlg::Parameters() const {
  return {m_fScreen, m_fViewpoint, m_fMagX, m_fMagY, m_fShiftX,
          m_fShiftY, m_fShiftZ,    m_fRotX, m_fRotY, m_fRotZ};
}

// Every run starts from the snapshot, never from a result, so results do not accumulate. The
// operations write every output sample.
void CDistortionDlg::RunMapping(GeometricOperation operation) {
  // A refused text has already been told; the run goes on with the members as they now are.
  UpdateData(true);
  if (!m_snapshot.EnsureCurrent(GetSafeHwnd())) return;
  const GeometricParameters parameters = Parameters();
  Transform(PlaneView(m_snapshot.gray(), m_snapshot.xsize(), m_snapshot.ysize()), operation,
            parameters, m_pOutput.data());
  m_snapshot.ShowGray(m_pOutput, m_pView,
                      m_snapshot.MadeBy(GeometricInvocation(operation, parameters)));
}

// Shows the file's image again and makes it the image the operations start from; the edits are not
// read. The reload is another image in the store, so EnsureCurrent takes it as the snapshot, with
// the result plane, at whatever size the file has now (or says so when it is no longer gray).
void CDistortionDlg::OnOriginal() {
  // A file that cannot be read any more has been told by the store, which keeps what it shows.
  if (!Load_original_image(m_strFileName)) return;
  fw::InvalidateWindow(m_pView);
  // The file's image as it is shown now.
  if (m_snapshot.EnsureCurrent(GetSafeHwnd())) ReportOrigin(m_snapshot.Itself());
}

}  // namespace quno
