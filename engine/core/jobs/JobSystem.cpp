/*
 * Starts and stops the job workers and picks the implementation behind each chain. Initialising
 * settles the worker count, from the environment setting or else the logical processors, then sets
 * the spin budget, creates the shared wake and launches threads that run JobWorkerMain. Stopping
 * goes the other way: flag, wake, join, then the wake and the queued items go. The state sits in
 * one function-local static without a lock of its own; only the stop flag is atomic.
 */
#include "engine/core/jobs/JobSystem.h"

#include <atomic>
#include <cstdlib>
#include <optional>

#include "engine/core/jobs/JobChainImplWithThreads.h"
#include "engine/core/jobs/JobChainImplWithoutThreads.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/jobs/JobQueues.h"
#include "engine/core/jobs/JobSpinBudget.h"
#include "engine/core/jobs/JobWake.h"
#include "engine/core/log/Log.h"
#include "engine/core/processor/ProcessorCount.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

constexpr uint32_t kMinWorkerStackBytes = 0x20000;
// With the largest stack scratch in use, a worker still has 0x20000 bytes (128 KiB) for its
// frames.
static_assert(kJobWorkerStackBytes >= kMinWorkerStackBytes + kMaxJobStackScratch);
static_assert(kMaxJobWorkers <= JobWake::kMaxSleepers, "every worker needs a bed of its own");

// Every worker looks at both rings and serves the main ring first; idle workers sleep on
// one wake for both rings.
struct JobWorkers {
  // Holds a value only between StartJobWorkers and StopJobWorkers; GetJobWake and WakeJobWorkers
  // dereference it unchecked.
  std::optional<JobWake> wake;
  platform::Thread threads[kMaxJobWorkers];
  uint32_t count = 0;
  std::atomic<bool> stop{false};
  bool threadsEnabled = false;
};

JobWorkers& Workers() {
  static JobWorkers workers;
  return workers;
}

}  // namespace

// A non-worker's wake counts the workers already awake: with 5 runners and 5 awake it wakes
// nobody. A worker's ignores that number and may still wake up to 5.
void WakeJobWorkers(uint32_t count) {
  JobWake& wake = *Workers().wake;
  if (IsJobWorkerThread()) {
    wake.WakeBeyondRunners(count);
  } else {
    wake.Wake(count);
  }
}

JobWake& GetJobWake() { return *Workers().wake; }

bool JobWorkersStopping() {
  // Seq_cst: ordered with a sleeping worker's registration (see StopJobWorkers).
  return Workers().stop.load(std::memory_order_seq_cst);
}

uint32_t JobWorkersForProcessors(uint32_t logical) {
  // Compared before subtracting, since the unsigned difference would wrap: 3 gives 0, 8 gives 5,
  // and 64 gives 61, cut to 32 below.
  const uint32_t workers = logical > 3 ? logical - 3 : 0;
  return workers < kMaxJobWorkers ? workers : kMaxJobWorkers;
}

int32_t ForcedJobWorkerCount() {
  const char* text = getenv("VALLORN_JOB_WORKERS");
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  const long value = strtol(text, &end, 10);
  // Trailing characters reject the whole text, so "4x" yields -1 rather than 4.
  if (*end != '\0' || value < 0 || value > static_cast<long>(kMaxJobWorkers)) return -1;
  return static_cast<int32_t>(value);
}

bool InitJobSystem(bool allowThreads) {
  uint32_t logical = 1;
  uint32_t cores = 1;
  uint32_t physical = 1;
  CountProcessors(logical, cores, physical);
  return InitJobSystemWithCounts(allowThreads, logical, cores, physical);
}

bool InitJobSystemWithCounts(bool allowThreads, uint32_t logical, uint32_t cores, uint32_t physical) {
  Log("CPU count: logical = %d, cores = %d, physical = %d", static_cast<int>(logical), static_cast<int>(cores),
      static_cast<int>(physical));
  const int32_t forced = ForcedJobWorkerCount();
  // A forced 0 counts as a choice: it leaves threads disabled, whatever the processor count.
  const uint32_t workers = forced >= 0 ? static_cast<uint32_t>(forced) : JobWorkersForProcessors(logical);
  JobWorkers& state = Workers();
  state.threadsEnabled = allowThreads && workers > 0;
  if (state.threadsEnabled) StartJobWorkers(workers);
  return true;
}

void ShutdownJobSystem() {
  JobWorkers& state = Workers();
  if (state.threadsEnabled) StopJobWorkers();
  state.threadsEnabled = false;
}

void StartJobWorkers(uint32_t count) {
  JobWorkers& state = Workers();
  if (state.wake) return;  // already running: the sleeping workers hold on to the wake
  if (count > kMaxJobWorkers) count = kMaxJobWorkers;
  state.stop.store(false, std::memory_order_relaxed);  // no worker runs yet
  state.count = 0;
  // Before any worker runs: they read it without a lock.
  SetJobSpinBudget(JobSpinBudgetFor(ProcessorsOfThisProcess(), count));
  state.wake.emplace(count, GetJobSpinBudget().runners);
  for (uint32_t worker = 0; worker < count; ++worker) {
    void* const index = reinterpret_cast<void*>(static_cast<uintptr_t>(worker));
    if (state.threads[worker].Start("zynMulticore", &JobWorkerMain, index, {.stackBytes = kJobWorkerStackBytes})) {
      ++state.count;
    }
  }
  state.wake->SetWorkers(state.count);
}

void StopJobWorkers() {
  JobWorkers& state = Workers();
  if (!state.wake) return;
  // Seq_cst: a worker that registered to sleep before this either sees the flag or sees
  // the wake below.
  state.stop.store(true, std::memory_order_seq_cst);
  state.wake->WakeAll();
  // Joined before the wake is destroyed, because a worker may still be inside its Sleep or
  // CancelSleep.
  for (uint32_t worker = 0; worker < state.count; ++worker) state.threads[worker].Join();
  state.count = 0;
  state.wake.reset();
  ClearJobRings();
}

bool JobThreadsEnabled() { return Workers().threadsEnabled; }

uint32_t JobWorkerCount() { return Workers().count; }

JobChain::JobChain(JobChainOptions options, bool openNow) {
  // Decided once per chain: one built before threads are enabled keeps the unthreaded
  // implementation for life.
  if (JobThreadsEnabled()) {
    impl_ = new JobChainImplWithThreads(options);
  } else {
    impl_ = new JobChainImplWithoutThreads();
  }
  if (openNow) {
    impl_->Open();
    open_ = true;
  }
}

JobChain::~JobChain() {
  if (open_) {
    impl_->Close();
    open_ = false;
  }
  delete impl_;
}

}  // namespace zyn
