#pragma once
// The count of an animated component's decode jobs still running (see AnimFrameJobs).
//
//   pending.Raise();  ...queue the job, whose last step is pending.Lower()...
//   while (!pending.Idle()) ...;  // then every output is visible here

#include <atomic>
#include <cstdint>

namespace zyn {

/// A component's count of decode jobs not yet finished. One thread (the one that queues the
/// component's decodes) raises it and waits on it; jobs lower it as their last step.
///
/// Kept as two counts that never share a cache line: the raising thread counts what it queued
/// in a word only it writes, the jobs count what they finished in a word only they write. A
/// single interlocked counter would make every submission a read-modify-write of a line the
/// workers last held, stalling the submitting thread on the transfer each time.
class AnimPendingJobs {
 public:
  /// One more job counted; before the job is queued, by the raising thread only.
  void Raise() { raised_ = raised_ + 1; }
  /// One job finished; its last step, after its output is complete. The job touches the
  /// object no more: a waiter that sees it idle may free it at once.
  void Lower() {
    // Seq_cst: releases the job's output to the thread that sees the counts meet, and stays
    // ordered before whatever the job looks at next (a sleeping waiter, see AnimFrameJobs).
    finished_.fetch_add(1, std::memory_order_seq_cst);
  }
  /// True when every raised job has finished (then their outputs are visible to the caller).
  bool Idle() const {
    // Seq_cst: pairs with Lower (an acquire, and ordered after a waiter's registration as a
    // sleeper). Both counts wrap alike, so equality still holds.
    return finished_.load(std::memory_order_seq_cst) == raised_;
  }
  /// Where the jobs count what they finished, for a reader to ask for its line ahead.
  const void* FinishedWord() const { return &finished_; }

 private:
  static constexpr uint32_t kLineBytes = 64;
  // Whatever the object's alignment, `finished_`'s line holds nothing but padding besides it.
  uint32_t raised_ = 0;
  [[maybe_unused]] char beforeFinished_[kLineBytes - sizeof(uint32_t)];
  std::atomic<uint32_t> finished_{0};
  [[maybe_unused]] char afterFinished_[kLineBytes - sizeof(uint32_t)];
};

}  // namespace zyn
