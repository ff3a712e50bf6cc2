#include "imaging/processor_count.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>

#include <vector>
#endif

namespace quno::detail {

#ifdef __linux__
// The mask may name more processors than CPU_SETSIZE: the set grows until the call takes it.
unsigned UsableProcessorCount() {
  for (int processors = CPU_SETSIZE; processors <= (1 << 16); processors *= 2) {
    const std::size_t bytes = CPU_ALLOC_SIZE(processors);
    std::vector<unsigned char> set(bytes);
    auto* mask = reinterpret_cast<cpu_set_t*>(set.data());
    if (sched_getaffinity(0, bytes, mask) == 0) return std::max(1, CPU_COUNT_S(bytes, mask));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}
#else
unsigned UsableProcessorCount() {
  return std::max(1u, std::thread::hardware_concurrency());
}
#endif

}  // namespace quno::detail
