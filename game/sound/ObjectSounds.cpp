/*
 * Serves callers that know an instance but not its sound component: it finds or makes the
 * component, sets a parameter on its sounds, and starts single sounds at the instance. Whether an
 * object lists sounds is read from the sound word of its component block, which may first have to
 * be filled from the object's data. A started sound is held by a local handle and outlives the
 * call in the component's tracked list only when it is to follow.
 */
#include "game/sound/ObjectSounds.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/resource/DTPDataSection.h"
#include "game/sound/SoundComponent.h"

namespace zyn {

namespace {

const SoundComponentEntry* ObjectSoundEntry(const Instance& instance) {
  const ObjectComponent* object = GetObjectComponent(&instance);
  return object != nullptr ? static_cast<const SoundComponentEntry*>(object->block.Definition(ComponentWord::kSound))
                           : nullptr;
}

// Integer sound variables a started sound gets: the surface and the event's value.
constexpr uint32_t kStartSurfaceVariable = 0;
constexpr uint32_t kStartValueVariable = 8;

void SetOwnerParameter(SoundHandle& handle, uint32_t parameter, float value) {
  if (SoundOwner* owner = handle.Get()) owner->FloatVariable(parameter) = value;
}

}  // namespace

bool ObjectHasSoundData(const Instance& instance) {
  const SoundComponentEntry* entry = ObjectSoundEntry(instance);
  return entry != nullptr && entry->count != 0;
}

SoundComponent* CreateObjectSoundComponent(Instance& instance) {
  if (SoundComponent* existing = GetSoundComponent(&instance)) return existing;
  ObjectComponent* object = GetObjectComponent(&instance);
  const ObjectData* data = instance.objectData;
  // A block count of 0 marks an instance born without its components. Only then is the object's
  // own data searched by name, so a block that was filled at birth is left as it is.
  if (object != nullptr && object->block.count == 0 && data != nullptr && data->componentEntries != nullptr &&
      !ObjectHasSoundData(instance)) {
    // Only the sound list is taken: the piece's other components are the birth's to choose.
    object->block.words[static_cast<uint32_t>(ComponentWord::kSound)] =
        FindEntryByNameHash(data->componentEntries, data->componentEntryCount, kSoundComponentName);
  }
  // Asked again because the search above may have filled the word; an entry with count 0 still
  // gives no component.
  if (!ObjectHasSoundData(instance)) return nullptr;
  return CreateSoundComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
}

bool SetObjectSoundParameter(Instance& instance, uint32_t parameter, float value) {
  SoundComponent* sounds = GetSoundComponent(&instance);
  if (sounds == nullptr) return false;
  // Both lists are needed: the slots hold the object's listed sounds, the tracked list those
  // started elsewhere or handed over by a restart.
  for (uint32_t i = 0; i < sounds->SoundCount(); ++i) SetOwnerParameter(*sounds->SlotHandle(i), parameter, value);
  for (TrackedSound* node = sounds->FirstTracked(); node != nullptr; node = node->next)
    SetOwnerParameter(node->handle, parameter, value);
  return true;
}

void StartInstanceSound(Instance& instance, const InstanceSoundStart& start) {
  SoundHandle handle;
  // Started frozen so that place, surface and value are all set before Unfreeze lets the sound
  // run.
  PlaySound(&handle, static_cast<const SoundDefinition*>(FindDTPData(start.soundId)), 0.0f);  // frozen
  SoundOwner* owner = handle.Get();
  if (owner == nullptr) return;
  const MarkerRef segment = MakeMarkerRef(start.segment);
  const Vector3 at = start.position != nullptr ? *start.position : SoundComponentEmitterPosition(&instance, segment);
  const float position[4] = {at.x, at.y, at.z, 1.0f};
  owner->SetPosition(position);
  owner->IntVariable(kStartSurfaceVariable) = start.surface;
  owner->setUp = 1;
  if (start.setValue) owner->IntVariable(kStartValueVariable) = start.value;
  owner->Unfreeze();
  if (!start.follow) return;
  SoundComponent* sounds = GetSoundComponent(&instance);
  // Made directly, without asking for listed sounds: a component with no slots can still track.
  if (sounds == nullptr)
    sounds = CreateSoundComponent(instance.handle.slotIndex, instance.handle.uniqueId, nullptr);
  // From the component's next Update the sound sits at the segment, even when a position was given
  // for the start. Without a component it plays on where it was placed.
  if (sounds != nullptr) sounds->Track(handle)->SetFollow(segment);
}

}  // namespace zyn
