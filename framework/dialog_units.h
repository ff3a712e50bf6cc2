// Dialog templates measured on this system: the template fonts mapped to installed ones, and
// dialog units turned into pixels.
#pragma once

#include <QFont>
#include <QRect>

#include "framework/dialog_template.h"

namespace quno::fw {

// The font a template names, mapped to what is installed: the Windows faces of the templates do not
// exist here, so each maps to a list of CJK-capable families.
QFont TemplateFont(const char* face, int points);

// Dialog units to pixels with the base units of the dialog font: horizontally a quarter of the
// average width of the Latin letters, vertically an eighth of the font height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int toPixelsX(int units) const;
  int toPixelsY(int units) const;
  QRect toPixels(const DialogRect& r) const;

 private:
  int baseX_;
  int baseY_;
};

}  // namespace quno::fw
