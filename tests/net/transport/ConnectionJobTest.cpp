/*
 * Follows connection attempts from the manager's Connect to the end of the call, over a simulated
 * link between two peers. Nothing moves by itself: a test steps the scheduler, the link and the
 * clock in turn until the call context reaches a terminal state. On success the caller is handed
 * an end point together with a reference, which has to be given back. Other tests build a job
 * directly to look at its time-out or its cancellation, or put the manager on the accepting side.
 */
#include "net/transport/connection/JobConnectEndPoint.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/transport/connection/ConnectionManager.h"
#include "net/transport/nat/NATTraversalEngine.h"
#include "net/transport/nat/URLProbe.h"
#include "net/transport/network/Network.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "tests/net/transport/PRUDPPair.h"

namespace {

using Corvane::CallContext;
using Corvane::ConnectionManager;
using Corvane::JobConnectEndPoint;
using Corvane::PRUDPEndPoint;

class ConnectionJobTest : public ::testing::Test, public prudp_test::PRUDPPair {
 protected:
  // The base classes are built before the Core is acquired and destroyed after it is released, so
  // the simulated peers exist for the whole time this fixture holds the Core.
  ConnectionJobTest() : core_(Corvane::Core::Acquire()) {}
  ~ConnectionJobTest() override { Corvane::Core::ReleaseInstance(); }

  /// Runs the scheduler and the link until the call ends (or 60 s of kit time pass).
  void RunUntilDone(CallContext& call) {
    // 6000 steps of 10 ms make up the 60 s. Running out of steps is not reported here, so the
    // tests check the call's state afterwards. Dispatch comes first so that what a job sends can
    // cross the link in the same step, before the clock moves on.
    for (int step = 0; step < 6000 && !CallContext::IsTerminal(call.GetState()); ++step) {
      core_->GetScheduler()->Dispatch(0, 0);
      Exchange();
      Advance(10);
    }
  }
  Corvane::StationURLList URLs(std::initializer_list<Corvane::InetAddress> stations) {
    Corvane::StationURLList urls;
    for (const Corvane::InetAddress& station : stations) urls.push_back(URLOf(station));
    return urls;
  }

