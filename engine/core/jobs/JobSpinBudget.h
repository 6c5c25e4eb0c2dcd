#pragma once
// How much looking for work the machine affords the idle job workers and a thread waiting
// for its chain. Looking keeps a processor busy: while the process has one for every worker
// and for the thread adding the jobs, looking a few hundred microseconds saves a sleep and
// a wake per round of jobs. With fewer processors a looking worker takes the processor that
// a worker with a job, or the adding thread, needs; so only briefly, and only as many at once
// as the workers those processors would start (JobWorkersForProcessors: the adder and the
// game's other threads keep the rest), at least one. Internal to the job system.
//
// The same holds for running: beyond the processors besides the adder's, a woken worker
// only takes turns with the others, so no more are woken at once.
//
//   SetJobSpinBudget(JobSpinBudgetFor(ProcessorsOfThisProcess(), workers));  // at start
//   if (wake.TryBeginSpin(GetJobSpinBudget().spinners)) ...look for items...

#include <chrono>
#include <cstdint>

namespace zyn {

/// How long idle threads look for work before they sleep, how many workers may, and how
/// many are worth waking for work at once.
struct JobSpinBudget {
  std::chrono::microseconds spinTime;  // one idle worker's or waiter's look
  uint32_t spinners;                   // idle workers that may look at the same time
  uint32_t runners;                    // workers worth running at once (JobWake.h)
};

/// The look when every worker and the adder have a processor of their own. A sleep and a
/// wake cost tens of microseconds, and the waker's system call, made on the thread the
/// others wait for, several more per sleeper; so the time covers the serial stretches
/// between a physics step's rounds of jobs (gathering islands, placing bodies: a few
/// hundred microseconds at most), and the workers are still looking when the next round
/// comes.
constexpr std::chrono::microseconds kJobSpinTime{250};
/// The look when they do not: long enough for the last job of a round to end, short
/// enough that a looking thread gives its processor back within a scheduler tick's part.
constexpr std::chrono::microseconds kJobShortSpinTime{20};
/// The first part of the look the caller only pauses between looks; after it, it yields
/// between looks, so that the threads running jobs are not kept off the processors by
/// the ones looking for work.
constexpr std::chrono::microseconds kJobPauseTime{5};

/// A yield that returns this much later let another thread run on the processor: one
/// that finds no other thread to run returns within a microsecond or two, while another
/// thread keeps the processor for a good part of a scheduler tick.
constexpr std::chrono::microseconds kJobYieldGivenAway{20};

/// The budget for `workers` workers in a process allowed on `processors` processors.
JobSpinBudget JobSpinBudgetFor(uint32_t processors, uint32_t workers);
/// The processors the process may run on (its affinity mask), at least 1.
uint32_t ProcessorsOfThisProcess();

/// The budget in force (the long look for every worker until the workers start).
const JobSpinBudget& GetJobSpinBudget();
/// Replaces the budget; only while no worker runs.
void SetJobSpinBudget(const JobSpinBudget& budget);

}  // namespace zyn
