#pragma once
// Spawn points as scripts see them ("spawnpoint"): a spawner of a loaded unit, named by
// {unit id, index} from the initial value when its unit was loaded as the value was made
// (ids -1 otherwise). The point is resolved on every use, so an unloaded unit makes every
// native do nothing.
//
//   zyn::InstallNativeDescriptor("NtSpawnPoint", &zyn::NewHeapDescriptor<SpawnPointNativeType>);
//   zyn::InstallBuiltNatives("NtSpawnPoint", SpawnPointNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

class SpawnPointNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// Natives 0 to 4.
std::span<const zyn::BuiltNative> SpawnPointNatives();
