#pragma once
// The keyed effects an instance's effects component can start for gameplay events (an
// impact, a footfall): entries by key, each with {sub-key, effect id} pairs. The instance
// set-up hands the component its table; the table outlives the component's use of it.
//
//   const zyn::EffectTablePair pairs[] = {{kStone, kDustId}, {kWood, kSplinterId}};
//   const zyn::EffectTableEntry entries[] = {{kImpact, pairs, 2}};
//   const zyn::EffectTable table = {entries, 1};
//   fx->SetEffectTable(&table);
//   fx->SpawnTableEffectByKey(kImpact, kWood, hitPoint, hitFrame);

#include <cstdint>

namespace zyn {

struct EffectTablePair {
  uint32_t subKey = 0;
  uint32_t effectId = 0;
};

struct EffectTableEntry {
  uint32_t key = 0;
  const EffectTablePair* pairs = nullptr;
  uint32_t pairCount = 0;
};

struct EffectTable {
  const EffectTableEntry* entries = nullptr;
  uint32_t entryCount = 0;
};

class FXComponent;

/// In the owner's table, list `list`: the effect of the first pair with sub-key `key`; 0 when
/// the owner has no table, the list is -1 or beyond the table, or no pair has the key.
uint32_t GetKeyedEffectValue(const FXComponent* owner, int32_t list, uint32_t key);

}  // namespace zyn
