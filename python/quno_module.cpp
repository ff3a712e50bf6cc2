// quno._quno, the native half of the Python module: the operations' table as Python data, and one
// call that runs an invocation on numpy arrays by the operations' execution, as quno-cli runs it
// on the planes of a file. The functions a user calls, one per operation with its parameters as
// keyword arguments, are made from the table by quno/__init__.py; nothing here knows a single
// operation.
//
// Images are uint8 arrays, H × W for gray and H × W × 3 (red, green, blue) for colour, of any
// memory layout. A C-contiguous gray array is read where it is; any other array is copied into
// planes first. The computation runs without the GIL.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "operations/execution.h"
#include "operations/parameters.h"
#include "operations/planes.h"

namespace py = pybind11;

namespace {

// Raised as quno.Error (a ValueError), with a message as quno-cli words it.
class QunoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reason as quno-cli says it: one sentence, ending with a full stop.
std::string Sentence(std::string reason) {
  const std::string stop = "。";
  if (reason.size() < stop.size() || reason.compare(reason.size() - stop.size(), stop.size(), stop))
    reason += stop;
  return reason;
}

std::string ShapeText(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t axis = 0; axis < array.ndim(); ++axis) {
    if (axis > 0) text += ", ";
    text += std::to_string(array.shape(axis));
  }
  return text + (array.ndim() == 1 ? ",)" : ")");
}

// The planes of an image argument, checked: views of the array's samples where they lie as the
// operations read them, copies otherwise. The array is kept alive with the planes.
class InputImage {
 public:
  InputImage(const py::handle& object, const std::string& name) {
    if (!py::isinstance<py::array>(object))
      throw QunoError(name + " 必须是 numpy 数组，这是 " +
                      std::string(py::str(object.get_type().attr("__name__"))) + "。");
    array_ = py::reinterpret_borrow<py::array>(object);
    if (array_.dtype().kind() != 'u' || array_.itemsize() != 1)
      throw QunoError(name + " 必须是 uint8 数组，这是 " + std::string(py::str(array_.dtype())) +
                      " 数组。");
    const bool gray = array_.ndim() == 2;
    if (!gray && !(array_.ndim() == 3 && array_.shape(2) == 3))
      throw QunoError(name + " 的形状必须是 (高, 宽)（灰度）或 (高, 宽, 3)（彩色），这是 " +
                      ShapeText(array_) + "。");
    if (array_.shape(0) < 1 || array_.shape(1) < 1 || array_.shape(0) > INT_MAX ||
        array_.shape(1) > INT_MAX)
      throw QunoError(name + " 的高和宽必须在 1 到 " + std::to_string(INT_MAX) + " 之间，这是 " +
                      ShapeText(array_) + "。");
    ysize_ = static_cast<int>(array_.shape(0));
    xsize_ = static_cast<int>(array_.shape(1));
    if (gray)
      ReadGray();
    else
      ReadColour();
  }

  const quno::ImageView& view() const { return view_; }

 private:
  void ReadGray() {
    const auto* samples = static_cast<const unsigned char*>(array_.data());
    if (!(array_.flags() & py::array::c_style)) {
      const auto at = array_.unchecked<std::uint8_t, 2>();
      gray_.resize(quno::PlaneSamples(xsize_, ysize_));
      std::size_t i = 0;
      for (py::ssize_t y = 0; y < ysize_; ++y)
        for (py::ssize_t x = 0; x < xsize_; ++x) gray_[i++] = at(y, x);
      samples = gray_.data();
    }
    view_ = quno::ImageView::Gray(samples, xsize_, ysize_);
  }

  // The operations read three planes; an array holds the three samples of a pixel together.
  void ReadColour() {
    const auto at = array_.unchecked<std::uint8_t, 3>();
    const std::size_t count = quno::PlaneSamples(xsize_, ysize_);
    red_.resize(count);
    green_.resize(count);
    blue_.resize(count);
    std::size_t i = 0;
    for (py::ssize_t y = 0; y < ysize_; ++y) {
      for (py::ssize_t x = 0; x < xsize_; ++x, ++i) {
        red_[i] = at(y, x, 0);
        green_[i] = at(y, x, 1);
        blue_[i] = at(y, x, 2);
      }
    }
    view_ = quno::ImageView::Colour(red_.data(), green_.data(), blue_.data(), xsize_, ysize_);
  }

  py::array array_;
  int xsize_ = 0;
  int ysize_ = 0;
  quno::Plane gray_, red_, green_, blue_;
  quno::ImageView view_;
};

// A gray result as an H × W array that owns the plane, without a copy.
py::array GrayArray(quno::Plane&& plane, int xsize, int ysize) {
  auto owned = std::make_unique<quno::Plane>(std::move(plane));
  const unsigned char* samples = owned->data();
  py::capsule owner(owned.get(), [](void* p) { delete static_cast<quno::Plane*>(p); });
  owned.release();
  return py::array_t<std::uint8_t>({py::ssize_t{ysize}, py::ssize_t{xsize}},
                                   {py::ssize_t{xsize}, py::ssize_t{1}}, samples, owner);
}

