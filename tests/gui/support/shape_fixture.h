// What the tests of the two shape dialogs work on: a small binary image of five regions whose
// features are worked out by hand, with objects in its two-pixel frame, standing for a gray image
// file that has been binarized; and the regions as the kernels label and measure them.
#pragma once

#include <QString>
#include <set>
#include <vector>

namespace quno::testing {

// 40 x 20. Regions in raster order of their first samples: 0 a 3 x 3 square (area 9),
// 1 a single sample (1), 2 three in a row (3), 3 a 15 x 8 block (120), 4 a 6 x 6 square (36).
// Circularities 0.6064, 0.3927, 0.4043, 0.6640, 0.6872. Some objects lie in the frame.
constexpr int kShapesWidth = 40;
constexpr int kShapesHeight = 20;
std::vector<unsigned char> ShapesImage();
// The gray image the shapes were binarized from: no sample is 0 or 255.
std::vector<unsigned char> ShapesFileGray();

// Writes gray as a file, loads it and shows binary in its place, as binarizing the file does.
// Returns the file's path.
QString ShowBinaryOfFile(const QString& name, const std::vector<unsigned char>& gray,
                         const std::vector<unsigned char>& binary, int xsize, int ysize);

// n single samples two apart, inside the frame of an image of the given size.
std::vector<unsigned char> Dots(int n, int xsize, int ysize);

// A binary image labeled and measured by the recipe the dialogs call.
struct KernelRegions {
  std::vector<unsigned char> input;  // frame cleared
  std::vector<unsigned char> label;
  std::vector<unsigned char> measured;
  int count = 0;
};
KernelRegions MeasureByKernels(const std::vector<unsigned char>& binary, int xsize, int ysize);

// The label samples of the kept regions, 0 elsewhere.
std::vector<unsigned char> KeptRegions(const std::vector<unsigned char>& label,
                                       const std::set<int>& kept);

}  // namespace quno::testing
