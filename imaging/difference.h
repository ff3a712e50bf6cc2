// Comparing two images of the same size: the absolute difference of their samples, and how many
// pixels differ and by how much at most.
#pragma once

#include <vector>

namespace quno {

// out = |a - b| sample by sample.
void AbsoluteDifference(const unsigned char* a, const unsigned char* b, unsigned char* out,
                        int xsize, int ysize);

struct DifferenceSummary {
  long long differingPixels = 0;  // pixels where some plane is not 0
  int largest = 0;                // the largest sample of all planes
};

// Sums up the difference planes of one image (one for gray, red, green and blue for colour), each
// of xsize x ysize samples: a pixel differs when any of its planes does.
DifferenceSummary SummariseDifference(const std::vector<const unsigned char*>& planes, int xsize,
                                      int ysize);

}  // namespace quno
