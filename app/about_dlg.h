// The About box: the program's name and version, from its template.
#pragma once

#include "framework/dialog.h"

namespace quno {

class CAboutDlg : public fw::Dialog {
 public:
  explicit CAboutDlg(QWidget* parent);
};

}  // namespace quno
