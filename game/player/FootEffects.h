#pragma once
// The walk over a player's effect table that plays the foot effects of a key. The table is
// a list of entries: a 16-bit head (bits 0-1 kind, bit 2 disabled, bits 4-9 effect group,
// bits 10-11 side, bits 12-15 extra length), the key byte at byte 4, the instruction from
// byte 8; an entry is 8 + 4 x (extra length) bytes; a head of 0xFFFF ends the list. The walk
// also stops at the end of the table as loaded, so a table without its end head, or whose
// last entry runs past the bytes, never reads beyond them.
//
//   zyn::FootEffectPlay plays[8];
//   uint32_t n = zyn::CollectFootEffects(table, size, {key, bone, mask, direction}, plays, 8);
//   for (i < n) alarm(7, plays[i].value, plays[i].instruction);

#include <cstdint>

namespace zyn {

/// What one foot step asks for.
struct FootEffectRequest {
  uint8_t key;          ///< 255 plays nothing
  uint8_t bone;
  uint32_t mask;        ///< bits 10-11: the side
  int8_t direction;     ///< channel 0's direction byte: kind-1 entries need it not negative
};

/// One effect to play: the alarm value and the entry's instruction.
struct FootEffectPlay {
  uint32_t value;
  const uint8_t* instruction;
  uint32_t instructionBytes;
};

/// Writes the plays of the entries that match the request, at most `capacity`; returns how
/// many were written.
uint32_t CollectFootEffects(const uint8_t* table, uint32_t size, const FootEffectRequest& request, FootEffectPlay* out,
                            uint32_t capacity);

}  // namespace zyn
