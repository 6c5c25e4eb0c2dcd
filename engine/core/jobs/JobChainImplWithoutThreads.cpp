/*
 * Runs a job inside AddJob while the queue is empty; behind a wait marker, later jobs and signals
 * queue up in order. DeliverSignal counts the head marker down, then drains entries up to the next
 * marker. A drained signal goes to its target's DeliverSignal, so one signal can release several
 * chains in turn.
 */
#include "engine/core/jobs/JobChainImplWithoutThreads.h"

#include "engine/core/FatalError.h"

namespace zyn {

JobChainImplWithoutThreads::~JobChainImplWithoutThreads() {
  for (; read_ != write_; read_ = (read_ + 1) % kSlots) {
    if (entries_[read_].kind == EntryKind::Run) delete entries_[read_].job;
  }
}

void JobChainImplWithoutThreads::Push(const Entry& entry) {
  if ((write_ + 1) % kSlots == read_) {
    // Only signals drain this queue, so waiting for room could never end.
    FatalError("Job chain queue full: %u entries wait for signals\n", kSlots - 1);
  }
  entries_[write_] = entry;
  write_ = (write_ + 1) % kSlots;
}

void JobChainImplWithoutThreads::AddJob(const Job& job) {
  if (IsEmpty()) {
    // The run function may change its record, and the caller's is const.
    Job copy = job;
    copy.run(&copy);
    return;
  }
  Job* queued = new Job(job);
  Push(Entry{EntryKind::Run, 0, queued, nullptr});
}

void JobChainImplWithoutThreads::WaitForSignals(uint32_t count) {
  Push(Entry{EntryKind::WaitMarker, count, nullptr, nullptr});
}

void JobChainImplWithoutThreads::Signal(JobChainImpl& target) {
  auto& targetChain = static_cast<JobChainImplWithoutThreads&>(target);
  if (IsEmpty()) {
    targetChain.DeliverSignal();
  } else {
    Push(Entry{EntryKind::Signal, 0, nullptr, &targetChain});
  }
}

void JobChainImplWithoutThreads::DeliverSignal() {
  if (IsEmpty() || entries_[read_].kind != EntryKind::WaitMarker) {
    FatalError("Job chain signalled without a wait marker at its head\n");
  }
  // After WaitForSignals(2) the first signal lowers 2 to 1 and returns; the second removes the
  // marker.
  if (entries_[read_].signalsAwaited > 1) {
    --entries_[read_].signalsAwaited;
    return;
  }
  read_ = (read_ + 1) % kSlots;
  while (!IsEmpty() && entries_[read_].kind != EntryKind::WaitMarker) {
    Entry entry = entries_[read_];
    // Popped before it runs, so a job adding to this chain no longer finds its own entry queued.
    read_ = (read_ + 1) % kSlots;
    if (entry.kind == EntryKind::Run) {
      entry.job->run(entry.job);
      delete entry.job;
    } else {
      entry.target->DeliverSignal();
    }
  }
}

}  // namespace zyn
