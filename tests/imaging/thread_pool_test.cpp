/*
 * Checks how a thread count is chosen and how a range is cut into bands that run on a shared pool.
 * Tests that run bands set a count through ScopedThreadCount, let PlanBands make a plan and hand
 * it to ForEachBand, whose callback gets a begin, an end and a slot. The plan depends on the count
 * in force, so the guard comes first and outlives the run.
 */
#include "imaging/thread_pool.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include "imaging/processor_count.h"

namespace quno::detail {
namespace {

struct CountCase {
  const char* setting;
  unsigned hardware;
  int expected;
};

TEST(ThreadCountFor, FollowsTheSettingElseTheHardware) {
  // A setting counts only if the whole string is a positive number: "4x", " 4", "0" and "-2" fall
  // back to the hardware's 6. A valid one may pass the default cap but not kMaxThreads.
  const CountCase cases[] = {
      {nullptr, 8, 8},
      {nullptr, 32, kDefaultMaxThreads},  // the default stops at 16
      {nullptr, 0, 1},                    // hardware unknown
      {"1", 8, 1},
      {"3", 8, 3},
      {"24", 8, 24},  // asked for, so given
      {"1000", 8, kMaxThreads},
      {"0", 6, 6},
      {"-2", 6, 6},
      {"", 6, 6},
      {"four", 6, 6},
      {"4x", 6, 6},
      {" 4", 6, 6},
  };
  for (const CountCase& c : cases) {
    EXPECT_EQ(ThreadCountFor(c.setting, c.hardware), c.expected)
        << "QUNO_THREADS=" << (c.setting ? c.setting : "(unset)") << ", hardware " << c.hardware;
  }
}

#ifdef __linux__
// A program started under taskset on two cores must not start a thread for every core of the
// machine.
TEST(UsableProcessorCount, FollowsTheAffinityMask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  // Processor 0 may lie outside the mask, so the thread is pinned to the first one inside it.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned usable = UsableProcessorCount();
  // Restored before the result is checked, so that later tests do not run pinned to one processor.
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(usable, 1u);
  // A value cached by the first call would fail here whenever the old mask holds more than one
  // processor.
  EXPECT_EQ(UsableProcessorCount(), static_cast<unsigned>(CPU_COUNT(&before)));
}
#endif

TEST(ScopedThreadCount, SetsAndRestoresTheCount) {
  const int before = ThreadCount();
  {
    const ScopedThreadCount three(3);
    EXPECT_EQ(ThreadCount(), 3);
    {
      const ScopedThreadCount one(0);  // clamped
      EXPECT_EQ(ThreadCount(), 1);
    }
    EXPECT_EQ(ThreadCount(), 3);
  }
  EXPECT_EQ(ThreadCount(), before);
}

// Every element visited once, bands on granule boundaries, and no slot used by two bands at once.
void ExpectEveryElementOnce(std::size_t count, std::size_t minimum, std::size_t granule) {
  const BandPlan plan = PlanBands(count, minimum, granule);
  ASSERT_LE(plan.participants, ThreadCount());
  std::vector<std::atomic<int>> visits(count);
  std::vector<std::atomic<int>> slotBusy(static_cast<std::size_t>(plan.participants));
  std::atomic<bool> misplaced{false};
  std::atomic<bool> shared{false};
  ForEachBand(plan, [&](std::size_t begin, std::size_t end, int slot) {
    if (begin % granule != 0 || slot < 0 || slot >= plan.participants) misplaced = true;
    // exchange returns the old value, so 1 means another band still holds the slot, which is freed
    // only after a band's last element.
    if (slotBusy[slot].exchange(1) != 0) shared = true;
    for (std::size_t i = begin; i < end; ++i) ++visits[i];
    slotBusy[slot] = 0;
  });
  EXPECT_FALSE(misplaced);
  EXPECT_FALSE(shared);
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(visits[i], 1) << "element " << i;
}

TEST(ForEachBand, VisitsEveryElementOnceAtAnyThreadCount) {
  for (const int threads : {1, 2, 3, 7}) {
    const ScopedThreadCount count(threads);
    SCOPED_TRACE(testing::Message() << threads << " threads");
    for (const std::size_t elements : {0, 1, 5, 64, 1000, 100003}) {
      ExpectEveryElementOnce(elements, 10, 1);
      ExpectEveryElementOnce(elements, 100, 64);
      // The minimum of 1000000 exceeds even 100003 elements and would by itself keep every plan to
      // one band.
      const ScopedSmallestBands small;
      ExpectEveryElementOnce(elements, 1000000, 4);
    }
  }
}

TEST(PlanBands, OneBandWherThreadsDoNotPay) {
  const ScopedThreadCount seven(7);
  EXPECT_EQ(PlanBands(1999, 1000).bands, 1);  // not two bands of the minimum
  EXPECT_GT(PlanBands(2000, 1000).bands, 1);
  // Overrides the seven: a single thread gets a single band, though a minimum of 1 would allow
  // many.
  const ScopedThreadCount one(1);
  EXPECT_EQ(PlanBands(1000000, 1).bands, 1);
}

TEST(ForEachBand, ABandThatThrowsStopsTheRunAndTheCallerGetsTheException) {
  const ScopedThreadCount four(4);
  const BandPlan plan = PlanBands(1000, 1);
  ASSERT_GT(plan.bands, 1);
  EXPECT_THROW(ForEachBand(plan,
                           [](std::size_t begin, std::size_t, int) {
                             if (begin == 0) throw std::runtime_error("band 0");
                           }),
               std::runtime_error);
  // The pool still works.
  ExpectEveryElementOnce(1000, 1, 1);
}

TEST(ForEachBand, ABandWithinABandStaysOnItsThread) {
  const ScopedThreadCount four(4);
  std::atomic<bool> moved{false};
  ForEachBand(PlanBands(64, 1), [&](std::size_t, std::size_t, int) {
    const std::thread::id outer = std::this_thread::get_id();
    const BandPlan inner = PlanBands(64, 1);
    // The same 64 elements could be split outside a band; planned inside one, they must stay
    // whole.
    if (inner.bands != 1) moved = true;
    ForEachBand(inner, [&](std::size_t, std::size_t, int) {
      if (std::this_thread::get_id() != outer) moved = true;
    });
  });
  EXPECT_FALSE(moved);
}

// Several threads of a program (a batch running images side by side) share the pool.
TEST(ForEachBand, CallersOnSeveralThreadsShareThePool) {
  const ScopedThreadCount three(3);
  std::atomic<int> wrong{0};
  std::vector<std::jthread> callers;
  for (int c = 0; c < 4; ++c) {
    callers.emplace_back([&wrong] {
      for (int round = 0; round < 200; ++round) {
        std::vector<int> visits(997, 0);
        // Plain ints suffice for visits: bands of one run share no element, and each caller has
        // its own vector, read only after ForEachBand returns.
        ForEachBand(PlanBands(visits.size(), 7), [&](std::size_t begin, std::size_t end, int) {
          for (std::size_t i = begin; i < end; ++i) ++visits[i];
        });
        for (const int v : visits) wrong += v != 1;
      }
    });
  }
  // Destroying a jthread joins it, so all callers have finished before wrong is read.
  callers.clear();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace quno::detail
