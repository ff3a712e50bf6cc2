// Geometric transforms of the gray image as it was when the dialog opened: three scalings side by
// side (nearest neighbour, bilinear and the wrong, forward-mapped one), shift, rotation, affine and
// perspective mapping, all with one set of parameters; "原图像" reads the image file again.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"

namespace quno {

class CDistortionDlg : public fw::Dialog {
 public:
  explicit CDistortionDlg(QWidget* view);

  float m_fScreen = 10.0f;     // screen distance, in half image widths
  float m_fViewpoint = 50.0f;  // viewpoint distance, in half image widths
  float m_fMagX = 1.2f;
  float m_fMagY = 1.2f;
  float m_fShiftX = 1.0f;
  float m_fShiftY = 1.0f;
  float m_fShiftZ = 1.0f;
  float m_fRotX = 10.0f;  // degrees
  float m_fRotY = 10.0f;
  float m_fRotZ = 10.0f;
  QWidget* m_pView;
  // The file of the image the dialog opened on, read again by "原图像".
  QString m_strFileName;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  // One operation of the dialog on a plane of xsize * ysize samples, with the members as they are
  // when it runs.
  using Mapping =
      std::function<void(const unsigned char* in, unsigned char* out, int xsize, int ysize)>;
  void OnMapping(int id, Mapping mapping);
  void RunMapping(const Mapping& mapping);
  void OnOriginal();

  Plane m_pOutput;
  StoreSnapshot m_snapshot;
};

}  // namespace quno
