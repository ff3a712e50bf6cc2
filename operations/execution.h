// Running an invocation (an operation of the table with the values of its parameters) on an
// image, by the operation's recipe: what quno-cli does for each input, what a binding does with
// planes it holds, and how a step of the program's history is made again. No files, no Qt: the
// caller reads the images, and writes or shows what comes back.
//
// The call reads the planes where they are and allocates only its result (and the working
// planes its recipe needs). Memory that cannot be had throws std::bad_alloc.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "operations/parameters.h"
#include "operations/planes.h"

namespace quno {

// A number the operation chose itself, by name: "threshold" (Otsu's method), "regions" (the
// number of regions measured), "theta" and "rho" (the Hough line: the angle of its normal in
// degrees, its distance from the origin), "slope" (the line through a known point, in rows per
// column; 9999 when vertical), "largest" and "smallest" (the range that stretching maps onto
// 0 .. 255).
struct ChosenValue {
  std::string name;
  double value = 0;
  bool operator==(const ChosenValue&) const = default;
};

struct OperationResult {
  // Why the operation could not run on the image (UTF-8, as quno-cli says it after the input's
  // name); everything else is then empty.
  std::optional<std::string> problem;
  ResultKind kind = ResultKind::Image;
  ImagePlanes image;  // Image: of the input's size
  // The result is the input itself (colour to gray of a gray image): a front end that holds the
  // input's file keeps it as it is. image holds its planes all the same.
  bool inputUnchanged = false;
  std::string table;  // Table: CSV, a header line first
  std::vector<ChosenValue> chosen;
  // Said of the input, the result made all the same: "长和宽（384 × 303）不是 2 的次方，傅里叶图像
  // 没有意义" (quno-cli puts the input's name before it).
  std::vector<std::string> warnings;

  const ChosenValue* Chosen(const std::string& name) const;
};

// The images that an invocation's File parameters name (a background, an original), read by the
// caller, by parameter name. Any other kind of image than the parameter needs is told as a
// problem; an original of either kind is read as gray.
using InvocationFiles = std::map<std::string, ImageView>;

// Runs invocation on image. A problem, not a result, when the operation or one of its values is
// not the table's, when the image is not of the kind the operation takes (or not square for the
// wavelet), when a file it names is missing, of another size or kind, or when the recipe refuses
// (more regions than labels, a class count beyond the regions).
OperationResult RunInvocation(const Invocation& invocation, const ImageView& image,
                              const InvocationFiles& files = {});

// How an image was made: the invocation that makes it again from the image it worked on, with
// the images its File parameters name. Without an invocation the image is its input as it was (a
// dialog's "原图像"). A null input stands for the image that the new one replaced (a step of the
// program's history that worked on what was shown before it). The images are shared, not copied:
// a dialog's snapshot serves all the steps made from it.
struct ImageOrigin {
  std::optional<Invocation> invocation;
  std::shared_ptr<const ImagePlanes> input;
  std::map<std::string, std::shared_ptr<const ImagePlanes>> files;
};

// The origin's invocation run on its input and files (which must all be there); an origin
// without an invocation gives its input back.
OperationResult RunOrigin(const ImageOrigin& origin);

}  // namespace quno
