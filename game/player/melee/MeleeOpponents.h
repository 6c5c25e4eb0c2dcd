#pragma once
// Who a character fights in melee and whether it may be seized: the melee target with its
// point, the seize target candidate, the counterpart (an element's linked instance while a
// state names one, else the candidate), and the seize admission questions. Every query is
// evaluated afresh and keeps nothing; every one answers none for a non-character.
//
//   zyn::Instance* other = zyn::GetMeleeCounterpart(npc);
//   if (zyn::IsSeizable(zyn::GetSeizeTargetCandidate(player)) && zyn::CanSeizeNow(player)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The player's bool entries: whether she may seize, and may be seized.
inline constexpr int16_t kEntryMaySeize = 651;
inline constexpr int16_t kEntrySeizable = 652;
/// The player's entry that makes her attacker her seize candidate (not the seize attacker entry 343).
inline constexpr int16_t kEntryAttackerAsCandidate = 662;
/// The player's entry, on her second controller, that marks her as seizable now.
inline constexpr int16_t kEntrySeizeTarget = 489;
inline constexpr uint32_t kSeizeTargetController = 1;
/// The entry that makes the current element's linked instance the counterpart.
inline constexpr int16_t kEntryElementCounterpart = 665;

/// An NPC's attack target (its target when the attack target is gone); a player's sense-1
/// target. `point` := its position, zero without one.
Instance* GetMeleeTargetPoint(Instance* character, Vector3* point);
/// The instance the character would seize; null for none.
Instance* GetSeizeTargetCandidate(Instance* character);
/// The instance linked to the first state control's current element when entry 665 asks
/// for it, else the seize target candidate.
Instance* GetMeleeCounterpart(Instance* character);
/// Alive (health 1 or more when it has health), with a participant, and entry 652 not false.
bool IsSeizable(Instance* character);
/// Whether the character can be seized right now: a player by her second controller's entry
/// 489 (false without it); any other character as IsSeizable.
bool IsSeizeTarget(Instance* character);
/// The character's session is in its struggle.
bool IsSeizeStruggling(Instance* character);
/// Whether the owner may start a seize on its target now (entry 627).
bool CanSeizeNow(Instance* owner);

}  // namespace zyn
