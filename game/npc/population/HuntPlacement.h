#pragma once
// A hunting ground's placement record (kind 1047, object family 45) and its species records
// (48 bytes each), read in place once checked. Offsets count from the end of the record's
// first (type) word; the first 20 bytes after it are not the hunt's.
//
//   const HuntPlacement* placement = AsCheckedHuntPlacement(at, section, size, &why);
//   for (const HuntSpecies& species : placement->Species()) ...

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/SpawnMarkups.h"

inline constexpr uint32_t kHuntFamily = 45;
inline constexpr uint32_t kHuntRecordKind = 1047;
inline constexpr uint32_t kHuntTiers = 3;

struct HuntSpecies {
  uint16_t objectId;            // +0 0: none
  uint8_t reserved2[2];
  float npcValue;               // +4 handed to the NPCs spawned
  int32_t initialPopulation;    // +8
  int32_t maxTier0;             // +12
  int32_t maxLowFrameRate;      // +16
  int32_t maxTier1;             // +20
  int32_t maxTier2;             // +24
  float respawnSeconds;         // +28
  zyn::Ptr32<const SpawnProximity> ownRegion;  // +32 null: the placement's
  int32_t spawnerCount;         // +36
  zyn::Ptr32<const zyn::UnitMarkerRef> spawners;  // +40
  uint8_t reserved44[4];

  /// The most alive at tier 0, 1 or 2.
  int32_t MaxAtTier(int32_t tier) const { return tier >= 2 ? maxTier2 : tier == 1 ? maxTier1 : maxTier0; }
};
static_assert(sizeof(HuntSpecies) == 48 && offsetof(HuntSpecies, respawnSeconds) == 28);
static_assert(offsetof(HuntSpecies, ownRegion) == 32 && offsetof(HuntSpecies, spawners) == 40);

struct HuntPlacement {
  uint8_t reserved0[20];
  uint8_t initiallyActive;      // +20
  uint8_t reserved21[7];
  float minFrameRate;           // +28
  int32_t memoryReserveK;       // +32 thousands of bytes of the second heap kept free
  uint8_t reserved36[4];
  zyn::Ptr32<const SpawnProximity> region;  // +40
  int32_t speciesCount;         // +44
  zyn::Ptr32<const HuntSpecies> species;    // +48

  std::span<const HuntSpecies> Species() const {
    return {species.Get(), speciesCount > 0 ? static_cast<size_t>(speciesCount) : 0};
  }
};
static_assert(sizeof(HuntPlacement) == 52 && offsetof(HuntPlacement, minFrameRate) == 28);
static_assert(offsetof(HuntPlacement, region) == 40 && offsetof(HuntPlacement, species) == 48);

/// Where the record starts in a hunt object's own family record: after its type word.
inline constexpr size_t kHuntRecordAt = sizeof(uint32_t);

/// The record when it, its region, every species record and each species' region and spawner
/// references lie whole inside [section, section + size) and the species' times are usable;
/// else null, `why` set.
const HuntPlacement* AsCheckedHuntPlacement(const void* at, const void* section, size_t size, const char** why);
