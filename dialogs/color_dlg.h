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
#include "operations/colour.h"

namespace quno {

class CColorDlg : public fw::Dialog {
 public:
  explicit CColorDlg(QWidget* view);

  int m_nRefR = HueReference{}.red;
  int m_nRefG = HueReference{}.green;
  int m_nRefB = HueReference{}.blue;
  float m_fLumGain = ColourTransformParameters{}.luminanceGain;
  float m_fHueShift = ColourTransformParameters{}.hueShift;
  float m_fSatGain = ColourTransformParameters{}.saturationGain;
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
  void ShowPicture(ColourTransformPicture picture);
  ColourView Image() const;

  bool EnsureSnapshot();
  bool EnsureModel();
  bool ComputeModel();
  void TellOutOfMemory();

  StoreSnapshot m_snapshot;
  // The gray pictures.
  Plane m_pPicture;
  // Computed once for each snapshot, so that each picture only maps planes.
  ColourModel m_model;
  bool m_modelReady = false;
  // "变换图像": kept from one click to the next, sized on the first.
  ColourModel m_changed;
  Plane m_pOutR;
  Plane m_pOutG;
  Plane m_pOutB;
};

}  // namespace quno
