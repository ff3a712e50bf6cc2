// quno-cli's operations: the operations' table (operations/parameters.h), in the order of the
// program's menus, each paired with the function that runs it. Help texts, option checking and
// the runs all come from here.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "cli/operations.h"

namespace quno::cli {

namespace {

using Run = Product (*)(const Source& source, const Arguments& arguments);

const std::map<std::string, Run>& Runs() {
  static const std::map<std::string, Run> runs = {
      {"to-gray", RunToGray},
      {"binarize", RunBinarize},
      {"invert", RunInvert},
      {"histogram", RunHistogramTable},
      {"brightness", RunBrightness},
      {"stretch", RunStretch},
      {"equalize", RunEqualize},
      {"histogram-image", RunHistogramImage},
      {"differential", RunDifferential},
      {"thinning", RunThinning},
      {"moving-average", RunMovingAverage},
      {"median", RunMedian},
      {"dilation", RunDilation},
      {"erosion", RunErosion},
      {"regions", RunRegionTable},
      {"measure", RunMeasure},
      {"extract-area", RunExtractByArea},
      {"extract-circularity", RunExtractByCircularity},
      {"colour-picture", RunColourPicture},
      {"colour-transform", RunColourTransform},
      {"histogram-2d", RunHistogram2D},
      {"colour-extract", RunColourExtract},
      {"hard-key", RunHardKey},
      {"soft-key", RunSoftKey},
      {"composite", RunComposite},
      {"scale", RunScale},
      {"translate", RunTranslate},
      {"rotate", RunRotate},
      {"affine", RunAffine},
      {"perspective", RunPerspective},
      {"hough", RunHough},
      {"fourier", RunFourier},
      {"wavelet", RunWavelet},
      {"classify", RunClassify},
      {"classes", RunClassTable},
  };
  return runs;
}

std::vector<Operation> BuildTable() {
  std::vector<Operation> table;
  for (const OperationDescription& d : OperationTable()) {
    const auto run = Runs().find(d.name);
    if (run == Runs().end()) throw std::logic_error("quno-cli cannot run " + d.name);
    table.push_back(
        {d.name, d.menu, d.summary, d.details, d.input, d.result, d.parameters, run->second});
  }
  return table;
}

}  // namespace

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> table = BuildTable();
  return table;
}

const Operation* FindCliOperation(const std::string& name) {
  const std::vector<Operation>& table = Operations();
  const auto found = std::find_if(table.begin(), table.end(), [&](const Operation& operation) {
    return operation.name == name;
  });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace quno::cli
