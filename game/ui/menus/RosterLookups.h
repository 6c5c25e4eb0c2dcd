#pragma once
// The lookups the multiplayer screens and the replicated players share over the character
// roster and the game flow's key-value table.
//
//   const zyn::RosterCharacter* olvek = zyn::FindRosterCharacterByName(4, key, false);
//   const uint16_t model = zyn::LobbyCharacterModel(olvek->characterId);

#include <cstdint>

#include "game/ui/menus/UiMultiplayerData.h"

namespace zyn {

/// The first roster character of the team with that id; null for none, for team 0 or 13, and
/// for a character whose unit is missing unless `all` is asked.
const RosterCharacter* FindRosterCharacter(int32_t team, uint16_t characterId, bool all);
/// The same by the character's name key (0 finds nothing).
const RosterCharacter* FindRosterCharacterByName(int32_t team, uint32_t nameKey, bool all);
/// The first roster character of the image id (0 finds nothing), of any team.
const RosterCharacter* FindRosterCharacterByImage(int32_t imageId);
/// True when some roster record of the character id is of the team.
bool IsCharacterOfTeam(uint16_t characterId, int32_t team);
/// The model object of the roster record of the character id; 0 when none.
uint16_t LobbyCharacterModel(uint16_t characterId);
/// The name key of the character a team starts with (":olvek_mp" for team 4,
/// ":scavenger_den_mp" for team 5); 0 for other teams.
uint32_t DefaultTeamCharacterKey(int32_t team);
/// The value of the game flow's first entry of the key; 0 without game flow or such an entry.
uint32_t GetGameFlowValue(uint32_t key);

}  // namespace zyn
