#pragma once
// What the player's combat object asks of the NPC side above it: the game's character
// registry, each character's alliance (its NPC component), whether a character has the player
// in its sights or lies in ambush, and which alliances are hostile; and, as a player goes, the
// NPC side forgetting her. The least NPC side knows no NPC: the registry is empty, so the
// threat census counts nothing and the status stays 0.
//
//   zyn::CombatNpcs& npcs = zyn::GetCombatNpcs();
//   for (uint32_t row = 0; row < npcs.CharacterCount(); ++row) ... npcs.CharacterAt(row) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class CombatNpcs {
 public:
  virtual ~CombatNpcs() = default;
  /// Rows in the character registry.
  virtual uint32_t CharacterCount() = 0;
  /// The handle of a row (below CharacterCount).
  virtual InstanceHandle CharacterAt(uint32_t row) = 0;
  /// The alliance id of the character's NPC component; false when it has none or the
  /// component's exclusion bit is set (the row counts as no instance).
  virtual bool NpcAlliance(Instance& character, int32_t* alliance) = 0;
  /// True when the player is in the NPC's target list, or the NPC holds its lock on her.
  virtual bool IsAwareOf(Instance& npc, Instance& player) = 0;
  /// True when the NPC's ambush bit is set.
  virtual bool IsAmbushing(Instance& npc) = 0;
  /// True when alliance `a` is hostile to alliance `b`.
  virtual bool AreAlliancesHostile(int32_t a, int32_t b) = 0;
  /// A truth of the NPC's state control (entry 474 parrying, 475 immune, 436 guard-broken);
  /// false (out untouched) without one.
  virtual bool StateTruth(Instance& npc, int16_t entry, bool* truth) = 0;
  /// The battle conductor and the NPC targeting forget an instance that goes.
  virtual void ForgetInstance(Instance& instance) = 0;
};

class LeastCombatNpcs final : public CombatNpcs {
 public:
  uint32_t CharacterCount() override { return 0; }
  InstanceHandle CharacterAt(uint32_t) override { return {0, 0}; }
  bool NpcAlliance(Instance&, int32_t*) override { return false; }
  bool IsAwareOf(Instance&, Instance&) override { return false; }
  bool IsAmbushing(Instance&) override { return false; }
  bool AreAlliancesHostile(int32_t, int32_t) override { return false; }
  bool StateTruth(Instance&, int16_t, bool*) override { return false; }
  void ForgetInstance(Instance&) override {}
};

ServiceSlot<CombatNpcs>& CombatNpcsSlot();
inline CombatNpcs& GetCombatNpcs() { return CombatNpcsSlot().Get(); }

}  // namespace zyn
