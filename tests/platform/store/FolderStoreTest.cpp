// The local store that processes share through the store folder: lobby files read as
// untrusted text, lobbies made, entered, handed over and left by two users, members whose
// lock is free counted as gone, and peer packets over the loopback with their session
// requests and failures.

#include "platform/store/FolderStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StoreLobby.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

// Runs FolderStore through its public calls, first with several store objects in one process, each
// acting for one user, then with two forked processes that share nothing but a folder. Lobby calls
// return a call number, and Await turns it into a result by attaching a listener and running the
// callbacks once. Session requests, connection failures and data updates wait for RunCallbacks
// too, while counts, owners, data and packets can be asked for directly. The forked children
// report through their exit codes, because a gtest failure recorded in a child would not reach the
// parent.
constexpr uint64_t kHost = 0x0110000100000011ull;
constexpr uint64_t kGuest = 0x0110000100000012ull;
constexpr uint64_t kThird = 0x0110000100000013ull;

// One object can listen to lobby calls and to peers. It copies what it hears, so the tests can
// look at it after the callback has returned. The error byte of a failed connection is dropped;
// the test reads the error from the session state.
struct Heard final : StoreNetworking::LobbyCallListener, StoreNetworking::PeerListener {
  void OnLobbyCall(const StoreNetworking::LobbyCallResult& result) override { calls.push_back(result); }
  void OnSessionRequest(uint64_t user) override { requests.push_back(user); }
  void OnConnectFail(uint64_t user, uint8_t) override { failures.push_back(user); }
  std::vector<StoreNetworking::LobbyCallResult> calls;
  std::vector<uint64_t> requests;
  std::vector<uint64_t> failures;
};

/// The call's result, heard through the store's callbacks.
StoreNetworking::LobbyCallResult Await(StoreNetworking& store, uint64_t call) {
  // The listener lives on this stack frame, so the result has to arrive within the single
  // RunCallbacks below. If nothing arrives, the caller gets a default-constructed result.
  Heard heard;
  store.SetLobbyCallListener(call, &heard);
  store.RunCallbacks();
  return heard.calls.empty() ? StoreNetworking::LobbyCallResult{} : heard.calls.front();
}

TEST(FolderStoreLobbyTextTest, OnlyWellFormedLobbyFilesAreLobbies) {
  struct Case {
    // Cases worth knowing: 99999999999999999999 is beyond 64 bits and 4294967296 is one past 32
    // bits. A last line without its newline is refused, as a half-written file would be. The owner
    // has to come before the maximum, and a data value may hold spaces but may not be empty.
    const char* text;
    bool valid;
    size_t members;
  } cases[] = {
      {"owner 17\nmaximum 4\nmember 17\nmember 18\n", true, 2},
      {"owner 17\nmaximum 4\n", true, 0},
      {"", false, 0},
      {"owner 17\nmaximum 0\n", false, 0},
      {"owner 17\nmaximum 65\n", false, 0},
      {"owner 17\nmaximum 4\nmember 17", false, 0},
      {"owner 99999999999999999999\nmaximum 4\n", false, 0},
      {"owner -1\nmaximum 4\n", false, 0},
      {"maximum 4\nowner 17\n", false, 0},
      {"owner 17\nmaximum 4\nguest 18\n", false, 0},
      {"owner 17\nmaximum 4\ntype 1\njoinable 0\ncounter 9\nmember 17\ndata GameMode 3\n", true, 1},
      {"owner 17\nmaximum 4\ndata HostName Anna of the Quay\n", true, 0},
      {"owner 17\nmaximum 4\njoinable 2\n", false, 0},
      {"owner 17\nmaximum 4\ndata GameMode\n", false, 0},
      {"owner 17\nmaximum 4\ndata GameMode \n", false, 0},
      {"owner 17\nmaximum 4\ndata GameMode 3", false, 0},
      {"owner 17\nmaximum 4\ntype 4294967296\n", false, 0},
  };
  for (const Case& c : cases) {
    FolderStore::Lobby lobby;
    EXPECT_EQ(FolderStore::ParseLobby(c.text, std::strlen(c.text), lobby), c.valid) << c.text;
    if (c.valid) {
      // The member count is compared for accepted texts alone; what a refused parse leaves in the
      // lobby is not part of the contract tested here.
      EXPECT_EQ(lobby.members.size(), c.members) << c.text;
    }
  }
  std::string many = "owner 1\nmaximum 64\n";
  // 65 member lines against the stated maximum of 64, one too many.
  for (int i = 0; i < 65; ++i) many += "member 1\n";
  FolderStore::Lobby lobby;
  EXPECT_FALSE(FolderStore::ParseLobby(many.data(), many.size(), lobby)) << "more members than any lobby holds";
  std::string keys = "owner 1\nmaximum 4\n";
  // The loop runs to kMaxDataKeys inclusive, which gives one key more than the limit. Each key has
  // its own number, so the refusal cannot come from a repeated key.
  for (size_t i = 0; i <= StoreLobby::kMaxDataKeys; ++i) keys += "data key" + std::to_string(i) + " 1\n";
  EXPECT_FALSE(FolderStore::ParseLobby(keys.data(), keys.size(), lobby)) << "more keys than any lobby holds";
  // Round trip: what FormatLobby writes, ParseLobby has to read back field by field. It parses
  // into the lobby already used for the two refused texts, so members or data left over from them
  // would show up as a difference.
  FolderStore::Lobby written{17, 3, {17, 18}};
  written.type = StoreNetworking::kLobbyFriendsOnly;
  written.joinable = false;
  written.counter = 41;
  written.SetData("HostName", "Anna of the Quay");
  const std::string text = FolderStore::FormatLobby(written);
  ASSERT_TRUE(FolderStore::ParseLobby(text.data(), text.size(), lobby));
  EXPECT_EQ(lobby.owner, 17u);
  EXPECT_EQ(lobby.maximumMembers, 3u);
  EXPECT_EQ(lobby.members, (std::vector<uint64_t>{17, 18}));
  EXPECT_EQ(lobby.type, StoreNetworking::kLobbyFriendsOnly);
  EXPECT_FALSE(lobby.joinable);
  EXPECT_EQ(lobby.counter, 41u);
  EXPECT_EQ(lobby.data, written.data);
}