  Corvane::Core* core_;
  // Serves tests that need one connect. Those that connect in a loop build a new context for each
  // attempt, since this one stays terminal once it has ended.
  CallContext call;
  // Filled in when a connect succeeds. The test then holds a reference and gives it back through
  // ReleaseEndPoint or the manager's Disconnect.
  PRUDPEndPoint* connected = nullptr;
};

TEST_F(ConnectionJobTest, ThePerURLTimeOutSharesTheTimeLeftAmongURLsAndTechniques) {
  struct Case {
    bool direct, routed;
    size_t urls;
    uint64_t deadlineIn;  // ms from now; 0: no deadline
    uint32_t perURL;
  };
  // The time left is divided by URLs times techniques: 6000 / (3 * 2) = 1000 and 6000 / (3 * 1) =
  // 2000. When either factor is 0 the answer is 0, and without a deadline it is the largest 32-bit
  // value.
  const Case cases[] = {
      {true, true, 3, 6000, 1000},  // one sixth
      {true, false, 3, 6000, 2000},
      {true, true, 0, 6000, 0},     // no URL
      {false, false, 3, 6000, 0},   // no technique
      {true, false, 1, 0, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    ConnectionManager manager(c.direct, c.routed);
    Corvane::StationURLList urls;
    for (size_t i = 0; i < c.urls; ++i) urls.push_back(URLOf(addressB));
    const Corvane::Time deadline{c.deadlineIn == 0 ? 0 : Corvane::GetKitTime() + c.deadlineIn};
    auto* job = new JobConnectEndPoint(manager, 0, nullptr, nullptr, urls, nullptr, deadline);
    // The job has not been run, so the time-out has to be known as soon as the job is built.
    EXPECT_EQ(job->GetPerURLTimeOut(), c.perURL) << c.urls << " " << c.direct << c.routed;
    job->Release();
  }
}

TEST_F(ConnectionJobTest, AConnectTriesTheURLsInTurnAndHandsTheConnectedEndPointToTheCaller) {
  ConnectionManager manager(true, false);
  manager.AddStream(&streamA);
  // The first URL leads nowhere (no answer before its share of the deadline); the second is B.
  Corvane::StationURLList urls = URLs({Corvane::InetAddress(u"10.0.0.9", kPort), addressB});
  // The URL's CID becomes the connection ID of the end point made from it, which is how
  // FindByConnectionID finds it below.
  urls.back().SetIntParam(u"CID", 42);
  // Two URLs and one technique share the 4000 ms, so the first URL can use up 2000 ms and still
  // leave B its own share.
  ASSERT_TRUE(manager.Connect(call, nullptr, nullptr, urls, &connected, 4000));
  RunUntilDone(call);
  ASSERT_EQ(call.GetState(), CallContext::kSucceeded);
  ASSERT_NE(connected, nullptr);
  EXPECT_TRUE(connected->IsConnected());
  EXPECT_EQ(connected->GetURL().GetInetAddress(), addressB);
  EXPECT_EQ(streamA.FindByConnectionID(42), connected);
  EXPECT_EQ(streamA.GetEndPointCount(), 1u);  // the failed attempt's end point is gone
  streamA.ReleaseEndPoint(connected);
}

TEST_F(ConnectionJobTest, WithoutATechniqueOrAReachableURLTheCallFails) {
  // The first round has no technique to try. The second has one, but its URL leads to nobody. Both
  // must end in the same way.
  for (bool direct : {false, true}) {
    ConnectionManager manager(direct, false);
    manager.AddStream(&streamA);
    CallContext attempt;
    // Connect returns true even when the attempt is bound to fail. The failure arrives later,
    // through the context's state and outcome.
    ASSERT_TRUE(manager.Connect(attempt, nullptr, nullptr, URLs({Corvane::InetAddress(u"10.0.0.9", kPort)}),
                                &connected, 2000));
    RunUntilDone(attempt);
    EXPECT_EQ(attempt.GetState(), CallContext::kFailed) << direct;
    EXPECT_EQ(attempt.GetOutcome().GetCode(), JobConnectEndPoint::kConnectionFailed);
    // After a failure the caller has nothing to release: the pointer stays null and the stream
    // keeps no end point.
    EXPECT_EQ(connected, nullptr);
    EXPECT_EQ(streamA.GetEndPointCount(), 0u);
  }
}

TEST_F(ConnectionJobTest, AURLOfType3IsPreparedForNATTraversalBeforeItIsTriedAndType1IsNot) {
  Corvane::Network* network = Corvane::Network::AcquireNetwork();
  Corvane::NATTraversalComponent component;
  // The engine is given a pointer to a local object, so it has to be detached at the end of the
  // test, before the component goes out of scope.
  network->GetNATTraversalEngine()->AttachComponent(&component);
  ConnectionManager manager(true, false);
  manager.AddStream(&streamA);
  struct Case {
    uint32_t type;
    size_t traversals;
  };
  for (const Case& c : {Case{3, 1}, Case{1, 0}, Case{0, 0}}) {
    Corvane::StationURLList urls = URLs({addressB});
    urls.back().SetIntParam(u"type", static_cast<int32_t>(c.type));
    urls.back().SetIntParam(u"RVCID", 5);
    // Traversals from earlier rounds may still be pending, so only the growth during this round is
    // compared.
    const size_t before = network->GetNATTraversalEngine()->GetPendingTraversals().size();
    CallContext attempt;
    ASSERT_TRUE(manager.Connect(attempt, nullptr, nullptr, urls, &connected, 4000));
    RunUntilDone(attempt);
    EXPECT_EQ(attempt.GetState(), CallContext::kSucceeded) << c.type;
    EXPECT_EQ(network->GetNATTraversalEngine()->GetPendingTraversals().size() - before, c.traversals) << c.type;
    // Each round closes its connection, releases the end point and resets the pointer, so that the
    // next URL type starts from the same position.
    if (connected != nullptr) {
      Corvane::Result result;
      connected->Disconnect(result, &PRUDPPair::Completed, CompletionContext(), 1000);
      Exchange();
      streamA.ReleaseEndPoint(connected);
      connected = nullptr;
      Advance(30);
    }
  }
  network->GetNATTraversalEngine()->AttachComponent(nullptr);
  Corvane::Network::ReleaseNetwork();
}

TEST_F(ConnectionJobTest, AURLWhoseProbedPortChangesAfterAFailedAttemptIsTriedAgainAtTheNewPort) {
  Corvane::Network* network = Corvane::Network::AcquireNetwork();
  Corvane::NATTraversalEngine& nat = *network->GetNATTraversalEngine();
  ConnectionManager manager(true, false);
  manager.AddStream(&streamA);
  constexpr uint16_t kStalePort = kPort + 1;
  std::vector<uint16_t> synPorts;
  // Only B's own port reaches it.
  filter = [&synPorts](const prudp_test::LinkDatagram& datagram) {
    if (datagram.toA) return true;
    if ((datagram.TypeAndFlags() & Corvane::Packet::kTypeMask) == Corvane::kPacketSYN &&
        (synPorts.empty() || synPorts.back() != datagram.toPort)) {
      // A SYN repeated to the same port is noted once: SYNs to the stale port twice and then to
      // the real one leave two entries. The list shows changes of port, not the number of SYNs.
      synPorts.push_back(datagram.toPort);
    }
    return datagram.toPort == kPort;
  };
  Corvane::StationURL stale = URLOf(Corvane::InetAddress(u"10.0.0.2", kStalePort));
  ASSERT_TRUE(manager.Connect(call, nullptr, nullptr, Corvane::StationURLList{stale}, &connected, 4000));
  // Stops at the first SYN, or after 100 steps of 10 ms, which is 1 s and well within the 4000 ms
  // given to Connect.
  for (int step = 0; step < 100 && synPorts.empty(); ++step) {
    core_->GetScheduler()->Dispatch(0, 0);
    Exchange();
    Advance(10);
  }
  ASSERT_EQ(synPorts, std::vector<uint16_t>{kStalePort});
  // While the first attempt waits in vain, a probe finds B answering at its real port.
  nat.GetProbes().push_back(Corvane::URLProbe{URLOf(addressB), Corvane::Time{0}});
  RunUntilDone(call);
  EXPECT_EQ(call.GetState(), CallContext::kSucceeded);
  EXPECT_EQ(synPorts, (std::vector<uint16_t>{kStalePort, kPort}));
  ASSERT_NE(connected, nullptr);
  EXPECT_EQ(connected->GetURL().GetPortNumber(), kPort);
  EXPECT_TRUE(connected->IsConnected());
  EXPECT_EQ(streamA.GetEndPointCount(), 1u);  // the stale attempt's end point is gone
  streamA.ReleaseEndPoint(connected);
  // The probe was put into the engine's own list, so it is taken out before the network is given
  // back.
  nat.GetProbes().clear();
  Corvane::Network::ReleaseNetwork();
}

TEST_F(ConnectionJobTest, DisconnectClosesTheEndPointCompletesTheCallAndReleasesIt) {
  ConnectionManager manager(true, false);
  manager.AddStream(&streamA);
  ASSERT_TRUE(manager.Connect(call, nullptr, nullptr, URLs({addressB}), &connected, 4000));
  RunUntilDone(call);
  ASSERT_NE(connected, nullptr);
  ASSERT_TRUE(connected->IsConnected());

  CallContext closing;
  // Returns while the closing is still under way: the end point is already disconnecting, but the
  // call completes only after the scheduler and the link have run.
  ASSERT_TRUE(manager.Disconnect(closing, connected));
  EXPECT_TRUE(connected->IsDisconnecting());
  RunUntilDone(closing);
  EXPECT_EQ(closing.GetState(), CallContext::kSucceeded);
  EXPECT_EQ(handlerB.disconnects, 1u);
  // The manager released the caller's reference: nothing holds the end point any more.
  EXPECT_EQ(streamA.GetEndPointCount(), 0u);
  EXPECT_EQ(PeerOfA(), nullptr);

  // One that is not connected is refused at once.
  PRUDPEndPoint* idle = streamA.CreateEndPoint(URLOf(addressB));
  CallContext refused;
  EXPECT_FALSE(manager.Disconnect(refused, idle));
  EXPECT_FALSE(CallContext::IsTerminal(refused.GetState()));
  streamA.ReleaseEndPoint(idle);
}

TEST_F(ConnectionJobTest, CancellingAfterTheCallLeftTheRegisterEndsTheJobWithACancellation) {
  ConnectionManager manager(true, false);
  // The call ID 12345 has no context behind it, as when the call has already ended and left the
  // register. Cancel must still put the job on its cancellation step.
  auto* job = new JobConnectEndPoint(manager, 12345, nullptr, nullptr, URLs({addressB}), &connected,
                                     Corvane::Time{Corvane::GetKitTime() + 1000});
  job->Cancel();  // no call 12345 in the register
  EXPECT_EQ(std::u16string(job->GetCurrentStep().name), u"JobConnectEndPoint::ConnectionCancelled");
  // No scheduler is involved: the test sets the running state and executes the current step
  // itself. The job ends as completed, and the cancellation is told by its result code.
  job->SetState(Corvane::Job::kRunning);
  job->Execute();
  EXPECT_EQ(job->GetState(), Corvane::Job::kCompleted);
  EXPECT_EQ(job->GetResult().GetCode(), JobConnectEndPoint::kCancelled);
  job->Release();
}

TEST_F(ConnectionJobTest, TheManagerRefusesWhileNotAcceptingAndRunsItsValidator) {
  constexpr uint8_t kManagedId = 2;
  Corvane::PRUDPStream managed(Corvane::kStreamTypeGame, &b);
  managed.SetLocalPortOverride(portB);
  uint8_t id = 0;
  ASSERT_TRUE(managed.Register(kManagedId, id).IsSuccess());
  ConnectionManager manager(true, false);
  // The manager now decides about connects that arrive at this stream. The connecting side below
  // uses its end point directly, since the manager is tested here only as the one being asked.
  manager.AddStream(&managed);
  manager.SetAccepting(false);
  Corvane::StationURL url = URLOf(addressB);
  url.SetStreamID(kManagedId);
  PRUDPEndPoint* endPoint = streamA.CreateEndPoint(url);
  Corvane::Result result;
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  Exchange();
  // A manager that is not accepting leaves the other side waiting rather than connected, and no
  // end point is made on the managed stream.
  EXPECT_TRUE(endPoint->IsConnecting());
  EXPECT_EQ(managed.GetEndPointCount(), 0u);
  streamA.ReleaseEndPoint(endPoint);
  Advance(30);

  manager.SetAccepting(true);
  int validated = 0;
  manager.SetValidator([](void* count, Corvane::Buffer*, Corvane::Buffer&, PRUDPEndPoint*) {
    // The first argument is the pointer handed to SetValidator. The count is above 0 after the
    // increment, so each call accepts.
    return ++*static_cast<int*>(count) > 0;
  }, &validated);
  endPoint = streamA.CreateEndPoint(url);
  endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), 5000);
  Exchange();
  EXPECT_TRUE(endPoint->IsConnected());
  // At least once, not exactly once: the test does not fix how many times a connect is validated.
  EXPECT_GE(validated, 1);
  streamA.ReleaseEndPoint(endPoint);
}

}  // namespace
