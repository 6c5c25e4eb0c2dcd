#pragma once
// What other gameplay components ask of an instance's loot before the loot component is
// built: whether it still has loot to give. The least answer is an instance without loot.
//
//   if (zyn::GetLootQueries().HasLootToGive(*corpse)) ...

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class LootQueries {
 public:
  virtual ~LootQueries() = default;
  /// True when the instance has a loot component that still has loot to give.
  virtual bool HasLootToGive(const Instance& instance) = 0;
};

class LeastLootQueries final : public LootQueries {
 public:
  bool HasLootToGive(const Instance&) override { return false; }
};

ServiceSlot<LootQueries>& LootQueriesSlot();
inline LootQueries& GetLootQueries() { return LootQueriesSlot().Get(); }

}  // namespace zyn