TEST(FolderStoreTest, AUserRunsOnceAndLobbiesAreSharedThroughTheFolder) {
  ::test::TempFolder folder;
  FolderStore host(folder.Path(), kHost);
  ASSERT_TRUE(host.IsOpen());
  // The second store for the same user is a temporary that fails to open while the first one
  // lives.
  EXPECT_FALSE(FolderStore(folder.Path(), kHost).IsOpen()) << "the user's lock is held";
  // On the heap, so that the test can end this user in the middle while the others go on.
  auto guest = std::make_unique<FolderStore>(folder.Path(), kGuest);
  FolderStore third(folder.Path(), kThird);

  // Room for two, and the maker counts as a member: the guest takes the last place and the third
  // user finds the lobby full.
  const StoreNetworking::LobbyCallResult made = Await(host, host.CreateLobby(StoreNetworking::kLobbyPublic, 2));
  ASSERT_EQ(made.result, StoreNetworking::kResultOk);
  const uint64_t lobby = made.lobbyId;
  EXPECT_EQ(Await(*guest, guest->JoinLobby(lobby)).result, StoreNetworking::kResultOk);
  EXPECT_EQ(Await(third, third.JoinLobby(lobby)).result, 4u) << "full";
  EXPECT_EQ(Await(third, third.JoinLobby(lobby + 1000)).result, 2u) << "no such lobby";
  // The third user is not a member, yet can read the lobby. Members are listed in the order they
  // entered, the host at 0 and the guest at 1; an index past the end gives 0.
  EXPECT_EQ(third.GetMemberCount(lobby), 2);
  EXPECT_EQ(third.GetMemberByIndex(lobby, 1), kGuest);
  EXPECT_EQ(third.GetMemberByIndex(lobby, 2), 0u);

  EXPECT_FALSE(guest->SetLobbyOwner(lobby, kGuest)) << "only the owner hands it over";
  EXPECT_FALSE(host.SetLobbyOwner(lobby, kThird)) << "only to a member";
  // The guest has to own the lobby before it goes away below, or the test would not show ownership
  // falling back to the host.
  EXPECT_TRUE(host.SetLobbyOwner(lobby, kGuest));
  EXPECT_EQ(third.GetLobbyOwner(lobby), kGuest);

  guest.reset();  // its process ends: its lock is free
  EXPECT_EQ(host.GetMemberCount(lobby), 1);
  EXPECT_EQ(host.GetLobbyOwner(lobby), kHost) << "the owner went: the first member left takes it";
  // The host was the last member. After it leaves, a join gets the same result 2 as for a lobby
  // number that was never made.
  host.LeaveLobby(lobby);
  EXPECT_EQ(third.GetMemberCount(lobby), 0);
  EXPECT_EQ(Await(third, third.JoinLobby(lobby)).result, 2u) << "an empty lobby is gone";
}

