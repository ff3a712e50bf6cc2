// What memory alone allows the colour model's kernels: loops that read and write the same planes
// as a kernel (three byte planes into three int planes, and so on) but compute nothing, split on
// the pool as the kernels split theirs, and a memcpy of the same number of bytes. A kernel no
// faster than its loop here is bound by the bytes its planes must move, not by its arithmetic.
// Pin the process to as many cores as threads (taskset) when comparing counts.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imaging/thread_pool.h"
#include "imaging/vector_targets.h"

namespace {

using quno::detail::ForEachSampleBand;
using quno::detail::Vectorised;
using quno::detail::Work;

constexpr std::size_t kSide = 2048;
constexpr std::size_t kCount = kSide * kSide;

QUNO_VECTOR_LOOP void Widen(const unsigned char* in, int* __restrict out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
}

QUNO_VECTOR_LOOP void Narrow(const int* in, unsigned char* __restrict out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(in[i]);
}

QUNO_VECTOR_LOOP void Copy(const int* in, int* __restrict out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
}

template <typename In, typename Out>
struct Planes {
  explicit Planes(int planesIn, int planesOut)
      : in(static_cast<std::size_t>(planesIn), std::vector<In>(kCount, 1)),
        out(static_cast<std::size_t>(planesOut), std::vector<Out>(kCount)) {}
  std::int64_t Bytes() const {
    return static_cast<std::int64_t>(in.size() * sizeof(In) + out.size() * sizeof(Out)) *
           static_cast<std::int64_t>(kCount);
  }
  std::vector<std::vector<In>> in;
  std::vector<std::vector<Out>> out;
};

template <typename In, typename Out, typename Band>
void Measure(benchmark::State& state, Planes<In, Out>& planes, Band band) {
  const quno::detail::ScopedThreadCount threads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ForEachSampleBand(kCount, Work::kLight,
                      [&](std::size_t begin, std::size_t end) { band(planes, begin, end); });
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * planes.Bytes());
}

// ColorDifference: R, G, B in, Y, R-Y, B-Y out.
void BM_ThreeBytePlanesToThreeIntPlanes(benchmark::State& state) {
  Planes<unsigned char, int> planes(3, 3);
  Measure(state, planes, [](auto& p, std::size_t begin, std::size_t end) {
    for (int k = 0; k < 3; ++k)
      Vectorised<Widen>(p.in[k].data() + begin, p.out[k].data() + begin, end - begin);
  });
}

// ColorDifferenceToRGB: Y, R-Y, B-Y in, R, G, B out.
void BM_ThreeIntPlanesToThreeBytePlanes(benchmark::State& state) {
  Planes<int, unsigned char> planes(3, 3);
  Measure(state, planes, [](auto& p, std::size_t begin, std::size_t end) {
    for (int k = 0; k < 3; ++k)
      Vectorised<Narrow>(p.in[k].data() + begin, p.out[k].data() + begin, end - begin);
  });
}

// SaturationHue: R-Y, B-Y in, saturation, hue out.
void BM_TwoIntPlanesToTwoIntPlanes(benchmark::State& state) {
  Planes<int, int> planes(2, 2);
  Measure(state, planes, [](auto& p, std::size_t begin, std::size_t end) {
    for (int k = 0; k < 2; ++k)
      Vectorised<Copy>(p.in[k].data() + begin, p.out[k].data() + begin, end - begin);
  });
}

// The library's copy of as many bytes, half read and half written, in bands alike.
void BM_Memcpy(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(1)) << 20;
  const std::vector<unsigned char> in(bytes / 2, 1);
  std::vector<unsigned char> out(bytes / 2);
  const quno::detail::ScopedThreadCount threads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ForEachSampleBand(in.size(), Work::kLight, [&](std::size_t begin, std::size_t end) {
      std::memcpy(out.data() + begin, in.data() + begin, end - begin);
    });
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void Threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ThreeBytePlanesToThreeIntPlanes)->Apply(Threads);
BENCHMARK(BM_ThreeIntPlanesToThreeBytePlanes)->Apply(Threads);
BENCHMARK(BM_TwoIntPlanesToTwoIntPlanes)->Apply(Threads);
// 60 MB as the first two move, 64 MB as the third.
BENCHMARK(BM_Memcpy)
    ->ArgNames({"threads", "MB"})
    ->ArgsProduct({{1, 4}, {60, 64}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
