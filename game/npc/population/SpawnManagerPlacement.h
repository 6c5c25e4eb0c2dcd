#pragma once
// A spawn manager's placement record (kind 1031, object family 46), read in place once
// checked. Offsets count from the end of the record's first (type) word; the first 20 bytes
// after it are not the manager's.
//
//   const SpawnManagerPlacement* placement = AsCheckedSpawnManagerPlacement(at, section, size, &why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnMarkups.h"

inline constexpr uint32_t kSpawnManagerFamily = 46;
inline constexpr uint32_t kSpawnManagerRecordKind = 1031;

struct SpawnManagerPlacement {
  /// Bits of `flags`.
  static constexpr uint32_t kStartsSuspended = 0x1;
  static constexpr uint32_t kNeverCull = 0x2;
  static constexpr uint32_t kCooldownAfterLosses = 0x4;  ///< when the manager was full
  static constexpr uint32_t kWaitUntilEmpty = 0x8;       ///< once full

  uint8_t reserved0[20];
  int32_t maximum;           // +20 negative: keep the current one
  float cooldown;            // +24 seconds after a spawn or after losses
  float cullInterval;        // +28 seconds
  SpawnProximity region;     // +32
  uint8_t reserved56[8];
  uint32_t flags;            // +64
  uint16_t spawnerIntroId;   // +68 0: the nearest player is the origin
  uint8_t reserved70[2];
  zyn::Ptr32<const SpawnList> spawnList;  // +72 null: none
};
static_assert(sizeof(SpawnManagerPlacement) == 76 && offsetof(SpawnManagerPlacement, region) == 32);
static_assert(offsetof(SpawnManagerPlacement, flags) == 64 && offsetof(SpawnManagerPlacement, spawnList) == 72);

/// Where the record starts in a spawn-manager object's own family record: after its type word.
inline constexpr size_t kSpawnManagerRecordAt = sizeof(uint32_t);

/// The record when it and its spawn list lie whole inside [section, section + size) and its
/// times are usable; else null, `why` set.
const SpawnManagerPlacement* AsCheckedSpawnManagerPlacement(const void* at, const void* section, size_t size,
                                                            const char** why);
