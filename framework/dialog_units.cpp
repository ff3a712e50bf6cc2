/*
 * Scales dialog-template rectangles to pixels. The constructor measures a font once, and the
 * conversions then use only the two stored base units, so a different font needs a new object.
 */
#include "framework/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace quno::fw {

namespace {

QStringList FamiliesFor(const QString& face) {
  // "宋体" (SimSun) is a Song (serif) face; the dialog shell fonts are sans.
  if (face == QStringLiteral("宋体") || face.compare("SimSun", Qt::CaseInsensitive) == 0)
    return {"SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC", "AR PL UMing CN",
            "WenQuanYi Zen Hei"};
  return {face, "Noto Sans CJK SC", "WenQuanYi Zen Hei", "DejaVu Sans"};
}

// Rounds to nearest, halves away from zero: 7 units at base 6 give (42 + 2) / 4 = 11, and -7 give
// -11. The product is taken in 64 bits so that it cannot overflow.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

}  // namespace

QFont TemplateFont(const char* face, int points) {
  QFont font;
  font.setFamilies(FamiliesFor(QString::fromUtf8(face)));
  font.setPointSize(points);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The sample has 52 letters, so width / 26 is twice the average and the halving rounds: 390
  // gives 15, then 8.
  baseX_ = (width / 26 + 1) / 2;
  baseY_ = metrics.height();
}

int DialogUnits::toPixelsX(int units) const {
  return MulDiv(units, baseX_, 4);
}
int DialogUnits::toPixelsY(int units) const {
  return MulDiv(units, baseY_, 8);
}

QRect DialogUnits::toPixels(const DialogRect& r) const {
  return QRect(toPixelsX(r.x), toPixelsY(r.y), toPixelsX(r.cx), toPixelsY(r.cy));
}

}  // namespace quno::fw
