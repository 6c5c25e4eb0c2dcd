// The effects component's table effects, defined beside the FX instances they start.
#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/EffectTable.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

const EffectTable* TableOf(const FXComponent& component) {
  return static_cast<const EffectTable*>(component.effectTable);
}

}  // namespace

bool FXComponent::SpawnTableEffect(int32_t entryIndex, uint32_t subKey, const Vector3& position,
                                   const Matrix& orientation) {
  const EffectTable* table = TableOf(*this);
  if (table == nullptr || table->entries == nullptr || entryIndex < 0 ||
      static_cast<uint32_t>(entryIndex) >= table->entryCount)
    return false;
  const EffectTableEntry& entry = table->entries[entryIndex];
  const EffectTablePair* pair = nullptr;
  for (uint32_t n = 0; entry.pairs != nullptr && n < entry.pairCount && pair == nullptr; ++n)
    if (entry.pairs[n].subKey == subKey) pair = &entry.pairs[n];
  if (pair == nullptr) return false;
  EffectSpawnParams params;
  params.mask = EffectSpawnParams::kPosition | EffectSpawnParams::kOrientation;
  params.position = position;
  params.orientation = orientation;
  const ObjectData* object = instance != nullptr ? instance->objectData : nullptr;
  // The table named an effect: the answer is true even when it could not be made.
  CreateFXInstance(instance, object, nullptr, static_cast<int32_t>(pair->effectId), 0, 0, 0, false, false, &params);
  return true;
}

bool FXComponent::SpawnTableEffectByKey(uint32_t key, uint32_t subKey, const Vector3& position,
                                        const Matrix& orientation) {
  const EffectTable* table = TableOf(*this);
  if (table == nullptr || table->entries == nullptr) return false;
  for (uint32_t n = 0; n < table->entryCount; ++n)
    if (table->entries[n].key == key) return SpawnTableEffect(static_cast<int32_t>(n), subKey, position, orientation);
  return false;
}

}  // namespace zyn
