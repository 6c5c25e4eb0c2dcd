/*
 * Finds a world sound object by unit id and object index, or takes one directly, and applies to it
 * the actions whose flag bits the command sets.
 */
#include "game/sound/WorldSoundCommands.h"

#include "engine/sound/WorldSoundObjects.h"

namespace zyn {

bool RunWorldSoundCommand(int32_t unitId, uint32_t objectIndex, const WorldSoundCommand& command) {
  WorldSoundObject* object = GetWorldSoundObject(unitId, objectIndex);
  if (object == nullptr) return false;
  RunWorldSoundCommand(*object, command);
  return true;
}

void RunWorldSoundCommand(WorldSoundObject& object, const WorldSoundCommand& command) {
  std::vector<int32_t> slots = command.slots;
  if (slots.empty()) {
    // An empty list becomes every slot index, so slotCount 3 gives {0, 1, 2}; an object without
    // slots keeps it empty and passes count 0 with a null pointer.
    for (uint16_t slot = 0; slot < object.slotCount; ++slot) slots.push_back(slot);
  }
  WorldSoundSlots target = WorldSoundSlotsOf(object);
  const uint32_t count = static_cast<uint32_t>(slots.size());
  const int32_t* indices = slots.empty() ? nullptr : slots.data();
  if ((command.flags & kWorldSoundPlay) != 0) {
    PlayWorldSoundSlots(target, {command.restartMode, count, indices});
  }
  if ((command.flags & kWorldSoundStop) != 0) {
    StopWorldSoundSlots(target, {command.stopReason, count, indices});
  }
  if ((command.flags & kWorldSoundDisableTriggers) != 0) DisableSoundTriggers(object);
  if ((command.flags & kWorldSoundResetTriggers) != 0) ResetSoundTriggers(object);
}

}  // namespace zyn
