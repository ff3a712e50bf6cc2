// Internal helpers for the kernels that write three planes per pixel (colour images, model
// planes). Not part of the public interface (imaging.h does not include it).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "imaging/thread_pool.h"

namespace quno::detail {

// The three samples a kernel writes for one pixel, and whether only its formula itself gives them
// (see MapToThreePlanes with a formula).
template <typename Sample>
struct Triple {
  Sample first;
  Sample second;
  Sample third;
  bool needsFormula = false;
};

// The planes are written block by block through buffers on the stack: the compiler can vectorise
// a loop that writes only the buffers, while it cannot prove that the planes overlap neither the
// inputs nor each other. fixBlock(start, length, needsFormula, a, b, c) may then rewrite the
// buffers of the block that starts at pixel start.
// Bands of whole blocks go to the threads.
template <typename Sample, typename Value, typename FixBlock>
void MapToThreePlanesInBlocks(std::size_t count, Sample* first, Sample* second, Sample* third,
                              Value value, FixBlock fixBlock) {
  constexpr std::size_t kBlock = 2048;
  const BandPlan plan = PlanBands(count, static_cast<std::size_t>(Work::kLight), kBlock);
  ForEachBand(plan, [=](std::size_t bandBegin, std::size_t bandEnd, int) {
    Sample a[kBlock];
    Sample b[kBlock];
    Sample c[kBlock];
    unsigned char needsFormula[kBlock];
    for (std::size_t start = bandBegin; start < bandEnd; start += kBlock) {
      const std::size_t length = std::min(kBlock, bandEnd - start);
      for (std::size_t j = 0; j < length; ++j) {
        const Triple<Sample> samples = value(start + j);
        a[j] = samples.first;
        b[j] = samples.second;
        c[j] = samples.third;
        needsFormula[j] = samples.needsFormula;
      }
      fixBlock(start, length, needsFormula, a, b, c);
      std::copy_n(a, length, first + start);
      std::copy_n(b, length, second + start);
      std::copy_n(c, length, third + start);
    }
  });
}

// Writes value(i) of every pixel i < count to three planes.
template <typename Sample, typename Value>
void MapToThreePlanes(std::size_t count, Sample* first, Sample* second, Sample* third,
                      Value value) {
  MapToThreePlanesInBlocks(
      count, first, second, third, value,
      [](std::size_t, std::size_t, const unsigned char*, Sample*, Sample*, Sample*) {});
}

// Calls visit(j) for every j < length with flags[j] set. Flags are rare: eight at a time are
// skipped while none is set.
template <typename Visit>
void ForEachFlagged(const unsigned char* flags, std::size_t length, Visit visit) {
  std::size_t j = 0;
  for (; j + 8 <= length; j += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, flags + j, sizeof eight);
    if (eight == 0) continue;
    for (std::size_t k = j; k < j + 8; ++k) {
      if (flags[k]) visit(k);
    }
  }
  for (; j < length; ++j) {
    if (flags[j]) visit(j);
  }
}

// Writes fast(i) of every pixel to three planes, except where fast(i) says that it needs the
// formula: formula(i) gives those few pixels.
template <typename Sample, typename Fast, typename Formula>
void MapToThreePlanes(std::size_t count, Sample* first, Sample* second, Sample* third, Fast fast,
                      Formula formula) {
  const auto fixBlock = [formula](std::size_t start, std::size_t length,
                                  const unsigned char* needsFormula, Sample* a, Sample* b,
                                  Sample* c) {
    ForEachFlagged(needsFormula, length, [&](std::size_t j) {
      const Triple<Sample> samples = formula(start + j);
      a[j] = samples.first;
      b[j] = samples.second;
      c[j] = samples.third;
    });
  };
  MapToThreePlanesInBlocks(count, first, second, third, fast, fixBlock);
}

}  // namespace quno::detail
