// Image-sized buffers (planes, decoded pixels, file contents) are sized through TryResize, which
// reports a failure instead of ending the program, so that a command short of memory can say so
// and leave everything as it was. Plain C++: the BMP codec uses it too.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

namespace quno {

// What a command shows when it cannot have the memory it needs (UTF-8).
inline constexpr char kOutOfMemoryText[] = "内存不足，无法完成该操作。";

namespace detail {
// True when a simulated failure is due now (it is then used up).
bool TakeSimulatedFailure();

// Runs grow, an allocation of a standard container; false when it could not have the memory.
template <class Grow>
bool TryGrow(Grow grow) {
  if (TakeSimulatedFailure()) return false;
  try {
    grow();
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}
}  // namespace detail

// Resizes buffer to count elements, new ones zero. On failure returns false and buffer is as it
// was.
template <class T>
bool TryResize(std::vector<T>& buffer, std::size_t count) {
  return detail::TryGrow([&] { buffer.resize(count); });
}

// Makes buffer a copy of the count elements at first, without clearing new room first; false on
// failure, buffer as it was.
template <class T>
bool TryAssign(std::vector<T>& buffer, const T* first, std::size_t count) {
  return detail::TryGrow([&] { buffer.assign(first, first + count); });
}

// Makes room for count elements without changing the contents; false on failure.
template <class T>
bool TryReserve(std::vector<T>& buffer, std::size_t count) {
  return detail::TryGrow([&] { buffer.reserve(count); });
}

// Runs work, a computation that sizes buffers of its own (a kernel growing standard containers
// as it goes); false when it could not have the memory, whatever it wrote then being unfinished.
template <class Work>
bool TryCompute(Work work) {
  return detail::TryGrow(work);
}

// Resizes plane to xsize * ysize samples (none when a side is not positive); false on failure,
// plane unchanged.
bool TryResizePlane(std::vector<unsigned char>& plane, int xsize, int ysize);

// For tests: the allocation through TryResize that comes after `successes` successful ones fails,
// once, as if the memory were exhausted.
void SimulateAllocationFailure(int successes = 0);
// Whether a simulated failure is still waiting to happen.
bool AllocationFailurePending();
void CancelAllocationFailure();

}  // namespace quno
