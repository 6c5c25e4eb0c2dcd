#pragma once
// World sound objects of the loaded units: their handles, given when a unit loads and
// released when its part deactivates, the per-frame trigger pass that starts and stops their
// sounds as the listener comes and goes, and the resets level logic asks for.
//
//   zyn::AllocateWorldSoundHandles(object);     // the unit has loaded
//   zyn::UpdateSoundTriggers();                 // every frame, from the game shell
//   zyn::ReleaseWorldSoundObject(object);       // its unit part deactivates
//
// Main thread only.

#include <cstdint>

#include "engine/instance/units/WorldSoundObject.h"
#include "engine/sound/SoundTriggers.h"

namespace zyn {

/// The object `index` of the loaded unit `unitId`; null when the unit is not loaded or has no
/// such object.
WorldSoundObject* GetWorldSoundObject(int32_t unitId, uint32_t index);
/// The object's handles; null until they are allocated.
SoundHandle* WorldSoundHandles(const WorldSoundObject& object);
/// What the slot actions need of the object.
WorldSoundSlots WorldSoundSlotsOf(WorldSoundObject& object);
/// One empty handle per slot (no block for no slots); nothing when they exist.
void AllocateWorldSoundHandles(WorldSoundObject& object);
/// Stops every slot's sound (reason 6), frees the handles and resets the triggers.
void ReleaseWorldSoundObject(WorldSoundObject& object);
/// Moves the object and its live sounds by `offset` (the world origin shifted).
void MoveWorldSoundObject(WorldSoundObject& object, const float offset[3]);
/// Every entry enabled and disarmed (modes 4 and 8 with no firings); every slot's sound
/// stopped (reason 6) and its handle emptied.
void ResetSoundTriggers(WorldSoundObject& object);
/// Disables every entry; returns the entry count.
uint32_t DisableSoundTriggers(WorldSoundObject& object);
/// The trigger pass over every loaded unit's objects whose handles exist.
void UpdateSoundTriggers();

}  // namespace zyn
