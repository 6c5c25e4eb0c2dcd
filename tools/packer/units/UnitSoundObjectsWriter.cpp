#include "tools/packer/units/UnitSoundObjectsWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"

namespace packer {

namespace {

uint32_t LayOutTriggers(ByteLayout& out, const std::vector<SoundTriggerSource>& triggers) {
  const uint32_t entries = out.Append(triggers.size() * sizeof(zyn::SoundTriggerEntry));
  for (size_t t = 0; t < triggers.size(); ++t) {
    const SoundTriggerSource& source = triggers[t];
    const auto entry = static_cast<uint32_t>(entries + t * sizeof(zyn::SoundTriggerEntry));
    out.Put<uint32_t>(entry + offsetof(zyn::SoundTriggerEntry, flags), source.flags);
    out.Put<float>(entry + offsetof(zyn::SoundTriggerEntry, radius), source.radius);
    out.Put<uint32_t>(entry + offsetof(zyn::SoundTriggerEntry, state), source.state);
    const auto list = static_cast<uint32_t>(entry + offsetof(zyn::SoundTriggerEntry, slots));
    out.Put<uint16_t>(list + offsetof(zyn::SoundSlotList, modeOrReason), source.modeOrReason);
    out.Put<uint16_t>(list + offsetof(zyn::SoundSlotList, count), static_cast<uint16_t>(source.slots.size()));
    if (!source.slots.empty()) out.Point(list + offsetof(zyn::SoundSlotList, indices), out.AppendArray(source.slots));
  }
  return entries;
}

}  // namespace

void LayOutSoundObjects(ByteLayout& out, uint32_t contents, const std::vector<SoundObjectSource>& objects) {
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, soundEmitterCount), static_cast<uint32_t>(objects.size()));
  if (objects.empty()) return;
  const uint32_t list = out.Append(objects.size() * sizeof(uint32_t));
  out.Point(contents + offsetof(zyn::UnitContents, soundEmitters), list);
  for (size_t i = 0; i < objects.size(); ++i) {
    const SoundObjectSource& source = objects[i];
    const uint32_t object = out.Append(sizeof(zyn::WorldSoundObject), true);
    out.Point(list + static_cast<uint32_t>(i * sizeof(uint32_t)), object);
    for (uint32_t axis = 0; axis < 3; ++axis) out.Put<float>(object + axis * sizeof(float), source.position[axis]);
    out.Put<float>(object + 3 * sizeof(float), 1.0f);
    out.Put<int32_t>(object + offsetof(zyn::WorldSoundObject, part), source.part);
    out.Put<uint16_t>(object + offsetof(zyn::WorldSoundObject, slotCount), source.slotCount);
    if (source.slotCount != 0) {
      out.Point(object + offsetof(zyn::WorldSoundObject, sounds), out.Append(source.slotCount * sizeof(uint32_t)));
    }
    out.Put<uint16_t>(object + offsetof(zyn::WorldSoundObject, triggerCount),
                      static_cast<uint16_t>(source.triggers.size()));
    if (!source.triggers.empty()) {
      out.Point(object + offsetof(zyn::WorldSoundObject, triggers), LayOutTriggers(out, source.triggers));
    }
  }
}

}  // namespace packer
