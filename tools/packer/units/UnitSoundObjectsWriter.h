#pragma once
// Writes a unit's world sound objects into its contents: per object its 64-byte record with
// the position and part, a sound word per slot (empty: whoever places the unit's sounds points
// them at their resources) and its trigger entries with their slot lists.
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
};

/// Appends the objects, their pointer array, slot words, entries and slot lists; the contents
/// record at `contents` counts and points at them.
void LayOutSoundObjects(ByteLayout& out, uint32_t contents, const std::vector<SoundObjectSource>& objects);

}  // namespace packer
