#pragma once
// What the player's combat conditions ask of subsystems not built yet: whether the network
// player rules let her execute a victim, the byte flag of the current game mode's game-flow
// entry, and the damage-reaction table's record for a damage. The least hooks answer as a
// player offline, who executes nobody, with no game mode entry and no reaction records.
//
//   const bool may = zyn::GetCombatConditionHooks().CanExecute(*owner, *victim);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct DamageInfo;

/// A record of the damage-reaction table.
struct DamageReaction {
  /// Bit of `flags`: the damage holds back the reactions entry 449 guards.
  static constexpr uint32_t kBlocksReaction = 1u << 1;
  uint32_t flags = 0;
};

class CombatConditionHooks {
 public:
  virtual ~CombatConditionHooks() = default;
  /// The network player rules let the player execute the victim.
  virtual bool CanExecute(Instance& player, Instance& victim) = 0;
  /// The current game mode's game-flow entry's byte flag; false (out untouched) without an entry.
  virtual bool GameModeByteFlag(uint8_t* out) = 0;
  /// The damage-reaction table's record for the damage; null for none.
  virtual const DamageReaction* FindDamageReaction(const DamageInfo& damage) = 0;
};

class LeastCombatConditionHooks final : public CombatConditionHooks {
 public:
  bool CanExecute(Instance&, Instance&) override { return false; }
  bool GameModeByteFlag(uint8_t*) override { return false; }
  const DamageReaction* FindDamageReaction(const DamageInfo&) override { return nullptr; }
};

ServiceSlot<CombatConditionHooks>& CombatConditionHooksSlot();
/// The hooks in force; never null.
inline CombatConditionHooks& GetCombatConditionHooks() { return CombatConditionHooksSlot().Get(); }

}  // namespace zyn
