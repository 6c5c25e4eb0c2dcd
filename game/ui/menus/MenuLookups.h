#pragma once
// The small lookups the screens' panel setters share.
//
//   const char* survivors = zyn::GetTeamName(4);   // "Unknown Team" without such a team
//   const char* about = zyn::FindLevelDescription(awardName);   // "" for a name of no award

#include <cstdint>

#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

/// The name shown for an unknown team.
inline constexpr const char* kUnknownTeamName = "Unknown Team";

/// The localised name of the team of that key in the global UI information's team table (its
/// raw name when it has no text); kUnknownTeamName when the data is not loaded or has no such
/// team.
const char* GetTeamName(int32_t key);

/// The localised description of the award of the progression data's second award-level table
/// whose name localises to this very text (the same pointer, as the round's earned items hold
/// it); "" when no award has it.
const char* FindLevelDescription(const char* text);

/// True when the root duplicated object exists and its player list holds the pair.
bool IsPlayerInRootList(const UiOnlineServices::PlayerIdPair& player);

}  // namespace zyn
