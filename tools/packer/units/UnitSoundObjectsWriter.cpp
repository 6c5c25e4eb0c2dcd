/*
 * Turns a unit's sound sources into records appended to the output and reached from the contents
 * record. The object pointer array and the trigger arrays are appended whole before their elements
 * are filled in, because those elements append data of their own and the array must still lie in
 * one piece. Objects lead to slot words and trigger entries, and triggers lead to slot indices.
 * The propagation record is laid out separately and shares only the contents record with the
 * objects.
 */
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
    // The head of the slot list sits inside the trigger entry, so its fields are addressed from
    // the entry. Only the indices are appended elsewhere, and an empty list leaves their pointer
    // unwritten.
    const auto list = static_cast<uint32_t>(entry + offsetof(zyn::SoundTriggerEntry, slots));
    out.Put<uint16_t>(list + offsetof(zyn::SoundSlotList, modeOrReason), source.modeOrReason);
    out.Put<uint16_t>(list + offsetof(zyn::SoundSlotList, count), static_cast<uint16_t>(source.slots.size()));
    if (!source.slots.empty()) out.Point(list + offsetof(zyn::SoundSlotList, indices), out.AppendArray(source.slots));
  }
  return entries;
}

}  // namespace

void LayOutSoundObjects(ByteLayout& out, uint32_t contents, const std::vector<SoundObjectSource>& objects) {
  // Written ahead of the early return, so a unit without objects still gets an explicit count of
  // 0.
  out.Put<uint32_t>(contents + offsetof(zyn::UnitContents, soundEmitterCount), static_cast<uint32_t>(objects.size()));
  if (objects.empty()) return;
  const uint32_t list = out.Append(objects.size() * sizeof(uint32_t));
  out.Point(contents + offsetof(zyn::UnitContents, soundEmitters), list);
  for (size_t i = 0; i < objects.size(); ++i) {
    const SoundObjectSource& source = objects[i];
    const uint32_t object = out.Append(sizeof(zyn::WorldSoundObject), true);
    out.Point(list + static_cast<uint32_t>(i * sizeof(uint32_t)), object);
    // The position takes the first three floats of the record, at offsets 0, 4 and 8, and the
    // constant 1 goes into the fourth at offset 12.
    for (uint32_t axis = 0; axis < 3; ++axis) out.Put<float>(object + axis * sizeof(float), source.position[axis]);
    out.Put<float>(object + 3 * sizeof(float), 1.0f);
    out.Put<int32_t>(object + offsetof(zyn::WorldSoundObject, part), source.part);
    out.Put<uint16_t>(object + offsetof(zyn::WorldSoundObject, slotCount), source.slotCount);
    if (source.slotCount != 0) {
      // The slot count decides how many words there are and the ids only fill them: 3 slots with 1
      // id write the first word and leave two as appended, while ids past the last slot are
      // dropped.
      const uint32_t sounds = out.Append(source.slotCount * sizeof(uint32_t));
      out.Point(object + offsetof(zyn::WorldSoundObject, sounds), sounds);
      for (size_t s = 0; s < source.soundIds.size() && s < source.slotCount; ++s)
        out.Put<uint32_t>(static_cast<uint32_t>(sounds + s * sizeof(uint32_t)), source.soundIds[s]);
    }
    out.Put<uint16_t>(object + offsetof(zyn::WorldSoundObject, triggerCount),
                      static_cast<uint16_t>(source.triggers.size()));
    if (!source.triggers.empty()) {
      out.Point(object + offsetof(zyn::WorldSoundObject, triggers), LayOutTriggers(out, source.triggers));
    }
  }
}

void LayOutSoundPropagation(ByteLayout& out, uint32_t contents, const SoundPropagationSource& source) {
  // With neither zones nor portals nothing is appended and the contents pointer stays unwritten,
  // even if the source has a centre or radius.
  if (source.zones.empty() && source.linkPortalCount == 0) return;
  const uint32_t record = out.Append(sizeof(zyn::UnitSoundPropagation));
  out.Point(contents + offsetof(zyn::UnitContents, soundPropagation), record);
  out.Put<uint32_t>(record + offsetof(zyn::UnitSoundPropagation, zoneCount), static_cast<uint32_t>(source.zones.size()));
  if (!source.zones.empty()) {
    const uint32_t zones = out.Append(source.zones.size() * sizeof(zyn::SoundZone));
    out.Point(record + offsetof(zyn::UnitSoundPropagation, zones), zones);
    for (size_t z = 0; z < source.zones.size(); ++z) {
      const auto zone = static_cast<uint32_t>(zones + z * sizeof(zyn::SoundZone));
      out.Put<int32_t>(zone + offsetof(zyn::SoundZone, id), source.zones[z].id);
      out.Put<float>(zone + offsetof(zyn::SoundZone, openness), source.zones[z].openness);
      out.Put<uint32_t>(zone + offsetof(zyn::SoundZone, word8), source.zones[z].words[0]);
      out.Put<uint32_t>(zone + offsetof(zyn::SoundZone, replaces), source.zones[z].replaces);
      out.Put<uint32_t>(zone + offsetof(zyn::SoundZone, word16), source.zones[z].words[1]);
    }
  }
  out.Put<uint32_t>(record + offsetof(zyn::UnitSoundPropagation, linkPortalCount), source.linkPortalCount);
  // Only room for the portals is taken here; none of their fields are filled in.
  if (source.linkPortalCount != 0) {
    out.Point(record + offsetof(zyn::UnitSoundPropagation, linkPortals),
              out.Append(source.linkPortalCount * zyn::kSoundLinkPortalSize));
  }
  // Once the record exists its bounds are written in every case, so a unit with portals but no
  // zones has them too.
  const uint32_t bounds = out.Append(sizeof(zyn::SoundPropagationBounds));
  out.Point(record + offsetof(zyn::UnitSoundPropagation, bounds), bounds);
  for (uint32_t axis = 0; axis < 3; ++axis) {
    out.Put<float>(bounds + offsetof(zyn::SoundPropagationBounds, centre) + axis * sizeof(float), source.centre[axis]);
  }
  out.Put<float>(bounds + offsetof(zyn::SoundPropagationBounds, radius), source.radius);
}

}  // namespace packer
