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

// Each loop reads and writes all its planes in one pass, as the kernels do.
QUNO_VECTOR_LOOP void Widen(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                            std::size_t count, int* __restrict y, int* __restrict u,
                            int* __restrict v) {
  for (std::size_t i = 0; i < count; ++i) {
    y[i] = r[i];
    u[i] = g[i];
    v[i] = b[i];
  }
}

QUNO_VECTOR_LOOP void Narrow(const int* y, const int* u, const int* v, std::size_t count,
                             unsigned char* __restrict r, unsigned char* __restrict g,
                             unsigned char* __restrict b) {
  for (std::size_t i = 0; i < count; ++i) {
    r[i] = static_cast<unsigned char>(y[i]);
    g[i] = static_cast<unsigned char>(u[i]);
    b[i] = static_cast<unsigned char>(v[i]);
  }
}

QUNO_VECTOR_LOOP void Copy(const int* u, const int* v, std::size_t count, int* __restrict s,
                           int* __restrict h) {
  for (std::size_t i = 0; i < count; ++i) {
    s[i] = u[i];
    h[i] = v[i];
  }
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
    Vectorised<Widen>(p.in[0].data() + begin, p.in[1].data() + begin, p.in[2].data() + begin,
                      end - begin, p.out[0].data() + begin, p.out[1].data() + begin,
                      p.out[2].data() + begin);
  });
}

// ColorDifferenceToRGB: Y, R-Y, B-Y in, R, G, B out.
void BM_ThreeIntPlanesToThreeBytePlanes(benchmark::State& state) {
  Planes<int, unsigned char> planes(3, 3);
  Measure(state, planes, [](auto& p, std::size_t begin, std::size_t end) {
    Vectorised<Narrow>(p.in[0].data() + begin, p.in[1].data() + begin, p.in[2].data() + begin,
                       end - begin, p.out[0].data() + begin, p.out[1].data() + begin,
                       p.out[2].data() + begin);
  });
}

// SaturationHue: R-Y, B-Y in, saturation, hue out.
void BM_TwoIntPlanesToTwoIntPlanes(benchmark::State& state) {
  Planes<int, int> planes(2, 2);
  Measure(state, planes, [](auto& p, std::size_t begin, std::size_t end) {
    Vectorised<Copy>(p.in[0].data() + begin, p.in[1].data() + begin, end - begin,
                     p.out[0].data() + begin, p.out[1].data() + begin);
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
