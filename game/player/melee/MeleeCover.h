#pragma once
// The cover tests that NPC attack decisions use to judge a melee target: whether a character
// is in cover (a player's standing-exploration and crouch cover counted as the caller asks),
// and whether that cover covers it (its stance or state does not expose it).
//
//   if (zyn::IsCharacterCovered(target, true, true)) ...   // no melee through cover

#include <cstdint>

namespace zyn {

class Instance;

/// The player state entry that exposes her in cover.
inline constexpr int16_t kEntryExposedInCover = 489;

/// An NPC: its cover flag; a player: standing-exploration cover (when counted) or crouch cover
/// (when counted); false for others and for null.
bool IsCharacterInCover(Instance* character, bool standingCounts, bool crouchCounts);
/// In cover as above, and not exposed: a player's entry 489 false or absent (she needs her
/// second controller); an NPC's stance not exposed.
bool IsCharacterCovered(Instance* character, bool standingCounts, bool crouchCounts);

}  // namespace zyn
