/*
 * Answers questions about the signed-in user and a list of friends held in memory. SetFriends
 * replaces the list and SetLoggedOn the connection state; the queries search that data under one
 * shared lock. The logon, count and index queries also depend on StoreClient running, whereas
 * lookups of a friend by id use the list alone.
 */
#include "platform/store/StoreFriends.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/store/StoreClient.h"

namespace platform {
namespace {

// Owns its copy of the name, because the record carries only a pointer to the caller's text.
struct KeptFriend {
  StoreFriend record;
  std::string name;
};

struct FriendsState {
  std::mutex lock;
  bool loggedOn = true;
  std::vector<KeptFriend> friends;
};

FriendsState& Friends() {
  static FriendsState state;
  return state;
}

// The caller must hold the lock and use the result before releasing it, since SetFriends destroys
// the entries.
const KeptFriend* FindFriend(FriendsState& state, uint64_t id) {
  for (const KeptFriend& kept : state.friends) {
    if (kept.record.id == id) return &kept;
  }
  return nullptr;
}

}  // namespace

bool StoreFriends::IsLoggedOn() {
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  return StoreClient::IsRunning() && state.loggedOn;
}

const char* StoreFriends::GetPersonaName() {
  if (!StoreClient::IsRunning()) return "";
  const char* name = std::getenv("VALLORN_STORE_PERSONA");
  return name && name[0] ? name : "Player";
}

int32_t StoreFriends::GetFriendCount(uint32_t flags) {
  if (!StoreClient::IsRunning()) return 0;
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  int32_t count = 0;
  // One shared bit is enough: a friend with flags 6 is counted for a query with 4.
  for (const KeptFriend& kept : state.friends) count += (kept.record.flags & flags) != 0 ? 1 : 0;
  return count;
}

uint64_t StoreFriends::GetFriendByIndex(int32_t index, uint32_t flags) {
  if (!StoreClient::IsRunning() || index < 0) return 0;
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  int32_t seen = 0;
  for (const KeptFriend& kept : state.friends) {
    if ((kept.record.flags & flags) == 0) continue;
    // The index counts matching friends only: with flags 4, 1, 4 and a query for 4, index 1 is the
    // third entry. Walking 0 to GetFriendCount - 1 with the same flags visits each match once.
    if (seen++ == index) return kept.record.id;
  }
  return 0;
}

int32_t StoreFriends::GetFriendPersonaState(uint64_t id) {
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  const KeptFriend* kept = FindFriend(state, id);
  return kept ? kept->record.personaState : 0;
}

int32_t StoreFriends::GetFriendRelationship(uint64_t id) {
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  const KeptFriend* kept = FindFriend(state, id);
  return kept ? kept->record.relationship : 0;
}

const char* StoreFriends::GetFriendPersonaName(uint64_t id) {
  // The user is not expected in the friends list, so the own id is answered first; the 0 test
  // keeps a stopped client, whose user id is 0, from matching.
  if (id != 0 && id == StoreClient::GetUserId()) return GetPersonaName();
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  const KeptFriend* kept = FindFriend(state, id);
  // Points into the kept list, so it holds only until the next SetFriends.
  return kept ? kept->name.c_str() : "";
}

void StoreFriends::SetLoggedOn(bool loggedOn) {
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  state.loggedOn = loggedOn;
}

void StoreFriends::SetFriends(const StoreFriend* friends, int32_t count) {
  FriendsState& state = Friends();
  std::lock_guard<std::mutex> guard(state.lock);
  state.friends.clear();
  // The list is already cleared, so a null array or a count of 0 leaves no friends.
  for (int32_t i = 0; friends && i < count; ++i) {
    KeptFriend kept{friends[i], friends[i].personaName ? friends[i].personaName : ""};
    kept.record.personaName = nullptr;  // the kept copy of the name is what is answered
    state.friends.push_back(kept);
  }
}

}  // namespace platform
