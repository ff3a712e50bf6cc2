// Working arrays of the kernels that report a failure to obtain memory instead of throwing.
// Not part of the public interface (imaging.h does not include it).
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace quno::detail {

// Requests still to succeed before one fails; negative while no failure is injected.
inline int requestsBeforeFailure = -1;

// The tests' way of making the request for working memory numbered `failing` from now on
// (0 = the next) fail, for as long as the object lives.
class ScopedAllocationFailure {
 public:
  explicit ScopedAllocationFailure(int failing) { requestsBeforeFailure = failing; }
  ~ScopedAllocationFailure() { requestsBeforeFailure = -1; }
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

inline bool InjectedFailure() {
  return requestsBeforeFailure >= 0 && requestsBeforeFailure-- == 0;
}

template <typename T>
std::unique_ptr<T[]> AllocateOrNull(std::size_t count) {
  if (count > std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T)) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[count == 0 ? 1 : count]);
}

// count uninitialised elements, or null when they cannot be obtained.
template <typename T>
std::unique_ptr<T[]> TryAllocate(std::size_t count) {
  if (InjectedFailure()) return nullptr;
  return AllocateOrNull<T>(count);
}

// A working array kept from one call to the next, for arrays so large that fresh pages on every
// call would cost more than the computation. It only grows; Release gives the memory back.
template <typename T>
class ReusedArray {
 public:
  // At least count elements, their values left from earlier use, or null when they cannot be
  // obtained (the array is then empty).
  T* Obtain(std::size_t count) {
    if (InjectedFailure()) return nullptr;
    if (count > capacity_ || !data_) {
      data_.reset();
      capacity_ = 0;
      data_ = AllocateOrNull<T>(count);
      if (data_) capacity_ = count;
    }
    return data_.get();
  }

  void Release() {
    data_.reset();
    capacity_ = 0;
  }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t capacity_ = 0;
};

}  // namespace quno::detail
