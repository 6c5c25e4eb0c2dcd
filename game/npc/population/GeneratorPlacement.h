#pragma once
// An NPC generator's settings (object family 47): the record of the generator object's data,
// read in place once checked. Offsets count from the end of the record's first (type) word;
// the first 20 bytes after it are not the generator's.
//
//   const GeneratorPlacement* placement = AsCheckedGeneratorPlacement(record, section, size, &why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnMarkups.h"

inline constexpr uint32_t kGeneratorFamily = 47;

struct GeneratorPlacement {
  /// Bits of `flags`.
  static constexpr uint32_t kStartsDisabled = 0x1;
  static constexpr uint32_t kKeepChildren = 0x2;
  static constexpr uint32_t kNotAtItselfWhenVisible = 0x4;
  static constexpr uint32_t kRandomByWeight = 0x8;
  static constexpr uint32_t kWaitWhenStillFull = 0x10;
  static constexpr uint32_t kNearestPlayerAnchor = 0x20;
  static constexpr uint32_t kSearchLoadedMarkups = 0x40;
  static constexpr uint32_t kOutOfSightOnline = 0x80;
  static constexpr uint32_t kSquadCountsMembers = 0x100;
  static constexpr uint32_t kCountByGroup = 0x200;
  static constexpr uint32_t kRoomNotCounted = 0x400;
  static constexpr uint32_t kRemoveWhenExhausted = 0x800;

  uint8_t reserved0[20];
  uint32_t flags;                 // +20
  int16_t maxAlive;               // +24
  int16_t maxTotal;               // +26 below 0: none
  float intervalMin;              // +28 seconds
  float intervalMax;              // +32
  int16_t burstSize;              // +36
  uint8_t reserved38[2];
  float burstPauseMin;            // +40
  float burstPauseMax;            // +44
  SpawnProximity proximity;       // +48
  uint32_t anchorIntroId;         // +72
  float anchorReach;              // +76 below 0: none
  uint32_t markupCount;           // +80
  zyn::Ptr32<const zyn::UnitMarkerRef> markups;  // +84
  int32_t childSpawnGroup;        // +88
  uint8_t listIndex;              // +92
  uint8_t reserved93[3];
  uint32_t listCount;             // +96
  zyn::Ptr32<const zyn::Ptr32<const SpawnList>> lists;  // +100
  zyn::Ptr32<const SpawnList> preferredList;  // +104 used when not empty
  float roomInView;               // +108 room-making distance of a child in a camera's view
  float roomOutOfView;            // +112
  float health;                   // +116 below 0: the object's own
};
static_assert(sizeof(GeneratorPlacement) == 120 && offsetof(GeneratorPlacement, flags) == 20);
static_assert(offsetof(GeneratorPlacement, proximity) == 48 && offsetof(GeneratorPlacement, markups) == 84);
static_assert(offsetof(GeneratorPlacement, lists) == 100 && offsetof(GeneratorPlacement, health) == 116);

/// Where the settings start in the generator object's record: after its type word.
inline constexpr size_t kGeneratorPlacementAt = sizeof(uint32_t);

/// The settings when they, their markup references and every spawn list they name lie whole
/// inside [section, section + size) and their times are usable; else null, `why` set.
const GeneratorPlacement* AsCheckedGeneratorPlacement(const void* at, const void* section, size_t size,
                                                      const char** why);
