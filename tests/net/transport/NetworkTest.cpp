/*
 * Exercises the shared network object that ties together the transport, the NAT engine, the list
 * of local URLs, the cipher and the connectivity manager. AcquireNetwork creates it or adds a
 * holder, and ReleaseNetwork destroys it with the last one, so each test has to pair the calls or
 * the next one starts with an instance left over. Listening with publication fills the local URL
 * list, and the scheduler runs the transport as a job. Stream settings live outside the network,
 * so the tests also check what it sets there and clears again.
 */
#include "net/transport/network/Network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/transport/nat/NATTraversalEngine.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"
#include "platform/net/NetworkInterfaces.h"
#include "tests/net/transport/TransportFixture.h"
#include "tests/support/RecordingStream.h"

namespace {

using Corvane::Network;
using Corvane::StationURL;
using platform::InterfaceKind;

class NetworkTest : public ::testing::Test {
 protected:
  transport_test::ScopedLoopbackKit kit{false};
  platform::ScopedInterfaceList interfaces{{{2, InterfaceKind::kEthernet, {127, 0, 0, 2}, {255, 0, 0, 0}, {}}}};
};

TEST_F(NetworkTest, AcquiringTwiceSharesOneNetworkThatTheSecondReleaseDestroys) {
  // Holds only if whatever ran earlier released its network in full.
  ASSERT_EQ(Network::GetInstance(), nullptr);
  Network* first = Network::AcquireNetwork();
  Network* second = Network::AcquireNetwork();
  EXPECT_EQ(first, second);
  EXPECT_EQ(Network::GetInstance(), first);
  ASSERT_NE(Corvane::Core::GetInstance(), nullptr);  // the network holds the kit core
  EXPECT_NE(first->GetTransport(), nullptr);
  EXPECT_NE(first->GetNATTraversalEngine(), nullptr);
  // The URL carries an RVCID and is still refused, as no component has been attached to the engine
  // here.
  EXPECT_FALSE(first->GetNATTraversalEngine()->RequestTraversal(StationURL(u"prudp:/address=1.2.3.4;port=1;RVCID=3")));
  // Single-threaded: the transport works as the scheduler's per-dispatch job.
  EXPECT_FALSE(first->GetTransport()->HasThread());
  EXPECT_NE(first->GetTransport()->GetJob(), nullptr);
  Network::ReleaseNetwork();
  // The first release merely drops one holder; the kit core goes together with the instance at the
  // second.
  EXPECT_EQ(Network::GetInstance(), first);
  Network::ReleaseNetwork();
  EXPECT_EQ(Network::GetInstance(), nullptr);
  EXPECT_EQ(Corvane::Core::GetInstance(), nullptr);
}

TEST_F(NetworkTest, LocalURLsAreKeptOncePerTextAndRemovedByAddressAndPort) {
  Network* network = Network::AcquireNetwork();
  network->AddLocalURL(StationURL(u"prudp:/address=127.0.0.2;port=3074"));
  // The same text again adds nothing, so three calls leave two URLs.
  network->AddLocalURL(StationURL(u"prudp:/address=127.0.0.2;port=3074"));
  network->AddLocalURL(StationURL(u"prudp:/address=127.0.0.3;port=3074"));
  EXPECT_EQ(network->GetLocalURLs().size(), 2u);
  // The extra sid and type do not matter: address and port alone pick the entry.
  EXPECT_TRUE(network->RemoveLocalURL(StationURL(u"prudp:/address=127.0.0.2;port=3074;sid=4;type=2")));
  // The entry is already gone, so a repeated removal reports false.
  EXPECT_FALSE(network->RemoveLocalURL(StationURL(u"prudp:/address=127.0.0.2;port=3074")));
  ASSERT_EQ(network->GetLocalURLs().size(), 1u);
  EXPECT_EQ(network->GetLocalURLs().front().GetAddress(), Corvane::String(u"127.0.0.3"));
  Network::ReleaseNetwork();
}

TEST_F(NetworkTest, APublishedListenListsAURLPerInterfaceUntilItsSocketCloses) {
  Network* network = Network::AcquireNetwork();
  Corvane::UDPTransport& transport = *network->GetTransport();
  uint16_t port = 0;
  // Port 0 leaves the choice to the transport, which writes the real port back; the third argument
  // asks for publication.
  ASSERT_TRUE(transport.Listen(0, &port, true, 0));
  EXPECT_EQ(transport.GetDefaultPort(), port);
  ASSERT_EQ(network->GetLocalURLs().size(), 1u);
  EXPECT_EQ(network->GetLocalURLs().front().GetAddress(), Corvane::String(u"127.0.0.2"));
  EXPECT_EQ(network->GetLocalURLs().front().GetPortNumber(), port);
  ASSERT_TRUE(transport.Listen(port, nullptr, true, 0));  // shared: nothing published again
  EXPECT_EQ(network->GetLocalURLs().size(), 1u);
  // Two listens share the socket, so the first stop leaves it open and its URL listed; the second
  // closes it and takes the URL away.
  transport.StopListening(port);
  EXPECT_EQ(network->GetLocalURLs().size(), 1u);
  transport.StopListening(port);
  EXPECT_TRUE(network->GetLocalURLs().empty());
  Network::ReleaseNetwork();
}

TEST_F(NetworkTest, TheMatchmakingTypesGetZlibAndTheCipherKeyedOnlyFromAKeyText) {
  {
    Network* network = Network::AcquireNetwork();
    // Both types must point at the very same cipher object, the one the network owns.
    for (uint32_t type : {Corvane::kStreamTypeRV, Corvane::kStreamTypeRVSec}) {
      EXPECT_EQ(Corvane::StreamSettings::ForType(type).encryption, &network->GetCipher()) << type;
      EXPECT_NE(Corvane::StreamSettings::ForType(type).compression, nullptr) << type;
    }
    EXPECT_EQ(network->GetCipher().GetCipherState(), Corvane::TwofishEncryption::kNotInitialized);  // unkeyed
    Network::ReleaseNetwork();
  }
  // The cipher died with the network, so the settings must not keep pointing at it.
  for (uint32_t type : {Corvane::kStreamTypeRV, Corvane::kStreamTypeRVSec}) {
    EXPECT_EQ(Corvane::StreamSettings::ForType(type).encryption, nullptr) << type;
    EXPECT_EQ(Corvane::StreamSettings::ForType(type).compression, nullptr) << type;
  }
  // Set before the network is acquired, because the cipher is keyed while the network is being
  // created. The text is 64 hex digits plus five more characters, and it must still give a usable
  // key.
  Corvane::StreamSettings::ForType(Corvane::kStreamTypeRVSec)
      .SetKeyText(u"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeffEXTRA");
  Network* network = Network::AcquireNetwork();
  EXPECT_EQ(network->GetCipher().GetCipherState(), Corvane::TwofishEncryption::kReady);
  // An encryption installed for stream type 1 goes with the network.
  Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO).encryption = new Corvane::TwofishEncryption;
  Network::ReleaseNetwork();
  EXPECT_EQ(Corvane::StreamSettings::ForType(Corvane::kStreamTypeDO).encryption, nullptr);
  // The settings outlast the network, so a key text left here would key the cipher of later tests.
  Corvane::StreamSettings::ForType(Corvane::kStreamTypeRVSec).SetKeyText(nullptr);
}

