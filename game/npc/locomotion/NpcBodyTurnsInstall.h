#pragma once
// The NPC side of the player's turns of an NPC it holds: the turn goes through the NPC's
// correction log under the motion source the activity names (nothing on a network client);
// an instance without an NPC component is turned directly.
//
//   InstallNpcBodyTurns();   // the game's start-up, once

/// Installs the NPC side's NpcBodyTurns.
void InstallNpcBodyTurns();
