// The invocations of the table (operations/parameters.h) that the recipes' parameters stand for:
// how a front end that called a recipe says what it did, so that RunInvocation does the same
// again. Every value that the result depends on is written, defaults too, so that an invocation
// means one thing whatever the defaults become.
#pragma once

#include <string>
#include <vector>

#include "operations/colour.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/parameters.h"
#include "operations/regions.h"

namespace quno {

// Gray-level operations and histogram transforms
Invocation ToGrayInvocation();
Invocation BinarizeInvocation(const BinarizeParameters& parameters);
Invocation InvertInvocation();
Invocation DifferentialInvocation(const DifferentialParameters& parameters);
Invocation DirectInvocation(DirectOperation operation);
Invocation BrightnessInvocation(const BrightnessParameters& parameters);
Invocation StretchInvocation();
Invocation EqualizeInvocation();
Invocation HistogramPictureInvocation(bool smoothed);

// Shape features and recognition
Invocation ClearFrameInvocation();
Invocation MeasureInvocation();
Invocation ExtractionInvocation(ExtractionFeature feature, float lower, float upper);
Invocation ClassifyInvocation(const ClassificationParameters& parameters);
// The same picture with the gray values of an image file inside its regions ("原图像抽取"): for
// the measurement image and the extractions.
Invocation WithOriginal(Invocation invocation, const std::string& originalFile);

// Colour processing
Invocation ColourPictureInvocation(ColourTransformPicture picture, const HueReference& reference);
Invocation ColourTransformInvocation(const ColourTransformParameters& parameters);
Invocation Histogram2DInvocation(VerticalChannel vertical);
Invocation ColourExtractInvocation(const ColourRanges& ranges);
Invocation KeyInvocation(KeyKind kind, const KeyThresholds& thresholds);
// The foreground (the input) over the background image file by a key.
Invocation CompositeInvocation(const std::string& backgroundFile, KeyKind kind, bool withoutBorder,
                               const KeyThresholds& thresholds);

// Geometric transforms, Hough transform, frequency-domain transforms
Invocation GeometricInvocation(GeometricOperation operation, const GeometricParameters& parameters);
Invocation HoughInvocation();
Invocation HoughThroughPointInvocation(int x0, int y0);
Invocation FourierInvocation(const FourierParameters& parameters);
Invocation WaveletInvocation(const WaveletParameters& parameters);

}  // namespace quno
