#pragma once
// Spawning a whole spawn list: at one markup, entry after entry (again and again up to a
// count), or in a region around an anchor, a markup found for each entry.
//
//   zyn::InstanceHandle made[8];
//   SpawnedHandles out = {made, 8};
//   SpawnListAtMarkup(*markup, *list, unitId, 4, &out, group, false, 0, 0);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn {
class Instance;
}

struct SpawnList;

/// Caller-owned room for the handles of what a list spawn made.
struct SpawnedHandles {
  zyn::InstanceHandle* handles = nullptr;
  uint32_t capacity = 0;
  uint32_t count = 0;  ///< handles written
};

/// The key a list spawn searches markups with when nothing gives an object's kind: none, so
/// no markup excludes it.
inline constexpr int32_t kNoSpawnKey = -1;

/// Each entry's count of its object at the markup, in order; the list walked once for a
/// negative `maxCount`, else again and again until `maxCount` were made. An entry whose
/// object is not loaded, or a failed spawn, ends the call; so does a pass that makes nothing.
/// Every instance made goes to `out` (when given, while it has room) and, with `activate`, to the
/// unit activation. The first instance made, or null.
zyn::Instance* SpawnListAtMarkup(SpawnMarkup& markup, const SpawnList& list, uint16_t unitId, int32_t maxCount,
                                 SpawnedHandles* out, int32_t spawnGroup, bool activate, int32_t activateArg1,
                                 int32_t activateArg2);
/// For each entry a markup accepted for the anchor (FindSpawnMarkup), its count made there in
/// the one slot found; entries not loaded or without a markup, and failed spawns, are
/// skipped. Once `maxCount` (above 0) handles went to `out` the call ends. The first made.
zyn::Instance* SpawnListInRegion(const zyn::Vector3& anchor, const SpawnList& list, uint16_t unitId,
                                 const SpawnProximity& proximity, int32_t maxCount, SpawnedHandles* out,
                                 int32_t spawnGroup, bool activate, int32_t activateArg1, int32_t activateArg2);
