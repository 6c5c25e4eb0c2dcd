// Lobby data keys, the joinable switch, filtered lobby lists, lobby data updates and join
// requests, the same through both local stores: the folder store that processes share and
// the in-process store of the unit tests. Also the rules of one lobby's data and of a list's
// filters on their own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/FolderStore.h"
#include "platform/store/InProcessStore.h"
#include "platform/store/StoreLobby.h"
#include "platform/store/StoreNetworking.h"
#include "tests/support/TempFolder.h"

namespace store_lobbies_test {

using platform::FolderStore;
using platform::InProcessStore;
using platform::StoreLobby;
using platform::StoreLobbyFilters;
using platform::StoreNetworking;

// Three distinct users, so that owner, member and outsider can be told apart in every check.
constexpr uint64_t kHost = 0x0110000100000021ull;
constexpr uint64_t kGuest = 0x0110000100000022ull;
constexpr uint64_t kSeeker = 0x0110000100000023ull;

TEST(StoreLobbyTest, DataKeysTheStoreCannotKeepAreRefusedAndChangeNothing) {
  // The host owns the lobby and is its only member, with room for 4.
  StoreLobby lobby{kHost, 4, {kHost}};
  struct Case {
    std::string key;
    std::string value;
    bool kept;
  } cases[] = {
      {"GameMode", "3", true},
      {"HostName", "Anna of the Quay", true},
      {"", "3", false},
      {"Game Mode", "3", false},
      {"Game\nMode", "3", false},
      {std::string(StoreLobby::kMaxKeyBytes + 1, 'k'), "3", false},
      {"BuildId", "12\n34", false},
      {"BuildId", std::string(StoreLobby::kMaxValueBytes + 1, '7'), false},
  };
  for (const Case& c : cases) {
    // A full copy, so a refused call that altered some other key would be noticed too.
    const auto before = lobby.data;
    EXPECT_EQ(lobby.SetData(c.key, c.value), c.kept) << c.key;
    if (c.kept) {
      EXPECT_EQ(lobby.GetData(c.key), c.value);
    } else {
      EXPECT_EQ(lobby.data, before) << c.key;
    }
  }
  EXPECT_TRUE(lobby.SetData("GameMode", ""));
  EXPECT_EQ(lobby.data.count("GameMode"), 0u) << "an empty value removes the key";
  // Only HostName is left, so the loop starts at 1 and adds key1, key2 and so on until the lobby
  // holds exactly kMaxDataKeys keys.
  for (size_t i = lobby.data.size(); i < StoreLobby::kMaxDataKeys; ++i) {
    ASSERT_TRUE(lobby.SetData("key" + std::to_string(i), "1"));
  }
  EXPECT_FALSE(lobby.SetData("OneTooMany", "1"));
  // The limit counts keys, not calls: overwriting works in a full lobby where a new key was just
  // refused.
  EXPECT_TRUE(lobby.SetData("key5", "2")) << "a kept key still changes";
  int64_t number = 0;
  EXPECT_TRUE(lobby.GetNumber("key5", number));
  EXPECT_EQ(number, 2);
  EXPECT_FALSE(lobby.GetNumber("HostName", number)) << "not a number";
  EXPECT_FALSE(lobby.GetNumber("Missing", number));
}

TEST(StoreLobbyTest, AListShowsJoinablePublicLobbiesWithRoomThatPassEveryEqualFilterNearestFirst) {
  // A null score leaves the key out altogether, which is a different case from a score of 0.
  auto make = [](const char* mode, const char* score) {
    StoreLobby lobby{kHost, 4, {kHost}};
    lobby.SetData("GameMode", mode);
    if (score != nullptr) lobby.SetData("Skill_Score", score);
    return lobby;
  };
  StoreLobby far = make("3", "900");
  StoreLobby near = make("3", "480");
  StoreLobby unscored = make("3", nullptr);
  StoreLobby otherMode = make("4", "500");
  StoreLobby closed = make("3", "500");
  closed.joinable = false;
  StoreLobby friendsOnly = make("3", "500");
  friendsOnly.type = StoreNetworking::kLobbyFriendsOnly;
  StoreLobby full = make("3", "500");
  // The host alone fills a lobby for one.
  full.maximumMembers = 1;
  // Listed while no filter is set, but its text is not a number and so cannot equal 3.
  StoreLobby textMode = make("three", "500");
  // The ids are plain labels for reading the expected lists. The pointers refer to the locals
  // above, so those must outlive the calls to List.
  const std::vector<std::pair<uint64_t, const StoreLobby*>> lobbies = {
      {1, &unscored}, {2, &far}, {3, &otherMode}, {4, &closed},
      {5, &friendsOnly}, {6, &full}, {7, &near}, {8, &textMode}};

  StoreLobbyFilters filters;
  // Lobbies 4, 5 and 6 are missing even without a filter, being closed, friends-only and full.
  EXPECT_EQ(filters.List(lobbies), (std::vector<uint64_t>{1, 2, 3, 7, 8})) << "no filter: every listed lobby";
  ASSERT_TRUE(filters.AddEqual("GameMode", 3));
  EXPECT_EQ(filters.List(lobbies), (std::vector<uint64_t>{1, 2, 7}));
  ASSERT_TRUE(filters.AddNear("Skill_Score", 500));
  // The distances from 500 are 20 for lobby 7 (480) and 400 for lobby 2 (900). Lobby 1 has no
  // score: a near filter sorts it last but does not drop it.
  EXPECT_EQ(filters.List(lobbies), (std::vector<uint64_t>{7, 2, 1})) << "nearest first, a lobby without the key last";

  // Starts at 2 because one equal and one near filter are already set; both kinds count towards
  // the same limit.
  for (size_t i = 2; i < StoreLobbyFilters::kMaxFilters; ++i) ASSERT_TRUE(filters.AddEqual("GameMode", 3));
  EXPECT_FALSE(filters.AddEqual("GameMode", 3)) << "one filter too many";
  EXPECT_FALSE(StoreLobbyFilters().AddNear("", 1));

  // The vector gets its final size here, before pointers to its elements are taken; growing it
  // later would leave them dangling.
  std::vector<StoreLobby> many(StoreLobbyFilters::kMaxListed + 5, make("3", "1"));
  std::vector<std::pair<uint64_t, const StoreLobby*>> crowd;
  for (size_t i = 0; i < many.size(); ++i) crowd.emplace_back(i + 1, &many[i]);
  EXPECT_EQ(StoreLobbyFilters().List(crowd).size(), StoreLobbyFilters::kMaxListed);
}

// Records what both listener interfaces deliver, in order of arrival, so tests can check counts
// and contents after running callbacks.
struct Heard final : StoreNetworking::LobbyCallListener, StoreNetworking::LobbyListener {
  void OnLobbyCall(const StoreNetworking::LobbyCallResult& result) override { calls.push_back(result); }
  void OnLobbyDataUpdate(uint64_t lobby, uint64_t member, bool success) override {
    updates.push_back({lobby, member});
    // Kept as a separate count because the recorded pairs do not carry the success flag.
    successes += success ? 1 : 0;
  }
  void OnJoinRequested(uint64_t lobby, uint64_t friendId) override { joins.push_back({lobby, friendId}); }
  std::vector<StoreNetworking::LobbyCallResult> calls;
  std::vector<std::pair<uint64_t, uint64_t>> updates;
  std::vector<std::pair<uint64_t, uint64_t>> joins;
  int successes = 0;
};

// Gets a call's result by hooking a listener to its handle and running the callbacks once, so a
// single round must be enough for the answer to arrive. With no answer it returns a default
// result. That round also delivers whatever else is waiting for this user.
StoreNetworking::LobbyCallResult Await(StoreNetworking& store, uint64_t call) {
  Heard heard;
  store.SetLobbyCallListener(call, &heard);
  store.RunCallbacks();
  return heard.calls.empty() ? StoreNetworking::LobbyCallResult{} : heard.calls.front();
}

/// Three users of one store: a host, a guest and a user who only searches.
class StoreUsers {
 public:
  virtual ~StoreUsers() = default;
  virtual StoreNetworking& Host() = 0;
  virtual StoreNetworking& Guest() = 0;
  virtual StoreNetworking& Seeker() = 0;
  /// The user accepts the friend's invitation in the overlay.
  virtual void AcceptInvitation(StoreNetworking& user, uint64_t lobby, uint64_t friendId) = 0;
};

// Three stores on one folder, each with its own user id, stand in for three processes that share
// lobbies through files. The folder is declared first so that it exists before the stores open it
// and goes away after them.
class FolderUsers final : public StoreUsers {
 public:
  StoreNetworking& Host() override { return host_; }
  StoreNetworking& Guest() override { return guest_; }
  StoreNetworking& Seeker() override { return seeker_; }
  void AcceptInvitation(StoreNetworking& user, uint64_t lobby, uint64_t friendId) override {
    // The cast holds because the users passed in come from this object's own accessors, which
    // return FolderStore objects.
    static_cast<FolderStore&>(user).QueueJoinRequest(lobby, friendId);
  }

