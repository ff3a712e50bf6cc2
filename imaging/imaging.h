// The image operations of QUNO, one header per topic.
//
// Every operation works on planes: row-major arrays of xsize * ysize unsigned 8-bit samples, sample
// (x, y) at index y * xsize + x, gray level 0 black and 255 white. Inputs are only read; outputs
// are distinct planes of the same size. None of them knows about windows, files or the image store.
#pragma once

#include "imaging/binarization.h"   // Threshold, ThresholdBetween, OtsuThreshold
#include "imaging/differential.h"   // Roberts, second-order kernel, Prewitt compass
#include "imaging/histogram.h"      // counts, percentages, brightness, stretch, equalization
#include "imaging/noise_removal.h"  // moving average, median, dilation, erosion
#include "imaging/plane.h"          // plane size
#include "imaging/thinning.h"       // Hilditch thinning
