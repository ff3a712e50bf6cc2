// The image operations of QUNO, one header per topic.
//
// Every operation works on planes: row-major arrays of xsize * ysize unsigned 8-bit samples, sample
// (x, y) at index y * xsize + x, gray level 0 black and 255 white. Inputs are only read; outputs
// are distinct planes of the same size. None of them knows about windows, files or the image store.
#pragma once

#include "imaging/plane.h"  // samples in a plane of a given size

// Gray-level operations
#include "imaging/binarization.h"   // Threshold, ThresholdBetween, OtsuThreshold
#include "imaging/differential.h"   // Roberts, second-order kernel, Prewitt compass
#include "imaging/noise_removal.h"  // moving average, median, dilation, erosion
#include "imaging/thinning.h"       // Hilditch thinning

// Histogram
#include "imaging/histogram.h"  // counts, percentages, brightness, stretch, equalization

// Measuring and comparing
#include "imaging/difference.h"   // absolute difference, differing pixels
#include "imaging/measurement.h"  // statistics of a rectangle, samples along a line

// Shape features and recognition
#include "imaging/recognition.h"   // k-means classes of regions by one feature
#include "imaging/regions.h"       // labeling, measuring, extraction by feature range
#include "imaging/shape_report.h"  // feature table, feature list, class report as text

// Colour processing
#include "imaging/colour_segmentation.h"  // two-dimensional histograms, extraction by ranges
#include "imaging/colour_transform.h"     // luminance, colour differences, saturation and hue
#include "imaging/compositing.h"          // hard and soft keys, compositing by a key

// Geometric transforms
#include "imaging/geometric_mapping.h"  // shift, rotation, affine and perspective mapping
#include "imaging/scaling.h"            // nearest, bilinear and forward-mapped scaling

// Hough transform
#include "imaging/hough.h"  // strongest line, general or through a known point

// Frequency-domain transforms
#include "imaging/fft.h"      // centred two-dimensional FFT
#include "imaging/fourier.h"  // Fourier spectrum and ring band filter
#include "imaging/wavelet.h"  // one-level D4 wavelet, band pictures and suppression
