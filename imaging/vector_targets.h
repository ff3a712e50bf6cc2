// Loops that are also compiled for wider vectors. A loop written as a function marked
// QUNO_VECTOR_LOOP (and the functions and lambdas it calls marked QUNO_VECTOR_LOOP and
// QUNO_VECTOR_LAMBDA, where the compiler might not inline them of its own accord) and called
// through Vectorised<Loop>(arguments) exists in versions for
// AVX-512 (the instructions of x86-64-v4), AVX2 and the baseline; each call runs the version
// chosen once per process: the widest the processor has, or a narrower one that QUNO_VECTOR
// asks for (baseline, avx2, avx512), so that the tests can run every version on one machine. Not
// part of the public interface (imaging.h does not include it).
//
// x86-64-v4 has fused multiply-add instructions, but the build never contracts a product and a sum
// into one (-ffp-contract=off): every version rounds exactly alike, and they differ only in how
// many samples one instruction handles.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// A lambda that a vectorised loop calls: inlined with it, so compiled for the same instructions.
#if defined(__GNUC__)
#define QUNO_VECTOR_LAMBDA __attribute__((always_inline))
#else
#define QUNO_VECTOR_LAMBDA
#endif

namespace quno::detail {

enum class VectorVersion { kBaseline, kAvx2, kAvx512 };

// The widest version the processor runs, of those this build has (only the baseline where it
// has none).
VectorVersion SupportedVectorVersion();

// The version a QUNO_VECTOR setting (null: none) chooses: the one it names, narrowed to
// `supported`; `supported` itself for no setting or one it does not know.
VectorVersion VectorVersionFor(const char* setting, VectorVersion supported);

// The version the loops run in this process, chosen on first use.
VectorVersion ActiveVectorVersion();

// baseline, avx2, avx512.
const char* VectorVersionName(VectorVersion version);

// How many of the count elements from `first` lie before the next 64-byte boundary (a cache line):
// a loop that starts its vectors there reads whole lines. A vector load across two lines costs
// about twice one within a line, and large planes from the allocator start 16 bytes past one.
template <typename T>
std::size_t ElementsBeforeCacheLine(const T* first, std::size_t count) {
  constexpr std::size_t kLine = 64;
  const std::size_t bytes = (kLine - reinterpret_cast<std::uintptr_t>(first) % kLine) % kLine;
  return std::min(count, bytes / sizeof(T));
}

// Calls run(start, length) over [0, count) in runs of at most `most` elements; the first run ends
// where `aligned` + its end is a cache line, so that runs of a multiple of 64 bytes start on one.
template <typename T, typename Run>
void ForEachRunFromCacheLine(const T* aligned, std::size_t count, std::size_t most, Run run) {
  std::size_t start = 0;
  const std::size_t head = ElementsBeforeCacheLine(aligned, count);
  if (head > 0) {
    run(start, head);
    start = head;
  }
  for (; start < count; start += most) run(start, std::min(most, count - start));
}

// `value`, which the compiler can no longer treat as a known constant. A vectorised loop then
// multiplies by it with one instruction per vector, where GCC expands a product by a known
// constant into shifts and additions that cost more than the product in wide vectors. The value
// and every result stay the same.
template <typename T>
T HiddenConstant(T value) {
#if defined(__GNUC__)
  asm("" : "+r"(value));
#endif
  return value;
}

// GCC on x86-64 Linux builds the versions; other builds (Clang's, MinGW's) have the baseline only.
// On Windows GCC does not align the stack for the wide registers.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define QUNO_HAS_VECTOR_VERSIONS 1

// Inlined into each version, where it is compiled for that version's instructions.
#define QUNO_VECTOR_LOOP [[gnu::always_inline]] inline

// The instructions of x86-64-v4 without changing the architecture the rest is tuned for (which
// would forbid inlining the loop).
#define QUNO_AVX512_TARGET                                                            \
  gnu::target(                                                                        \
      "avx512f,avx512bw,avx512cd,avx512dq,avx512vl,avx2,avx,bmi,bmi2,f16c,fma,lzcnt," \
      "movbe,popcnt,sse4.2")

#define QUNO_AVX512_GATHER_TARGET                                                     \
  gnu::target(                                                                        \
      "avx512f,avx512bw,avx512cd,avx512dq,avx512vl,avx2,avx,bmi,bmi2,f16c,fma,lzcnt," \
      "movbe,popcnt,sse4.2,tune=znver3")

template <auto Loop, typename... Args>
[[QUNO_AVX512_TARGET]] void RunAvx512(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}

template <auto Loop, typename... Args>
[[gnu::target("avx2")]] void RunAvx2(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}

template <auto Loop, typename... Args>
void RunBaseline(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}

template <auto Loop, typename... Args>
void Vectorised(Args&&... args) {
  switch (ActiveVectorVersion()) {
    case VectorVersion::kAvx512:
      RunAvx512<Loop>(std::forward<Args>(args)...);
      return;
    case VectorVersion::kAvx2:
      RunAvx2<Loop>(std::forward<Args>(args)...);
      return;
    case VectorVersion::kBaseline:
      break;
  }
  RunBaseline<Loop>(std::forward<Args>(args)...);
}

// Vectorised<Loop> for a loop that looks its values up in a table. GCC's generic tuning loads
// the elements of a vector one by one; its tuning for AMD's Zen 3 uses gather instructions, which
// load the same values with one instruction. Only the loop's scheduling changes, not its results.
template <auto Loop, typename... Args>
[[QUNO_AVX512_GATHER_TARGET]] void RunAvx512WithGathers(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}

template <auto Loop, typename... Args>
[[gnu::target("avx2,tune=znver3")]] void RunAvx2WithGathers(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}

template <auto Loop, typename... Args>
void VectorisedWithGathers(Args&&... args) {
  switch (ActiveVectorVersion()) {
    case VectorVersion::kAvx512:
      RunAvx512WithGathers<Loop>(std::forward<Args>(args)...);
      return;
    case VectorVersion::kAvx2:
      RunAvx2WithGathers<Loop>(std::forward<Args>(args)...);
      return;
    case VectorVersion::kBaseline:
      break;
  }
  RunBaseline<Loop>(std::forward<Args>(args)...);
}

#undef QUNO_AVX512_TARGET
#undef QUNO_AVX512_GATHER_TARGET
#else
#define QUNO_HAS_VECTOR_VERSIONS 0
#define QUNO_VECTOR_LOOP inline

template <auto Loop, typename... Args>
void Vectorised(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}

template <auto Loop, typename... Args>
void VectorisedWithGathers(Args&&... args) {
  Loop(std::forward<Args>(args)...);
}
#endif

}  // namespace quno::detail
