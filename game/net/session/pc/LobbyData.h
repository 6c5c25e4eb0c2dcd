#pragma once
// The session's public description as store lobby data: the keys the host writes, each a
// decimal text, and how joining and searching stations read them back. A value that is not
// a decimal number of its field counts as missing.
//
//   zyn::LobbyKeys keys = zyn::ReadLobbyKeys(reader);          // reader(key) -> text
//   if (!keys.HasJoinKeys()) fail with reason 2;
//   zyn::NetSessionParams found = zyn::SearchResultOf(reader, lobbyId);

#include <cstdint>
#include <functional>
#include <string>

#include "game/net/session/NetSessionParams.h"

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
/// Writes one lobby data key.
using LobbyDataWriter = std::function<void(const char* key, const std::string& value)>;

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

/// The host's lobby data in its order: host name, mode, type, build, host state, flags,
/// mounted mask, and for a ranked session the skill score.
void WriteLobbyData(const LobbyDataWriter& writer, const NetSessionParams& params, const char* hostName,
                    int32_t skillScore);

/// A found lobby as session parameters (missing keys read as 0).
NetSessionParams SearchResultOf(const LobbyDataReader& reader, uint64_t lobbyId);

}  // namespace zyn