TEST_F(NetworkTest, APeersURLsAreSortedAgainstTheLocalList) {
  Network* network = Network::AcquireNetwork();
  network->AddLocalURL(StationURL(u"prudp:/address=203.0.113.7;port=5000;type=2"));
  Corvane::StationURLList peer{StationURL(u"prudp:/address=192.168.0.4;port=3074"),
                               StationURL(u"prudp:/address=203.0.113.7;port=3074;type=2")};
  network->SortPeerURLs(peer);
  ASSERT_EQ(peer.size(), 2u);
  EXPECT_EQ(peer.front().GetAddress(), Corvane::String(u"192.168.0.4"));  // behind our address
  Network::ReleaseNetwork();
}

TEST_F(NetworkTest, TheTransportJobRunsAtEveryDispatchOfTheKitScheduler) {
  Network* network = Network::AcquireNetwork();
  Corvane::UDPTransport& transport = *network->GetTransport();
  uint16_t port = 0;
  ASSERT_TRUE(transport.Listen(0, &port, false, 0));
  test_support::RecordingStream stream(Corvane::kStreamTypeGame);
  uint8_t id = 0;
  transport.GetStreamSlotTable().RegisterStream(&stream, 1, id);
  // Addressed to the port this transport itself listens on, so the packet comes back to the stream
  // registered above.
  Corvane::PacketOut* packet =
      transport_test::MakePacket(Corvane::kPacketDATA, Corvane::InetAddress(u"127.0.0.1", port), 5);
  ASSERT_TRUE(transport.Send(port, Corvane::kStreamTypeGame, 1, 1, packet, false));  // to itself
  // Drops the test's own reference straight after sending; delivery must not depend on it.
  packet->Release();
  Corvane::Scheduler& scheduler = *Corvane::Core::GetInstance()->GetScheduler();
  // Arrival may take several passes. The limit of 500 turns a lost packet into a failed check
  // below instead of an endless loop.
  for (int pass = 0; pass < 500 && stream.packets.empty(); ++pass) Corvane::Scheduler::RunTransportJobsOnly();
  EXPECT_EQ(stream.packets.size(), 1u);
  // A whole dispatch runs the job too, and leaves it listed and nowhere else.
  const uint32_t runs = transport.GetJob()->GetRunCount();
  // Taken after the loop, which has already run the job many times, so the checks below measure
  // the one dispatch alone. An equal count afterwards means the job was put back exactly once.
  const uint32_t jobs = scheduler.CountJobs();
  scheduler.Dispatch(0, 0);
  EXPECT_GT(transport.GetJob()->GetRunCount(), runs);
  EXPECT_EQ(scheduler.CountJobs(), jobs);
  EXPECT_GT(transport.GetJobProfile().GetCount(), 0u);
  // The stream is a local object, so it leaves the table before it goes out of scope, and while
  // the transport still exists.
  transport.GetStreamSlotTable().UnregisterStream(Corvane::kStreamTypeGame, 1);
  Network::ReleaseNetwork();
}

