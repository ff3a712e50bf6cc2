// Binarization, edge operators, noise removal and thinning at 1024 x 1024 and 2048 x 2048, on the
// enlarged photograph (its binarization for the binary operations) and on a synthetic plane.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_planes.h"
#include "imaging/binarization.h"
#include "imaging/differential.h"
#include "imaging/noise_removal.h"
#include "imaging/thinning.h"

namespace {

using quno::bench::Plane;
using PlaneOf = const Plane& (*)(int size);

// Common loop of the gray and binary kernels. planeOf selects the input and operation is anything
// callable with input, output, width and height, either a kernel itself or a lambda that binds its
// extra parameters.
template <typename Operation>
void RunOnPlane(benchmark::State& state, PlaneOf planeOf, Operation operation) {
  const int size = static_cast<int>(state.range(0));
  // The plane is made and cached here, ahead of the timed loop. It is shared with other benchmarks
  // and must stay unmodified, hence const.
  const Plane& input = planeOf(size);
  Plane output(input.size());
  for (auto _ : state) {
    // Each pass starts from the same input, never from the previous output, so repeated dilation
    // or thinning does not run on an ever simpler picture.
    operation(input.data(), output.data(), size, size);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  // One item is one pixel, which makes the rates at 1024 and 2048 comparable.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_Threshold(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf,
             [](auto in, auto out, int w, int h) { quno::Threshold(in, out, w, h, 100, 0); });
}

void BM_ThresholdBetween(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, [](auto in, auto out, int w, int h) {
    quno::ThresholdBetween(in, out, w, h, 100, 120);
  });
}

void BM_InvertGray(benchmark::State& state, PlaneOf planeOf) {
  // The kernel takes exactly the four arguments that the loop passes, so it needs no lambda.
  RunOnPlane(state, planeOf, quno::InvertGray);
}

void BM_OtsuThreshold(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, [](auto in, auto out, int w, int h) {
    // The kernel requires a place for the threshold; the value is not used here.
    int threshold = 0;
    quno::OtsuThreshold(in, out, w, h, &threshold);
  });
}

void BM_FirstOrderDifferential(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, [](auto in, auto out, int w, int h) {
    // The three differential benchmarks pass the same last argument, 1.0f, so their times differ
    // by operator and not by setting.
    quno::FirstOrderDifferential(in, out, w, h, 1.0f);
  });
}

void BM_SecondOrderDifferential(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, [](auto in, auto out, int w, int h) {
    quno::SecondOrderDifferential(in, out, w, h, 1.0f);
  });
}

void BM_PrewittDifferential(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, [](auto in, auto out, int w, int h) {
    quno::PrewittDifferential(in, out, w, h, 1.0f);
  });
}

void BM_MovingAverage(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, quno::MovingAverage);
}

void BM_MedianFilter(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, quno::MedianFilter);
}

void BM_Dilation(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, quno::Dilation);
}

void BM_Erosion(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, quno::Erosion);
}

// The disc needs about 0.45 * size passes, far beyond the 155 that the 8-bit markers number; the
// binarized photograph has many objects of every thickness and a ragged border.
void BM_Thinning(benchmark::State& state, PlaneOf planeOf) {
  RunOnPlane(state, planeOf, quno::Thinning);
}

}  // namespace

// The input name serves twice: as the label in the report and, after quno::bench::, as the
// function that supplies the plane. It must therefore be the name of a function declared in
// bench_planes.h. The "min" statistic is computed over repeated runs.
#define QUNO_GRAY_BENCHMARK(name, input)             \
  BENCHMARK_CAPTURE(name, input, quno::bench::input) \
      ->Arg(quno::bench::kSizes[0])                  \
      ->Arg(quno::bench::kSizes[1])                  \
      ->Unit(benchmark::kMillisecond)                \
      ->ComputeStatistics("min", quno::bench::Fastest)

// Neighbouring samples are similar in the photograph and unrelated in the noise, so the pair shows
// whether a kernel's time depends on its data.
QUNO_GRAY_BENCHMARK(BM_Threshold, Photo);
QUNO_GRAY_BENCHMARK(BM_Threshold, Noise);
QUNO_GRAY_BENCHMARK(BM_ThresholdBetween, Photo);
QUNO_GRAY_BENCHMARK(BM_ThresholdBetween, Noise);
QUNO_GRAY_BENCHMARK(BM_InvertGray, Photo);
QUNO_GRAY_BENCHMARK(BM_OtsuThreshold, Photo);
QUNO_GRAY_BENCHMARK(BM_OtsuThreshold, Noise);
QUNO_GRAY_BENCHMARK(BM_FirstOrderDifferential, Photo);
QUNO_GRAY_BENCHMARK(BM_FirstOrderDifferential, Noise);
QUNO_GRAY_BENCHMARK(BM_SecondOrderDifferential, Photo);
QUNO_GRAY_BENCHMARK(BM_SecondOrderDifferential, Noise);
QUNO_GRAY_BENCHMARK(BM_PrewittDifferential, Photo);
QUNO_GRAY_BENCHMARK(BM_PrewittDifferential, Noise);
QUNO_GRAY_BENCHMARK(BM_MovingAverage, Photo);
QUNO_GRAY_BENCHMARK(BM_MovingAverage, Noise);
QUNO_GRAY_BENCHMARK(BM_MedianFilter, Photo);
QUNO_GRAY_BENCHMARK(BM_MedianFilter, Noise);
// The morphological kernels and thinning get the binarized photograph and the disc in place of
// gray planes: many ragged objects against a single thick one.
QUNO_GRAY_BENCHMARK(BM_Dilation, BinaryPhoto);
QUNO_GRAY_BENCHMARK(BM_Dilation, Disc);
QUNO_GRAY_BENCHMARK(BM_Erosion, BinaryPhoto);
QUNO_GRAY_BENCHMARK(BM_Erosion, Disc);
QUNO_GRAY_BENCHMARK(BM_Thinning, BinaryPhoto);
// At 2048 the disc has a radius of 921 pixels, so this run takes many more passes than thin
// objects would.
QUNO_GRAY_BENCHMARK(BM_Thinning, Disc);
