#pragma once
// What the player's combat conditions ask of the network player rules, which are not built
// yet: whether she may execute a victim. The least hook answers as a player offline, who
// executes nobody.
//
//   const bool may = zyn::GetCombatConditionHooks().CanExecute(*owner, *victim);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CombatConditionHooks {
 public:
  virtual ~CombatConditionHooks() = default;
  /// The network player rules let the player execute the victim.
  virtual bool CanExecute(Instance& player, Instance& victim) = 0;
};

class LeastCombatConditionHooks final : public CombatConditionHooks {
 public:
  bool CanExecute(Instance&, Instance&) override { return false; }
};

ServiceSlot<CombatConditionHooks>& CombatConditionHooksSlot();
/// The hooks in force; never null.
inline CombatConditionHooks& GetCombatConditionHooks() { return CombatConditionHooksSlot().Get(); }

}  // namespace zyn
