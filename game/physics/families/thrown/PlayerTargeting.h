#pragma once
// Choosing a player to attack: which players may be targeted, and the first in range.
//
//   if (zyn::Instance* player = zyn::FindTargetPlayer(trap, false)) ... aim at it

#include <cstdint>

namespace zyn {

class Instance;

/// A player falling faster than this is not targeted.
inline constexpr float kTargetFallSpeed = -30.0f;
/// The controller mode in which the attacker's script decides.
inline constexpr int32_t kScriptedControllerMode = 1;

/// False for no player, a dead one, an excluded or falling player character, or (in the
/// scripted controller mode) when the attacker's script says so; true otherwise.
bool IsPlayerTargetable(Instance& instance, Instance* player);

/// The first targetable player in range, in player-list order; null for none. A player whose
/// intro record names this instance ends the search without skipOwn and is passed over with it.
Instance* FindTargetPlayer(Instance& instance, bool skipOwn);

}  // namespace zyn