TEST(FolderStoreTest, PacketsTravelOverTheLoopbackAndAFirstPacketAsksForASession) {
  ::test::TempFolder folder;
  FolderStore host(folder.Path(), kHost);
  auto guest = std::make_unique<FolderStore>(folder.Path(), kGuest);
  ASSERT_TRUE(host.IsOpen());
  ASSERT_TRUE(guest->IsOpen());
  Heard heardByGuest;
  guest->SetPeerListener(&heardByGuest);

  const uint8_t packet[] = {0x3F, 0x3F, 1, 2};
  ASSERT_TRUE(host.SendPacket(kGuest, packet, sizeof packet, 0));
  // One byte over the limit is refused at once by the return value, unlike a packet to a departed
  // user further down, which is accepted and fails later.
  std::vector<uint8_t> tooLong(FolderStore::kMaxPacketBytes + 1, 0);
  EXPECT_FALSE(host.SendPacket(kGuest, tooLong.data(), static_cast<uint32_t>(tooLong.size()), 0));
  uint32_t size = 0;
  // Asking whether a packet is available does not take it: the same packet is asked for again
  // after the loop and is still there for ReadPacket.
  for (int i = 0; i < 1000 && !guest->IsPacketAvailable(&size, 0); ++i) {
    // The loopback hands the datagram over at once; the loop only bounds a slow machine.
  }
  ASSERT_TRUE(guest->IsPacketAvailable(&size, 0));
  EXPECT_EQ(size, sizeof packet);
  EXPECT_FALSE(guest->IsPacketAvailable(&size, 1)) << "another channel";
  uint8_t buffer[16];
  uint64_t sender = 0;
  ASSERT_TRUE(guest->ReadPacket(buffer, sizeof buffer, &size, &sender, 0));
  EXPECT_EQ(sender, kHost);
  EXPECT_EQ(std::memcmp(buffer, packet, sizeof packet), 0);
  EXPECT_TRUE(heardByGuest.requests.empty()) << "heard only in the callbacks";
  // Reading the packet did not announce its sender. The request is held until the callbacks run,
  // and one packet makes one request.
  guest->RunCallbacks();
  EXPECT_EQ(heardByGuest.requests, (std::vector<uint64_t>{kHost}));
  EXPECT_TRUE(guest->AcceptSession(kHost));
  StoreNetworking::SessionState state;
  ASSERT_TRUE(guest->GetSessionState(kHost, &state));
  EXPECT_TRUE(state.active);

  guest->SetPeerListener(nullptr);
  // Ends the guest, so the next packet to it has nobody to receive it.
  guest.reset();
  Heard heardByHost;
  host.SetPeerListener(&heardByHost);
  EXPECT_TRUE(host.SendPacket(kGuest, packet, sizeof packet, 0)) << "taken; the failure comes as a callback";
  // The error can be read from the session state right after the send, before the callbacks report
  // the failure to the listener.
  ASSERT_TRUE(host.GetSessionState(kGuest, &state));
  EXPECT_EQ(state.error, FolderStore::kErrorUserGone);
  host.RunCallbacks();
  EXPECT_EQ(heardByHost.failures, (std::vector<uint64_t>{kGuest}));
  // The listener was declared after the host store and is destroyed before it, so it is detached
  // while both still exist.
  host.SetPeerListener(nullptr);
}

// Each child has its own deadline and ends by itself; the parent waits no longer than both.
constexpr auto kChildDeadline = std::chrono::seconds(10);
// Any exit status other than 0 fails the parent's check.
constexpr int kChildFailed = 3;

