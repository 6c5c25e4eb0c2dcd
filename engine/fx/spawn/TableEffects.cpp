// The effects component's table effects, defined beside the FX instances they start.
#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/EffectTable.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// The component's table pointer gets its type here, and the lookups below go through this
// function.
const EffectTable* TableOf(const FXComponent& component) {
  return static_cast<const EffectTable*>(component.effectTable);
}

/// The first pair of list `list` with the sub-key; null without one.
const EffectTablePair* FindPair(const FXComponent& component, int32_t list, uint32_t subKey) {
  const EffectTable* table = TableOf(component);
  // The negative test has to stand before the cast, which would turn -1 into 4294967295.
  if (table == nullptr || table->entries == nullptr || list < 0 || static_cast<uint32_t>(list) >= table->entryCount)
    return nullptr;
  const EffectTableEntry& entry = table->entries[list];
  for (uint32_t n = 0; entry.pairs != nullptr && n < entry.pairCount; ++n)
    if (entry.pairs[n].subKey == subKey) return &entry.pairs[n];
  return nullptr;
}

}  // namespace

// Answers 0 for a missing owner, table, list or key, so a stored effect id of 0 looks the same as
// no pair.
uint32_t GetKeyedEffectValue(const FXComponent* owner, int32_t list, uint32_t key) {
  const EffectTablePair* pair = owner != nullptr ? FindPair(*owner, list, key) : nullptr;
  return pair != nullptr ? pair->effectId : 0;
}

// False means the table has no pair for the entry and sub-key. The position and orientation are
// both marked in the mask, so they go to the effect as given.
bool FXComponent::SpawnTableEffect(int32_t entryIndex, uint32_t subKey, const Vector3& position,
                                   const Matrix& orientation) {
  const EffectTablePair* pair = FindPair(*this, entryIndex, subKey);
  if (pair == nullptr) return false;
  EffectSpawnParams params;
  params.mask = EffectSpawnParams::kPosition | EffectSpawnParams::kOrientation;
  params.position = position;
  params.orientation = orientation;
  // A component without an instance still goes through, with a null object.
  const ObjectData* object = instance != nullptr ? instance->objectData : nullptr;
  // The table named an effect: the answer is true even when it could not be made.
  CreateFXInstance(instance, object, nullptr, static_cast<int32_t>(pair->effectId), 0, 0, 0, false, false, &params);
  return true;
}

// Turns the key into an entry index and leaves the rest to SpawnTableEffect. The first entry with
// the key decides: if it lacks the sub-key the answer is false, even when a later entry with the
// same key has it.
bool FXComponent::SpawnTableEffectByKey(uint32_t key, uint32_t subKey, const Vector3& position,
                                        const Matrix& orientation) {
  const EffectTable* table = TableOf(*this);
  if (table == nullptr || table->entries == nullptr) return false;
  for (uint32_t n = 0; n < table->entryCount; ++n)
    if (table->entries[n].key == key) return SpawnTableEffect(static_cast<int32_t>(n), subKey, position, orientation);
  return false;
}

}  // namespace zyn
