/*
 * Provides the character table slot, built on first use with the least table, which must be
 * declared first because the slot is constructed from it.
 */
#include "game/ui/menus/CharacterTable.h"

namespace zyn {

ServiceSlot<CharacterTable>& CharacterTableSlot() {
  static LeastCharacterTable least;
  static ServiceSlot<CharacterTable> slot(least);
  return slot;
}

CharacterTable& GetCharacterTable() { return CharacterTableSlot().Get(); }

}  // namespace zyn
