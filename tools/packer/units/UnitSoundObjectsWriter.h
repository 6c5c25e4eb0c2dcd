#pragma once
// Writes a unit's sound data into its contents: its sound-propagation zones, and per world
// sound object its 64-byte record with the position and part, a sound word per slot (the
// sound resource's id, which the unit's arrival turns into the resource's address; empty:
// whoever places the unit's sounds points them at their resources) and its trigger entries
// with their slot lists.
//
//   packer::LayOutSoundObjects(out, contents, {{.position = {1, 0, 2}, .slotCount = 1,
//       .triggers = {{.flags = zyn::kSoundTriggerEnabled | zyn::kSoundTriggerOnEnter, .radius = 5, .slots = {0}}}}});

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct SoundTriggerSource {
  uint32_t flags = 0;  // enabled, mode and action bits as the engine reads them
  float radius = 0.0f;
  uint32_t state = 0;  // bit 0 repeatable
  uint16_t modeOrReason = 0;
  std::vector<int32_t> slots = {};
};

struct SoundObjectSource {
  float position[3] = {};
  int32_t part = -1;
  uint16_t slotCount = 0;
  std::vector<SoundTriggerSource> triggers = {};
  std::vector<uint32_t> soundIds = {};  // a sound resource id per slot, resolved when the unit arrives; empty: none
};

struct SoundZoneSource {
  int32_t id = -1;
  float openness = 1.0f;
  uint32_t replaces = 0;
  uint32_t words[2] = {};  // the third and fifth words of its parameters
};

/// A unit's sound-propagation data; absent when it has no zones and no link portals.
struct SoundPropagationSource {
  std::vector<SoundZoneSource> zones = {};
  uint32_t linkPortalCount = 0;
  float centre[3] = {};
  float radius = 0.0f;
};

/// Appends the objects, their pointer array, slot words, entries and slot lists; the contents
/// record at `contents` counts and points at them.
void LayOutSoundObjects(ByteLayout& out, uint32_t contents, const std::vector<SoundObjectSource>& objects);
/// Appends the propagation record, its zones, link portals and bounds when the source has
/// any; the contents record at `contents` points at it.
void LayOutSoundPropagation(ByteLayout& out, uint32_t contents, const SoundPropagationSource& source);

}  // namespace packer
