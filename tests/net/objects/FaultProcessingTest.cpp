// Fault processing on a survivor: the objects the failed station mastered get a new
// master, or go when they cannot survive their master's fault.

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/builtin/PromotionReferee.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/DOProtocolServer.h"
#include "net/objects/protocol/ObjDupMessages.h"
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

/// A survivor (station 1) whose session's referee is mastered by station 2 while station 9,
/// the failed one, mastered a thing at version 4; the referee's calls are answered by hand.
class RemoteRefereeTest : public FaultProcessingTest {
 protected:
  struct RefereeCall {
    uint16_t callId = 0;
    uint16_t methodId = 0;
    uint8_t masterVersion = 0;  // what an election request sent
  };

  RemoteRefereeTest() {
    Corvane::WellKnownDOHandle& entry = Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry();
    entry.Register(Corvane::PromotionReferee::kClassId);
    world.AddStation(1);
    world.AddStation(2);
    world.AddStation(9);
    DuplicatedObject* referee =
        DuplicatedObject::MakeDuplica(entry.GetHandle(), Corvane::MasterStationRef(StationHandle(2), 3));
    Corvane::AddToStoreOperation arrive(referee, StationHandle(2), false);
    Corvane::ExecuteOperation(*referee, arrive);
    thing = ArrivedThing(40, true);
  }

  /// The calls sent to the referee's master, in order.
  std::vector<RefereeCall> RefereeCalls() const {
    std::vector<RefereeCall> found;
    for (const SentMessage& m : world.outbox.Sent("MESSAGE")) {
      if (m.station != StationHandle(2)) continue;
      auto* buffer = new Corvane::Buffer;
      buffer->Write(m.bytes.data(), static_cast<uint32_t>(m.bytes.size()));
      Corvane::ByteStream in(buffer);
      buffer->Release();
      in.Seek(Corvane::kMessageTypeOffset);
      uint8_t type = 0;
      Corvane::RMCCallHeader header;
      uint32_t object = 0;
      uint32_t oldMaster = 0;
      RefereeCall call;
      if (!in.ExtractValue(type) || type != Corvane::kMessageRMCCall || !Corvane::ReadRMCCall(in, header) ||
          !in.ExtractValue(object) || !in.ExtractValue(oldMaster)) {
        continue;
      }
      call.callId = header.callId;
      call.methodId = header.methodId;
      if (header.methodId == Method(Corvane::PromotionReferee::kElectNewMasterName)) in.ExtractValue(call.masterVersion);
      found.push_back(call);
    }
    return found;
  }
  /// Runs the job as its later runs would come; false when it does not end.
  static bool RunToEnd(Corvane::JobProcessFault& job) {
    constexpr int kMaxRuns = 10;
    for (int i = 0; i < kMaxRuns && job.GetState() != Corvane::Job::kCompleted; ++i) job.RunOnce(Corvane::Time{0});
    return job.GetState() == Corvane::Job::kCompleted;
  }
  static uint16_t Method(const char16_t* name) { return Corvane::MethodIDGenerator::Register(name); }

  /// The referee's master answers the call: an outcome, and an election's winner.
  void Answer(const RefereeCall& call, uint32_t outcome, uint32_t elected = 0, uint8_t version = 0) {
    Corvane::DOCallContext* context = world.calls->Find(call.callId);
    ASSERT_NE(context, nullptr);
    Corvane::ByteStream response;
    response.AppendValue(outcome);
    if (elected != 0) {
      response.AppendValue(elected);
      response.AppendValue(version);
    }
    response.Seek(0);
    context->ProcessResponse(response);
    context->Release();
  }

  Corvane::_DOC_PromotionReferee referees;
  TestObject* thing = nullptr;
};

TEST_F(RemoteRefereeTest, AStationThatGotTheNewMastersCopyBeforeItsRequestFailedAsksNoMore) {
  auto* job = new Corvane::JobProcessFault(StationHandle(9));
  job->RunOnce(Corvane::Time{0});
  ASSERT_EQ(RefereeCalls().size(), 1u);
  EXPECT_EQ(RefereeCalls()[0].masterVersion, 4);
  // The referee's own master has not taken it over yet: the request fails and goes again.
  Answer(RefereeCalls()[0], Corvane::kOutcomeErrorNoAuthority);
  job->RunOnce(Corvane::Time{0});
  ASSERT_EQ(RefereeCalls().size(), 2u);
  EXPECT_EQ(RefereeCalls()[1].masterVersion, 4);
  // Station 2 won the thing at version 5 and sends it here before this request is answered.
  Corvane::DOProtocolServer server;
  server.SetCallingStation(StationHandle(2));
  Corvane::ByteStream datasets;
  ASSERT_TRUE(server.Duplicate(thing->PeekHandle(), StationHandle(2), 5, datasets));
  Answer(RefereeCalls()[1], Corvane::kOutcomeErrorNoAuthority);
  EXPECT_TRUE(RunToEnd(*job));
  // Asked again with version 5, the election would have given this station version 6.
  EXPECT_EQ(RefereeCalls().size(), 2u);
  EXPECT_EQ(thing->GetMasterStation().GetHandle(), StationHandle(2));
  EXPECT_EQ(thing->GetMasterStation().GetVersion(), 5);
  job->Release();
}

TEST_F(RemoteRefereeTest, AWinnerWhoseConfirmationFailedConfirmsAgainWithoutAskingAgain) {
  auto* job = new Corvane::JobProcessFault(StationHandle(9));
  job->RunOnce(Corvane::Time{0});
  ASSERT_EQ(RefereeCalls().size(), 1u);
  Answer(RefereeCalls()[0], Corvane::kOutcomeCallSuccess, world.local.GetValue(), 5);
  job->RunOnce(Corvane::Time{0});  // the answer is known
  job->RunOnce(Corvane::Time{0});  // this station takes the thing over and confirms
  EXPECT_TRUE(thing->IsADuplicationMaster());
  ASSERT_EQ(RefereeCalls().size(), 2u);
  EXPECT_EQ(RefereeCalls()[1].methodId, Method(Corvane::PromotionReferee::kConfirmElectionName));
  Answer(RefereeCalls()[1], Corvane::kOutcomeErrorCallTimeout);
  job->RunOnce(Corvane::Time{0});
  // Asked again, the election would find the winner master already and it would never
  // confirm: the others would wait the election out and elect a second master.
  ASSERT_EQ(RefereeCalls().size(), 3u);
  EXPECT_EQ(RefereeCalls()[2].methodId, Method(Corvane::PromotionReferee::kConfirmElectionName));
  Answer(RefereeCalls()[2], Corvane::kOutcomeCallSuccess);
  EXPECT_TRUE(RunToEnd(*job));
  EXPECT_EQ(RefereeCalls().size(), 3u);
  EXPECT_EQ(thing->GetMasterStation().GetVersion(), 5);
  job->Release();
}

}  // namespace
}  // namespace objects_test
