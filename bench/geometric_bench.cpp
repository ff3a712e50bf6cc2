// Scaling and geometric mappings on 512 x 512 and 2048 x 2048 planes, with the geometric
// transform dialog's default parameters (magnifications 1.2, shifts 1, angles 10 degrees,
// viewpoint 50, screen 10). The perspective mapping is also measured with viewpoint = screen,
// where nearly every output sample comes from inside the picture.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/bench/shaded_picture.h"
#include "imaging/geometric_mapping.h"
#include "imaging/scaling.h"
#include "operations/planes.h"

namespace {

using quno::Plane;

// The shared body of the benchmarks below. It takes the side from the first argument and prepares
// the picture and the output plane before timing starts, then calls operation with input, output,
// width and height once per iteration. Each lambda has its own type, so the call is direct, not
// through a function pointer.
template <typename Operation>
void RunOnPicture(benchmark::State& state, Operation operation) {
  const int size = static_cast<int>(state.range(0));
  const Plane& input = quno::bench::ShadedPicture(size);
  Plane output(input.size());
  for (auto _ : state) {
    operation(input.data(), output.data(), size, size);
    // DoNotOptimize lets the address of the output escape, and ClobberMemory makes the compiler
    // assume that memory is read, so the samples written in an iteration cannot be dropped as
    // unused.
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

constexpr float kMag = 1.2f;
constexpr float kShift = 1.0f;
constexpr float kAngle = 10.0f;

// The three scaling benchmarks pass the same picture and the same pair of magnifications, so their
// times compare the methods alone.
void BM_ScaleNearest(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) {
    quno::ScaleNearest(in, out, w, h, kMag, kMag);
  });
}

void BM_ScaleLinear(benchmark::State& state) {
  RunOnPicture(
      state, [](auto in, auto out, int w, int h) { quno::ScaleLinear(in, out, w, h, kMag, kMag); });
}

void BM_ScaleForward(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) {
    quno::ScaleForward(in, out, w, h, kMag, kMag);
  });
}

void BM_Translate(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) {
    quno::Translate(in, out, w, h, kShift, kShift);
  });
}

void BM_Rotate(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) { quno::Rotate(in, out, w, h, kAngle); });
}

void BM_AffineTransform(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) {
    quno::AffineTransform(in, out, w, h, kAngle, kMag, kMag, kShift, kShift);
  });
}

void BM_PerspectiveTransform(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) {
    quno::PerspectiveTransform(in, out, w, h, kMag, kMag, kShift, kShift, kShift, kAngle, kAngle,
                               kAngle, 50.0f, 10.0f);
  });
}

// Magnifications of 1 and shifts of 0 leave the angles and the projection as the only changes to
// the picture. The last two arguments are equal here, against 50 and 10 in
// BM_PerspectiveTransform.
void BM_PerspectiveTransformFilling(benchmark::State& state) {
  RunOnPicture(state, [](auto in, auto out, int w, int h) {
    quno::PerspectiveTransform(in, out, w, h, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, kAngle, kAngle, kAngle,
                               10.0f, 10.0f);
  });
}

}  // namespace

// Registers a benchmark at both sides; each Arg arrives as range(0) in RunOnPicture. The macro
// ends without a semicolon, so each use supplies its own.
#define QUNO_GEOMETRIC_BENCHMARK(name) \
  BENCHMARK(name)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)

QUNO_GEOMETRIC_BENCHMARK(BM_ScaleNearest);
QUNO_GEOMETRIC_BENCHMARK(BM_ScaleLinear);
QUNO_GEOMETRIC_BENCHMARK(BM_ScaleForward);
QUNO_GEOMETRIC_BENCHMARK(BM_Translate);
QUNO_GEOMETRIC_BENCHMARK(BM_Rotate);
QUNO_GEOMETRIC_BENCHMARK(BM_AffineTransform);
QUNO_GEOMETRIC_BENCHMARK(BM_PerspectiveTransform);
QUNO_GEOMETRIC_BENCHMARK(BM_PerspectiveTransformFilling);
