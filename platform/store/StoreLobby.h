#pragma once
// One store lobby as both local stores keep it: its owner, members and size, its type and
// joinable switch, the data keys its owner publishes, and a counter that every change steps
// on (so a member that polls it learns that the lobby changed). Beside it, the filters of a
// lobby list request: keys whose number must equal a value, and keys whose number should lie
// near one (the nearest lobbies come first).
//
//   platform::StoreLobby lobby{owner, 4, {owner}};
//   lobby.SetData("GameMode", "3");                    // false: refused, nothing changed
//   platform::StoreLobbyFilters filters;
//   filters.AddEqual("GameMode", 3);
//   std::vector<uint64_t> found = filters.List(candidates);   // listed, matching, nearest first
//
// Plain data; the stores guard it with their own locks.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct StoreLobby {
  /// The most members a lobby holds.
  static constexpr uint32_t kMaxMembers = 64;
  /// The most data keys a lobby holds, and the longest key and value (bytes).
  static constexpr size_t kMaxDataKeys = 32;
  static constexpr size_t kMaxKeyBytes = 64;
  static constexpr size_t kMaxValueBytes = 256;

  uint64_t owner = 0;
  uint32_t maximumMembers = 0;
  std::vector<uint64_t> members{};
  /// StoreNetworking's lobby types; only public lobbies are listed.
  uint32_t type = 2;
  /// Whether users may enter (and whether a list shows it).
  bool joinable = true;
  /// Steps on at every change of the lobby.
  uint64_t counter = 0;
  std::map<std::string, std::string> data{};

  /// Whether the user is a member.
  bool HasMember(uint64_t user) const;
  /// Sets a key's value (an empty value removes the key); false for a key or value the
  /// store cannot keep (empty or overlong key, a key with blanks or control characters, a
  /// value with a line break, one key too many), which leaves the data as it was.
  bool SetData(const std::string& key, const std::string& value);
  /// The key's value; empty when the lobby has no such key.
  std::string GetData(const std::string& key) const;
  /// Whether a lobby list shows the lobby: public, joinable and not full.
  bool IsListed() const;
  /// The key's value read as a decimal integer; false when missing or not a number.
  bool GetNumber(const std::string& key, int64_t& number) const;
};

class StoreLobbyFilters {
 public:
  /// The most filters one request takes (more are refused), and the most lobbies a list
  /// answers.
  static constexpr size_t kMaxFilters = 16;
  static constexpr size_t kMaxListed = 50;

  /// Only lobbies whose key holds exactly the number; false when no more filters fit.
  bool AddEqual(const std::string& key, int64_t value);
  /// Lobbies whose key lies nearer the number come first; a lobby without the key comes
  /// after every lobby with it.
  bool AddNear(const std::string& key, int64_t value);
  /// Whether a listed lobby passes every equal filter.
  bool Matches(const StoreLobby& lobby) const;
  /// The ids of the lobbies a list shows, at most kMaxListed, nearest first (equally near
  /// ones in the order given).
  std::vector<uint64_t> List(const std::vector<std::pair<uint64_t, const StoreLobby*>>& lobbies) const;
  void Clear() { filters_.clear(); }

 private:
  struct Filter {
    std::string key;
    int64_t value = 0;
    bool near = false;
  };
  bool Add(const std::string& key, int64_t value, bool near);
  /// The sum of the near filters' distances; a missing key counts as the farthest.
  uint64_t Distance(const StoreLobby& lobby) const;

  std::vector<Filter> filters_;
};

}  // namespace platform
