// Work on several inputs at once, told in their order: results handed back in the order of the
// inputs whatever order they finish in, the progress counting finished inputs, and an exception
// of one input's work thrown at its turn.
#include "cli/input_order.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quno::cli {
namespace {

// Later inputs take less time, so that with several threads they finish before earlier ones.
int SlowerFirst(std::size_t i, std::size_t count) {
  std::this_thread::sleep_for(std::chrono::microseconds(200 * (count - i)));
  return static_cast<int>(i * i);
}

TEST(InputOrder, ResultsComeInTheOrderOfTheInputs) {
  constexpr std::size_t kCount = 40;
  for (const int threads : {1, 2, 7, 64}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> delivered;
    std::vector<InputsProgress> told;
    RunInInputOrder<int>(
        kCount, threads, [](std::size_t i) { return SlowerFirst(i, kCount); },
        [&](std::size_t i, int result) {
          EXPECT_EQ(result, static_cast<int>(i * i));
          delivered.push_back(i);
        },
        [&](InputsProgress at) {
          // The first input not finished is the next to be delivered.
          EXPECT_EQ(at.firstUnfinished, delivered.size());
          EXPECT_LE(at.firstUnfinished, at.finished);
          if (!told.empty()) {
            EXPECT_GE(at.finished, told.back().finished);
          }
          told.push_back(at);
        });
    std::vector<std::size_t> all(kCount);
    for (std::size_t i = 0; i < kCount; ++i) all[i] = i;
    EXPECT_EQ(delivered, all);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().finished, 0u);
  }
}

// The inputs before the failing one are all delivered; none after it is.
TEST(InputOrder, AnExceptionIsThrownAtItsInputsTurn) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> delivered;
    const auto work = [](std::size_t i) {
      if (i == 5) throw std::runtime_error("input 5");
      return SlowerFirst(i, 20);
    };
    EXPECT_THROW(RunInInputOrder<int>(
                     20, threads, work, [&](std::size_t i, int) { delivered.push_back(i); },
                     [](InputsProgress) {}),
                 std::runtime_error);
    EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  }
}

}  // namespace
}  // namespace quno::cli
