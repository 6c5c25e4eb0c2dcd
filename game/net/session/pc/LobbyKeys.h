#pragma once
// The store lobby data keys of a session and how joining stations read them: each value a
// decimal text; a value that is not a decimal number of its field counts as missing.
//
//   zyn::LobbyKeys keys = zyn::ReadLobbyKeys(reader);          // reader(key) -> text
//   if (!keys.HasJoinKeys()) fail with reason 2;

#include <cstdint>
#include <functional>
#include <string>

namespace zyn {

inline constexpr const char* kKeyHostName = "HostName";
inline constexpr const char* kKeyGameMode = "GameMode";
inline constexpr const char* kKeyGameType = "GameType";
inline constexpr const char* kKeyBuildId = "BuildId";
inline constexpr const char* kKeyHostState = "HostState";
inline constexpr const char* kKeySessionFlags = "SessionFlags";
inline constexpr const char* kKeyMountedBitFlags = "MountedBitFlags";
inline constexpr const char* kKeySkillScore = "Skill_Score";
/// The store statistic of a player's skill.
inline constexpr const char* kSkillStatistic = "stat_score";

/// Reads one lobby data key; an empty text for a missing key.
using LobbyDataReader = std::function<std::string(const char* key)>;

/// A decimal text of an unsigned 32-bit number; false for anything else (empty, signs,
/// other characters, too large).
bool ParseLobbyNumber(const std::string& text, uint32_t& value);

/// The keys a join reads.
struct LobbyKeys {
  bool hasBuildId = false;
  bool hasGameMode = false;
  bool hasHostState = false;
  bool hasSessionFlags = false;
  bool hasMountedMask = false;
  uint32_t buildId = 0;
  uint32_t gameMode = 0;
  uint32_t hostState = 0;
  uint32_t sessionFlags = 0;
  uint32_t mountedMask = 0;
  /// All five are present.
  bool HasJoinKeys() const { return hasBuildId && hasGameMode && hasHostState && hasSessionFlags && hasMountedMask; }
};

LobbyKeys ReadLobbyKeys(const LobbyDataReader& reader);

}  // namespace zyn
