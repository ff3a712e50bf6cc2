// The one table of QUNO's operations: each operation's name, where it sits in the program's menus,
// the image it takes, what it makes, and its parameters in the dialog's order, each with its name,
// type, default and range. quno-cli's options and help are read from it; a binding exposes the
// same names (with "_" for "-") and defaults as keyword arguments. The defaults are those of the
// recipes' parameter structs, which the dialogs' members start from, so that each exists once.
//
// An invocation, one operation with the values given to its parameters, is written as quno-cli's
// argument list and read back from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/planes.h"

namespace quno {

// How a parameter's value is written.
enum class ParameterType {
  Integer,  // 100, -100
  Real,     // 0.5, 1e-3: a decimal number, taken as a 32-bit float as the dialogs take it
  Choice,   // one of the parameter's choices
  Range,    // 10:100, two integers
  Point,    // 120,80, a column and a row
  Colour,   // 255,0,0, red, green and blue
  Bands,    // right,below: a list of wavelet bands, or none
  Flag,     // given or not, no value
  File,     // another image file
};

// The values a parameter is meant for, both ends included: those its kernel gives a meaning to
// (a threshold beyond 0 .. 255 keeps every sample or none, a class count beyond the regions has
// no regions to start at). For a range, a point or a colour, each of its integers. Values beyond
// are taken as the dialogs take them, so that every picture the program shows has its invocation;
// only where the program refuses too is a value refused (a class count beyond the regions found,
// a known point on column or row 0). An end that is infinite: no end.
struct ValueRange {
  double lowest;
  double highest;
  bool Contains(double value) const { return value >= lowest && value <= highest; }
};

struct Parameter {
  std::string name;  // without the leading "--"
  ParameterType type;
  // The default as written; empty: absent unless given (a flag, the Hough point, an extra file).
  std::string defaultValue;
  std::string help;
  std::vector<std::string> choices = {};  // Choice: the values, the default first; Bands: names
  bool required = false;                  // the operation cannot run without it
  std::optional<ValueRange> range = {};   // none: every value of the type means something
  // What a dialog shows for the values, where one does: for a choice a text for each, in the order
  // of the choices (its radio's text, its button's, or the group that holds its button); for a
  // flag two, without it and with it. Empty: no dialog shows them.
  std::vector<std::string> labels = {};
};

enum class ResultKind {
  Image,
  Table,  // CSV text
};

struct OperationDescription {
  std::string name;
  std::string menu;     // the program's menu the operation comes from
  std::string summary;  // one line
  std::string details;  // more lines; may be empty
  // The image it works on; none: either kind, read as gray.
  std::optional<ImageKind> input;
  ResultKind result;
  std::vector<Parameter> parameters;
  // The group of the dialog that holds its button, where a button of another operation there has
  // the same text (the compositing dialog's two "合成键"); empty elsewhere.
  std::string group = {};

  const Parameter* Find(std::string_view parameter) const;
};

// Every operation, in the order of the program's menus.
const std::vector<OperationDescription>& OperationTable();
const OperationDescription* FindOperation(std::string_view name);

// One operation and the values given to its parameters, as written ("" for a flag).
struct Invocation {
  std::string operation;
  std::map<std::string, std::string> values;
  bool operator==(const Invocation&) const = default;
};

// What a dialog showed for the invocation besides the button that ran it: the operation's group,
// then the labels of its choices and flags in the table's order, a choice not given by its
// default's. A value the table does not label has none.
std::vector<std::string> DialogLabelsOf(const Invocation& invocation);

// The invocation as quno-cli's arguments: the operation, then "--name" and the value of each
// given parameter in the table's order (a flag alone).
std::vector<std::string> ArgumentsOf(const Invocation& invocation);

// Reads such arguments back ("--name value", "--name=value"). Nothing, with the reason in
// problem, for an operation or a parameter the table does not have, a flag with a value, or a
// value missing; the values themselves are not checked.
std::optional<Invocation> InvocationOf(const std::vector<std::string>& arguments,
                                       std::string* problem = nullptr);

}  // namespace quno
