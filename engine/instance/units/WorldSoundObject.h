#pragma once
// A world sound object as a unit's data holds it (64 bytes, read and written in place): a
// position, a table of sound slots (the sound of each and, once the unit has loaded, a
// handle per slot) and trigger entries that play or stop lists of those slots. The unit
// check sees that every array lies inside the section; the sound layer gives the object its
// handles and runs its triggers.
//
//   const WorldSoundObject& object = *contents.soundEmitters.Get()[i];
//   for (uint16_t t = 0; t < object.triggerCount; ++t) { SoundTriggerEntry& e = object.triggers.Get()[t]; }

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A list of an object's slots: the play action's restart mode (low byte) or the stop reason.
struct SoundSlotList {
  uint16_t modeOrReason;
  uint16_t count;
  Ptr32<int32_t> indices;  // negative ones and ones past the object's slots are skipped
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

inline constexpr uint32_t kSoundTriggerArmed = 1u << 0;
inline constexpr uint32_t kSoundTriggerEnabled = 1u << 1;
inline constexpr uint32_t kSoundTriggerModeMask = 0xCu;
inline constexpr uint32_t kSoundTriggerImmediate = 0x0u;
inline constexpr uint32_t kSoundTriggerOnEnter = 0x4u;
inline constexpr uint32_t kSoundTriggerOnLeave = 0x8u;
inline constexpr uint32_t kSoundTriggerRepeatable = 1u << 0;
inline constexpr uint32_t kSoundTriggerInside = 1u << 1;
inline constexpr uint32_t kSoundTriggerCounterShift = 2;
inline constexpr uint32_t kSoundTriggerCounterMask = 0x3Fu << kSoundTriggerCounterShift;

/// The sound layer's block of an object's handles: the slot count, then the handles (whose
/// type the sound layer owns) from `kWorldSoundHandlesAt`.
inline constexpr uint32_t kWorldSoundHandlesAt = 8;

struct WorldSoundObject {
  float position[4];              // +0
  Ptr32<uint32_t> handles;        // +16 runtime: the handle block, 0 in a file and until the unit loads
  Ptr32<Ptr32<const void>> sounds;  // +20 one sound resource per slot (null: none)
  uint16_t slotCount;             // +24
  uint16_t triggerCount;          // +26
  Ptr32<SoundTriggerEntry> triggers;  // +28
  uint8_t reserved32[8];
  int32_t part;                   // +40 the unit part it belongs to
  uint8_t reserved44[20];
};
static_assert(sizeof(WorldSoundObject) == 64);
static_assert(offsetof(WorldSoundObject, handles) == 16 && offsetof(WorldSoundObject, sounds) == 20);
static_assert(offsetof(WorldSoundObject, slotCount) == 24 && offsetof(WorldSoundObject, triggerCount) == 26);
static_assert(offsetof(WorldSoundObject, triggers) == 28 && offsetof(WorldSoundObject, part) == 40);

}  // namespace zyn
