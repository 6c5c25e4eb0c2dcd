#pragma once
// What an NPC's shot asks of the character it shoots at: whether it hides in cover (a shot at
// it is then not pulled short), and whether it is a character in mode 2 (which NPC shots
// scatter around on purpose).
//
//   if (!IsHiddenInCover(*target)) aim = ShortOf(aim, standOff);
//   if (IsCharacterInModeTwo(*target)) turn += RandomSide() * scatter;

namespace zyn {
class Instance;
}

/// An NPC in cover, or a player whose cover state holds her in cover; false for anything else.
bool IsHiddenInCover(const zyn::Instance& target);
/// A player character whose facing mode word is 2.
bool IsCharacterInModeTwo(const zyn::Instance& target);
