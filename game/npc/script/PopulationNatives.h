#pragma once
// The natives of the squad, spawn-manager, generator, checkpoint and weapon script types
// ("squadbase", "spawnmanagerbase", "generatorbase", "checkpointbase", "weaponbase"): each
// works on the engine object behind the script object's instance (its first user data, for a
// squad only on an object of family 44, for a generator of family 47, for a checkpoint of
// family 5; a weapon is its instance) and does nothing, or answers its neutral value,
// without one. Spawn lists named by scripts are design-data
// resources, checked before use.
//
//   zyn::InstallBuiltNatives("NsSquadBase", SquadNatives());
//   zyn::InstallBuiltNatives("NsSpawnManagerBase", SpawnManagerNatives());
//   zyn::InstallBuiltNatives("NsGeneratorBase", GeneratorNatives());
//   zyn::InstallBuiltNatives("NsCheckpointBase", CheckpointNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"

std::span<const zyn::BuiltNative> SquadNatives();
std::span<const zyn::BuiltNative> SpawnManagerNatives();
std::span<const zyn::BuiltNative> GeneratorNatives();
std::span<const zyn::BuiltNative> CheckpointNatives();
std::span<const zyn::BuiltNative> WeaponNatives();
