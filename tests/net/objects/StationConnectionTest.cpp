// Station connections: the DOCore's connection manager checks each incoming connection's
// data (refusing and logging a missing or short one and one aimed at another station,
// accepting target 0 and the local station, from unknown stations only while allowed);
// a disconnection removes the station object, waits for its end of stream and closes the
// end point, and one cancelled by a newer connection leaves a held station connected; a
// connection to a departed station fails at once, one without any way to the station
// tries every technique and fails with its parked work unrun, and one through the join's
// end point makes the station object and runs the parked work; through the station
// environment, work for a connecting station waits in its connection job and runs once it
// is connected, even work for a station whose object did not exist yet.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/DOOperations.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/JobConnectStation.h"
#include "net/objects/protocol/JobDisconnectStation.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/StationConnectionManager.h"
#include "net/objects/session/StationEnvironment.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/PRUDPPair.h"

namespace objects_test {
namespace {

using Corvane::StationConnectionManager;

class StationConnectionTest : public ::testing::Test {
 protected:
  StationConnectionTest() { world.AddStation(2); }
  ~StationConnectionTest() override {
    for (Corvane::PRUDPEndPoint* endPoint : made) pair.streamB.ReleaseEndPoint(endPoint);
  }
  /// An incoming end point as the DO stream would hand it over.
  Corvane::PRUDPEndPoint* Incoming() {
    made.push_back(pair.streamB.CreateEndPoint(prudp_test::PRUDPPair::URLOf(pair.addressA)));
    return made.back();
  }
  /// Runs the kit, the link and the clock until the condition holds; false when it never does.
  bool DriveUntil(const std::function<bool()>& done) {
    constexpr int kRounds = 400;
    constexpr uint64_t kStepMs = 50;
    for (int i = 0; i < kRounds && !done(); ++i) {
      kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
      pair.Exchange();
      pair.Advance(kStepMs);
    }
    return done();
  }
  bool Drive(Corvane::Job& job) {
    return DriveUntil([&job] { return job.GetState() == Corvane::Job::kCompleted; });
  }
  /// Connected, the job waits for the station's own object, which it fetched from the
  /// station; it arrives from there.
  void ArriveFromItself(Corvane::JobConnectStation& job, DOHandle station) {
    ASSERT_TRUE(DriveUntil([&job] {
      return job.GetCurrentStep().name == std::u16string(u"JobConnectStation::ConnectOrphanStation") &&
             job.GetState() == Corvane::Job::kWaiting;
    }));
    DuplicatedObject* object = Corvane::DOCore::FindObject(station);
    ASSERT_NE(object, nullptr);
    Corvane::AddToStoreOperation arrived(object, station, false);
    ASSERT_TRUE(Corvane::ExecuteOperation(*object, arrived));
  }
  /// Station 2's end point, connected and held by its link.
  Corvane::PRUDPEndPoint* Link() {
    Corvane::PRUDPEndPoint* endPoint = pair.Connect();
    protocols.GetStationLinks().SetEndPoint(StationHandle(2), endPoint);
    pair.streamA.ReleaseEndPoint(endPoint);  // the link holds it now
    return endPoint;
  }
  /// A message from the station while it is being connected: the protocol keeps it.
  void Postpone(DOHandle station) {
    world.env.connections[station.GetValue()] = Corvane::DOEnvironment::Connection::kConnecting;
    Corvane::Buffer* frame = Corvane::FrameMessage(*Corvane::NewDelete(DOHandle::Make(kThingClass, 99)));
    protocols.GetProtocol().OnReceive(station, frame);
    frame->Release();
    kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
    ASSERT_EQ(protocols.GetProtocol().GetPostponedCount(station), 1u);
    world.env.connections[station.GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  }
  bool Request(Corvane::Buffer* data, Corvane::PRUDPEndPoint* endPoint) {
    return connections.OnConnectionRequest(nullptr, Corvane::StationURL(), data, endPoint);
  }

  prudp_test::PRUDPPair pair;
  DispatchedCore kit;
  ObjectWorld world;
  Corvane::DOCoreProtocols protocols{kit.GetScheduler()};
  StationConnectionManager& connections = protocols.GetConnectionManager();
  std::vector<Corvane::PRUDPEndPoint*> made;
};

TEST_F(StationConnectionTest, AnIncomingConnectionIsAcceptedForThisStationOrAnUnknownOneAndRefusedWithItsLogLineOtherwise) {
  struct Case {
    uint32_t source, target;
    bool acceptUnknown, accepted;
    const char16_t* logged;  // null: nothing
  };
  const Case cases[] = {
      {StationHandle(2).GetValue(), 0, true, true, nullptr},
      {StationHandle(2).GetValue(), StationHandle(1).GetValue(), true, true, nullptr},
      {StationHandle(7).GetValue(), 0, true, true, nullptr},    // unknown, and unknown ones are welcome
      {StationHandle(7).GetValue(), 0, false, false, nullptr},  // unknown, and they are not
      {StationHandle(2).GetValue(), 0, false, true, nullptr},   // known: its object is here
      {0, 0, false, true, nullptr},                             // a joiner without a handle yet
      {StationHandle(2).GetValue(), StationHandle(5).GetValue(), true, false,
       u"StationConnectionManager received an invalid connection request.  0xc00002 connected to 0xc00001, "
       u"thinking it was 0xc00005."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.target));
    kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
    connections.SetAcceptUnknown(c.acceptUnknown);
    Corvane::PRUDPEndPoint* endPoint = Incoming();
    Corvane::Buffer* data = StationConnectionManager::MakeConnectionData(DOHandle(c.source), DOHandle(c.target));
    EXPECT_EQ(Request(data, endPoint), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(endPoint->GetConnectionID(), c.source);
      EXPECT_EQ(data->GetLength(), 0u);  // nothing goes back in the answer
      EXPECT_EQ(endPoint->GetEventHandler(), &protocols.GetProtocol());
    }
    data->Release();
    if (c.logged == nullptr) {
      EXPECT_TRUE(log.Lines().empty());
    } else {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find(c.logged), std::u16string::npos);
    }
  }
}

TEST_F(StationConnectionTest, AConnectionRequestWithoutDataOrWithTooLittleIsRefusedAndLogged) {
  kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
  EXPECT_FALSE(Request(nullptr, Incoming()));
  auto* shortData = new Corvane::Buffer;
  const uint32_t source = StationHandle(2).GetValue();
  shortData->Write(&source, sizeof source);
  EXPECT_FALSE(Request(shortData, Incoming()));
  shortData->Release();
  ASSERT_EQ(log.Lines().size(), 3u);  // the short read is the stream's own line first
  EXPECT_NE(log.Lines()[0].find(u"StationConnectionManager received an invalid connection request (no connection buffer)"),
            std::u16string::npos);
  EXPECT_NE(log.Lines()[1].find(u"ByteStream limit is exceeded"), std::u16string::npos);
  EXPECT_NE(log.Lines()[2].find(u"StationConnectionManager received an invalid connection request.  Failed to extract "
                                u"the connection data."),
            std::u16string::npos);
}

TEST_F(StationConnectionTest, ADisconnectionRemovesTheStationWaitsForItsEndOfStreamAndClosesTheEndPoint) {
  Corvane::PRUDPEndPoint* endPoint = Link();
  ASSERT_TRUE(endPoint->IsConnected());
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  DuplicatedObject* station = Corvane::DOCore::FindObject(StationHandle(2));
  ASSERT_NE(station, nullptr);
  Corvane::JobChangeConnection* job = manager.Disconnect(*station);
  EXPECT_EQ(manager.Disconnect(*station), job);  // the latest job disconnects already
  EXPECT_FALSE(job->IsConnection());
  EXPECT_EQ(job->GetPromisedStatus(), 0u);
  job->AddRef();
  ASSERT_TRUE(Drive(*job));
  EXPECT_FALSE(station->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(protocols.GetStationLinks().GetEndPoint(StationHandle(2)), nullptr);
  EXPECT_EQ(pair.handlerB.disconnects, 1u);  // the far side saw the close
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(2)), nullptr);
  job->Release();  // the job's reference was the object's last
  EXPECT_EQ(Corvane::DOCore::FindObject(StationHandle(2)), nullptr);
}

