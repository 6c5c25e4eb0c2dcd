#pragma once
// The fault processing of one failed station on a survivor: batch by batch, the objects
// the station mastered get a new master (the referee alone first when the station
// mastered it, then every other object, then the station objects) or, when they cannot
// survive their master's fault, are removed.
//
//   Corvane::JobProcessFault::Start(failedStation);   // first run 1500 ms later
//
// The job holds a use of the DOCore's "Fault processing" state while it lives.

#include <cstdint>
#include <list>
#include <memory>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/session/FaultProcessingContext.h"

namespace Corvane {

class DuplicatedObject;

class JobProcessFault final : public Job {
 public:
  static constexpr uint32_t kFirstDelayMs = 1500;
  static constexpr uint32_t kStepDelayMs = 100;

  explicit JobProcessFault(DOHandle failedStation);
  const char16_t* GetName() const override { return u"JobProcessFault"; }
  void Execute() override;
  /// The DOCore is closed, the local or the failed station is gone, or the session ends.
  bool ShouldAbort() const;

  /// Queues the job for the station unless there is nothing to do.
  static void Start(DOHandle failedStation);
  size_t CountContexts() const { return contexts_.size(); }

 private:
  /// The first run's mark on the failed station: its calls are cancelled and its
  /// elections forgotten; false when the station is gone or was marked already.
  bool MarkFaultProcessed();
  /// Steps every context; true when one changed.
  bool StepContexts();
  /// The next batch; false when nothing was added or dropped.
  bool FillContexts();
  /// A context for the object, or its main reference dropped when it cannot survive;
  /// false when neither happened.
  bool Add(DuplicatedObject& object);

  DOHandle failed_;
  std::list<std::unique_ptr<FaultProcessingContext>> contexts_;
  std::unique_ptr<SystemComponentUse> use_;
  bool started_ = false;
};

}  // namespace Corvane
