// What an operation of quno-cli is: its description in the operations' table (its name, menu,
// image, result and options with their defaults) and the function that runs it on one input.
// The functions are paired with the table in operation_table.cpp.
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
#include "operations/parameters.h"

namespace quno::cli {

// Options are the parameters of the operations' table (operations/parameters.h).
using OptionDefinition = Parameter;
using ValueKind = ParameterType;
using OutputKind = ResultKind;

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
  // Whether the operation has the option at all.
  bool Defines(const std::string& name) const;
  int Integer(const std::string& name) const;
  float Real(const std::string& name) const;
  std::string Choice(const std::string& name) const;
  // The position of the chosen value among the option's choices.
  int ChoiceIndex(const std::string& name) const;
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
  std::string menu;                // the program's menu the operation comes from
  std::string summary;             // one line
  std::string details;             // more lines for OPERATION --help; may be empty
  std::optional<ImageKind> input;  // none: either kind, read as gray
  OutputKind output;
  std::vector<OptionDefinition> options;
  Product (*run)(const Source& source, const Arguments& arguments);
};

const std::vector<Operation>& Operations();
const Operation* FindCliOperation(const std::string& name);

// Products of the operations' results.
Product GrayProduct(const Source& source, const Plane& gray);
Product ColourProduct(const Source& source, const Plane& red, const Plane& green,
                      const Plane& blue);
Product TableProduct(std::string table);

}  // namespace quno::cli
