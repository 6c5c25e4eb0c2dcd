#pragma once
// The character queries that the melee, seize and NPC code share. A character is a player
// (an instance with a `Player`) or an NPC (instance flag 0x800 with an NPC component); every
// query answers none (null, false) for other instances and for a null instance.
//
//   zyn::StateControl* first = zyn::GetCharacterStateControl(attacker, 0);
//   zyn::Instance* target = zyn::GetMeleeTarget(attacker);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class Player;
class StateControl;
struct NpcMeleeState;

/// The player of a player character; null otherwise.
Player* MeleePlayerOf(const Instance* character);
/// The melee fields of an NPC character; null otherwise.
NpcMeleeState* MeleeNpcOf(Instance* character);
/// True for a player or an NPC.
bool IsMeleeCharacter(Instance* instance);

/// The player's controller `index`, or the NPC's state control `index` (0: its own); null
/// for others.
StateControl* GetCharacterStateControl(Instance* character, uint32_t index);
/// Whether the character has a state control to read: a player's first controller that holds
/// the entry, an NPC's state control. Without a value, `out` := 1 when `defaultTrue`, else
/// out keeps what it held; a non-character gives out := 0.
bool ReadCharacterStateBool(Instance* character, int16_t entry, uint8_t* out, bool defaultTrue);
/// A player's sense-1 target (on the deciding station; else her replicated target); an NPC's
/// target, else its attack target.
Instance* GetMeleeTarget(Instance* character);
/// A player's item in her inventory's equipped slot; an NPC's item slot 0.
Instance* GetMeleeItem(Instance* character);
/// True when |a - b| (x and y only with `horizontal`) is at most `distance`.
bool IsWithinDistance(const Vector3& a, bool horizontal, const Vector3& b, float distance);
/// The last character the character hit in melee: a player's combat record's, an NPC's last
/// victim; null when none or stale.
Instance* GetLastMeleeVictim(Instance* character);
/// The instance linked to element `index` of the character's object-family record (refreshed
/// when due); null for another element, an index outside the record, or no character.
Instance* GetFamilyElementInstance(Instance* character, int32_t index);

}  // namespace zyn
