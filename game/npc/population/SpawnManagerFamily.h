#pragma once
// Object family 46, the spawn managers: birth makes the manager and reads the record its
// object's data may carry, each frame runs its step offline or on the host, its messages resume it, spawn and
// suspend it, query 373 answers how many it holds, the placement record (kind 1031) the game
// notifier hands over is checked and read, and removal deletes it.
//
//   RegisterSpawnManagerFamily();   // start-up, before the game families are bound

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {
class Instance;
}

/// Messages of the spawn-manager object: resume; spawn {int32 count} at once; suspend.
inline constexpr uint32_t kSpawnManagerResume = 0xC49B1893u;
inline constexpr uint32_t kSpawnManagerSpawnNow = 0xCB6D0D47u;
inline constexpr uint32_t kSpawnManagerSuspend = 0xD3392D6Cu;
/// The query answering the number of instances held.
inline constexpr uint32_t kSpawnedCountQuery = 373;

void SpawnManagerFamilyInit(zyn::Instance* instance, void* frameTiming);
void SpawnManagerFamilyUpdate(zyn::Instance* instance, void* frameTiming);
uintptr_t SpawnManagerFamilyQuery(zyn::Instance* instance, uint32_t queryId);
uintptr_t SpawnManagerMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message);
/// The notifier's record (kind 1031) of a spawn-manager object, from after its type word;
/// other objects' records are not the manager's. A record refused is logged.
void ApplySpawnManagerRecord(zyn::Instance& instance, const void* afterKind);
void RegisterSpawnManagerFamily();
