/*
 * The default turn writes the rotation straight to the instance and drops the motion source, so
 * nothing is booked.
 */
#include "game/player/services/objects/NpcBodyTurns.h"

#include "engine/instance/Instance.h"

namespace zyn {

void LeastNpcBodyTurns::Turn(Instance& npc, const Euler& rotation, uint32_t) { npc.SetRotation(rotation); }

ServiceSlot<NpcBodyTurns>& NpcBodyTurnsSlot() {
  static LeastNpcBodyTurns least;
  static ServiceSlot<NpcBodyTurns> slot(least);
  return slot;
}

}  // namespace zyn
