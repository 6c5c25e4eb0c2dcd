// The kit's transport over the store's peer packets, on an in-process store: station
// addresses from user ids, the peers from the session's lobby, datagrams with and without
// their marker, probes, senders that are not peers, session requests and failures, the
// driver's waits, and the connectivity test that probes lobby members.

#include "game/net/store/SteamTransportAdapter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/net/store/SteamSocketContext.h"
#include "game/net/store/SteamSocketDriver.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/text/String.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/urls/StationURL.h"
#include "platform/store/InProcessStore.h"
#include "platform/store/StoreNetworking.h"

namespace Corvane {
namespace {

constexpr uint64_t kLocal = 0x0110000100000011ull;
constexpr uint64_t kPeer = 0x0110000101020304ull;
constexpr uint64_t kStranger = 0x0110000100000099ull;
constexpr uint32_t kPeerAddress = 0x01020304u;

class SteamTransportTest : public ::testing::Test {
 protected:
  // Leaves the local user and the peer in one lobby, while the stranger stays outside it.
  SteamTransportTest() {
    const uint64_t call = local.CreateLobby(platform::StoreNetworking::kLobbyPublic, 4);
    struct Take final : platform::StoreNetworking::LobbyCallListener {
      void OnLobbyCall(const platform::StoreNetworking::LobbyCallResult& r) override { lobby = r.lobbyId; }
      uint64_t lobby = 0;
    } take;
    // Creating the lobby is answered later through RunCallbacks, so the listener has to be in
    // place before that call. `take` is a local, and the answer comes while it still exists.
    local.SetLobbyCallListener(call, &take);
    local.RunCallbacks();
    lobby = take.lobby;
    peer.JoinLobby(lobby);
    peer.RunCallbacks();
  }
  // The context is shared through a static, so it is closed here for the next test to start
  // without one. The destructor's body runs before the members go, so `local` still exists at that
  // point.
  ~SteamTransportTest() override { SteamSocketContext::Close(); }

  SteamSocketContext& Open() {
    SteamSocketContext::Open(local);
    return *SteamSocketContext::Get();
  }
  /// What the peer received, one datagram per entry.
  std::vector<std::vector<uint8_t>> PeerReceived() {
    // Reading takes the packets off the peer's queue, so a second call returns just what has
    // arrived since the first.
    std::vector<std::vector<uint8_t>> got;
    uint8_t buffer[1300];
    uint32_t size = 0;
    uint64_t sender = 0;
    while (peer.ReadPacket(buffer, sizeof buffer, &size, &sender, 0)) got.emplace_back(buffer, buffer + size);
    return got;
  }

