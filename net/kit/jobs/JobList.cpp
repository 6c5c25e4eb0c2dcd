/*
 * Keeps head, tail and count in step with links stored in the jobs themselves. Nothing here checks
 * membership: a pushed job must be in no list, an unlinked one in this list.
 */
#include "net/kit/jobs/JobList.h"

namespace Corvane {

void JobList::PushBack(Job* job, Job::Place place) {
  job->next_ = nullptr;
  job->previous_ = tail_;
  if (tail_ != nullptr) tail_->next_ = job; else head_ = job;
  tail_ = job;
  job->place_ = place;
  ++count_;
}

void JobList::PushFront(Job* job, Job::Place place) {
  job->previous_ = nullptr;
  job->next_ = head_;
  if (head_ != nullptr) head_->previous_ = job; else tail_ = job;
  head_ = job;
  job->place_ = place;
  ++count_;
}

void JobList::Unlink(Job* job) {
  // A lone job has two null neighbours, so both else branches run and leave head and tail null.
  if (job->previous_ != nullptr) job->previous_->next_ = job->next_; else head_ = job->next_;
  if (job->next_ != nullptr) job->next_->previous_ = job->previous_; else tail_ = job->previous_;
  job->next_ = job->previous_ = nullptr;
  job->place_ = Job::Place::kNone;
  --count_;
}

Job* JobList::PopFront() {
  Job* job = head_;
  if (job != nullptr) Unlink(job);
  return job;
}

void JobList::Clear() {
  for (Job* job = head_; job != nullptr;) {
    // Read before the links are cleared, or the walk would stop after one job.
    Job* next = job->next_;
    job->next_ = job->previous_ = nullptr;
    job->place_ = Job::Place::kNone;
    job = next;
  }
  head_ = tail_ = nullptr;
  count_ = 0;
}

}  // namespace Corvane