 private:
  ::test::TempFolder folder_;
  FolderStore host_{folder_.Path(), kHost};
  FolderStore guest_{folder_.Path(), kGuest};
  FolderStore seeker_{folder_.Path(), kSeeker};
};

// All three users live in one hub, which is what lets them see each other's lobbies. An accessor
// adds its user when called, so the tests take each reference once and keep it.
class HubUsers final : public StoreUsers {
 public:
  StoreNetworking& Host() override { return hub_.AddUser(kHost); }
  StoreNetworking& Guest() override { return hub_.AddUser(kGuest); }
  StoreNetworking& Seeker() override { return hub_.AddUser(kSeeker); }
  void AcceptInvitation(StoreNetworking& user, uint64_t lobby, uint64_t friendId) override {
    static_cast<InProcessStore::User&>(user).QueueJoinRequest(lobby, friendId);
  }

 private:
  InProcessStore hub_;
};

using MakeUsers = std::unique_ptr<StoreUsers> (*)();

// The parameter is a factory function, not a ready object, so each test builds its own users and
// no lobby is shared between tests.
class StoreLobbiesTest : public testing::TestWithParam<MakeUsers> {
 protected:
  StoreLobbiesTest() : users(GetParam()()) {}
  // Creates a lobby and waits for its id. The check is an EXPECT because the ASSERT macros can
  // only be used in functions returning void.
  uint64_t Create(StoreNetworking& owner, uint32_t type, uint32_t maximum) {
    const StoreNetworking::LobbyCallResult made = Await(owner, owner.CreateLobby(type, maximum));
    EXPECT_EQ(made.result, StoreNetworking::kResultOk);
    return made.lobbyId;
  }
  std::unique_ptr<StoreUsers> users;
};

TEST_P(StoreLobbiesTest, OnlyTheOwnerPublishesDataThatEveryoneReads) {
  StoreNetworking& host = users->Host();
  StoreNetworking& guest = users->Guest();
  const uint64_t lobby = Create(host, StoreNetworking::kLobbyPublic, 4);
  EXPECT_TRUE(host.SetLobbyData(lobby, "GameMode", "3"));
  EXPECT_TRUE(host.SetLobbyData(lobby, "HostName", "Anna"));
  EXPECT_FALSE(host.SetLobbyData(lobby, "Bad Key", "1"));
  EXPECT_FALSE(guest.SetLobbyData(lobby, "GameMode", "9")) << "not the owner";
  // An offset far beyond the few lobbies a test makes, used wherever an unknown id is needed.
  EXPECT_FALSE(host.SetLobbyData(lobby + 1000, "GameMode", "3")) << "no such lobby";
  EXPECT_EQ(users->Seeker().GetLobbyData(lobby, "GameMode"), "3") << "readable without entering";
  EXPECT_EQ(guest.GetLobbyData(lobby, "HostName"), "Anna");
  EXPECT_EQ(guest.GetLobbyData(lobby, "Missing"), "");
  // An unknown lobby and a missing key both read as an empty string, so a reader cannot tell them
  // apart by the value.
  EXPECT_EQ(guest.GetLobbyData(lobby + 1000, "GameMode"), "");

  // The guest enters before it is made owner. From then on the right to publish has moved: the
  // former owner is still a member but is refused.
  ASSERT_EQ(Await(guest, guest.JoinLobby(lobby)).result, StoreNetworking::kResultOk);
  ASSERT_TRUE(host.SetLobbyOwner(lobby, kGuest));
  EXPECT_TRUE(guest.SetLobbyData(lobby, "GameMode", "5")) << "the new owner publishes";
  EXPECT_FALSE(host.SetLobbyData(lobby, "GameMode", "3"));
  EXPECT_EQ(host.GetLobbyData(lobby, "GameMode"), "5");
}

TEST_P(StoreLobbiesTest, ALobbyThatIsNotJoinableLetsNobodyInAndIsNotListed) {
  StoreNetworking& host = users->Host();
  StoreNetworking& guest = users->Guest();
  const uint64_t lobby = Create(host, StoreNetworking::kLobbyPublic, 4);
  EXPECT_FALSE(guest.SetLobbyJoinable(lobby, false)) << "not the owner";
  ASSERT_TRUE(host.SetLobbyJoinable(lobby, false));
  // The call itself completes; the refusal is in its result. The member count of 1 then shows that
  // the attempt left no trace.
  EXPECT_EQ(Await(guest, guest.JoinLobby(lobby)).result, StoreNetworking::kEnterNotAllowed);
  EXPECT_EQ(guest.GetMemberCount(lobby), 1);
  EXPECT_EQ(Await(guest, guest.RequestLobbyList()).lobbiesMatching, 0u);
  ASSERT_TRUE(host.SetLobbyJoinable(lobby, true));
  EXPECT_EQ(Await(guest, guest.JoinLobby(lobby)).result, StoreNetworking::kResultOk);
}

TEST_P(StoreLobbiesTest, AListRequestFindsLobbiesByTheirKeysAndForgetsItsFilters) {
  StoreNetworking& host = users->Host();
  StoreNetworking& guest = users->Guest();
  StoreNetworking& seeker = users->Seeker();
  const uint64_t ranked = Create(host, StoreNetworking::kLobbyPublic, 4);
  host.SetLobbyData(ranked, "GameMode", "3");
  host.SetLobbyData(ranked, "Skill_Score", "900");
  // Created after the ranked lobby yet expected first in the list: 520 is 20 away from 500, while
  // 900 is 400 away.
  const uint64_t close = Create(guest, StoreNetworking::kLobbyPublic, 4);
  guest.SetLobbyData(close, "GameMode", "3");
  guest.SetLobbyData(close, "Skill_Score", "520");
  // Matches the mode filter, so only its friends-only type keeps it out of the list.
  const uint64_t hidden = Create(guest, StoreNetworking::kLobbyFriendsOnly, 4);
  guest.SetLobbyData(hidden, "GameMode", "3");

  // Filters gather on the seeker's own store until the next list request uses them.
  seeker.AddLobbyListEqualFilter("GameMode", 3);
  seeker.AddLobbyListNearFilter("Skill_Score", 500);
  const StoreNetworking::LobbyCallResult list = Await(seeker, seeker.RequestLobbyList());
  EXPECT_EQ(list.result, StoreNetworking::kResultOk);
  ASSERT_EQ(list.lobbiesMatching, 2u);
  EXPECT_EQ(seeker.GetLobbyByIndex(0), close);
  EXPECT_EQ(seeker.GetLobbyByIndex(1), ranked);
  // The valid indexes are 0 and 1; one past the end and a negative index both give 0, meaning no
  // lobby.
  EXPECT_EQ(seeker.GetLobbyByIndex(2), 0u);
  EXPECT_EQ(seeker.GetLobbyByIndex(-1), 0u);

  seeker.AddLobbyListEqualFilter("GameMode", 4);
  EXPECT_EQ(Await(seeker, seeker.RequestLobbyList()).lobbiesMatching, 0u);
  // An empty result also replaces the earlier list, so no stale lobby can be read by index.
  EXPECT_EQ(seeker.GetLobbyByIndex(0), 0u);
  // This request has no filter of its own, so both public lobbies are back, and the friends-only
  // one still is not.
  EXPECT_EQ(Await(seeker, seeker.RequestLobbyList()).lobbiesMatching, 2u) << "the filters went with the last request";
}

TEST_P(StoreLobbiesTest, MembersHearDataUpdatesAndARequestedLobbysDataArrives) {
  StoreNetworking& host = users->Host();
  StoreNetworking& guest = users->Guest();
  StoreNetworking& seeker = users->Seeker();
  Heard heardByGuest;
  Heard heardBySeeker;
  // The listeners are local objects that the stores reach by pointer, hence the null listeners set
  // at the end of the test.
  guest.SetLobbyListener(&heardByGuest);
  seeker.SetLobbyListener(&heardBySeeker);
  const uint64_t lobby = Create(host, StoreNetworking::kLobbyPublic, 4);
  ASSERT_EQ(Await(guest, guest.JoinLobby(lobby)).result, StoreNetworking::kResultOk);
  // Drains the updates caused by creating and entering the lobby, so that what is heard next can
  // only come from the change below.
  guest.RunCallbacks();
  heardByGuest.updates.clear();

  ASSERT_TRUE(host.SetLobbyData(lobby, "HostState", "7"));
  guest.RunCallbacks();
  ASSERT_FALSE(heardByGuest.updates.empty()) << "a member hears the change";
  // The lobby's id in the member position marks a change to the lobby's own data. At least one
  // update is required, and the last one is looked at.
  EXPECT_EQ(heardByGuest.updates.back(), std::make_pair(lobby, lobby));
  heardByGuest.updates.clear();
  guest.RunCallbacks();
  EXPECT_TRUE(heardByGuest.updates.empty()) << "once";
  seeker.RunCallbacks();
  EXPECT_TRUE(heardBySeeker.updates.empty()) << "not a member";

  // Asking explicitly is how a user outside the lobby gets an update; an unknown lobby is refused
  // at once by the return value.
  EXPECT_TRUE(seeker.RequestLobbyData(lobby));
  EXPECT_FALSE(seeker.RequestLobbyData(lobby + 1000));
  seeker.RunCallbacks();
  ASSERT_EQ(heardBySeeker.updates.size(), 1u);
  EXPECT_EQ(heardBySeeker.updates[0], std::make_pair(lobby, lobby));
  EXPECT_EQ(heardBySeeker.successes, 1);

  // The request is only queued here and reaches the listener with the next callbacks, naming the
  // lobby and the inviting friend.
  users->AcceptInvitation(seeker, lobby, kHost);
  seeker.RunCallbacks();
  ASSERT_EQ(heardBySeeker.joins.size(), 1u);
  EXPECT_EQ(heardBySeeker.joins[0], std::make_pair(lobby, kHost));
  guest.SetLobbyListener(nullptr);
  seeker.SetLobbyListener(nullptr);
}

// Runs each test once per store. The unary plus turns a lambda without captures into a plain
// function pointer, which gives both values the one type MakeUsers.
INSTANTIATE_TEST_SUITE_P(BothStores, StoreLobbiesTest,
                         testing::Values(+[]() -> std::unique_ptr<StoreUsers> { return std::make_unique<FolderUsers>(); },
                                         +[]() -> std::unique_ptr<StoreUsers> { return std::make_unique<HubUsers>(); }),
                         [](const testing::TestParamInfo<MakeUsers>& info) {
                           // The index follows the order of the factories above, so the two must
                           // be changed together.
                           return info.index == 0 ? std::string("FolderStore") : std::string("InProcessStore");
                         });

}  // namespace store_lobbies_test
