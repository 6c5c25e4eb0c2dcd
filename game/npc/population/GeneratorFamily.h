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
/// "evTakeDamage" {word, float damage} and "evDied" {instance}; its answer is always 0.
uintptr_t GeneratorMessageHandler(zyn::Instance* instance, const zyn::StateMessage& message);
/// Registers family 47 with the routines above.
void RegisterGeneratorFamily();
