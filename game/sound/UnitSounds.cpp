/*
 * Ties the sounds placed in a stream unit to the unit's life. Loading registers the unit for sound
 * propagation, resolves its sound ids and allocates handles for the active parts; part starts and
 * stops then allocate or release handles, a move shifts the objects, and unloading releases them
 * all.
 */
#include "game/sound/UnitSounds.h"

#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/sound/SoundPropagation.h"
#include "engine/sound/WorldSoundObjects.h"

namespace zyn {

namespace {

template <class Action>
void ForEachWorldSoundObject(StreamUnit& unit, Action action) {
  // A unit without data or contents has no sound objects, so every event passes over it quietly.
  UnitContents* contents = unit.unitData != nullptr ? unit.unitData->contents.Get() : nullptr;
  if (contents == nullptr) return;
  for (uint32_t i = 0; i < contents->soundEmitterCount; ++i) action(*contents->soundEmitters.Get()[i]);
}

// A unit that part activation does not track (no masks) has every part running.
bool IsPartActive(const StreamUnit& unit, int32_t part) {
  return unit.activeParts == nullptr || unit.activeParts->Test(part);
}

}  // namespace

void SoundOnUnitLoaded(StreamUnit& unit) {
  const float noShift[3] = {};
  GetSoundPropagation().RegisterUnit(unit, noShift);
  ForEachWorldSoundObject(unit, [&unit](WorldSoundObject& object) {
    // The data names each slot's sound resource by id: it becomes the resource's address
    // (null while that resource is not loaded).
    for (uint32_t slot = 0; slot < object.slotCount; ++slot) {
      // The same 32-bit word holds first the id, then the address. This must run once per loaded
      // copy of the data, or an address would be looked up as an id.
      Ptr32<const void>& sound = object.sounds.Get()[slot];
      const uint32_t id = sound.Word();
      sound = id != 0 ? FindDTPData(id) : nullptr;
    }
    // Objects of inactive parts have their ids resolved too, but wait for SoundOnUnitPartStarted
    // to get handles.
    if (IsPartActive(unit, object.part)) AllocateWorldSoundHandles(object);
  });
}

void SoundOnUnitPartStarted(StreamUnit& unit, int32_t part) {
  ForEachWorldSoundObject(unit, [part](WorldSoundObject& object) {
    if (object.part == part) AllocateWorldSoundHandles(object);
  });
}

void SoundOnUnitPartStopped(StreamUnit& unit, int32_t part) {
  ForEachWorldSoundObject(unit, [part](WorldSoundObject& object) {
    if (object.part == part) ReleaseWorldSoundObject(object);
  });
}

void SoundOnUnitMoved(StreamUnit& unit, const Vector3& offset) {
  const float shift[3] = {offset.x, offset.y, offset.z};
  // The unit is registered again with the move's offset, where loading passed zero.
  GetSoundPropagation().RegisterUnit(unit, shift);
  ForEachWorldSoundObject(unit, [&shift](WorldSoundObject& object) { MoveWorldSoundObject(object, shift); });
}

void SoundOnUnitUnloaded(StreamUnit& unit) {
  ForEachWorldSoundObject(unit, [](WorldSoundObject& object) { ReleaseWorldSoundObject(object); });
  GetSoundPropagation().UnregisterUnit(unit);
}

}  // namespace zyn
