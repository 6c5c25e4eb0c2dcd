#pragma once
// An NPC side for the melee code that keeps what the tests give it: an instance with a state
// here is an NPC.
//
//   test::FakeMeleeNpcs npcs;
//   zyn::ScopedService<zyn::MeleeNpcs> use{zyn::MeleeNpcsSlot(), npcs};
//   npcs.states[&npc];                       // npc now has an NPC component

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/NpcItemSlots.h"

namespace test {

/// NPCs as the tests make them: an instance with the NPC flag and a state here is an NPC.
class FakeMeleeNpcs final : public zyn::MeleeNpcs {
 public:
  zyn::NpcMeleeState* MeleeState(zyn::Instance& npc) override {
    auto it = states.find(&npc);
    return it != states.end() ? &it->second : nullptr;
  }
  zyn::StateControl* StateControlOf(zyn::Instance& npc, uint32_t index) override {
    auto it = controls.find(&npc);
    return it != controls.end() && index == 0 ? it->second : nullptr;
  }
  const zyn::MeleeAttack* CurrentAttack(zyn::Instance& npc) override { return attacks[&npc]; }
  void SetCurrentAttack(zyn::Instance& npc, const zyn::MeleeAttack* attack) override { attacks[&npc] = attack; }
  zyn::Instance* Target(zyn::Instance& npc) override { return targets[&npc]; }
  zyn::Instance* AttackTarget(zyn::Instance& npc) override { return attackTargets[&npc]; }
  zyn::Instance* WeaponInstance(zyn::Instance& npc, uint32_t which) override { return weapons[{&npc, which}]; }
  zyn::Instance* HeldInstance(zyn::Instance& npc) override { return held[&npc]; }
  zyn::Instance* LastVictim(zyn::Instance& npc) override { return victims[&npc]; }
  int32_t ArrowSegment(zyn::Instance& npc) override { return arrowSegments[&npc]; }
  int32_t ConductorId(zyn::Instance& npc) override { return conductorIds[&npc]; }
  bool IsInConductorGroup(int32_t id, int32_t group) override { return groups.count({id, group}) != 0; }
  // The attack activity's side: lunges and victims are counted, the sweep walks `order`.
  void BeginAttackLunge(zyn::Instance& npc) override { ++lungesBegun[&npc]; }
  void StopAttackLunge(zyn::Instance& npc) override { ++lungesStopped[&npc]; }
  void NoteMeleeVictim(zyn::Instance& npc, zyn::Instance& victim, int32_t amount) override {
    victimsNoted[&npc].push_back({&victim, amount});
  }
  uint32_t CollectNpcs(zyn::InstanceHandle* out, uint32_t capacity) override {
    uint32_t n = 0;
    for (zyn::Instance* npc : order) {
      if (n < capacity) out[n++] = zyn::HandleOf(npc);
    }
    return n;
  }

  std::map<zyn::Instance*, zyn::NpcMeleeState> states;
  std::map<zyn::Instance*, zyn::StateControl*> controls;
  std::map<zyn::Instance*, const zyn::MeleeAttack*> attacks;
  std::map<zyn::Instance*, zyn::Instance*> targets;
  std::map<zyn::Instance*, zyn::Instance*> attackTargets;
  std::map<std::pair<zyn::Instance*, uint32_t>, zyn::Instance*> weapons;
  std::map<zyn::Instance*, zyn::Instance*> held;
  std::map<zyn::Instance*, zyn::Instance*> victims;
  std::map<zyn::Instance*, int32_t> arrowSegments;
  std::map<zyn::Instance*, int32_t> conductorIds;
  std::set<std::pair<int32_t, int32_t>> groups;
  std::map<zyn::Instance*, int> lungesBegun;
  std::map<zyn::Instance*, int> lungesStopped;
  std::map<zyn::Instance*, std::vector<std::pair<zyn::Instance*, int32_t>>> victimsNoted;
  std::vector<zyn::Instance*> order;
};

/// NPC hands as the tests fill them: an instance with an item here is an NPC with hand slots.
class FakeNpcItemSlots final : public zyn::NpcItemSlots {
 public:
  bool HasItemSlots(const zyn::Instance& npc) override {
    return items.count({&npc, 0}) != 0 || items.count({&npc, 1}) != 0;
  }
  zyn::Instance* GetItemInstance(const zyn::Instance& npc, int32_t slot) override {
    auto it = items.find({&npc, slot});
    return it != items.end() ? it->second : nullptr;
  }
  void SelectWeapon(zyn::Instance&, uint32_t, bool) override {}
  uint32_t LastSelectedWeapon(const zyn::Instance&) override { return 0; }

  std::map<std::pair<const zyn::Instance*, int32_t>, zyn::Instance*> items;
};

}  // namespace test
