#pragma once
// A unit's sound-propagation data as its section holds it: convex zones (rooms) and the
// portals that lead into neighbouring units, with the unit's bounds. The sound layer's
// propagation registry reads the zones' first words when the unit registers; the unit check
// sees that every array lies inside the section.
//
//   const UnitSoundPropagation* data = contents.soundPropagation.Get();   // null: none
//   for (uint32_t z = 0; z < data->zoneCount; ++z) { const SoundZone& zone = data->zones.Get()[z]; }

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The words a zone's parameters are made of (the first replaced by the zone key).
inline constexpr uint32_t kSoundZoneParameterWords = 5;

struct SoundZone {
  int32_t id;           // +0 -1: a zone without parameters
  float openness;       // +4 1.0: no penalty
  uint32_t word8;       // +8
  uint32_t replaces;    // +12 non-zero: its parameters replace those kept for its key
  uint32_t word16;      // +16
  uint8_t geometry[60];  // +20 planes, portals, links and the portal distance table
};
static_assert(sizeof(SoundZone) == 80);
static_assert(offsetof(SoundZone, replaces) == 12);

/// Bytes of a link portal (the zone portal layout).
inline constexpr uint32_t kSoundLinkPortalSize = 64;

/// The unit's bounds: the centre is the fourth 16-byte row, the radius follows it.
struct SoundPropagationBounds {
  float rows[3][4];  // +0
  float centre[4];   // +48
  float radius;      // +64
};
static_assert(sizeof(SoundPropagationBounds) == 68);
static_assert(offsetof(SoundPropagationBounds, centre) == 48 && offsetof(SoundPropagationBounds, radius) == 64);

struct UnitSoundPropagation {
  uint32_t zoneCount;                   // +0
  Ptr32<SoundZone> zones;               // +4
  uint32_t linkPortalCount;             // +8
  Ptr32<uint8_t> linkPortals;           // +12 kSoundLinkPortalSize bytes each
  Ptr32<SoundPropagationBounds> bounds;  // +16 null: none
};
static_assert(sizeof(UnitSoundPropagation) == 20);

}  // namespace zyn
