#pragma once
// Which characters a player may play in an alliance: a character by its key and alliance,
// whether an object id may be played in an alliance, and an alliance's default character key.
// The least table is that of a game without character data: it finds no character, refuses
// no choice (so nobody is made to change) and has no default.
//
//   const zyn::CharacterEntry* c = zyn::GetCharacterTable().Find(key, alliance);   // null: none

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A playable character: its key and the object id of its character.
struct CharacterEntry {
  uint32_t key = 0;
  int32_t objectId = -1;
};

class CharacterTable {
 public:
  virtual ~CharacterTable() = default;
  /// The character of the key in the alliance; null when the table has none.
  virtual const CharacterEntry* Find(uint32_t key, uint32_t alliance) = 0;
  /// Whether the character of the object id may be played in the alliance.
  virtual bool IsValidFor(int32_t objectId, uint32_t alliance) = 0;
  /// The key of the alliance's default character; 0 when none.
  virtual uint32_t DefaultFor(uint32_t alliance) = 0;
};

class LeastCharacterTable final : public CharacterTable {
 public:
  const CharacterEntry* Find(uint32_t, uint32_t) override { return nullptr; }
  bool IsValidFor(int32_t, uint32_t) override { return true; }
  uint32_t DefaultFor(uint32_t) override { return 0; }
};

ServiceSlot<CharacterTable>& CharacterTableSlot();
/// CharacterTableSlot().Get().
CharacterTable& GetCharacterTable();

}  // namespace zyn