TEST_F(StationConnectionTest, ADisconnectionCancelledByANewerConnectionKeepsAHeldStationsEndPoint) {
  Corvane::PRUDPEndPoint* endPoint = Link();
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  DuplicatedObject* station = Corvane::DOCore::FindObject(StationHandle(2));
  Corvane::JobChangeConnection* job = manager.Disconnect(*station);
  job->AddRef();
  job->SetCancel();  // as a newer connection request for the station does
  ASSERT_TRUE(Drive(*job));
  EXPECT_EQ(Corvane::DOCore::FindObject(StationHandle(2)), station);
  EXPECT_EQ(protocols.GetStationLinks().GetEndPoint(StationHandle(2)), endPoint);
  EXPECT_TRUE(endPoint->IsConnected());
  EXPECT_EQ(pair.handlerB.disconnects, 0u);
  job->Release();
}

TEST_F(StationConnectionTest, AConnectionToADepartedStationFailsAtOnceAndOnlyDisconnectsItsObject) {
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  manager.AddDepartedStation(StationHandle(9));
  manager.AddDepartedStation(StationHandle(2));
  auto* gone = new Corvane::JobConnectStation(manager, StationHandle(9));
  gone->AddRef();
  manager.QueueJob(gone);
  ASSERT_TRUE(Drive(*gone));
  EXPECT_EQ(gone->GetStepCount(), 1u);  // no technique was tried
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(9)), nullptr);
  gone->Release();

  auto* held = new Corvane::JobConnectStation(manager, StationHandle(2));
  held->AddRef();
  manager.QueueJob(held);
  kit.GetScheduler().Dispatch(Corvane::Scheduler::kNoTimeout, 0);
  EXPECT_EQ(held->GetState(), Corvane::Job::kCompleted);
  Corvane::JobChangeConnection* next = manager.GetConnectionJob(StationHandle(2));
  ASSERT_NE(next, nullptr);  // its object is still here: it is disconnected
  EXPECT_FALSE(next->IsConnection());
  held->Release();
}

