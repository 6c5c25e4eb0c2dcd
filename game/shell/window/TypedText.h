#pragma once
// Text entry: the ring of characters typed into the game window and the edit of a text
// field by one typed character.
//
//   zyn::PushTypedCharacter(u'a', 1);                 // the window's character messages
//   while (char16_t c = zyn::PopTypedCharacter())
//     zyn::ApplyTypedCharacter(c, name, sizeof(name), 16);

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Characters the ring holds.
constexpr uint32_t kTypedRingSize = 128;

/// Stores the character `repeat & 0xF` times while the ring has room.
void PushTypedCharacter(char16_t character, uint32_t repeat);
/// The oldest typed character, or 0 when none is waiting.
char16_t PopTypedCharacter();
/// Forgets every waiting character.
void ClearTypedCharacters();

/// Edits a UTF-8 text held in a buffer of `capacity` bytes: 8 removes the last character,
/// 10 and 13 end the entry (true, text unchanged), other controls are refused (false), any
/// other character is appended. The edit is written back (true) only when the edited text
/// has at most `limit` characters (0: no limit) and fits the buffer with its terminator.
bool ApplyTypedCharacter(char16_t character, char* text, size_t capacity, size_t limit);

}  // namespace zyn