template <class Ready>
bool WaitUntil(Ready ready) {
  // The ten seconds start anew with each call, so a child that waits several times can take longer
  // in total. The steady clock keeps a change of the system time from shortening or stretching the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + kChildDeadline;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

/// Waits for the next packet on channel 0 and answers its sender and first byte.
bool AwaitPacket(FolderStore& store, uint64_t& sender, uint8_t& first) {
  uint32_t size = 0;
  if (!WaitUntil([&] { return store.IsPacketAvailable(&size, 0); })) return false;
  uint8_t buffer[FolderStore::kMaxPacketBytes];
  // The first byte is assigned only after a successful read of a packet that is not empty. The
  // comma expression ends in true so that a first byte of 0 does not count as a failure.
  return store.ReadPacket(buffer, sizeof buffer, &size, &sender, 0) && size > 0 && (first = buffer[0], true);
}

// The host makes a lobby, publishes its mode, names it in a file, answers the guest's packet
// and then changes the lobby's data.
int RunHost(const std::string& folder) {
  FolderStore store(folder, kHost);
  if (!store.IsOpen()) return kChildFailed;
  const StoreNetworking::LobbyCallResult made = Await(store, store.CreateLobby(StoreNetworking::kLobbyPublic, 2));
  if (made.result != StoreNetworking::kResultOk) return kChildFailed;
  // The mode has to be set before the lobby's name is published below: the guest searches by it as
  // soon as it can read the name.
  if (!store.SetLobbyData(made.lobbyId, "GameMode", "3")) return kChildFailed;
  {
    // The inner scope closes the stream, and so writes out the number, before the rename. The
    // guest looks for the final name only and therefore cannot read half a number.
    std::ofstream name(folder + "/lobby.new");
    name << made.lobbyId << "\n";
  }
  if (std::rename((folder + "/lobby.new").c_str(), (folder + "/lobby").c_str()) != 0) return kChildFailed;
  uint64_t sender = 0;
  uint8_t first = 0;
  if (!AwaitPacket(store, sender, first) || sender != kGuest || first != 41) return kChildFailed;
  const uint8_t reply[] = {42};
  if (!store.SendPacket(kGuest, reply, sizeof reply, 0)) return kChildFailed;
  // Sent after the reply, as the guest first takes the packet and then waits for this key.
  if (!store.SetLobbyData(made.lobbyId, "HostState", "7")) return kChildFailed;
  // Stays until the guest has left, so that its reply is never sent to a closed port.
  return WaitUntil([&] { return store.GetMemberCount(made.lobbyId) == 1; }) ? 0 : kChildFailed;
}

struct DataUpdates final : StoreNetworking::LobbyListener {
  void OnLobbyDataUpdate(uint64_t, uint64_t, bool) override { ++count; }
  void OnJoinRequested(uint64_t, uint64_t) override {}
  int count = 0;
};

// The guest finds the named lobby by its mode, enters it, finds the host there, trades a
// packet with it and hears the host's change of the lobby's data.
int RunGuest(const std::string& folder) {
  FolderStore store(folder, kGuest);
  if (!store.IsOpen()) return kChildFailed;
  uint64_t lobby = 0;
  // The guest may start before the host has made the file. Opening or reading then fails and the
  // wait tries again.
  if (!WaitUntil([&] {
        std::ifstream name(folder + "/lobby");
        return static_cast<bool>(name >> lobby);
      })) {
    return kChildFailed;
  }
  // The filter takes a number and matches the text "3" that the host stored. It is set before the
  // list is requested.
  store.AddLobbyListEqualFilter("GameMode", 3);
  if (Await(store, store.RequestLobbyList()).lobbiesMatching != 1 || store.GetLobbyByIndex(0) != lobby) return kChildFailed;
  DataUpdates updates;
  store.SetLobbyListener(&updates);
  if (Await(store, store.JoinLobby(lobby)).result != StoreNetworking::kResultOk) return kChildFailed;
  if (store.GetMemberCount(lobby) != 2 || store.GetLobbyOwner(lobby) != kHost) return kChildFailed;
  const uint8_t hello[] = {41};
  if (!store.SendPacket(kHost, hello, sizeof hello, 0)) return kChildFailed;
  uint64_t sender = 0;
  uint8_t first = 0;
  if (!AwaitPacket(store, sender, first) || sender != kHost || first != 42) return kChildFailed;
  // The changed data is visible without running the callbacks, so the guest can wait for it here
  // and still find the update undelivered below.
  if (!WaitUntil([&] { return store.GetLobbyData(lobby, "HostState") == "7"; })) return kChildFailed;
  // Drops updates counted while the join ran its callbacks. The one run that follows has to report
  // the host's change exactly once.
  updates.count = 0;
  store.RunCallbacks();
  if (updates.count != 1) return kChildFailed;
  store.SetLobbyListener(nullptr);
  // Leaving brings the member count down to 1, which is what the host waits for before it ends.
  store.LeaveLobby(lobby);
  return 0;
}

TEST(FolderStoreProcessTest, TwoProcessesMeetInALobbyAndTradePackets) {
  ::test::TempFolder folder;
  const std::string path = folder.Path();
  // A fork copies unwritten stdio buffers; flushing first leaves nothing that a child could print
  // a second time.
  std::fflush(nullptr);
  const pid_t host = fork();
  ASSERT_GE(host, 0);
  // _exit ends the child here, so it neither goes on with the test run nor destroys its copy of
  // the parent's temporary folder.
  if (host == 0) _exit(RunHost(path));
  const pid_t guest = fork();
  ASSERT_GE(guest, 0);
  if (guest == 0) _exit(RunGuest(path));
  for (const pid_t child : {host, guest}) {
    int status = 0;
    // The order of waiting does not matter: a guest that ends first keeps its status until it is
    // collected.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit status means something only for a child that was not
    // killed by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (child == host ? "host" : "guest") << " " << status;
  }
}

}  // namespace
}  // namespace platform
