#include "app/looks.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "res/resource.h"

namespace quno {

namespace {

struct LookStyle {
  int id;
  const char* style;  // a Qt style
  QColor window;      // frame and dialog colour
  QColor highlight;   // selection and menu highlight
  bool dark;
};

// Each look of the menu becomes a style with the frame colours its name suggests; 211 .. 214
// keep the colours of the Office 2007 look last chosen.
const LookStyle kLooks[] = {
    {res::ID_VIEW_APPLOOK_WIN_2000, "Windows", QColor(212, 208, 200), QColor(10, 36, 106), false},
    {res::ID_VIEW_APPLOOK_OFF_XP, "Fusion", QColor(246, 246, 246), QColor(182, 189, 210), false},
    {res::ID_VIEW_APPLOOK_WIN_XP, "Windows", QColor(236, 233, 216), QColor(49, 106, 197), false},
    {res::ID_VIEW_APPLOOK_OFF_2003, "Fusion", QColor(196, 218, 250), QColor(255, 192, 111), false},
    {res::ID_VIEW_APPLOOK_VS_2005, "Fusion", QColor(236, 233, 216), QColor(193, 210, 238), false},
    {res::ID_VIEW_APPLOOK_VS_2008, "Fusion", QColor(233, 236, 250), QColor(152, 181, 226), false},
    {res::ID_VIEW_APPLOOK_OFF_2007_BLUE, "Fusion", QColor(191, 219, 255), QColor(255, 213, 140),
     false},
    {res::ID_VIEW_APPLOOK_OFF_2007_BLACK, "Fusion", QColor(83, 83, 83), QColor(255, 213, 140),
     true},
    {res::ID_VIEW_APPLOOK_OFF_2007_SILVER, "Fusion", QColor(208, 212, 221), QColor(255, 213, 140),
     false},
    {res::ID_VIEW_APPLOOK_OFF_2007_AQUA, "Fusion", QColor(196, 220, 218), QColor(255, 213, 140),
     false},
    {res::ID_VIEW_APPLOOK_WINDOWS_7, "Fusion", QColor(240, 240, 240), QColor(51, 153, 255), false},
};

const LookStyle* Find(int id) {
  for (const LookStyle& look : kLooks)
    if (look.id == id) return &look;
  return nullptr;
}

// Sets a colour for enabled controls, in the active and the inactive window alike.
void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
  palette.setColor(QPalette::Active, role, color);
  palette.setColor(QPalette::Inactive, role, color);
}

QPalette PaletteOf(const LookStyle& look) {
  QPalette palette(look.window);
  const QColor text = look.dark ? QColor(240, 240, 240) : QColor(0, 0, 0);
  SetEnabledColor(palette, QPalette::WindowText, text);
  SetEnabledColor(palette, QPalette::ButtonText, text);
  SetEnabledColor(palette, QPalette::Text, QColor(0, 0, 0));
  SetEnabledColor(palette, QPalette::Base, QColor(255, 255, 255));
  SetEnabledColor(palette, QPalette::Highlight, look.highlight);
  SetEnabledColor(palette, QPalette::HighlightedText, QColor(0, 0, 0));
  // Disabled controls as on Windows: gray text, and edits on the frame colour instead of white.
  const QColor grayText = look.dark ? QColor(150, 150, 150) : QColor(109, 109, 109);
  for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(QPalette::Disabled, role, grayText);
  palette.setColor(QPalette::Disabled, QPalette::Base, look.window);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, look.window.darker(120));
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, grayText);
  return palette;
}

}  // namespace

bool IsLook(int id) {
  return id >= res::ID_VIEW_APPLOOK_WIN_2000 && id <= res::ID_VIEW_APPLOOK_WINDOWS_7;
}

void ApplyLook(int id) {
  // 211 .. 214 are Office 2007 looks without a style of their own: the blue one stands in.
  const LookStyle* look = Find(id);
  if (!look && IsLook(id)) look = Find(res::ID_VIEW_APPLOOK_OFF_2007_BLUE);
  if (!look) return;
  if (QStyle* style = QStyleFactory::create(QString::fromLatin1(look->style)))
    QApplication::setStyle(style);
  QApplication::setPalette(PaletteOf(*look));
}

}  // namespace quno
