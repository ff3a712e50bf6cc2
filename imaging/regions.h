// Regions of a binary plane: labeling, measuring (area, perimeter, circularity, centroid) and
// extraction by a feature range.
#pragma once

namespace quno {

// Region labels: region r (r = 0, 1, ...) is written as the sample 100 + r, so at most 155 regions
// fit below the object value 255.
constexpr int kFirstRegionLabel = 100;
constexpr int kMaxRegions = 155;

// Sets the frame two samples wide (rows 0, 1, ysize - 2, ysize - 1 and the same columns) to 0.
// Labeling runs on a plane prepared this way, so that every boundary path lies inside the plane;
// a plane of at most 4 rows or columns is cleared entirely.
void ClearTwoPixelFrame(unsigned char* plane, int xsize, int ysize);

// Numbers the 8-connected objects (samples 255) of a binary plane: label is a copy of in whose
// object samples hold 100 + r, regions numbered in the raster order of their first samples. Other
// samples are copied unchanged; a sample that already holds 100 + r counts as part of region r and
// draws the objects next to it into that region.
// Returns 0 and stores the number of regions in *regionCount, or returns -1 when there are more
// than 155 regions: label then holds the first 155 regions, the rest still 255, and *regionCount
// is 0.
int LabelRegions(const unsigned char* in, unsigned char* label, int xsize, int ysize,
                 int* regionCount);

// Measures the regions 0 .. regionCount - 1 of a label plane. measured becomes a copy of label
// with every region's boundary path set to 255, then every centroid sample set to 255. Centroid
// marks are set only after all regions are measured, so no region loses a sample to another's
// mark. Each array receives regionCount entries: the area (samples), the perimeter (length of the
// boundary path), the circularity 4 pi area / perimeter^2 and the centroid, truncated. A region
// without samples (and every region beyond the 155 labels) measures 0 throughout and gets no mark.
void MeasureRegions(const unsigned char* label, unsigned char* measured, int xsize, int ysize,
                    int regionCount, float* area, float* perimeter, float* circularity,
                    int* centroidX, int* centroidY);

// Follows the boundary around the 8-connected samples equal to labelValue that contain the first
// such sample in raster order, through the background samples next to them, and sets that path to
// 255. Returns its length (1 per straight step, sqrt 2 per diagonal one), 0 when the plane holds
// no such sample. Samples outside the plane count as background and are never written.
float TracePerimeter(unsigned char* plane, int xsize, int ysize, int labelValue);

// Keeps the regions r (0 .. regionCount - 1) with lower <= feature[r] <= upper: out is the label
// sample where it belongs to a kept region, else 0. A NaN bound keeps nothing.
void ExtractRegions(int regionCount, const unsigned char* label, unsigned char* out, int xsize,
                    int ysize, const float* feature, float lower, float upper);

// out is the gray sample where kept is not 0, else 0.
void MaskWithOriginal(const unsigned char* gray, const unsigned char* kept, unsigned char* out,
                      int xsize, int ysize);

// The range shown after measuring: largest starts at 0 and takes every value that is not smaller,
// smallest starts at the largest and takes every value that is not larger.
struct FeatureRange {
  float largest;
  float smallest;
};
FeatureRange RangeOfFeature(const float* feature, int regionCount);

// The five feature arrays of measured regions, count entries each, as MeasureRegions fills them.
struct RegionFeatureArrays {
  int count = 0;
  const float* area = nullptr;
  const float* perimeter = nullptr;
  const float* circularity = nullptr;
  const int* centroidX = nullptr;
  const int* centroidY = nullptr;
};

}  // namespace quno
