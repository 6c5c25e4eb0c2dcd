#pragma once
// The words of a family object's own record that the shared routines read: its flags byte,
// the animation it starts with and its despawn time. They stand where the thrown-object data
// keeps them (the flags word's low byte, the flying animation and the lifetime word); an
// object whose record is missing, untagged or too short for them reads as having none.
//
//   const zyn::FamilyObjectRecord record = zyn::ReadFamilyObjectRecord(*arrow);
//   if (record.HasDespawnTime()) ...

#include <cstdint>

namespace zyn {

class Instance;

struct FamilyObjectRecord {
  static constexpr uint8_t kNoAnimation = 255;
  static constexpr int16_t kNoDespawnTime = -1;
  /// Bits of `flags`: one such object per owner; freeze instead of despawning at an
  /// animation's end; the object explodes (on landing or in flight) and ends that way.
  static constexpr uint8_t kOncePerOwner = 0x10;
  static constexpr uint8_t kFreezeAtEnd = 0x20;
  static constexpr uint8_t kEndsByExplosion = 0x48;

  bool HasDespawnTime() const { return despawnTime != kNoDespawnTime; }
  bool EndsByExplosion() const { return (flags & kEndsByExplosion) != 0; }

  uint8_t flags = 0;
  uint8_t animation = kNoAnimation;
  int16_t despawnTime = kNoDespawnTime;  ///< 30 Hz frames
};

/// The instance's record words; the defaults when its object has no record that holds them.
FamilyObjectRecord ReadFamilyObjectRecord(const Instance& instance);

}  // namespace zyn
