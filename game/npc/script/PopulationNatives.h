#pragma once
// The natives of the spawn-manager, generator and checkpoint script types
// ("spawnmanagerbase", "generatorbase", "checkpointbase"): each works on the engine object
// behind the script object's instance (its first user data, for a generator only on an
// object of family 47, for a checkpoint of family 5) and does nothing, or answers its neutral
// value, without one. Spawn lists named by scripts are design-data
// resources, checked before use.
//
//   zyn::InstallBuiltNatives("NsSpawnManagerBase", SpawnManagerNatives());
//   zyn::InstallBuiltNatives("NsGeneratorBase", GeneratorNatives());
//   zyn::InstallBuiltNatives("NsCheckpointBase", CheckpointNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"

std::span<const zyn::BuiltNative> SpawnManagerNatives();
std::span<const zyn::BuiltNative> GeneratorNatives();
std::span<const zyn::BuiltNative> CheckpointNatives();
