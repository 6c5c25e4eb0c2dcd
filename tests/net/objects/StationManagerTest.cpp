// The station manager: what Connect answers for an unusable manager, the local station,
// a departing station and one whose connection job runs; one running and one queued job
// per station (a new job replaces the queued one and cancels the running one); the
// connection status the latest job promises; a welcome's URL table, empty or not, and one
// whose count the bytes cannot hold; and fetches ending when the local station leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/JobChangeConnection.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::StationManager;

/// A connection job that waits until the test ends it; counts its destructions.
class WaitingJob : public Corvane::JobChangeConnection {
 public:
  WaitingJob(DOHandle station, bool connects, int* destroyed)
      : JobChangeConnection(station, connects, u"WaitingJob"), destroyed_(destroyed) {}
  ~WaitingJob() override { ++*destroyed_; }
  void Execute() override { Suspend(); }
  const char16_t* GetName() const override { return IsConnection() ? u"WaitingJob connect" : u"WaitingJob disconnect"; }

 private:
  int* destroyed_;
};

/// A fetch in progress of an object, registered.
class PendingFetch : public Corvane::DOCallContext {
 public:
  explicit PendingFetch(DOHandle object) : DOCallContext(DOHandle(), false) {
    SetTargetObject(object);
    Start();
  }
  uint32_t GetKind() const override { return kKindFetch; }
};

class StationManagerTest : public ::testing::Test {
 protected:
  StationManagerTest() {
    world.AddStation(1);
    world.AddStation(2);
    world.AddStation(3);
    manager.SetState(Corvane::SystemComponent::kReady, true);
    baseJobs = kit.GetScheduler().CountJobs();
  }
  WaitingJob* Job(uint32_t station, bool connects) { return new WaitingJob(StationHandle(station), connects, &destroyed); }

  DispatchedCore kit;
  ObjectWorld world;
  Corvane::DOCoreProtocols protocols{kit.GetScheduler()};
  StationManager& manager = protocols.GetStationManager();
  int destroyed = 0;
  uint32_t baseJobs = 0;  // what the kit and the protocols queue of their own
};

TEST_F(StationManagerTest, ConnectAnswersForEachKindOfStation) {
  world.env.leaving.insert(StationHandle(3).GetValue());
  EXPECT_EQ(manager.Connect(world.local), StationManager::kUsable);
  EXPECT_EQ(manager.Connect(StationHandle(3)), StationManager::kUnreachable);
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(3)), nullptr);
  // Station 2 is not connected: one connection job is queued, however often it is asked.
  EXPECT_EQ(manager.Connect(StationHandle(2)), StationManager::kConnecting);
  EXPECT_EQ(manager.Connect(StationHandle(2)), StationManager::kConnecting);
  ASSERT_NE(manager.GetConnectionJob(StationHandle(2)), nullptr);
  EXPECT_EQ(std::u16string(manager.GetConnectionJob(StationHandle(2))->GetName()), u"JobConnectStation");
  EXPECT_EQ(kit.GetScheduler().CountJobs(), baseJobs + 1);
  EXPECT_TRUE(manager.IsReachable(StationHandle(9)));  // no object: nothing says otherwise

  manager.SetState(Corvane::SystemComponent::kTerminating, true);
  EXPECT_EQ(manager.Connect(world.local), StationManager::kUnreachable);
  manager.SetState(Corvane::SystemComponent::kReady, true);
}

TEST_F(StationManagerTest, ANewJobReplacesTheQueuedOneAndTheRunningOneIsAskedToCancel) {
  WaitingJob* running = Job(2, true);
  WaitingJob* disconnect = Job(2, false);
  WaitingJob* again = Job(2, true);
  manager.QueueJob(running);
  manager.QueueJob(disconnect);
  EXPECT_TRUE(running->IsCancelled());
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(2)), disconnect);
  EXPECT_EQ(manager.GetConnectionStatus(StationHandle(2)), StationManager::kUsable);  // disconnecting

  manager.QueueJob(again);
  EXPECT_EQ(destroyed, 1);  // the queued disconnection was let go
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(2)), again);
  EXPECT_EQ(manager.GetConnectionStatus(StationHandle(2)), StationManager::kConnecting);
  EXPECT_TRUE(running->IsCancelled());

  // The running job ends: the queued one runs now.
  kit.GetScheduler().Remove(running);
  running->NotifyDone();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(2)), again);
  EXPECT_EQ(kit.GetScheduler().CountJobs(), baseJobs + 1);
  kit.GetScheduler().Remove(again);
  again->NotifyDone();
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(2)), nullptr);
  EXPECT_EQ(destroyed, 3);
}

