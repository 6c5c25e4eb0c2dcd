/*
 * Asks controller 0 of the NPC's state control for a boolean property, with a missing control, an
 * unready controller and a failed read all giving false.
 */
#include "game/npc/locomotion/NpcLocomotionEntries.h"

#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_locomotion_entries {

bool ReadFlag(const NpcComponent& npc, int16_t entry) {
  const zyn::StateControl* main = npc.stateControl != nullptr ? npc.stateControl->Controller(0) : nullptr;
  uint8_t value = 0;
  return main != nullptr && main->IsReady() && main->GetPropertyBool(entry, &value) && value != 0;
}

}  // namespace npc_locomotion_entries
