// The colour transform dialog: a colour image seen through its luminance / colour-difference
// model (the primaries, the luminance, both differences, a saturation picture and a hue picture
// against a reference colour), and the image rebuilt with luminance and saturation scaled and hue
// rotated.
#pragma once

#include <QWidget>
#include <cstddef>
#include <vector>

#include "dialogs/store_snapshot.h"
#include "framework/dialog.h"

namespace quno {

// Integer planes of the model of one image: luminance, the two colour differences, saturation
// and hue.
struct ColourModelPlanes {
  std::vector<int> y, ry, by, sat, hue;

  // Sizes all five through the allocation checks (planes of the size already are left alone);
  // false when the memory cannot be had.
  bool Resize(std::size_t samples);
  void Free();
};

class CColorDlg : public fw::Dialog {
 public:
  explicit CColorDlg(QWidget* view);

  int m_nRefR = 255;
  int m_nRefG = 0;
  int m_nRefB = 0;
  float m_fLumGain = 1.0f;
  float m_fHueShift = 45.0f;
  float m_fSatGain = 1.0f;
  QWidget* m_pView;

 protected:
  void DoDataExchange(fw::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void OnPrimary(int id);
  void OnColour();
  void OnClipped(int id);
  void OnSaturation();
  void OnHue();
  void OnTransform();

  bool EnsureSnapshot();
  bool EnsureModel();
  bool ComputeModel();
  bool SizeTransformPlanes();
  void TellOutOfMemory();

  StoreSnapshot m_snapshot;
  // The gray pictures.
  Plane m_pPicture;
  // Computed once for each snapshot, so that each picture only maps planes.
  ColourModelPlanes m_model;
  bool m_modelReady = false;
  // "变换图像": kept from one click to the next, sized on the first.
  ColourModelPlanes m_changed;
  Plane m_pOutR;
  Plane m_pOutG;
  Plane m_pOutB;
};

}  // namespace quno
