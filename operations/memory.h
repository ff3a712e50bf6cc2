// How a recipe obtains its memory. The plain way lets std::bad_alloc through, for quno-cli, the
// tests and the benchmarks; a front end that tells the user instead and changes nothing passes a
// checked way of its own (the dialogs pass the store's allocation checks). Either way a result
// array that has the size already is left as it is: nothing is allocated, no page is touched.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace quno {

class MemoryPolicy {
 public:
  // Sizes buffer to count elements (new ones zero); false when the memory cannot be had, buffer
  // then as it was.
  virtual bool Resize(std::vector<unsigned char>& buffer, std::size_t count) = 0;
  virtual bool Resize(std::vector<int>& buffer, std::size_t count) = 0;
  virtual bool Resize(std::vector<float>& buffer, std::size_t count) = 0;
  virtual bool Resize(std::vector<double>& buffer, std::size_t count) = 0;
  // Runs a kernel that sizes working memory of its own; false when it could not have it.
  virtual bool Compute(const std::function<void()>& work) = 0;

 protected:
  ~MemoryPolicy() = default;
};

MemoryPolicy& PlainMemory();

// Sizes every buffer of a list; false at the first that cannot be had.
template <class... Buffers>
bool ResizeAll(MemoryPolicy& memory, std::size_t count, Buffers&... buffers) {
  return (memory.Resize(buffers, count) && ...);
}

}  // namespace quno