TEST_F(StationManagerTest, AWelcomesURLTableIsStoredByStationAndAnEmptyOneChangesNothing) {
  Corvane::ByteStream table;
  table.AppendValue<uint16_t>(2);
  table.AppendValue<uint32_t>(StationHandle(2).GetValue());
  table.AppendValue<uint32_t>(1);
  Corvane::AppendWireString(table, Corvane::String(u"prudp:/address=127.0.0.2;port=9"));
  table.AppendValue<uint32_t>(StationHandle(3).GetValue());
  table.AppendValue<uint32_t>(0);
  table.Seek(0);
  ASSERT_TRUE(manager.ReadURLTable(table));

  Corvane::ByteStream empty;
  empty.AppendValue<uint16_t>(0);
  empty.Seek(0);
  EXPECT_TRUE(manager.ReadURLTable(empty));

  Corvane::ByteStream tooMany;
  tooMany.AppendValue<uint16_t>(0xFFFF);
  tooMany.AppendValue<uint32_t>(StationHandle(3).GetValue());
  tooMany.AppendValue<uint32_t>(0);
  tooMany.Seek(0);
  EXPECT_FALSE(manager.ReadURLTable(tooMany));

  Corvane::URLTexts urls;
  ASSERT_TRUE(manager.GetTableURLs(StationHandle(2), urls));
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(std::u16string(urls[0].GetText()), u"prudp:/address=127.0.0.2;port=9");
  ASSERT_TRUE(manager.GetTableURLs(StationHandle(3), urls));
  EXPECT_TRUE(urls.empty());
  EXPECT_FALSE(manager.GetTableURLs(StationHandle(4), urls));
}

TEST_F(StationManagerTest, LeavingEndsTheFetchesOfStationsStillBeingConnected) {
  PendingFetch connecting(StationHandle(2));
  PendingFetch other(StationHandle(3));
  Corvane::CallRegister& calls = protocols.GetProtocol().GetCallRegister();
  ASSERT_TRUE(calls.Register(connecting));
  ASSERT_TRUE(calls.Register(other));
  manager.QueueJob(Job(2, true));
  manager.SetState(Corvane::SystemComponent::kTerminationPending, true);
  EXPECT_EQ(connecting.GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(connecting.GetOutcome().GetCode(), Corvane::kOutcomeErrorLocalStationLeaving);
  EXPECT_EQ(other.GetState(), Corvane::CallContext::kCallInProgress);
  other.Cancel(Corvane::CallContext::kCancelled);
  manager.SetState(Corvane::SystemComponent::kReady, true);
}

TEST_F(StationManagerTest, DepartedStationsAndTheIncomingStationAreRemembered) {
  manager.AddDepartedStation(StationHandle(3));
  EXPECT_TRUE(manager.IsDeparted(StationHandle(3)));
  EXPECT_FALSE(manager.IsDeparted(StationHandle(2)));
  manager.SetIncomingEndPoint(StationHandle(2), nullptr);
  EXPECT_EQ(manager.GetIncomingStation(), StationHandle(2));
}

TEST_F(StationManagerTest, TracingConnectionsShowsEachStationsRunningThenQueuedJobOneLevelIn) {
  manager.QueueJob(Job(2, true));
  manager.QueueJob(Job(2, false));  // queued behind the running one
  manager.QueueJob(Job(3, false));
  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), 0x1);
  manager.TraceConnections(0x1);
  const std::vector<std::u16string>& lines = traces.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(u"  WaitingJob connect"), std::u16string::npos);
  EXPECT_NE(lines[1].find(u"  WaitingJob disconnect"), std::u16string::npos);
  EXPECT_NE(lines[2].find(u"  WaitingJob disconnect"), std::u16string::npos);
}

}  // namespace
}  // namespace objects_test
