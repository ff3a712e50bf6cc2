// The threads of the kernels whose output rows (or samples) can be computed independently. Not
// part of the public interface (imaging.h does not include it).
//
// A kernel splits its rows into bands and every band is computed by the very code that computes
// the whole plane on one thread, so the output is the same for any number of threads and any
// split. One pool of std::jthread workers is started on first use; a worker without bands polls
// for new ones for a moment, then sleeps on a condition variable. The calling thread computes
// bands too. A band run from
// within a band (a kernel called by a kernel) stays on its thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace quno::detail {

// Threads the kernels use: QUNO_THREADS when it is a whole number from 1 on (at most
// kMaxThreads), otherwise the processors the process may run on, at most kDefaultMaxThreads.
// 1 keeps every kernel on the calling thread.
inline constexpr int kMaxThreads = 64;
inline constexpr int kDefaultMaxThreads = 16;
int ThreadCount();

// The count that QUNO_THREADS (or its absence, for null) asks for.
int ThreadCountFor(const char* setting, unsigned hardwareThreads);

// The kernels use `count` threads (clamped to 1 .. kMaxThreads) while the object lives: for tests
// and benchmarks that compare thread counts.
class ScopedThreadCount {
 public:
  explicit ScopedThreadCount(int count);
  ~ScopedThreadCount();
  ScopedThreadCount(const ScopedThreadCount&) = delete;
  ScopedThreadCount& operator=(const ScopedThreadCount&) = delete;

 private:
  int previous_;
};

// For the tests: while the object lives, bands are as small as their granule allows, so that
// even small planes are split in many places.
class ScopedSmallestBands {
 public:
  ScopedSmallestBands();
  ~ScopedSmallestBands();
  ScopedSmallestBands(const ScopedSmallestBands&) = delete;
  ScopedSmallestBands& operator=(const ScopedSmallestBands&) = delete;

 private:
  bool previous_;
};

// How [0, count) is split: `bands` bands of `bandSize` elements (the last one shorter), computed
// by `participants` threads at once. One band means the calling thread does everything.
struct BandPlan {
  std::size_t count = 0;
  std::size_t bandSize = 0;
  int bands = 0;
  int participants = 1;
};

// Bands of at least `minimumBand` elements (a band boundary is a multiple of `granule`), a few per
// thread so that bands of unequal cost even out; a single band when the work is too small to pay
// for waking threads, with one thread, or inside a band.
BandPlan PlanBands(std::size_t count, std::size_t minimumBand, std::size_t granule = 1);

// Calls body(context, begin, end, slot) for every band of the plan and returns when all are done.
// slot (0 .. participants - 1) is unique among the bands computed at the same moment, for working
// memory obtained per thread in advance. An exception thrown by a band is thrown here once every
// band has stopped; bands not yet begun are then skipped.
using BandFunction = void (*)(void* context, std::size_t begin, std::size_t end, int slot);
void RunBands(const BandPlan& plan, BandFunction body, void* context);

// RunBands with a callable body(begin, end, slot).
template <typename Body>
void ForEachBand(const BandPlan& plan, Body&& body) {
  if (plan.bands <= 1) {
    if (plan.count > 0) body(std::size_t{0}, plan.count, 0);
    return;
  }
  using Callable = std::remove_reference_t<Body>;
  RunBands(
      plan,
      [](void* context, std::size_t begin, std::size_t end, int slot) {
        (*static_cast<Callable*>(context))(begin, end, slot);
      },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// The kernels' ways of splitting their work: the smallest band in samples of the plane, so that a
// band takes about a hundred microseconds on one core. Waking a sleeping thread takes tens of
// microseconds, more on a busy machine; smaller bands would cost more than they save
// (imaging/bench/thread_pool_bench.cpp). Byte compares are the exception: a band of them takes
// about twenty microseconds, which pays only because the pool's threads poll for a moment
// before they sleep, so that a kernel called soon after another finds them awake.
enum class Work : std::size_t {
  kStream = 1 << 20,  // a compare or a subtraction per byte, at the speed of memory
  kCopy = 1 << 18,    // a table lookup or a conversion per sample
  kLight = 1 << 16,   // a few operations per sample, a 3 x 3 window
  kHeavy = 1 << 14,   // interpolation, a logarithm, a butterfly stage of a transform
};

// Bands of the samples [0, count), aligned to 64 samples (a cache line of bytes).
inline BandPlan PlanSampleBands(std::size_t count, Work work) {
  return PlanBands(count, static_cast<std::size_t>(work), 64);
}

// body(begin, end) over the samples [0, count).
template <typename Body>
void ForEachSampleBand(std::size_t count, Work work, Body&& body) {
  ForEachBand(PlanSampleBands(count, work),
              [&body](std::size_t begin, std::size_t end, int) { body(begin, end); });
}

// sample(i) for every i < count. Each band works on a copy of sample of its own: a loop that read
// the captures of a lambda shared by the bands would have to read them again after every store of
// a byte (which may alias anything), and would not vectorise.
template <typename SampleFn>
void ForEachSample(std::size_t count, Work work, const SampleFn& sample) {
  ForEachSampleBand(count, work, [&sample](std::size_t begin, std::size_t end) {
    const SampleFn own = sample;
    for (std::size_t i = begin; i < end; ++i) own(i);
  });
}

// body(firstRow, endRow) over the rows [first, end) of rows of `rowSamples` samples.
template <typename Body>
void ForEachRowBand(int first, int end, std::size_t rowSamples, Work work, Body&& body) {
  if (end <= first) return;
  const std::size_t rowsPerBand = std::max<std::size_t>(
      1, static_cast<std::size_t>(work) / std::max<std::size_t>(1, rowSamples));
  ForEachBand(PlanBands(static_cast<std::size_t>(end - first), rowsPerBand),
              [&](std::size_t begin, std::size_t stop, int) {
                body(first + static_cast<int>(begin), first + static_cast<int>(stop));
              });
}

}  // namespace quno::detail
