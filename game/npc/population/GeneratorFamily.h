#pragma once
// Object family 47, the NPC generators: birth makes the generator from the object's checked
// settings (a record refused is logged and the generator spawns nothing), each frame runs its
// step offline or on the host, its messages switch it, spawn, damage it and report a child's
// death, and removal deletes it.
//
//   RegisterGeneratorFamily();   // start-up, before the game families are bound

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {
class Instance;
}

/// The family's birth and removal callback.
void GeneratorFamilyInit(zyn::Instance* instance, void* frameTiming);
/// The family's per-frame callback: the generator's step, offline or on the host.
void GeneratorFamilyUpdate(zyn::Instance* instance, void* frameTiming);
/// The generator object's state handler: "evSpawnEnable", "evSpawnDisable", "evSpawn",
/// "evTakeDamage" {word, float damage}, "evDied" {instance}, "evGeneratorRestoreChild"
/// {instance} and "evControlSaveData" (its saved record); its answer is always 0.
uintptr_t GeneratorMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message);
/// The family's queries: 23 its saved record (a StateBlob), 373 its number of entries; the
/// rest as any family object answers them.
uintptr_t GeneratorFamilyQuery(zyn::Instance* instance, uint32_t queryId);
/// Registers family 47 with the routines above.
void RegisterGeneratorFamily();
