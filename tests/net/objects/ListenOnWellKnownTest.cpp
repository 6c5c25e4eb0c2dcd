// Taking over the well-known port: of the stations of one machine only the one with the
// lowest handle listens there; the others try again every 500 ms, ten times at most, and
// take over once the lower-handle station is gone.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/session/JobListenOnWellKnown.h"
#include "net/transport/network/Network.h"
#include "platform/net/UdpSocket.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/TransportFixture.h"

namespace objects_test {
namespace {

using Corvane::JobListenOnWellKnown;
using Corvane::Station;

/// No station is connected and none is closed.
class NoConnections : public Corvane::StationHooks {
 public:
  bool IsConnected(DOHandle) override { return false; }
  void TraceEndPoint(DOHandle, uint32_t) override {}
  void DisconnectStation(Station&) override {}
  void StationDestroyed(Station&) override {}
};

class ListenOnWellKnownTest : public ::testing::Test {
 protected:
  // Port 0 asks the system for a free port, and Bind writes the chosen number back into local. The
  // probe goes out of scope with this constructor, before a test body listens on that port.
  ListenOnWellKnownTest() : savedPort_(Corvane::DefaultPort.Get()) {
    platform::UdpSocket probe;
    platform::UdpEndpoint local{0x7F000001, 0};
    EXPECT_TRUE(probe.Open() && probe.Bind(local));
    // DefaultPort is global to the process, so the value saved in savedPort_ has to be put back by
    // the destructor.
    Corvane::DefaultPort.Get() = local.port;
    core.SetLocalStation(StationHandle(2));
  }
  // Runs while all members still exist. The objects are copied out of the store first, so no
  // deletion happens inside an iteration over it, and the protocol stops while the network that
  // supplied its transport is still held.
  ~ListenOnWellKnownTest() override {
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    protocols.GetProtocol().Stop();
    Corvane::Network::ReleaseNetwork();
    Corvane::DefaultPort.Get() = savedPort_;
  }
  // Makes a duplica that is its own master station and adds it to the store. The caller gets a
  // plain pointer; whatever is still in the store at the end is deleted by the fixture's
  // destructor.
  Station* AddStation(uint32_t id, uint32_t machine) {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(StationHandle(id), Corvane::MasterStationRef(StationHandle(id), 1));
    auto* station = static_cast<Station*>(d);
    station->m_dsInfo.m_uiMachineUID = machine;
    Corvane::AddToStoreOperation add(d, StationHandle(id), false);
    EXPECT_TRUE(Corvane::ExecuteOperation(*d, add));
    return station;
  }
  Corvane::ObjDupProtocol& Protocol() { return protocols.GetProtocol(); }

  uint16_t savedPort_;
  transport_test::ScopedLoopbackKit loopback{false};
  DispatchedCore kit;
  FakeEnvironment env;
  RecordingOutbox outbox;
  zyn::ScopedService<Corvane::DOEnvironment> useEnv{Corvane::DOEnvironmentSlot(), env};
  zyn::ScopedService<Corvane::DOOutbox> useOutbox{Corvane::DOOutboxSlot(), outbox};
  NoConnections hooks;
  zyn::ScopedService<Corvane::StationHooks> useHooks{Corvane::StationHooksSlot(), hooks};
  Corvane::_DOC_Station stations{Station::kClassId};
  Corvane::DOCore core;
  // Has to stand before protocols, whose initializer takes this network's transport. The matching
  // ReleaseNetwork is in the destructor.
  Corvane::Network* network = Corvane::Network::AcquireNetwork();
  Corvane::DOCoreProtocols protocols{kit.GetScheduler(), network->GetTransport()};
};

TEST_F(ListenOnWellKnownTest, OnlyTheLowestHandleOfAMachineTakesThePortAndTheOthersTryAgainUntilItIsGone) {
  Station* first = AddStation(1, 7);
  AddStation(2, 7);  // the local station, on the same machine
  AddStation(3, 9);
  // Station 2 is local and shares machine 7 with station 1, whose handle is lower.
  EXPECT_FALSE(JobListenOnWellKnown::IsFirstOfItsMachine());

  auto* job = new JobListenOnWellKnown;
  job->Execute();
  EXPECT_FALSE(Protocol().IsListeningOnSessionPort());
  EXPECT_EQ(job->GetState(), Corvane::Job::kDelayed);
  EXPECT_EQ(job->GetDelay(), JobListenOnWellKnown::kRetryDelayMs);
  // The first failed run has used one retry, leaving 9 of 10.
  EXPECT_EQ(job->GetRetriesLeft(), JobListenOnWellKnown::kRetries - 1);

  {
    Corvane::RemoveFromStoreOperation leave(first, true, false, StationHandle(1));
    Corvane::ExecuteOperation(*first, leave);
  }
  EXPECT_TRUE(JobListenOnWellKnown::IsFirstOfItsMachine());
  // The delay isn't waited out: the job is put back to running by hand and executed directly.
  job->SetState(Corvane::Job::kRunning);
  job->Execute();
  EXPECT_TRUE(Protocol().IsListeningOnSessionPort());
  EXPECT_EQ(Protocol().GetPort(), Corvane::DefaultPort.Get());
  EXPECT_EQ(job->GetState(), Corvane::Job::kRunning);  // done: the run completes it
  job->Release();
}

TEST_F(ListenOnWellKnownTest, AStationThatNeverBecomesFirstGivesUpAfterTenRetries) {
  AddStation(1, 7);
  AddStation(2, 7);
  auto* job = new JobListenOnWellKnown;
  // Makes kRetries + 1 runs. With ten retries, the first leaves 9, the tenth leaves 0, and the
  // eleventh finds none left and doesn't ask for another delay.
  for (uint32_t run = 0; run <= JobListenOnWellKnown::kRetries; ++run) {
    job->SetState(Corvane::Job::kRunning);
    job->Execute();
  }
  EXPECT_EQ(job->GetRetriesLeft(), 0u);
  // Giving up ends in the same state as success, so the listening flag is what tells the two
  // apart.
  EXPECT_EQ(job->GetState(), Corvane::Job::kRunning);
  EXPECT_FALSE(Protocol().IsListeningOnSessionPort());
  job->Release();

  // Without a local station object nobody is first.
  core.SetLocalStation(StationHandle(5));
  EXPECT_FALSE(JobListenOnWellKnown::IsFirstOfItsMachine());
}

}  // namespace
}  // namespace objects_test
