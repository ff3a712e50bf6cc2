// Working on several inputs at once while saying everything in the order of the inputs: each
// input's work runs on one of a few threads, and what it made is handed back on the calling thread
// as soon as it and what every input before it made are there. Plain C++.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quno::cli {

// How far a run has come: the inputs finished, and the first input (in their order) that is not.
struct InputsProgress {
  std::size_t finished = 0;
  std::size_t firstUnfinished = 0;
};

// Runs work(i) for every i < count, on `threads` threads of its own at most, or on the calling
// thread alone for one thread (or one input); the results are the same either way. On the calling
// thread: progress(...) before the first input and whenever one has finished, and deliver(i,
// result) for every i in increasing order, once the results up to i are there. An exception
// thrown by work stops the inputs not yet begun and is thrown here, at its input's turn.
template <class Result, class Work, class Deliver, class Progress>
void RunInInputOrder(std::size_t count, int threads, Work work, Deliver deliver,
                     Progress progress) {
  const auto serially = [&](std::size_t first) {
    for (std::size_t i = first; i < count; ++i) {
      progress(InputsProgress{i, i});
      Result result = work(i);
      deliver(i, result);
    }
  };
  if (threads <= 1 || count <= 1) {
    serially(0);
    return;
  }

  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };
  std::mutex mutex;
  std::condition_variable finishedOne;
  std::vector<Slot> outcomes(count);
  std::size_t next = 0;  // the next input to begin
  std::size_t finished = 0;
  const auto take = [&]() -> std::optional<std::size_t> {
    std::lock_guard lock(mutex);
    if (next >= count) return std::nullopt;
    return next++;
  };
  const auto worker = [&] {
    while (const std::optional<std::size_t> i = take()) {
      Slot slot;
      try {
        slot.result.emplace(work(*i));
      } catch (...) {
        slot.error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        if (slot.error) next = count;
        outcomes[*i] = std::move(slot);
        ++finished;
      }
      finishedOne.notify_one();
    }
  };
  // Last, so that the threads are joined before what they work with goes.
  std::vector<std::jthread> workers;
  try {
    while (workers.size() < static_cast<std::size_t>(threads) && workers.size() < count)
      workers.emplace_back(worker);
  } catch (const std::system_error&) {
    // Fewer threads than asked for do the same work; none leaves it to the calling thread.
  }
  if (workers.empty()) {
    serially(0);
    return;
  }

  progress(InputsProgress{0, 0});
  std::size_t delivered = 0;
  std::size_t shown = 0;  // the finished inputs that progress has been told of
  std::unique_lock lock(mutex);
  while (delivered < count) {
    finishedOne.wait(lock, [&] {
      return finished != shown || outcomes[delivered].result || outcomes[delivered].error;
    });
    std::vector<std::pair<std::size_t, Slot>> ready;
    while (delivered < count && (outcomes[delivered].result || outcomes[delivered].error)) {
      ready.emplace_back(delivered, std::move(outcomes[delivered]));
      outcomes[delivered] = Slot();
      ++delivered;
    }
    const InputsProgress now{finished, delivered};
    shown = finished;
    lock.unlock();
    for (auto& [i, slot] : ready) {
      if (slot.error) {
        workers.clear();  // the inputs at work end first
        std::rethrow_exception(slot.error);
      }
      deliver(i, *slot.result);
    }
    if (delivered < count) progress(now);
    lock.lock();
  }
}

}  // namespace quno::cli