py::array ColourArray(const quno::ImagePlanes& image) {
  py::array_t<std::uint8_t> array(
      {py::ssize_t{image.ysize}, py::ssize_t{image.xsize}, py::ssize_t{3}});
  unsigned char* rgb = array.mutable_data();
  {
    py::gil_scoped_release release;
    quno::InterleaveColours(image.colour.red.data(), image.colour.green.data(),
                            image.colour.blue.data(), image.view().size(), rgb);
  }
  return array;
}

py::object ImageArray(quno::ImagePlanes&& image) {
  if (image.kind == quno::ImageKind::Gray)
    return GrayArray(std::move(image.gray), image.xsize, image.ysize);
  return ColourArray(image);
}

// Runs one invocation: values are the parameters' texts as quno-cli takes them, files the arrays
// of its File parameters by parameter name. Returns a dict of "image" (an array) or "table"
// (CSV text), "chosen" (name and value pairs in the order the operation chose them) and
// "warnings"; a problem is raised as quno.Error.
py::dict Run(const std::string& operation, const py::handle& image,
             const std::map<std::string, std::string>& values, const py::dict& files) {
  const InputImage input(image, "image");
  std::vector<std::unique_ptr<InputImage>> fileImages;
  quno::InvocationFiles fileViews;
  for (const auto& [key, value] : files) {
    const std::string name = py::cast<std::string>(key);
    fileImages.push_back(std::make_unique<InputImage>(value, name));
    fileViews.emplace(name, fileImages.back()->view());
  }
  const quno::Invocation invocation{operation, values};
  quno::OperationResult result;
  {
    py::gil_scoped_release release;
    result = quno::RunInvocation(invocation, input.view(), fileViews);
  }
  if (result.problem) throw QunoError(Sentence(*result.problem));

  py::dict made;
  if (result.kind == quno::ResultKind::Image)
    made["image"] = ImageArray(std::move(result.image));
  else
    made["table"] = py::str(result.table);
  py::list chosen;
  for (const quno::ChosenValue& value : result.chosen)
    chosen.append(py::make_tuple(value.name, value.value));
  made["chosen"] = chosen;
  py::list warnings;
  for (const std::string& warning : result.warnings) warnings.append(py::str(Sentence(warning)));
  made["warnings"] = warnings;
  return made;
}

const char* TypeName(quno::ParameterType type) {
  switch (type) {
    case quno::ParameterType::Integer:
      return "integer";
    case quno::ParameterType::Real:
      return "real";
    case quno::ParameterType::Choice:
      return "choice";
    case quno::ParameterType::Range:
      return "range";
    case quno::ParameterType::Point:
      return "point";
    case quno::ParameterType::Colour:
      return "colour";
    case quno::ParameterType::Bands:
      return "bands";
    case quno::ParameterType::Flag:
      return "flag";
    case quno::ParameterType::File:
      return "file";
  }
  throw std::logic_error("a parameter type without a name");
}

py::object KindName(const std::optional<quno::ImageKind>& kind) {
  if (!kind) return py::none();
  return py::str(*kind == quno::ImageKind::Gray ? "gray" : "colour");
}

py::dict ParameterData(const quno::Parameter& parameter) {
  py::dict data;
  data["name"] = parameter.name;
  data["type"] = TypeName(parameter.type);
  data["default"] = parameter.defaultValue;
  data["help"] = parameter.help;
  data["choices"] = parameter.choices;
  data["required"] = parameter.required;
  if (parameter.range)
    data["range"] = py::make_tuple(parameter.range->lowest, parameter.range->highest);
  else
    data["range"] = py::none();
  return data;
}

// The operations' table, in the order of the program's menus.
py::list Operations() {
  py::list operations;
  for (const quno::OperationDescription& description : quno::OperationTable()) {
    py::dict data;
    data["name"] = description.name;
    data["menu"] = description.menu;
    data["summary"] = description.summary;
    data["details"] = description.details;
    data["input"] = KindName(description.input);
    data["result"] = description.result == quno::ResultKind::Image ? "image" : "table";
    py::list parameters;
    for (const quno::Parameter& parameter : description.parameters)
      parameters.append(ParameterData(parameter));
    data["parameters"] = parameters;
    operations.append(data);
  }
  return operations;
}

}  // namespace

PYBIND11_MODULE(_quno, module) {
  module.doc() = "QUNO's operations table and their execution on numpy arrays (see quno).";
  py::register_exception<QunoError>(module, "Error", PyExc_ValueError);
  module.def("operations", &Operations, "The operations' table, in the order of the menus.");
  module.def("run", &Run, py::arg("operation"), py::arg("image"), py::arg("values"),
             py::arg("files"),
             "Runs one operation of the table on an image; values are quno-cli's option texts.");
}
