#pragma once
// Starting and stopping the job workers.
//
//   zyn::InitJobSystem(true);       // start-up, before anything creates a chain
//   ...                             // chains run jobs (JobChain.h)
//   zyn::ShutdownJobSystem();       // exit, after the game has shut down
//
// Workers: one per logical processor beyond three, at most 32; with fewer than four
// logical processors there are none and chains run their jobs on the adding thread.
// The setting VALLORN_JOB_WORKERS (environment, 0 to 32) forces the count.

#include <cstdint>

namespace zyn {

/// The most worker threads the system starts.
constexpr uint32_t kMaxJobWorkers = 32;
/// Stack of each worker: room for the largest stack scratch plus the frames around it.
#if defined(VALLORN_ASAN) || defined(VALLORN_TSAN)
constexpr uint32_t kJobWorkerStackBytes = 2 * 1024 * 1024;  // sanitizers grow every frame
#else
constexpr uint32_t kJobWorkerStackBytes = 512 * 1024;
#endif

/// Counts the processors, logs them and starts the workers when allowThreads is set and
/// there are any; returns true.
bool InitJobSystem(bool allowThreads);
/// The same for given processor counts (tests inject machines of 1, 3, 4 or 8).
bool InitJobSystemWithCounts(bool allowThreads, uint32_t logical, uint32_t cores, uint32_t physical);
/// Stops the workers when threads are enabled.
void ShutdownJobSystem();

/// The workers for a logical processor count: logical - 3, at least 0, at most 32.
uint32_t JobWorkersForProcessors(uint32_t logical);
/// The forced worker count from the setting, or -1 when none (or not a number 0 to 32).
int32_t ForcedJobWorkerCount();

/// Starts count workers (at most 32) named "zynMulticore"; nothing while workers run.
void StartJobWorkers(uint32_t count);
/// Stops and joins every worker; items still queued are dropped.
void StopJobWorkers();

/// True when chains run on worker threads.
bool JobThreadsEnabled();
/// The number of running workers.
uint32_t JobWorkerCount();

}  // namespace zyn
