/*
 * Looks up the option values of one run and wraps result planes or a table in a Product. The
 * getters for numbers, points, colours and bands go through Value, which takes the given text or
 * else the default, and parse that text anew at each call. Text that does not parse gives zeros or
 * an empty list instead of an error, so bad values have to be caught before these getters run.
 */
#include "cli/operation.h"

#include "cli/option_values.h"

namespace quno::cli {

// Keeps only the pointer to the definitions, so they must outlive this object. Null is allowed and
// means that no option is defined.
Arguments::Arguments(const std::vector<OptionDefinition>* definitions,
                     std::map<std::string, std::string> given)
    : definitions_(definitions), given_(std::move(given)) {}

bool Arguments::Has(const std::string& name) const {
  return given_.count(name) > 0;
}

bool Arguments::Defines(const std::string& name) const {
  if (definitions_)
    for (const OptionDefinition& definition : *definitions_)
      if (definition.name == name) return true;
  return false;
}

// The given value, else the default; every value was checked when the command line was read.
std::string Arguments::Value(const std::string& name) const {
  // A given value wins without a look at the definitions; a name neither given nor defined yields
  // an empty string.
  if (const auto found = given_.find(name); found != given_.end()) return found->second;
  if (definitions_)
    for (const OptionDefinition& definition : *definitions_)
      if (definition.name == name) return definition.defaultValue;
  return std::string();
}

int Arguments::Integer(const std::string& name) const {
  return ParseInteger(Value(name)).value_or(0);
}

float Arguments::Real(const std::string& name) const {
  return ParseReal(Value(name)).value_or(0.0f);
}

std::string Arguments::Choice(const std::string& name) const {
  return Value(name);
}

// Position of the value among the option's choices: with the choices below, above, between and the
// value "above", the loop returns i = 1. No match gives 0, which is also the index of the first
// choice.
int Arguments::ChoiceIndex(const std::string& name) const {
  const std::string value = Value(name);
  if (definitions_)
    for (const OptionDefinition& definition : *definitions_)
      if (definition.name == name)
        for (std::size_t i = 0; i < definition.choices.size(); ++i)
          if (definition.choices[i] == value) return static_cast<int>(i);
  return 0;
}

std::pair<int, int> Arguments::Range(const std::string& name) const {
  // The fallback has two elements because both are read below. A range is parted by ':', where
  // Point uses ','.
  const std::vector<int> values = ParseIntegers(Value(name), ':', 2).value_or(std::vector{0, 0});
  return {values[0], values[1]};
}

std::pair<int, int> Arguments::Point(const std::string& name) const {
  const std::vector<int> values = ParseIntegers(Value(name), ',', 2).value_or(std::vector{0, 0});
  return {values[0], values[1]};
}

std::vector<int> Arguments::Colour(const std::string& name) const {
  return ParseIntegers(Value(name), ',', 3).value_or(std::vector{0, 0, 0});
}

std::vector<std::string> Arguments::Bands(const std::string& name) const {
  if (definitions_)
    for (const OptionDefinition& definition : *definitions_)
      if (definition.name == name)
        return ParseBands(Value(name), definition.choices).value_or(std::vector<std::string>{});
  return {};
}

QString Arguments::File(const std::string& name) const {
  return QString::fromStdString(Value(name));
}

void Arguments::SetImage(const std::string& name, bmp::Image image) {
  images_[name] = std::move(image);
}

const bmp::Image& Arguments::Image(const std::string& name) const {
  // Static because the function returns a reference: a name without an image gets this default
  // image, which outlives the call.
  static const bmp::Image kNone;
  const auto found = images_.find(name);
  return found == images_.end() ? kNone : found->second;
}

Product GrayProduct(const Source& source, const Plane& gray) {
  Product product;
  product.image = GrayBitmap(source.xsize, source.ysize, gray.data());
  return product;
}

Product ColourProduct(const Source& source, const Plane& red, const Plane& green,
                      const Plane& blue) {
  Product product;
  product.image = ColourBitmap(source.xsize, source.ysize, red.data(), green.data(), blue.data());
  return product;
}

Product TableProduct(std::string table) {
  Product product;
  product.table = std::move(table);
  return product;
}

}  // namespace quno::cli
