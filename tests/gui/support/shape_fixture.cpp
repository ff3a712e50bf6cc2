/*
 * Builds the sample planes for the region tests, puts a chosen binary plane on display over a
 * loaded gray file, and runs the region measurement that expected results come from. Planes are
 * row by row, one byte per sample, 255 for object and 0 for background. A setup that fails ends
 * the run through qFatal.
 */
#include "shape_fixture.h"

#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/regions.h"

namespace quno::testing {

namespace {

// No clipping: the rectangle must fit the image, since a column past 39 would land in the next
// row.
void Fill(Plane& plane, int x0, int y0, int width, int height) {
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) plane[y * kShapesWidth + x] = 255;
}

}  // namespace

Plane ShapesImage() {
  Plane plane(kShapesWidth * kShapesHeight, 0);
  Fill(plane, 3, 3, 3, 3);
  Fill(plane, 10, 3, 1, 1);
  Fill(plane, 14, 3, 3, 1);
  Fill(plane, 20, 3, 15, 8);
  Fill(plane, 3, 10, 6, 6);
  // In the frame: top row, right columns, bottom rows, left column.
  Fill(plane, 0, 0, 4, 1);
  Fill(plane, 38, 5, 2, 3);
  Fill(plane, 30, 18, 5, 2);
  Fill(plane, 0, 17, 1, 3);
  return plane;
}

// The remainder is 0 to 199, so samples run from 30 to 229; at (39, 19), 404 % 200 + 30 = 34.
Plane ShapesFileGray() {
  Plane plane(kShapesWidth * kShapesHeight);
  for (int y = 0; y < kShapesHeight; ++y)
    for (int x = 0; x < kShapesWidth; ++x)
      plane[y * kShapesWidth + x] = static_cast<unsigned char>((x * 5 + y * 11) % 200 + 30);
  return plane;
}

QString ShowBinaryOfFile(const QString& name, const Plane& gray, const Plane& binary, int xsize,
                         int ysize) {
  const QString path = WriteBmp(name, GrayBmp(xsize, ysize, gray));
  // Loading comes first because Disp_image is handed samples without a size.
  if (!Load_original_image(path)) qFatal("cannot load %s", qPrintable(path));
  Disp_image(binary.data());
  return path;
}

Plane Dots(int n, int xsize, int ysize) {
  Plane plane(static_cast<std::size_t>(xsize) * ysize, 0);
  // A 40 x 20 image takes 18 columns by 8 rows, 144 dots; asking for 145 aborts.
  for (int y = 2; y < ysize - 2 && n > 0; y += 2)
    for (int x = 2; x < xsize - 2 && n > 0; x += 2, --n) plane[y * xsize + x] = 255;
  if (n > 0) qFatal("%d dots do not fit", n);
  return plane;
}

KernelRegions MeasureByKernels(const Plane& binary, int xsize, int ysize) {
  KernelRegions regions;
  // Measured on a copy, so clearing the frame leaves the caller's plane alone.
  regions.input = binary;
  RegionMeasurement measured;
  if (MeasureRegionsOf(regions.input.data(), xsize, ysize, measured) != MeasureOutcome::Measured)
    qFatal("too many regions for a fixture");
  regions.label = std::move(measured.label);
  regions.measured = std::move(measured.measured);
  regions.count = measured.count;
  return regions;
}

Plane KeptRegions(const Plane& label, const std::set<int>& kept) {
  Plane plane(label.size(), 0);
  // kept holds indices from 0, so index 2 selects label kFirstRegionLabel + 2.
  for (std::size_t i = 0; i < label.size(); ++i)
    if (label[i] >= kFirstRegionLabel && kept.count(label[i] - kFirstRegionLabel))
      plane[i] = label[i];
  return plane;
}

}  // namespace quno::testing
