/*
 * Builds CSV text in memory: Cell turns numbers into fields, and the header and later rows are
 * appended to one string.
 */
#include "operations/table_text.h"

#include <charconv>

namespace quno {

namespace {

template <class Number>
std::string Shortest(Number value) {
  // Shortest form of a double needs at most 24 characters, so the conversion cannot run out of
  // room.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string Cell(int value) {
  return Shortest(value);
}
// Not widened to double, which would turn 0.1f from 0.1 into 0.10000000149011612.
std::string Cell(float value) {
  return Shortest(value);
}
std::string Cell(double value) {
  return Shortest(value);
}

TableText::TableText(const std::vector<std::string>& header) {
  AddLine(header);
}

void TableText::AddRow(const std::vector<std::string>& fields) {
  AddLine(fields);
}

void TableText::AddLine(const std::vector<std::string>& fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) text_ += ',';
    text_ += field;
    first = false;
  }
  text_ += '\n';
}

}  // namespace quno
