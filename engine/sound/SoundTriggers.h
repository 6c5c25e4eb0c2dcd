#pragma once
// Sound triggers of world sound objects: entries that start or stop a list of the object's
// sound slots at once, or as the listener enters or leaves their radius; and the two actions
// that play or stop a slot list (also run by level commands).
//
//   zyn::WorldSoundSlots object{position, handles, sounds, slotCount};
//   zyn::EvaluateSoundTrigger(object, entry);           // per frame, per entry
//   zyn::PlayWorldSoundSlots(object, SlotChoiceOf(entry.slots));  // a level command
//
// Slot indices come from data: negative ones and ones past the object's slots are skipped.
// Main thread only.

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/instance/units/WorldSoundObject.h"
#include "engine/sound/SoundOwner.h"

namespace zyn {

/// What the actions need of a world sound object.
struct WorldSoundSlots {
  const float* position;               // four floats
  SoundHandle* handles;                // one per slot; null until the unit has loaded
  const Ptr32<const SoundDefinition>* sounds;  // one per slot (null: none)
  uint32_t slotCount;
};

/// The slots an action plays or stops: a trigger's list from data, or a level command's own
/// indices, which live outside the data region and so never go through a data word.
struct SoundSlotChoice {
  uint16_t modeOrReason;  // the play action's restart mode (low byte) or the stop reason
  uint32_t count;
  const int32_t* indices;
};
inline SoundSlotChoice SlotChoiceOf(const SoundSlotList& list) {
  return {list.modeOrReason, list.count, list.indices.Get()};
}

void PlayWorldSoundSlots(WorldSoundSlots& object, const SoundSlotChoice& choice);
void StopWorldSoundSlots(WorldSoundSlots& object, const SoundSlotChoice& choice);
/// One trigger entry's step for the object.
void EvaluateSoundTrigger(WorldSoundSlots& object, SoundTriggerEntry& entry);
/// Trigger actions run since start-up (the sound line reports them).
uint32_t SoundTriggersFired();
/// The fire counter after one more firing (1-63, skipping 0).
uint32_t NextTriggerCount(uint32_t state);

}  // namespace zyn
