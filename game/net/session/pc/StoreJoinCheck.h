#pragma once
// The store's side of a join: once the lobby has been entered, its keys must be present and
// of this build, the session must admit the join, and this station must have the lobby's
// content. The decision is made from plain facts so that every reason can be told apart.
//
//   zyn::StoreJoinOutcome outcome = zyn::DecideStoreJoin(facts);
//   switch (outcome.action) { ... }   // start the network join, ask about content, fail

#include <cstdint>
#include <span>

#include "game/net/session/pc/LobbyKeys.h"

namespace zyn {

/// What this station's content allows: its profile, the packs it has installed and enabled.
struct LocalContent {
  bool hasProfile = true;
  /// Pack i+1 is installed (bit i).
  uint32_t installedPacks = 0;
  /// The profile has pack i+1 enabled (bit i).
  uint32_t enabledPacks = 0;
};

/// The content packs the mounted masks name (bits 0 to 7).
inline constexpr uint32_t kContentPackBits = 8;

/// The content check of the local and the lobby's mounted masks: 1 equal; 0 without a
/// profile; 16 when the lobby uses a pack this station has neither mounted nor installed;
/// 17 or 18 for the first differing pack the profile has enabled or not; else 16.
uint32_t CheckContent(uint32_t localMask, uint32_t lobbyMask, const LocalContent& content);

/// The join-failure reason of the store's chat-room enter response of a refused join: full
/// 22, banned or blocked 7, anything else 5.
uint32_t ReasonOfEnterResponse(uint32_t response);

struct StoreJoinFacts {
  /// The join task succeeded.
  bool entered = false;
  /// The store's enter response of a failed join.
  uint32_t enterResponse = 0;
  /// The join was cancelled meanwhile.
  bool cancelled = false;
  LobbyKeys keys{};
  /// The session's own check with the lobby's mode, state and flags (a join-failure reason).
  uint32_t sessionCheck = 1;
  uint32_t localBuildId = 0;
  /// This station's mounted mask for the lobby's mode.
  uint32_t localMountedMask = 0;
  LocalContent content{};
};

struct StoreJoinOutcome {
  enum class Action { kFail, kStartNetworkJoin, kContentPrompt };
  Action action = Action::kFail;
  /// The failure's or the prompt's reason.
  uint32_t reason = 0;
};

StoreJoinOutcome DecideStoreJoin(const StoreJoinFacts& facts);

/// One present player's round score, and whether the local station owns her.
struct RoundScore {
  int32_t score = 0;
  bool local = false;
};

/// The score steps from last place up to the local player: walking from the lowest score
/// upwards, each strictly higher next score counts one; ties count nothing.
uint32_t CountScoreSteps(std::span<const RoundScore> scores);

}  // namespace zyn