// Stands in for a real connectivity test: it notes what the manager passes in and returns a preset
// answer.
class FakeTester : public Corvane::ConnectivityTester {
 public:
  bool Test(Corvane::CallContext&, Corvane::ConnectivityTestList& tests, uint32_t timeoutMs) override {
    ++runs;
    seenTimeout = timeoutMs;
    // Results are noted at the time of the call, which shows the state the manager prepared before
    // it.
    for (const auto& record : tests) seenResults.push_back(record.result);
    return answer;
  }
  int runs = 0;
  uint32_t seenTimeout = 0;
  std::vector<int32_t> seenResults;
  bool answer = true;
};

TEST_F(NetworkTest, TheConnectivityTesterIsSetOnceAndRunsOnlyWhereATestIsNeeded) {
  Network* network = Network::AcquireNetwork();
  Corvane::ConnectivityManager& manager = network->GetConnectivityManager();
  EXPECT_EQ(manager.GetDefaultPort(), Corvane::kDefaultKitPort);
  Corvane::CallContext context;
  Corvane::ConnectivityTestList tests(1);
  // A marker value: it survives a run without a tester and must be gone by the time a tester sees
  // the record.
  tests.front().result = 5;
  EXPECT_FALSE(manager.RunTest(context, tests, 5000));  // no tester
  EXPECT_EQ(tests.front().result, 5);                   // untouched

  FakeTester tester, second;
  EXPECT_TRUE(manager.SetTester(&tester));
  // A second tester is refused and the first stays in place.
  EXPECT_FALSE(manager.SetTester(&second));
  EXPECT_EQ(manager.GetTester(), &tester);
  EXPECT_TRUE(manager.RunTest(context, tests, 5000));
  EXPECT_EQ(tester.runs, 1);
  EXPECT_EQ(tester.seenTimeout, 5000u);
  // The record still held 5 when RunTest was called, so the manager resets results before it hands
  // the list over.
  EXPECT_EQ(tester.seenResults, (std::vector<int32_t>{Corvane::ConnectivityTestRecord::kUntested}));

  // A type-3 stream on the transport makes the test unneeded, unless running as a back end.
  test_support::RecordingStream rvSec(Corvane::kStreamTypeRVSec);
  uint8_t id = 0;
  network->GetTransport()->GetStreamSlotTable().RegisterStream(&rvSec, 1, id);
  // The tester would answer true, so this false comes from the manager, and the unchanged run
  // count shows the tester was not called.
  EXPECT_FALSE(manager.RunTest(context, tests, 5000));
  EXPECT_EQ(tester.runs, 1);
  {
    // With the parameter set for this block, the test runs although the type-3 stream is still
    // registered.
    Corvane::NamedParameter backEnd(u"RunningAsBackEnd", 1);
    EXPECT_TRUE(manager.RunTest(context, tests, 5000));
    EXPECT_EQ(tester.runs, 2);
  }
  network->GetTransport()->GetStreamSlotTable().UnregisterStream(Corvane::kStreamTypeRVSec, 1);
  // Released while tester is still in scope, since the manager holds a plain pointer to it.
  Network::ReleaseNetwork();
}

}  // namespace
