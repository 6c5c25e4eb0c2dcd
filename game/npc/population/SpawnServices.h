#pragma once
// Making an instance for NPC population at a position or at a spawner markup and handing it
// its first orders (the markup's order word, variable assignments, object to use and waypoint
// set), and resolving a handle kept with an intro id. Spawning is refused on a network client.
//
//   const zyn::ObjectData* definition = LoadedSpawnDefinition(objectId);
//   zyn::Instance* child = SpawnAtMarkup(definition, placement, nullptr, unitId, *markup, slot, group);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn {
class Instance;
struct ObjectData;
}

/// The message a spawned instance without an NPC component gets with its spawn group.
inline constexpr uint32_t kSpawnGroupMessage = 0x2100014;
/// The message a spawned instance gets with the markup it was spawned at.
inline constexpr uint32_t kSpawnedAtMarkupMessage = 0x2100004;
/// The message a spawned instance without an NPC component gets with its order word.
inline constexpr uint32_t kSpawnOrderMessage = 0x210000D;

/// The definition of a loaded (resident) object, or null.
const zyn::ObjectData* LoadedSpawnDefinition(uint32_t objectId);
/// Births the definition at the place in unit `unitId` with the placement data; with
/// `spawnGroup` (non-zero) an NPC takes it as its spawn group and anything else hears it;
/// with `attachTo` it is linked under that instance. Null on a network client, without a
/// definition or when the birth fails.
zyn::Instance* SpawnObjectInstance(const zyn::ObjectData* definition, const void* placement, zyn::Instance* attachTo,
                                   uint16_t unitId, const zyn::Vector3& position, const zyn::Euler& rotation,
                                   int32_t spawnGroup);
/// SpawnObjectInstance at the markup: a free slot when none is given and it has slots, its
/// reuse times stamped, the instance told of the markup and given the slot's (else the
/// markup's) order word and assignments, the markup's object to use and waypoint set.
zyn::Instance* SpawnAtMarkup(const zyn::ObjectData* definition, const void* placement, zyn::Instance* attachTo,
                             uint16_t unitId, SpawnMarkup& markup, SpawnSlot* slot, int32_t spawnGroup);
/// A handle that no longer names a live instance becomes that of the live instance born from
/// `introId` (0: none), or empty.
void ResolveIntroHandle(zyn::InstanceHandle* handle, uint32_t introId);
