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
    for (uint16_t slot = 0; slot < object.slotCount; ++slot) slots.push_back(slot);
  }
  WorldSoundSlots target = WorldSoundSlotsOf(object);
  SoundSlotList list{0, static_cast<uint16_t>(slots.size()), slots.empty() ? nullptr : slots.data()};
  if ((command.flags & kWorldSoundPlay) != 0) {
    list.modeOrReason = command.restartMode;
    PlayWorldSoundSlots(target, list);
  }
  if ((command.flags & kWorldSoundStop) != 0) {
    list.modeOrReason = command.stopReason;
    StopWorldSoundSlots(target, list);
  }
  if ((command.flags & kWorldSoundDisableTriggers) != 0) DisableSoundTriggers(object);
  if ((command.flags & kWorldSoundResetTriggers) != 0) ResetSoundTriggers(object);
}

}  // namespace zyn
