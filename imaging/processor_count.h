// How many processors this process may run on: the one query of the kernels that differs between
// platforms.
#pragma once

namespace quno::detail {

// The processors of the process's affinity mask where the platform has one (a program started
// under taskset, a container limited to some cores), otherwise the hardware's threads; at least 1.
unsigned UsableProcessorCount();

}  // namespace quno::detail
