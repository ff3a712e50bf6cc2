// The image operations of QUNO, one header per topic.
//
// Every operation works on planes: row-major arrays of xsize * ysize unsigned 8-bit samples, sample
// (x, y) at index y * xsize + x, gray level 0 black and 255 white. Inputs are only read; outputs
// are distinct planes of the same size. None of them knows about windows, files or the image store.
#pragma once

#include "imaging/binarization.h"       // Threshold, ThresholdBetween, OtsuThreshold
#include "imaging/differential.h"       // Roberts, second-order kernel, Prewitt compass
#include "imaging/fft.h"                // centred two-dimensional FFT
#include "imaging/fourier.h"            // Fourier spectrum and ring band filter
#include "imaging/geometric_mapping.h"  // shift, rotation, affine and perspective mapping
#include "imaging/histogram.h"          // counts, percentages, brightness, stretch, equalization
#include "imaging/hough.h"              // strongest line, general or through a known point
#include "imaging/noise_removal.h"      // moving average, median, dilation, erosion
#include "imaging/recognition.h"        // k-means classes of regions by one feature
#include "imaging/regions.h"            // labeling, measuring, extraction by feature range
#include "imaging/scaling.h"            // nearest, bilinear and forward-mapped scaling
#include "imaging/shape_report.h"       // feature table, feature list, class report as text
#include "imaging/thinning.h"           // Hilditch thinning
#include "imaging/wavelet.h"            // one-level D4 wavelet, band pictures and suppression
