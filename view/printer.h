// The printer of the session.
#pragma once

class QPrinter;

namespace quno {

// The printer settings shared by print, print preview and print setup for the whole session.
QPrinter& SharedPrinter();

}  // namespace quno
