#pragma once
// Takes the kit's well-known port over when a station object goes: of the stations on
// one machine only the one with the lowest handle listens there, so the station whose
// lower-handle neighbour has gone opens it. A station that could not yet tries again every
// 500 ms, at most 10 more times.
//
//   scheduler.Queue(new Corvane::JobListenOnWellKnown);   // the station object's destructor

#include <cstdint>

#include "net/kit/jobs/Job.h"

namespace Corvane {

class JobListenOnWellKnown final : public Job {
 public:
  static constexpr uint32_t kRetries = 10;
  static constexpr uint32_t kRetryDelayMs = 500;

  JobListenOnWellKnown() : Job(u"JobListenOnWellKnown") {}
  const char16_t* GetName() const override { return u"JobListenOnWellKnown"; }
  void Execute() override;

  /// True when no other station of the store shares the local station's machine with a
  /// lower handle (false without a local station).
  static bool IsLowestOnThisMachine();
  uint32_t GetRetriesLeft() const { return retriesLeft_; }

 private:
  uint32_t retriesLeft_ = kRetries;
};

}  // namespace Corvane
