// The functions that run the operations of quno-cli on one input, by topic. Each works on the
// input's planes exactly as the program's command or dialog does, so that the result is the
// picture the program shows for the same image and parameters.
#pragma once

#include "cli/operation.h"

namespace quno::cli {

// Gray-level operations and histogram transforms
Product RunBinarize(const Source& source, const Arguments& arguments);
Product RunInvert(const Source& source, const Arguments& arguments);
Product RunDifferential(const Source& source, const Arguments& arguments);
Product RunThinning(const Source& source, const Arguments& arguments);
Product RunMovingAverage(const Source& source, const Arguments& arguments);
Product RunMedian(const Source& source, const Arguments& arguments);
Product RunDilation(const Source& source, const Arguments& arguments);
Product RunErosion(const Source& source, const Arguments& arguments);
Product RunHistogramTable(const Source& source, const Arguments& arguments);
Product RunBrightness(const Source& source, const Arguments& arguments);
Product RunStretch(const Source& source, const Arguments& arguments);
Product RunEqualize(const Source& source, const Arguments& arguments);
Product RunHistogramImage(const Source& source, const Arguments& arguments);

// Shape features and recognition
Product RunRegionTable(const Source& source, const Arguments& arguments);
Product RunMeasure(const Source& source, const Arguments& arguments);
Product RunExtractByArea(const Source& source, const Arguments& arguments);
Product RunExtractByCircularity(const Source& source, const Arguments& arguments);
Product RunClassify(const Source& source, const Arguments& arguments);
Product RunClassTable(const Source& source, const Arguments& arguments);

// Colour processing
Product RunToGray(const Source& source, const Arguments& arguments);
Product RunColourPicture(const Source& source, const Arguments& arguments);
Product RunColourTransform(const Source& source, const Arguments& arguments);
Product RunHistogram2D(const Source& source, const Arguments& arguments);
Product RunColourExtract(const Source& source, const Arguments& arguments);
Product RunHardKey(const Source& source, const Arguments& arguments);
Product RunSoftKey(const Source& source, const Arguments& arguments);
Product RunComposite(const Source& source, const Arguments& arguments);

// Geometric transforms, Hough transform, frequency-domain transforms
Product RunScale(const Source& source, const Arguments& arguments);
Product RunTranslate(const Source& source, const Arguments& arguments);
Product RunRotate(const Source& source, const Arguments& arguments);
Product RunAffine(const Source& source, const Arguments& arguments);
Product RunPerspective(const Source& source, const Arguments& arguments);
Product RunHough(const Source& source, const Arguments& arguments);
Product RunFourier(const Source& source, const Arguments& arguments);
Product RunWavelet(const Source& source, const Arguments& arguments);

}  // namespace quno::cli
