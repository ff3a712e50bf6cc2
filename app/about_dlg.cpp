/*
 * Builds the About box from its resource template; the base dialog does the rest.
 */
#include "app/about_dlg.h"

#include "res/about_dlg_template.h"

namespace quno {

CAboutDlg::CAboutDlg(QWidget* parent) : fw::Dialog(res::AboutDlgTemplate(), parent) {}

}  // namespace quno