  // Declared before the users because it owns them; the references below would otherwise be bound
  // to a hub not yet built.
  platform::InProcessStore hub;
  platform::InProcessStore::User& local = hub.AddUser(kLocal);
  platform::InProcessStore::User& peer = hub.AddUser(kPeer);
  platform::InProcessStore::User& stranger = hub.AddUser(kStranger);
  platform::ScopedStoreNetworking useLocal{&local};
  uint64_t lobby = 0;
};

TEST(SteamAddressTest, AddressesAreFourNumbersFrom0To255) {
  struct Case {
    const char16_t* text;
    bool valid;
    uint32_t address;
  } cases[] = {{u"1.2.3.4", true, 0x01020304u}, {u"255.255.255.255", true, 0xFFFFFFFFu}, {u"0.0.0.0", true, 0},
               {u"256.1.1.1", false, 0},      {u"1.2.3", false, 0},          {u"1.2.3.4.5", false, 0},
               {u"1..3.4", false, 0},         {u"a.b.c.d", false, 0},       {u"", false, 0},
               {u"1.2.3.4 ", false, 0},       {u"0001.2.3.4", false, 0}};
  // Near misses are in the table too: a trailing space makes an address invalid, and so does
  // "0001", although its value of 1 would be in range.
  for (const Case& c : cases) {
    uint32_t address = 0;
    EXPECT_EQ(SteamSocketContext::ParseAddress(c.text, address), c.valid) << &c - cases;
    // The address is compared for valid texts alone; nothing is expected of the output after a
    // refusal.
    if (c.valid) {
      EXPECT_EQ(address, c.address);
    }
  }
  uint32_t unused = 0;
  EXPECT_FALSE(SteamSocketContext::ParseAddress(nullptr, unused));
  char text[16];
  SteamSocketContext::FormatAddress(SteamSocketContext::AddressOf(kPeer), text);
  EXPECT_STREQ(text, "1.2.3.4") << "the low 32 bits, most significant byte first";
}

TEST_F(SteamTransportTest, TheLobbysOtherMembersBecomeThePeersAndALonelyLobbyChangesNothing) {
  SteamSocketContext& context = Open();
  // The stranger is in neither lobby, so his presence in the list tells whether SetUpPeers has
  // replaced it.
  context.AddPeer(kStranger, false);
  struct Take final : platform::StoreNetworking::LobbyCallListener {
    void OnLobbyCall(const platform::StoreNetworking::LobbyCallResult& r) override { lobby = r.lobbyId; }
    uint64_t lobby = 0;
  } alone;
  local.SetLobbyCallListener(local.CreateLobby(platform::StoreNetworking::kLobbyPublic, 4), &alone);
  local.RunCallbacks();
  // A precondition of the next step: with a second member the list would be replaced, and the test
  // would prove nothing.
  ASSERT_EQ(local.GetMemberCount(alone.lobby), 1);
  // The two arguments are handled separately: the port becomes 9103 even though the peer list is
  // left alone.
  context.SetUpPeers(alone.lobby, 9103);  // the local user alone
  ASSERT_EQ(context.GetPeers().size(), 1u);
  EXPECT_EQ(context.GetPeers()[0].user, kStranger) << "left as it was";
  EXPECT_EQ(context.GetLocalPort(), 9103);
  EXPECT_FALSE(context.AddPeer(kStranger, false)) << "a peer once";

  // This lobby has another member, so the list is built anew: the stranger is gone, and the local
  // user, a member too, is not made a peer of himself.
  context.SetUpPeers(lobby, 9104);
  ASSERT_EQ(context.GetPeers().size(), 1u);
  EXPECT_EQ(context.GetPeers()[0].user, kPeer);
  EXPECT_TRUE(context.GetPeers()[0].inUse);
}

TEST_F(SteamTransportTest, SendingFindsThePeerByItsAddressAndMarksTheDatagram) {
  SteamSocketContext& context = Open();
  context.SetUpPeers(lobby, 9103);
  const uint8_t packet[] = {7, 8, 9};
  // Preset to 99 so that the 0 written by a failed send can be seen.
  uint32_t sent = 99;
  EXPECT_EQ(context.Send(packet, sizeof packet, {0x05060708u, 9103}, sent), SocketDriver::kFailed);
  EXPECT_EQ(sent, 0u);
  EXPECT_TRUE(PeerReceived().empty()) << "no peer of the address: nothing sent";
  EXPECT_EQ(context.Send(packet, sizeof packet, {kPeerAddress, 9103}, sent), SocketDriver::kDone);
  // The caller's 3 bytes are reported, not the 5 that travel with the marker.
  EXPECT_EQ(sent, 3u);
  // One byte above the limit, so the send must be refused as a whole and not cut short.
  std::vector<uint8_t> tooLong(SteamSocketContext::kMaxPacketBytes + 1, 1);
  EXPECT_EQ(context.Send(tooLong.data(), static_cast<uint32_t>(tooLong.size()), {kPeerAddress, 9103}, sent),
            SocketDriver::kFailed);
  // One datagram in all: the marker 0x3F 0x3F and then 7, 8, 9. The refused packet left nothing
  // behind.
  EXPECT_EQ(PeerReceived(), (std::vector<std::vector<uint8_t>>{{0x3F, 0x3F, 7, 8, 9}}));
}

TEST_F(SteamTransportTest, TwoUsersOfOneAddressShareItAndTheFirstPeerTakesThePackets) {
  SteamSocketContext& context = Open();
  // Keeps the peer's low 32 bits and exchanges the upper half, which gives a different user with
  // the same address 1.2.3.4.
  const uint64_t twin = (kPeer & 0xFFFFFFFFull) | 0x0220000000000000ull;
  hub.AddUser(twin);
  // The order of these two calls decides the test: a send takes the first peer whose address
  // matches, and the twin is added first.
  context.AddPeer(twin, false);
  context.AddPeer(kPeer, false);
  EXPECT_EQ(SteamSocketContext::AddressOf(twin), SteamSocketContext::AddressOf(kPeer));
  uint32_t sent = 0;
  const uint8_t packet[] = {1};
  EXPECT_EQ(context.Send(packet, 1, {kPeerAddress, 0}, sent), SocketDriver::kDone);
  EXPECT_TRUE(PeerReceived().empty());
  // AddUser with an id that exists gives back that same user, which is how the twin is looked up
  // here and below.
  EXPECT_EQ(hub.AddUser(twin).GetSentCount(), 0u);
  uint32_t size = 0;
  EXPECT_TRUE(hub.AddUser(twin).IsPacketAvailable(&size, 0)) << "the twin came first";
}

TEST_F(SteamTransportTest, ReceivingHandsOnPeersPacketsAndDropsTheRest) {
  SteamSocketContext& context = Open();
  context.SetUpPeers(lobby, 9103);
  uint8_t buffer[1400];
  SocketDriver::AddressRecord from;
  uint32_t received = 77;
  EXPECT_EQ(context.Receive(buffer, sizeof buffer, from, received), SocketDriver::kInProgress) << "nothing waits";

  // Sent in this order, the packets need two successful receives. The first skips the unmarked one
  // and the stranger's and returns the probe with length 0; the second returns the data as 4, 5, 6
  // without its marker; the third finds nothing.
  const uint8_t unmarked[] = {1, 2, 3};
  const uint8_t fromStranger[] = {0x3F, 0x3F, 5};
  const uint8_t probe[] = {0x3F, 0x3F};
  const uint8_t data[] = {0x3F, 0x3F, 4, 5, 6};
  std::vector<uint8_t> oversized(SteamSocketContext::kMaxDatagramBytes + 1, 0x3F);
  peer.SendPacket(kLocal, unmarked, sizeof unmarked, 0);
  stranger.SendPacket(kLocal, fromStranger, sizeof fromStranger, 0);
  peer.SendPacket(kLocal, probe, sizeof probe, 0);
  peer.SendPacket(kLocal, data, sizeof data, 0);
  // The store refuses this at the sender, so it never enters the queue and does not disturb the
  // count of receives below.
  ASSERT_FALSE(peer.SendPacket(kLocal, oversized.data(), static_cast<uint32_t>(oversized.size()), 0))
      << "the store itself carries no more than 1200 bytes";

  EXPECT_EQ(context.Receive(buffer, sizeof buffer, from, received), SocketDriver::kDone);
  EXPECT_EQ(received, 0u) << "a probe from a peer with no test is a packet of length 0";
  EXPECT_EQ(from.address, kPeerAddress);
  // The packet carries no port, so the sender is given the one passed to SetUpPeers.
  EXPECT_EQ(from.port, 9103);
  EXPECT_EQ(context.Receive(buffer, sizeof buffer, from, received), SocketDriver::kDone);
  ASSERT_EQ(received, 3u);
  EXPECT_EQ(std::memcmp(buffer, data + 2, 3), 0);
  EXPECT_EQ(context.Receive(buffer, sizeof buffer, from, received), SocketDriver::kInProgress);
}

TEST_F(SteamTransportTest, SessionRequestsAddPeersAndFailuresRemoveThem) {
  SteamSocketContext& context = Open();
  const uint8_t probe[] = {0x3F, 0x3F};
  // A packet from a user without a session raises a session request. The request is handled when
  // the callbacks run, so the peer list is still empty right after the send.
  stranger.SendPacket(kLocal, probe, sizeof probe, 0);
  EXPECT_TRUE(context.GetPeers().empty()) << "callbacks wait for the main thread";
  context.RunCallbacksOnMainThread();
  ASSERT_EQ(context.GetPeers().size(), 1u);
  EXPECT_EQ(context.GetPeers()[0].user, kStranger);
  platform::StoreNetworking::SessionState state;
  // Asked from the stranger's side, so an active session proves that the local user accepted it
  // and did not just list a peer.
  ASSERT_TRUE(stranger.GetSessionState(kLocal, &state));
  EXPECT_TRUE(state.active) << "accepted";
  // With the user gone his session fails, and the next run of the callbacks has to take his peer
  // out again.
  hub.RemoveUser(kStranger);
  context.RunCallbacksOnMainThread();
  EXPECT_TRUE(context.GetPeers().empty()) << "the failed user's peer goes";
}

TEST_F(SteamTransportTest, TheDriverWaitsWithoutBlockingAndAnswersForAClosedSocket) {
  SteamSocketDriver driver;
  // Creating the socket does not open the context; that happens in Open, so the calls up to there
  // test a driver without one.
  SocketDriver::Socket* socket = driver.CreateSocket();
  SocketDriver::SelectEntry entries[2];
  entries[0].socket = socket;
  // This entry has no socket. Its flag is preset to true so that the clearing by a later Select
  // can be seen.
  entries[1].readable = true;
  EXPECT_FALSE(driver.Select(entries, 2, 0)) << "no context";
  uint32_t count = 5;
  SocketDriver::AddressRecord address;
  uint8_t buffer[16];
  // Without a context, receiving and sending both answer "in progress" and not "failed", so a
  // caller sees a socket that is not ready yet.
  EXPECT_EQ(socket->RecvFrom(buffer, sizeof buffer, address, count), SocketDriver::kInProgress);
  EXPECT_EQ(socket->SendTo(buffer, 1, address, count), SocketDriver::kInProgress);

  ASSERT_TRUE(socket->Open(false));
  EXPECT_FALSE(driver.Select(entries, 2, 0)) << "nothing waits, nothing asked";
  EXPECT_FALSE(entries[1].readable) << "an entry without a socket is cleared";
  // Writing needs nothing to wait for: asking is enough to make the entry writable and the result
  // true, while `readable` stays false with an empty queue.
  entries[0].wantsWrite = true;
  EXPECT_TRUE(driver.Select(entries, 2, 0));
  EXPECT_TRUE(entries[0].writable);
  EXPECT_FALSE(entries[0].readable);
  const uint8_t data[] = {0x3F, 0x3F, 1};
  // The test has set up no peers; a waiting packet is enough to make the entry readable.
  peer.SendPacket(kLocal, data, sizeof data, 0);
  entries[0].wantsWrite = false;
  EXPECT_TRUE(driver.Select(entries, 1, 0));
  EXPECT_TRUE(entries[0].readable);
  socket->Close();
  // Closing the socket closes the shared context with it, while the socket object remains until
  // the driver destroys it.
  EXPECT_EQ(SteamSocketContext::Get(), nullptr);
  driver.DestroySocket(socket);
}

TEST_F(SteamTransportTest, TheConnectivityTestProbesLobbyMembersAndCompletesWhenAllAnswer) {
  zyn::NetManagerBase network;
  network.InitializeBase();
  zyn::NetManagerBase::SetInstance(&network);
  // The tester learns who is a lobby member from the session's lobby, so this id has to be set
  // before a test starts.
  network.GetSessionManager()->GetSessionParams().lobbyId = lobby;
  SteamSocketContext& context = Open();
  SteamTransportAdapter adapter;
  ConnectivityManager connectivity;
  adapter.Install(connectivity);
  EXPECT_EQ(connectivity.GetTester(), &adapter.GetTester());

  // The call is reference counted, so it is allocated with new and released, not deleted. The list
  // is built with one entry, which `start` fills with the address to probe.
  struct Run {
    ConnectivityTestList tests{1};
    CallContext* call = new CallContext;
    ~Run() { call->Release(); }
  };
  auto start = [&](Run& run, const char16_t* address) {
    StationURL url(u"prudp:/");
    url.SetAddress(address);
    run.tests.front().urls.Add(url);
    EXPECT_TRUE(adapter.GetTester().Test(*run.call, run.tests, 0));
  };
  {
    // A probe answered by the member's own probe.
    Run run;
    start(run, u"1.2.3.4");
    // The probe is the bare marker without data. Reading it also empties the peer's queue.
    EXPECT_EQ(PeerReceived(), (std::vector<std::vector<uint8_t>>{{0x3F, 0x3F}}));
    EXPECT_EQ(run.call->GetState(), CallContext::kCallInProgress);
    const uint8_t probe[] = {0x3F, 0x3F};
    // The member's own probe counts as the answer, so it completes the test and is not handed on.
    // Without a test waiting, the same two bytes from a peer come out as a packet of length 0.
    peer.SendPacket(kLocal, probe, sizeof probe, 0);
    uint8_t buffer[64];
    SocketDriver::AddressRecord from;
    uint32_t received = 0;
    EXPECT_EQ(context.Receive(buffer, sizeof buffer, from, received), SocketDriver::kInProgress)
        << "the answer is the test's, not the kit's";
    EXPECT_EQ(run.call->GetState(), CallContext::kSucceeded);
    EXPECT_EQ(run.tests.front().resultURL.GetAddress(), String(u"1.2.3.4"));
  }
  {
    // A probe answered by the session becoming active.
    Run run;
    start(run, u"1.2.3.4");
    // The first poll comes before the peer has accepted and must leave the call in progress, so
    // the success after the second is due to the acceptance.
    context.PollTests();
    EXPECT_EQ(run.call->GetState(), CallContext::kCallInProgress) << "not accepted yet";
    // The peer sends nothing here; the session turning active is answer enough.
    peer.AcceptSession(kLocal);
    context.PollTests();
    EXPECT_EQ(run.call->GetState(), CallContext::kSucceeded);
  }
  for (const char16_t* address : {u"0.0.0.153", u"300.1.2.3"}) {
    Run run;
    start(run, address);
    EXPECT_EQ(run.call->GetState(), CallContext::kFailed) << "not a lobby member, or not an address";
    EXPECT_EQ(context.GetPendingTestCount(), 0u);
  }
  // The first call removes the adapter's tester; the second finds it no longer installed and says
  // so.
  EXPECT_TRUE(adapter.Uninstall(connectivity));
  EXPECT_FALSE(adapter.Uninstall(connectivity));
  // `network` is a local, so the global pointer to it is cleared before the test returns.
  zyn::NetManagerBase::SetInstance(nullptr);
}

TEST_F(SteamTransportTest, TheAdaptersURLIsTheLocalUsersAndItsDriverIsTheKitsWhileItLives) {
  {
    // The inner block ends the adapter's life before the last two checks, which expect both the
    // current adapter and the kit's driver to be gone with it.
    SteamTransportAdapter adapter;
    EXPECT_EQ(SteamTransportAdapter::GetCurrent(), &adapter);
    EXPECT_NE(GetSocketDriver(), nullptr);
    StationURLList urls;
    ASSERT_TRUE(adapter.GetLocalURLs(urls));
    ASSERT_EQ(urls.size(), 1u);
    // The local id ends in 0x11, which is 17.
    EXPECT_EQ(urls.front().GetAddress(), String(u"0.0.0.17"));
    CallContext* resolve = new CallContext;
    adapter.ResolveURL(*resolve, urls.front());
    // Resolving finishes inside the call, so the state can be read at once without polling.
    EXPECT_EQ(resolve->GetState(), CallContext::kSucceeded);
    resolve->Release();
  }
  EXPECT_EQ(SteamTransportAdapter::GetCurrent(), nullptr);
  EXPECT_EQ(GetSocketDriver(), nullptr);
}

}  // namespace
}  // namespace Corvane
