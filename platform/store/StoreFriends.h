#pragma once
// The store's signed-in state and the user's friends, as the online services ask for
// them: whether the user is logged on, their persona name, and the friends that match a
// set of relation flags with each one's persona name, state and relationship.
//
//   int32_t count = platform::StoreFriends::GetFriendCount(flags);
//   uint64_t id = platform::StoreFriends::GetFriendByIndex(0, flags);
//
// The local store: logged on while running (tests may log the user off); the persona name
// from "VALLORN_STORE_PERSONA" (default "Player"); no friends unless a test gives some.

#include <cstdint>

namespace platform {

struct StoreFriend {
  uint64_t id = 0;
  uint32_t flags = 0;          // the relations this friend is listed under
  int32_t personaState = 0;    // 0 offline, above 0 some kind of online
  int32_t relationship = 0;    // 3: a friend
  const char* personaName = "";
};

class StoreFriends {
 public:
  static constexpr int32_t kRelationshipFriend = 3;

  static bool IsLoggedOn();
  /// The signed-in user's persona name; empty while the store is not running.
  static const char* GetPersonaName();
  /// Friends listed under any of the flags; 0 while the store is not running.
  static int32_t GetFriendCount(uint32_t flags);
  /// The index-th of those friends' id; 0 when there is no such friend.
  static uint64_t GetFriendByIndex(int32_t index, uint32_t flags);
  static int32_t GetFriendPersonaState(uint64_t id);
  static int32_t GetFriendRelationship(uint64_t id);
  /// The user's own persona name for the user's id; empty for an unknown id.
  static const char* GetFriendPersonaName(uint64_t id);

  /// Tests: logs the user off or on again, and gives the friend list (copied; names kept).
  static void SetLoggedOn(bool loggedOn);
  static void SetFriends(const StoreFriend* friends, int32_t count);
};

}  // namespace platform