TEST_F(StationConnectionTest, WithNoWayToTheStationEveryTechniqueIsTriedAndTheParkedWorkEndsUnrun) {
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  Postpone(StationHandle(7));
  ASSERT_EQ(manager.Connect(StationHandle(7)), Corvane::StationManager::kConnecting);
  auto* job = static_cast<Corvane::JobConnectStation*>(manager.GetConnectionJob(StationHandle(7)));
  job->AddRef();
  bool ran = false;
  auto* parked = new RunJob([&ran] { ran = true; });
  job->ParkMessage(parked);
  ASSERT_TRUE(Drive(*job));
  EXPECT_EQ(protocols.GetProtocol().GetPostponedCount(StationHandle(7)), 0u);  // dropped
  EXPECT_EQ(Corvane::Session::GetInstance(), nullptr);  // no session to ask for URLs: on to waiting
  // Each technique after its selection (undelete, initial end point, one incoming
  // attempt, URLs and their retrieval, ten waits for an incoming end point), a last
  // selection and the failure.
  EXPECT_EQ(job->GetStepCount(), 24u);
  EXPECT_FALSE(ran);
  EXPECT_EQ(parked->GetState(), Corvane::Job::kCompleted);
  EXPECT_EQ(Corvane::DOCore::FindObject(StationHandle(7)), nullptr);
  EXPECT_EQ(manager.GetConnectionJob(StationHandle(7)), nullptr);
  parked->Release();
  job->Release();
}

