#pragma once
// The spawn-prop value's one native ("spawnprop"): no prop matches another.
//
//   zyn::InstallBuiltNatives("NtSpawnProp", SpawnPropNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Native 0.
std::span<const zyn::BuiltNative> SpawnPropNatives();
