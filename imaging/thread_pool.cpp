#include "imaging/thread_pool.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include "imaging/processor_count.h"

namespace quno::detail {
namespace {

// Bands per participating thread: more bands even out rows of unequal cost (a rotated picture
// has rows that lie mostly outside), fewer save the start of each band.
constexpr int kBandsPerThread = 4;

// Set on the pool's workers, and on a calling thread while it computes bands.
thread_local bool insideBand = false;

std::atomic<int> overrideCount{0};  // 0: none
std::atomic<bool> smallestBands{false};

int ConfiguredThreadCount() {
  static const int count = ThreadCountFor(std::getenv("QUNO_THREADS"), UsableProcessorCount());
  return count;
}

// How long a thread that waits for bands polls before it sleeps (see Pool::AwaitJobBriefly).
constexpr auto kAwakeFor = std::chrono::microseconds(200);

// One call of RunBands. It lives on the caller's stack: the caller leaves only when no helper
// refers to it any more.
struct Job {
  const BandPlan* plan = nullptr;
  BandFunction body = nullptr;
  void* context = nullptr;
  std::atomic<int> nextBand{0};
  // Guarded by the pool's mutex.
  int helpersWanted = 0;
  int helpersJoined = 0;
  std::atomic<int> helpersActive{0};  // also read without the mutex, see Pool::Run
  std::exception_ptr error;
  std::condition_variable helpersDone;
};

class Pool {
 public:
  // Never destroyed: the workers sleep until the process ends, and a kernel called while the
  // program exits (or in a child of fork, where the workers do not exist) finds the pool as it was.
  static Pool& Instance() {
    static Pool* const pool = new Pool;
    return *pool;
  }

  void Run(Job& job) {
    {
      std::lock_guard lock(mutex_);
      StartWorkers(job.helpersWanted);
      jobs_.push_back(&job);
      queued_.store(static_cast<int>(jobs_.size()), std::memory_order_release);
    }
    wake_.notify_one();  // each helper wakes the next one: the caller starts at once
    Participate(job, 0);
    std::unique_lock lock(mutex_);
    // Helpers that have not come yet are not needed any more.
    std::erase(jobs_, &job);
    queued_.store(static_cast<int>(jobs_.size()), std::memory_order_release);
    // The helpers' last bands end within a band's time: polling for them for a moment spares
    // the caller the wake from a sleep. A helper leaves the job holding the mutex, so the job
    // outlives every use once the wait below has the mutex.
    lock.unlock();
    const auto until = std::chrono::steady_clock::now() + kAwakeFor;
    while (job.helpersActive.load(std::memory_order_acquire) > 0 &&
           std::chrono::steady_clock::now() < until) {
    }
    lock.lock();
    job.helpersDone.wait(lock, [&job] { return job.helpersActive == 0; });
  }

 private:
  Pool() = default;

  // Where the system refuses another thread, the bands are computed by fewer.
  void StartWorkers(int count) {
    try {
      while (static_cast<int>(workers_.size()) < count) {
        workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
      }
    } catch (const std::system_error&) {
    }
  }

  void Work(std::stop_token stop) {
    insideBand = true;
    std::unique_lock lock(mutex_);
    while (true) {
      if (jobs_.empty()) {
        lock.unlock();
        AwaitJobBriefly(stop);
        lock.lock();
      }
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      Job& job = *jobs_.front();
      const int slot = ++job.helpersJoined;
      if (job.helpersJoined == job.helpersWanted) {
        jobs_.pop_front();
        queued_.store(static_cast<int>(jobs_.size()), std::memory_order_release);
      }
      if (!jobs_.empty()) wake_.notify_one();
      ++job.helpersActive;
      lock.unlock();
      Participate(job, slot);
      lock.lock();
      if (--job.helpersActive == 0) job.helpersDone.notify_one();
    }
  }

