#pragma once
// The spawn component: the instance's spawn record (the first word of the object's spawn
// data), kept while the instance lives; instances whose object has none get no component.
//
//   zyn::SpawnComponent* spawn = zyn::CreateSpawnComponent(*instance, spawnRecord);

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

class SpawnComponent final : public ISavableComponent {
 public:
  explicit SpawnComponent(const void* record) : spawnRecord(record) {}
  /// Clears the record.
  ~SpawnComponent() override { spawnRecord = nullptr; }

  const void* spawnRecord;
};

inline constexpr uint32_t kSpawnComponentCapacity = 300;
using SpawnComponentStore = SparseArray<SpawnComponent, kSpawnComponentCapacity>;
/// "SpawnComponentArray".
SpawnComponentStore& SpawnComponentArray();
/// Adds the instance's component; null for a null record, a full array or one already there.
SpawnComponent* CreateSpawnComponent(Instance& instance, const void* spawnRecord);

}  // namespace zyn