TEST_F(StationConnectionTest, AConnectionThroughTheJoinsEndPointMakesTheStationObjectAndRunsTheParkedWork) {
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  Corvane::PRUDPEndPoint* joined = pair.Connect();
  manager.SetIncomingEndPoint(StationHandle(7), joined);
  Postpone(StationHandle(7));
  ASSERT_EQ(manager.Connect(StationHandle(7)), Corvane::StationManager::kConnecting);
  auto* job = static_cast<Corvane::JobConnectStation*>(manager.GetConnectionJob(StationHandle(7)));
  job->AddRef();
  bool ran = false;
  auto* parked = new RunJob([&ran] { ran = true; });
  job->ParkMessage(parked);
  ArriveFromItself(*job, StationHandle(7));
  EXPECT_TRUE(ran);  // run as soon as the connection was made
  ASSERT_TRUE(Drive(*job));
  EXPECT_EQ(protocols.GetProtocol().GetPostponedCount(StationHandle(7)), 0u);  // run once connected
  DuplicatedObject* station = Corvane::DOCore::FindObject(StationHandle(7));
  ASSERT_NE(station, nullptr);
  EXPECT_TRUE(station->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(station->GetMasterStation().GetHandle(), StationHandle(7));
  EXPECT_EQ(protocols.GetStationLinks().GetEndPoint(StationHandle(7)), joined);
  EXPECT_EQ(joined->GetConnectionID(), StationHandle(7).GetValue());
  EXPECT_EQ(manager.Connect(StationHandle(7)), Corvane::StationManager::kUsable);  // connected now
  parked->Release();
  job->Release();
  manager.SetIncomingEndPoint(DOHandle(), nullptr);
  pair.streamA.ReleaseEndPoint(joined);
}

TEST_F(StationConnectionTest, ThroughTheStationEnvironmentWorkForAConnectingStationWaitsInItsJobAndRunsOnceConnected) {
  Corvane::StationManager& manager = protocols.GetStationManager();
  manager.SetState(Corvane::SystemComponent::kReady, true);
  Corvane::PRUDPEndPoint* joined = pair.Connect();
  manager.SetIncomingEndPoint(StationHandle(7), joined);
  DuplicatedObject* thing = world.AddThing(5);
  {
    Corvane::StationEnvironment environment(protocols);
    using Connection = Corvane::DOEnvironment::Connection;
    EXPECT_EQ(Corvane::GetDOEnvironment().ConnectStation(world.local), Connection::kConnected);
    // Adding station 7, whose object is not here yet, to the thing's duplication set
    // waits for the connection it starts.
    Corvane::ChangeDupSetOperation add(thing, StationHandle(7), true, 0, false);
    ASSERT_TRUE(Corvane::ExecuteOperation(*thing, add));
    auto* job = static_cast<Corvane::JobConnectStation*>(manager.GetConnectionJob(StationHandle(7)));
    ASSERT_NE(job, nullptr);
    job->AddRef();
    EXPECT_EQ(job->GetParkedCount(), 1u);
    EXPECT_EQ(environment.ConnectStation(StationHandle(7)), Connection::kConnecting);
    EXPECT_FALSE(thing->GetDuplicationSet().Contains(StationHandle(7)));
    ArriveFromItself(*job, StationHandle(7));
    ASSERT_TRUE(Drive(*job));
    EXPECT_TRUE(thing->GetDuplicationSet().Contains(StationHandle(7)));
    EXPECT_EQ(environment.ConnectStation(StationHandle(7)), Connection::kConnected);
    job->Release();

    // Without a connection job the work has nothing to wait in and goes.
    environment.QueueOnStation(StationHandle(9), new Corvane::ChangeDupSetOperation(thing, StationHandle(9), true, 0, false));
    EXPECT_EQ(manager.GetConnectionJob(StationHandle(9)), nullptr);
  }
  EXPECT_EQ(&Corvane::GetDOEnvironment(), &world.env);  // the fake is back
  manager.SetIncomingEndPoint(DOHandle(), nullptr);
  pair.streamA.ReleaseEndPoint(joined);
}

}  // namespace
}  // namespace objects_test
