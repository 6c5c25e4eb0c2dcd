#pragma once
// Taking over the kit's well-known port once a station object is gone: of the stations on
// one machine only the one with the lowest handle listens there, so when the station that
// held the port leaves, the next one on its machine takes it within a few tries.
//
//   scheduler.Queue(new Corvane::JobListenOnWellKnown);   // one per destroyed station object
//
// A run that leaves the port to another station tries again after 500 ms, ten times at
// most, so a station whose lower-handle neighbour is still going away takes over after it.

#include <cstdint>

#include "net/kit/jobs/Job.h"

namespace Corvane {

class JobListenOnWellKnown final : public Job {
 public:
  static constexpr uint32_t kRetries = 10;
  static constexpr uint32_t kRetryDelayMs = 500;

  JobListenOnWellKnown() : Job(u"JobListenOnWellKnown") {}
  void Execute() override;
  const char16_t* GetName() const override { return u"JobListenOnWellKnown"; }
  uint32_t GetRetriesLeft() const { return retries_; }

  /// Whether the local station is the one of its machine that holds the port: it exists
  /// and no station object with the same machine UID has a smaller handle.
  static bool IsFirstOfItsMachine();

 private:
  uint32_t retries_ = kRetries;
};

}  // namespace Corvane
