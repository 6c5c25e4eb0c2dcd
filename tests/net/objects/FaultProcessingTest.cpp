// Fault processing on a survivor: the objects the failed station mastered get a new
// master, or go when they cannot survive their master's fault.

#include <gtest/gtest.h>

#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "net/objects/session/FaultProcessingContext.h"
#include "net/objects/session/JobProcessFault.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

class FaultProcessingTest : public ::testing::Test {
 protected:
  /// A thing mastered by station 9 at version 4, arrived here.
  TestObject* ArrivedThing(uint32_t objectId, bool survives) {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, objectId),
                                                        Corvane::MasterStationRef(StationHandle(9), 4));
    Corvane::AddToStoreOperation arrive(d, StationHandle(9), false);
    Corvane::ExecuteOperation(*d, arrive);
    auto* thing = static_cast<TestObject*>(d);
    thing->survives = survives;
    return thing;
  }

  DispatchedCore kit;
  ObjectWorld world;
};

TEST_F(FaultProcessingTest, WithoutARefereeThisStationTakesTheSurvivorsAndTheRestGo) {
  world.AddStation(1);
  world.AddStation(9);
  TestObject* survivor = ArrivedThing(40, true);
  ArrivedThing(41, false);
  auto* job = new Corvane::JobProcessFault(StationHandle(9));
  ASSERT_FALSE(job->ShouldAbort());
  job->RunOnce(Corvane::Time{0});
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_EQ(job->CountContexts(), 0u);
  EXPECT_EQ(survivor->GetMasterStation().GetHandle(), world.local);
  // 255 comes before 4 in the wrapping order: the recovery moves the version on by one.
  EXPECT_EQ(survivor->GetMasterStation().GetVersion(), 5);
  EXPECT_EQ(Corvane::DOCore::FindObject(DOHandle::Make(kThingClass, 41)), nullptr);
  job->Release();
}

TEST_F(FaultProcessingTest, ANonSurvivorStillReferencedAfterItWentIsNotDoneAgainAndTheJobEnds) {
  world.AddStation(1);
  world.AddStation(9);
  // Out of the store once its main reference goes, though still referenced: the job found
  // it again for ever.
  TestObject* held = ArrivedThing(43, false);
  held->AcquireUserReference();
  auto* job = new Corvane::JobProcessFault(StationHandle(9));
  job->RunOnce(Corvane::Time{0});
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_FALSE(held->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_TRUE(world.outbox.Sent("DELETE").empty());  // no station is told: each drops its own
  held->ReleaseUserReference();
  job->Release();
}

TEST_F(FaultProcessingTest, NothingIsDoneForAStationThatIsGoneOrWithoutTheLocalStation) {
  world.AddStation(9);
  Corvane::JobProcessFault noLocal(StationHandle(9));
  EXPECT_TRUE(noLocal.ShouldAbort());
  world.AddStation(1);
  Corvane::JobProcessFault unknown(StationHandle(12));
  EXPECT_TRUE(unknown.ShouldAbort());
  Corvane::JobProcessFault::Start(StationHandle(12));  // released at once
  EXPECT_EQ(kit.GetScheduler().CountJobs(), kit.ownJobs);
}

TEST_F(FaultProcessingTest, ARefereeMasteredByTheFailedStationIsDecidedLocallyAloneAndFirst) {
  Corvane::_DOC_PromotionReferee referees;
  Corvane::WellKnownDOHandle& entry = Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry();
  entry.Register(Corvane::PromotionReferee::kClassId);
  world.AddStation(1);
  world.AddStation(9);
  DuplicatedObject* referee =
      DuplicatedObject::MakeDuplica(entry.GetHandle(), Corvane::MasterStationRef(StationHandle(9), 4));
  Corvane::AddToStoreOperation arrive(referee, StationHandle(9), false);
  Corvane::ExecuteOperation(*referee, arrive);
  TestObject* thing = ArrivedThing(40, true);

  auto* job = new Corvane::JobProcessFault(StationHandle(9));
  job->RunOnce(Corvane::Time{0});
  // The referee first, alone: the first live station other than the failed one is this one.
  EXPECT_EQ(referee->GetMasterStation().GetHandle(), world.local);
  EXPECT_EQ(referee->GetMasterStation().GetVersion(), 5);
  EXPECT_EQ(thing->GetMasterStation().GetHandle(), StationHandle(9));
  job->Release();
}

}  // namespace
}  // namespace objects_test
