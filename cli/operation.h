// What an operation of quno-cli is: its name, where it sits in the program's menus, the image it
// takes, what it produces, its options with their defaults, and the function that runs it on one
// input. The table of all operations is in operation_table.cpp.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "imagestore/bmp_codec.h"
#include "imagestore/image_planes.h"

namespace quno::cli {

// How an option's value is written.
enum class ValueKind {
  Integer,  // 100, -100
  Real,     // 0.5, 1e-3: a decimal number, taken as a 32-bit float as the dialogs take it
  Choice,   // one of the option's choices
  Range,    // 10:100, two integers
  Point,    // 120,80, a column and a row
  Colour,   // 255,0,0, red, green and blue
  Bands,    // right,below: a list of wavelet bands, or none
  Flag,     // given or not, no value
  File,     // another image file
};

struct OptionDefinition {
  std::string name;  // without the leading "--"
  ValueKind kind;
  // The program's default; empty: the option is absent unless given (a flag, the Hough point,
  // an extra file). required: the operation cannot run without it.
  std::string defaultValue;
  std::string help;
  std::vector<std::string> choices = {};  // Choice: the values; Bands: the band names
  bool required = false;
};

enum class InputKind {
  Gray,          // an 8-bit gray image
  Colour,        // a 24-bit colour image
  GrayOrColour,  // either
};

enum class OutputKind {
  Image,
  Table,  // CSV text
};

// An input that cannot be worked on, or an operation that cannot run on it: said to the user with
// the input's name. The text is UTF-8.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const QString& reason) : std::runtime_error(reason.toStdString()) {}
  QString reason() const { return QString::fromStdString(what()); }
};

// The option values of one command line, checked when it was read.
class Arguments {
 public:
  Arguments() = default;
  Arguments(const std::vector<OptionDefinition>* definitions,
            std::map<std::string, std::string> given);

  bool Has(const std::string& name) const;
  int Integer(const std::string& name) const;
  float Real(const std::string& name) const;
  std::string Choice(const std::string& name) const;
  std::pair<int, int> Range(const std::string& name) const;
  std::pair<int, int> Point(const std::string& name) const;
  std::vector<int> Colour(const std::string& name) const;
  std::vector<std::string> Bands(const std::string& name) const;
  QString File(const std::string& name) const;

  // The images named by File options, read once before the inputs are worked on.
  void SetImage(const std::string& name, bmp::Image image);
  const bmp::Image& Image(const std::string& name) const;

 private:
  std::string Value(const std::string& name) const;

  const std::vector<OptionDefinition>* definitions_ = nullptr;
  std::map<std::string, std::string> given_;
  std::map<std::string, bmp::Image> images_;
};

// One input as an operation works on it, with its planes read by the store's rules.
struct Source {
  QString path;
  const bmp::Image& image;
  int xsize;
  int ysize;
  Plane gray;           // operations on gray images (and GrayOrColour)
  ColourPlanes colour;  // operations on colour images
};

// What an operation made of one input.
struct Product {
  std::optional<bmp::Image> image;  // OutputKind::Image
  std::string table;                // OutputKind::Table
  QString standardOutput;           // a line for standard output (Otsu's threshold)
  QString warning;                  // a line for standard error; the result is still written
};

struct Operation {
  std::string name;
  std::string menu;     // the program's menu the operation comes from
  std::string summary;  // one line
  std::string details;  // more lines for OPERATION --help; may be empty
  InputKind input;
  OutputKind output;
  std::vector<OptionDefinition> options;
  Product (*run)(const Source& source, const Arguments& arguments);
};

const std::vector<Operation>& Operations();
const Operation* FindOperation(const std::string& name);

// Products of the operations' results.
Product GrayProduct(const Source& source, const Plane& gray);
Product ColourProduct(const Source& source, const Plane& red, const Plane& green,
                      const Plane& blue);
Product TableProduct(std::string table);

}  // namespace quno::cli
