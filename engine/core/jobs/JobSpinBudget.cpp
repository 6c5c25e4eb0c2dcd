#include "engine/core/jobs/JobSpinBudget.h"

#include "engine/core/jobs/JobSystem.h"
#include "platform/processor/ProcessorSet.h"

namespace zyn {
namespace {

JobSpinBudget gBudget{kJobSpinTime, kMaxJobWorkers, kMaxJobWorkers};

}  // namespace

JobSpinBudget JobSpinBudgetFor(uint32_t processors, uint32_t workers) {
  // The thread adding the jobs keeps one processor.
  const uint32_t spare = processors > 1 ? processors - 1 : 0;
  if (workers <= spare) return {kJobSpinTime, workers, workers};
  // More workers than processors: no more of them look at once than the count the
  // processors themselves would start, so the game's other threads (files, sound) find a
  // processor free rather than take the adder's.
  const uint32_t ownCount = JobWorkersForProcessors(processors);
  const uint32_t spinners = ownCount > 0 ? ownCount : 1;
  // At least one runs, so that jobs go on while the adder waits without helping.
  return {kJobShortSpinTime, spinners < spare ? spinners : spare, spare > 0 ? spare : 1};
}

uint32_t ProcessorsOfThisProcess() {
  platform::ProcessorSet allowed;
  if (!platform::GetProcessAffinity(allowed)) return 1;
  const uint32_t count = allowed.Count();
  return count > 0 ? count : 1;
}

const JobSpinBudget& GetJobSpinBudget() { return gBudget; }

void SetJobSpinBudget(const JobSpinBudget& budget) { gBudget = budget; }

}  // namespace zyn
