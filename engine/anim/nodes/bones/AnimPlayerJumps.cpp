/*
 * Holds the player-record slot, whose initial service finds none and drops stored times.
 */
#include "engine/anim/nodes/bones/AnimPlayerJumps.h"

namespace zyn {

ServiceSlot<AnimPlayerJumps>& AnimPlayerJumpsSlot() {
  static NoAnimPlayerJumps none;
  static ServiceSlot<AnimPlayerJumps> slot(none);
  return slot;
}

}  // namespace zyn
