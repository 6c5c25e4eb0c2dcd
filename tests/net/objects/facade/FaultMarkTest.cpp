// A failed station's fault is processed once: the first fault job marks it, which also
// cancels the calls aimed at it, and a second job for the same station only traces it
// and ends.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/jobs/Job.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/session/JobProcessFault.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/objects/facade/StationWorld.h"

namespace facade_test {
namespace {

class FaultMarkTest : public StationWorld {};

/// Passes of the scheduler a fault job may take (its first run waits for no time here).
constexpr int kMaxPasses = 50;

/// Runs a fault job for the station until it ends.
void ProcessFault(Corvane::Scheduler& scheduler, Corvane::DOHandle station) {
  auto* job = new Corvane::JobProcessFault(station);
  job->AddRef();
  scheduler.Queue(job);
  for (int pass = 0; pass < kMaxPasses && job->GetState() != Corvane::Job::kCompleted; ++pass) scheduler.Dispatch(0, 0);
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  job->Release();
}

TEST_F(FaultMarkTest, AStationsFaultIsProcessedOnceAndItsCallsAreCancelledThen) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  const Corvane::DOHandle remote = Corvane::DOHandle::Make(Corvane::Station::kClassId, 7);
  Corvane::Station* station = Arrive(remote);
  ASSERT_NE(station, nullptr);
  Corvane::DORef held(station);  // the fault processing may remove it from the store
  ProcessFault(*kit_->GetScheduler(), remote);
  // Without a referee this station took the failed station's object over.
  EXPECT_EQ(station->GetMasterStation().GetHandle(), kLocal);
  EXPECT_TRUE(station->MarkFaultProcessed());
  EXPECT_TRUE(station->MarkCallsCancelled());  // the job cancelled them
}

TEST_F(FaultMarkTest, AFaultMarkedBeforeIsNotProcessedAgainButCancelledCallsAlone) {
  kit_test::ManualTimeSource source;
  Corvane::ScopedKitTimeSource use(&source);
  const Corvane::DOHandle marked = Corvane::DOHandle::Make(Corvane::Station::kClassId, 7);
  const Corvane::DOHandle cancelled = Corvane::DOHandle::Make(Corvane::Station::kClassId, 8);
  Corvane::Station* markedStation = Arrive(marked);
  Corvane::Station* cancelledStation = Arrive(cancelled);
  Corvane::DORef heldMarked(markedStation);
  Corvane::DORef heldCancelled(cancelledStation);
  markedStation->MarkFaultProcessed();
  cancelledStation->MarkCallsCancelled();  // its disconnection, say, came first

  ProcessFault(*kit_->GetScheduler(), marked);
  ProcessFault(*kit_->GetScheduler(), cancelled);
  EXPECT_EQ(markedStation->GetMasterStation().GetHandle(), marked);  // left as it was
  EXPECT_EQ(cancelledStation->GetMasterStation().GetHandle(), kLocal);
}

}  // namespace
}  // namespace facade_test
