// Tables written as CSV: a header line, then one line per row, fields separated by commas.
// Numbers are written in the C locale; 32-bit floats in the shortest form that reads back as the
// same float, so that a table holds exactly the values the program computed.
#pragma once

#include <string>
#include <vector>

namespace quno {

std::string Cell(int value);
std::string Cell(float value);
std::string Cell(double value);

class TableText {
 public:
  explicit TableText(const std::vector<std::string>& header);
  void AddRow(const std::vector<std::string>& fields);
  const std::string& text() const { return text_; }

 private:
  void AddLine(const std::vector<std::string>& fields);
  std::string text_;
};

}  // namespace quno
