/*
 * Gives the sound objects of loaded units their handle blocks, runs their triggers each frame and
 * takes the blocks down again. A block is one heap allocation: the slot count in the first word,
 * then one handle per slot from kWorldSoundHandlesAt on. The object's handles pointer stays null
 * until the block exists, and the trigger pass skips an object while it is null. Allocation
 * therefore has to come before any trigger can act, and release ends it.
 */
#include "engine/sound/WorldSoundObjects.h"

#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/sound/plex/SoundPlex.h"

namespace zyn {

namespace {

// Handles are reached by casting the block address plus this offset, so the offset itself must
// keep their alignment.
static_assert(kWorldSoundHandlesAt % alignof(SoundHandle) == 0);

UnitContents* ContentsOf(const StreamUnit& unit) {
  return unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
}

// Stops every live slot sound with reason 6 and empties every handle.
void KillSlotSounds(WorldSoundObject& object) {
  SoundHandle* handles = WorldSoundHandles(object);
  if (handles == nullptr) return;
  for (uint32_t slot = 0; slot < object.slotCount; ++slot) {
    // The owner is reached through the handle, so it is stopped before the handle is emptied.
    if (SoundOwner* owner = handles[slot].Get()) owner->Stop(kSoundStopKill);
    handles[slot].Reset();
  }
}

}  // namespace

WorldSoundObject* GetWorldSoundObject(int32_t unitId, uint32_t index) {
  StreamUnit* unit = FindStreamUnit(unitId);
  UnitContents* contents = unit != nullptr ? ContentsOf(*unit) : nullptr;
  // With three emitters the indices 0 to 2 pass and 3 gives null.
  if (contents == nullptr || index >= contents->soundEmitterCount) return nullptr;
  return contents->soundEmitters.Get()[index].Get();
}

SoundHandle* WorldSoundHandles(const WorldSoundObject& object) {
  uint32_t* block = object.handles.Get();
  return block != nullptr ? reinterpret_cast<SoundHandle*>(reinterpret_cast<uint8_t*>(block) + kWorldSoundHandlesAt)
                          : nullptr;
}

WorldSoundSlots WorldSoundSlotsOf(WorldSoundObject& object) {
  // The data's sound words name sound resources.
  return {object.position, WorldSoundHandles(object),
          reinterpret_cast<const Ptr32<const SoundDefinition>*>(object.sounds.Get()), object.slotCount};
}

void AllocateWorldSoundHandles(WorldSoundObject& object) {
  // A second call keeps the block, since a new one would lose the handles of playing sounds.
  if (object.handles.Get() != nullptr || object.slotCount == 0) return;
  auto* block = static_cast<uint32_t*>(
      GameHeap().Alloc(kWorldSoundHandlesAt + object.slotCount * sizeof(SoundHandle), kMemMisc));
  *block = object.slotCount;
  // Must be set before the next line, because WorldSoundHandles works from this pointer.
  object.handles = block;
  SoundHandle* handles = WorldSoundHandles(object);
  // The heap returns raw memory, so each handle is constructed in place; release destroys them one
  // by one to match.
  for (uint32_t slot = 0; slot < object.slotCount; ++slot) new (&handles[slot]) SoundHandle();
}

void ReleaseWorldSoundObject(WorldSoundObject& object) {
  KillSlotSounds(object);
  if (SoundHandle* handles = WorldSoundHandles(object)) {
    for (uint32_t slot = 0; slot < object.slotCount; ++slot) handles[slot].~SoundHandle();
    GameHeap().Free(object.handles.Get());
    // Cleared before the triggers are reset: ResetSoundTriggers kills slot sounds again and must
    // find no handles instead of the freed block.
    object.handles = nullptr;
  }
  ResetSoundTriggers(object);
}

void MoveWorldSoundObject(WorldSoundObject& object, const float offset[3]) {
  for (int axis = 0; axis < 3; ++axis) object.position[axis] += offset[axis];
  SoundHandle* handles = WorldSoundHandles(object);
  if (handles == nullptr) return;
  for (uint32_t slot = 0; slot < object.slotCount; ++slot) {
    if (SoundOwner* owner = handles[slot].Get()) owner->SetPosition(object.position);
  }
}

void ResetSoundTriggers(WorldSoundObject& object) {
  for (uint32_t t = 0; t < object.triggerCount; ++t) {
    SoundTriggerEntry& entry = object.triggers.Get()[t];
    entry.flags = (entry.flags | kSoundTriggerEnabled) & ~kSoundTriggerArmed;
    const uint32_t mode = entry.flags & kSoundTriggerModeMask;
    // Entries of other modes keep their counter bits through a reset.
    if (mode == kSoundTriggerOnEnter || mode == kSoundTriggerOnLeave) entry.state &= ~kSoundTriggerCounterMask;
  }
  KillSlotSounds(object);
}

uint32_t DisableSoundTriggers(WorldSoundObject& object) {
  // Sounds already playing go on; only the enabled bit is cleared.
  for (uint32_t t = 0; t < object.triggerCount; ++t) object.triggers.Get()[t].flags &= ~kSoundTriggerEnabled;
  return object.triggerCount;
}

void UpdateSoundTriggers() {
  StreamUnit* units = GetStreamUnits();
  for (int u = 0; u < kStreamUnitSlots; ++u) {
    if (units[u].GetState() != StreamUnit::kLoaded) continue;
    UnitContents* contents = ContentsOf(units[u]);
    if (contents == nullptr) continue;
    for (uint32_t i = 0; i < contents->soundEmitterCount; ++i) {
      WorldSoundObject& object = *contents->soundEmitters.Get()[i];
      if (object.handles.Get() == nullptr) continue;
      WorldSoundSlots slots = WorldSoundSlotsOf(object);
      for (uint32_t t = 0; t < object.triggerCount; ++t) EvaluateSoundTrigger(slots, object.triggers.Get()[t]);
    }
  }
}

}  // namespace zyn
