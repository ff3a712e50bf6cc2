// What running an operation as an invocation costs beyond its recipe (operations/execution.h):
// the values read from their text and checked, the result allocated. Invert and the perspective
// mapping, through the recipe into a kept plane and as an invocation, on planes of 64 and 2048
// pixels a side.
#include <benchmark/benchmark.h>

#include "bench/bench_planes.h"
#include "operations/execution.h"
#include "operations/geometric.h"
#include "operations/gray.h"
#include "operations/invocations.h"

namespace {

using quno::Plane;

void BM_InvertByRecipe(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& in = quno::bench::Photo(size);
  Plane out(in.size());
  for (auto _ : state) {
    quno::Invert(quno::PlaneView(in, size, size), out.data());
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_InvertByInvocation(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& in = quno::bench::Photo(size);
  const quno::Invocation invocation = quno::InvertInvocation();
  for (auto _ : state) {
    quno::OperationResult result =
        quno::RunInvocation(invocation, quno::ImageView::Gray(in.data(), size, size));
    benchmark::DoNotOptimize(result.image.gray.data());
  }
}

// Ten values read from their text.
void BM_PerspectiveByRecipe(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& in = quno::bench::Photo(size);
  Plane out(in.size());
  for (auto _ : state) {
    quno::Transform(quno::PlaneView(in, size, size), quno::GeometricOperation::Perspective, {},
                    out.data());
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_PerspectiveByInvocation(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Plane& in = quno::bench::Photo(size);
  const quno::Invocation invocation =
      quno::GeometricInvocation(quno::GeometricOperation::Perspective, {});
  for (auto _ : state) {
    quno::OperationResult result =
        quno::RunInvocation(invocation, quno::ImageView::Gray(in.data(), size, size));
    benchmark::DoNotOptimize(result.image.gray.data());
  }
}

}  // namespace

BENCHMARK(BM_InvertByRecipe)->Arg(64)->Arg(2048);
BENCHMARK(BM_InvertByInvocation)->Arg(64)->Arg(2048);
BENCHMARK(BM_PerspectiveByRecipe)->Arg(64)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerspectiveByInvocation)->Arg(64)->Arg(2048)->Unit(benchmark::kMillisecond);
