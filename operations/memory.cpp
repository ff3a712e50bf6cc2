/*
 * Sizes vectors by plain resize and answers true whenever it returns, so a lack of memory reaches
 * the caller as an exception and not as false. The four Resize overloads share one template, and
 * Compute simply runs the work.
 */
#include "operations/memory.h"

namespace quno {

namespace {

class Plain final : public MemoryPolicy {
 public:
  bool Resize(std::vector<unsigned char>& buffer, std::size_t count) override {
    return Grow(buffer, count);
  }
  bool Resize(std::vector<int>& buffer, std::size_t count) override { return Grow(buffer, count); }
  bool Resize(std::vector<float>& buffer, std::size_t count) override {
    return Grow(buffer, count);
  }
  bool Resize(std::vector<double>& buffer, std::size_t count) override {
    return Grow(buffer, count);
  }
  bool Compute(const std::function<void()>& work) override {
    work();
    return true;
  }

 private:
  template <class T>
  static bool Grow(std::vector<T>& buffer, std::size_t count) {
    if (buffer.size() != count) buffer.resize(count);
    return true;
  }
};

}  // namespace

MemoryPolicy& PlainMemory() {
  // Built on the first call and shared by all callers; it holds no data.
  static Plain plain;
  return plain;
}

}  // namespace quno
