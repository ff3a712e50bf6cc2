// Geometric transforms of the gray image as it was when the dialog opened: three scalings side by
// side (nearest neighbour, bilinear and the wrong, forward-mapped one), shift, rotation, affine and
// perspective mapping, all with one set of parameters; "原图像" reads the image file again.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"
#include "operations/geometric.h"

namespace quno {

class CDistortionDlg : public fw::Dialog {
 public:
  explicit CDistortionDlg(QWidget* view);

  // The members of GeometricParameters, from its defaults.
  float m_fScreen = GeometricParameters{}.screen;
  float m_fViewpoint = GeometricParameters{}.viewpoint;
  float m_fMagX = GeometricParameters{}.magX;
  float m_fMagY = GeometricParameters{}.magY;
  float m_fShiftX = GeometricParameters{}.shiftX;
  float m_fShiftY = GeometricParameters{}.shiftY;
  float m_fShiftZ = GeometricParameters{}.shiftZ;
  float m_fRotX = GeometricParameters{}.rotX;
  float m_fRotY = GeometricParameters{}.rotY;
  float m_fRotZ = GeometricParameters{}.rotZ;
  QWidget* m_pView;
  // The file of the image the dialog opened on, read again by "原图像".
  QString m_strFileName;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnMapping(int id, GeometricOperation operation);
  void RunMapping(GeometricOperation operation);
  GeometricParameters Parameters() const;
  void OnOriginal();

  Plane m_pOutput;
  StoreSnapshot m_snapshot;
};

}  // namespace quno
