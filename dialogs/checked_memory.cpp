/*
 * Keeps one shared policy object whose buffer sizing ends in TryResize and whose work runs through
 * TryCompute, so that a shortage reaches the caller as a false result.
 */
#include "dialogs/checked_memory.h"

#include "imagestore/allocation.h"

namespace quno {

namespace {

class Checked final : public MemoryPolicy {
 public:
  bool Resize(std::vector<unsigned char>& buffer, std::size_t count) override {
    return Size(buffer, count);
  }
  bool Resize(std::vector<int>& buffer, std::size_t count) override { return Size(buffer, count); }
  bool Resize(std::vector<float>& buffer, std::size_t count) override {
    return Size(buffer, count);
  }
  bool Resize(std::vector<double>& buffer, std::size_t count) override {
    return Size(buffer, count);
  }
  bool Compute(const std::function<void()>& work) override { return TryCompute(work); }

 private:
  template <class T>
  static bool Size(std::vector<T>& buffer, std::size_t count) {
    // A buffer already of this size is left untouched, old contents included, so repeating a call
    // with the same count allocates nothing.
    return buffer.size() == count || TryResize(buffer, count);
  }
};

}  // namespace

MemoryPolicy& CheckedMemory() {
  static Checked checked;
  return checked;
}

}  // namespace quno