  // A worker that has just finished polls for the next job for a moment before it sleeps: a
  // kernel called right after another (a recipe's steps, a benchmark's loop) then finds its
  // helpers awake, where waking a sleeping thread would take tens of microseconds, longer than a
  // band of a fast kernel. The poll ends after kAwakeFor without a job; its cost is that time on
  // each worker, once per burst of kernels.
  void AwaitJobBriefly(const std::stop_token& stop) const {
    const auto until = std::chrono::steady_clock::now() + kAwakeFor;
    while (queued_.load(std::memory_order_acquire) == 0 && !stop.stop_requested()) {
      for (int spin = 0; spin < 64 && queued_.load(std::memory_order_relaxed) == 0; ++spin) {
      }
      if (std::chrono::steady_clock::now() >= until) return;
    }
  }

  // Computes bands of the job until none is left.
  void Participate(Job& job, int slot) {
    const bool wasInside = insideBand;
    insideBand = true;
    const BandPlan& plan = *job.plan;
    while (true) {
      const int band = job.nextBand.fetch_add(1, std::memory_order_relaxed);
      if (band >= plan.bands) break;
      const std::size_t begin = static_cast<std::size_t>(band) * plan.bandSize;
      const std::size_t end = std::min(plan.count, begin + plan.bandSize);
      try {
        job.body(job.context, begin, end, slot);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!job.error) job.error = std::current_exception();
        job.nextBand.store(plan.bands, std::memory_order_relaxed);
      }
    }
    insideBand = wasInside;
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job*> jobs_;       // jobs that still want helpers, oldest first
  std::atomic<int> queued_{0};  // jobs_.size(), read without the mutex
  std::vector<std::jthread> workers_;
};

}  // namespace

int ThreadCountFor(const char* setting, unsigned hardwareThreads) {
  if (setting != nullptr && *setting != '\0') {
    int value = 0;
    const char* end = setting + std::strlen(setting);
    const auto [rest, error] = std::from_chars(setting, end, value);
    if (error == std::errc{} && rest == end && value >= 1) return std::min(value, kMaxThreads);
  }
  const int hardware = hardwareThreads == 0 ? 1 : static_cast<int>(hardwareThreads);
  return std::min(hardware, kDefaultMaxThreads);
}

int ThreadCount() {
  const int forced = overrideCount.load(std::memory_order_relaxed);
  return forced > 0 ? forced : ConfiguredThreadCount();
}

ScopedThreadCount::ScopedThreadCount(int count)
    : previous_(overrideCount.exchange(std::clamp(count, 1, kMaxThreads))) {}

ScopedThreadCount::~ScopedThreadCount() {
  overrideCount.store(previous_);
}

ScopedSmallestBands::ScopedSmallestBands() : previous_(smallestBands.exchange(true)) {}

ScopedSmallestBands::~ScopedSmallestBands() {
  smallestBands.store(previous_);
}

BandPlan PlanBands(std::size_t count, std::size_t minimumBand, std::size_t granule) {
  BandPlan plan{count, count, count == 0 ? 0 : 1, 1};
  const int threads = insideBand ? 1 : ThreadCount();
  granule = std::max<std::size_t>(granule, 1);
  minimumBand =
      smallestBands.load(std::memory_order_relaxed) ? granule : std::max(minimumBand, granule);
  if (threads <= 1 || count < 2 * minimumBand) return plan;
  const std::size_t most = count / minimumBand;  // bands of at least the minimum
  const std::size_t wanted =
      std::min<std::size_t>(most, std::size_t{1} * threads * kBandsPerThread);
  std::size_t size = (count + wanted - 1) / wanted;
  size = (size + granule - 1) / granule * granule;
  plan.bandSize = size;
  plan.bands = static_cast<int>((count + size - 1) / size);
  plan.participants = std::min(threads, plan.bands);
  return plan;
}

void RunBands(const BandPlan& plan, BandFunction body, void* context) {
  if (plan.count == 0) return;
  if (plan.bands <= 1 || plan.participants <= 1) {
    for (std::size_t begin = 0; begin < plan.count; begin += plan.bandSize) {
      body(context, begin, std::min(plan.count, begin + plan.bandSize), 0);
    }
    return;
  }
  Job job;
  job.plan = &plan;
  job.body = body;
  job.context = context;
  job.helpersWanted = plan.participants - 1;
  Pool::Instance().Run(job);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace quno::detail
