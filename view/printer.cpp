/*
 * Creates one high-resolution printer at the first call and reuses it.
 */
#include "view/printer.h"

#include <QPrinter>

namespace quno {

QPrinter& SharedPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

}  // namespace quno
