#pragma once
// Sound triggers of world sound objects: entries that start or stop a list of the object's
// sound slots at once, or as the listener enters or leaves their radius; and the two actions
// that play or stop a slot list (also run by level commands).
//
//   zyn::WorldSoundSlots object{position, handles, sounds, slotCount};
//   zyn::EvaluateSoundTrigger(object, entry);           // per frame, per entry
//   zyn::PlayWorldSoundSlots(object, list);             // a level command
//
// Slot indices come from data: negative ones and ones past the object's slots are skipped.
// Main thread only.

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/sound/SoundOwner.h"

namespace zyn {

/// A list of an object's slots: the play action's restart mode (low byte) or the stop reason.
struct SoundSlotList {
  uint16_t modeOrReason;
  uint16_t count;
  Ptr32<int32_t> indices;
};
static_assert(sizeof(SoundSlotList) == 8);

/// One trigger entry, read and written in place.
struct SoundTriggerEntry {
  uint32_t flags;  // bit 0 armed, bit 1 enabled, bits 2-3 mode, bits 4-7 action
  float radius;
  int32_t player;
  uint32_t state;  // bit 0 repeatable, bit 1 inside, bits 2-7 fire counter
  SoundSlotList slots;
};
static_assert(sizeof(SoundTriggerEntry) == 24);

inline constexpr uint32_t kTriggerArmed = 1u << 0;
inline constexpr uint32_t kTriggerEnabled = 1u << 1;
inline constexpr uint32_t kTriggerModeMask = 0xCu;
inline constexpr uint32_t kTriggerImmediate = 0x0u;
inline constexpr uint32_t kTriggerOnEnter = 0x4u;
inline constexpr uint32_t kTriggerOnLeave = 0x8u;
inline constexpr uint32_t kTriggerRepeatable = 1u << 0;
inline constexpr uint32_t kTriggerInside = 1u << 1;

/// What the actions need of a world sound object.
struct WorldSoundSlots {
  const float* position;               // four floats
  SoundHandle* handles;                // one per slot; null until the unit has loaded
  const SoundDefinition* const* sounds;  // one per slot
  uint32_t slotCount;
};

void PlayWorldSoundSlots(WorldSoundSlots& object, const SoundSlotList& list);
void StopWorldSoundSlots(WorldSoundSlots& object, const SoundSlotList& list);
/// One trigger entry's step for the object.
void EvaluateSoundTrigger(WorldSoundSlots& object, SoundTriggerEntry& entry);
/// The fire counter after one more firing (1-63, skipping 0).
uint32_t NextTriggerCount(uint32_t state);

}  // namespace zyn
