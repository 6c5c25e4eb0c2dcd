#pragma once
// One of the scheduler's intrusive lists of jobs: a job is in at most one list, linked
// through its own fields, so queuing allocates nothing.

#include <cstdint>

#include "net/kit/jobs/Job.h"

namespace Corvane {

class JobList {
 public:
  void PushBack(Job* job, Job::Place place);
  void PushFront(Job* job, Job::Place place);
  void Unlink(Job* job);
  /// The first job, unlinked (null when empty).
  Job* PopFront();
  /// Unlinks every job without touching their references.
  void Clear();

  Job* GetHead() const { return head_; }
  uint32_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

 private:
  Job* head_ = nullptr;
  Job* tail_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace Corvane
