// The recipes' parameters that an invocation's values stand for, read the one way for every
// caller: running the invocation (operations/execution.h) and explaining the pixels of what it
// made (operations/explain.h).
#pragma once

#include "operations/colour.h"
#include "operations/frequency.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/parameter_values.h"

namespace quno {

BinarizeParameters BinarizeParametersOf(const ParameterValues& values);
DifferentialParameters DifferentialParametersOf(const ParameterValues& values);
ColourTransformParameters ColourTransformParametersOf(const ParameterValues& values);
HueReference ReferenceColourOf(const ParameterValues& values);
ColourRanges ColourRangesOf(const ParameterValues& values);
// The thresholds that the operation has; the others keep their defaults.
KeyThresholds KeyThresholdsOf(const OperationDescription& operation, const ParameterValues& values);
// The parameters that each transform has; the others keep the dialog's defaults.
GeometricParameters GeometricParametersOf(const OperationDescription& operation,
                                          const ParameterValues& values);
// The method of "scale", in the order of its choices.
GeometricOperation ScaleMethodOf(const ParameterValues& values);
FourierParameters FourierParametersOf(const ParameterValues& values);
WaveletParameters WaveletParametersOf(const ParameterValues& values);

}  // namespace quno
