/*
 * Keeps the slot and its default in function statics, built on first call.
 */
#include "game/player/services/objects/NpcItemSlots.h"

namespace zyn {

ServiceSlot<NpcItemSlots>& NpcItemSlotsSlot() {
  static LeastNpcItemSlots least;
  static ServiceSlot<NpcItemSlots> slot(least);
  return slot;
}

}  // namespace zyn
