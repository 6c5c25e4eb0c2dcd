#pragma once
// The job that empties the "UserDOs" subset when the local station leaves: each run
// terminates the subset one step further (masters handed over or deleted, then duplicas
// removed) and tries again 50 ms later until the subset is Terminated.
//
//   scheduler.Queue(new Corvane::JobClearUserDOs(core.GetUserDOs()));

#include "net/kit/jobs/StepSequenceJob.h"

namespace Corvane {

class DOSubset;

class JobClearUserDOs final : public StepSequenceJob {
 public:
  /// Milliseconds between two steps of the subset's termination.
  static constexpr uint32_t kRetryMs = 50;

  /// Holds a reference to the subset while it runs.
  explicit JobClearUserDOs(DOSubset& subset);
  ~JobClearUserDOs() override;
  const char16_t* GetName() const override { return u"JobClearUserDOs"; }

 private:
  void ClearUserDOs();

  DOSubset& subset_;
};

}  // namespace Corvane
