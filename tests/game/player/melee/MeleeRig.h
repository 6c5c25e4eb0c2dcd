#pragma once
// The rig of the melee tests: an NPC attacker (the state-control rig's owner, with its state
// control) whose object data holds melee tables written by the packer's melee writer, a target
// with health, and an NPC side that keeps what the tests give it.
//
//   test::MeleeRig m;
//   m.Load({packer::MeleeGroup({1, 2}, true, true), packer::MeleeLeaf(10, 0, 200), ...});
//   const zyn::MeleeAttack* a = zyn::ChooseAttack(m.Attack(0), m.attacker, m.target, nullptr);

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/instance/components/DamageInfo.h"
#include "engine/instance/components/HealthComponentArray.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/services/MeleeNpcs.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/HealthDataWriter.h"
#include "tools/packer/objects/MeleeAttackWriter.h"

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
  zyn::Instance* ItemInstance(zyn::Instance& npc, uint32_t slot) override { return items[{&npc, slot}]; }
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
  std::map<std::pair<zyn::Instance*, uint32_t>, zyn::Instance*> items;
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

class MeleeRig {
 public:
  MeleeRig() : useNpcs_(zyn::MeleeNpcsSlot(), npcs) {
    packer::StateControlDefinitionSource d;
    d.states = {packer::StateSource{}};
    control = &rig.Make(rig.Load({d}), 0);
    control->Start();
    attacker = rig.owner;
    MakeNpc(*attacker, control);
    target = &rig.world.Add(2);
    target->position = {100.0f, 0.0f, 0.0f, 0.0f};
  }

  ~MeleeRig() {
    // The health array outlives the instance world: the next test's instances reuse handles.
    for (zyn::Instance* owner : healthOwners) zyn::RemoveHealthComponent(*owner);
  }
  MeleeRig(const MeleeRig&) = delete;
  MeleeRig& operator=(const MeleeRig&) = delete;

  /// An NPC with its melee state (and state control when given).
  void MakeNpc(zyn::Instance& npc, zyn::StateControl* own = nullptr) {
    npc.flags |= zyn::Instance::kNpcFlag;
    npcs.states[&npc].lungeBudget = 1000.0f;
    if (own != nullptr) npcs.controls[&npc] = own;
  }

  /// Writes and places the tables as the attacker's object data.
  void Load(const std::vector<packer::MeleeAttackSource>& attacks,
            const std::vector<packer::SeizeMoveSource>& moves = {}) {
    packer::ByteLayout layout;
    at = packer::AppendMeleeTables(layout, attacks, moves);
    bytes = std::make_unique<LowPlacedLayout>(layout);
    objectData.familyRecord = bytes->As<uint8_t>(0);
    objectData.familyRecordSize = static_cast<uint32_t>(bytes->size());
    attacker->objectData = &objectData;
  }
  zyn::MeleeAttack* Attack(size_t i) const { return bytes->As<zyn::MeleeAttack>(at.Attack(i)); }
  zyn::SeizeMove* Move(size_t i) const { return bytes->As<zyn::SeizeMove>(at.SeizeMove(i)); }

  /// Health for an instance.
  zyn::HealthComponent& GiveHealth(zyn::Instance& instance, int32_t health) {
    packer::HealthDataContents contents;
    contents.startingHealth = health;
    contents.baseMaximum = health;
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    healthData.push_back(std::make_unique<LowPlacedLayout>(layout));
    healthOwners.push_back(&instance);
    return *zyn::CreateHealthComponent(instance, healthData.back()->As<zyn::HealthData>(0));
  }

  StateControlRig rig;
  FakeMeleeNpcs npcs;
  zyn::StateControl* control = nullptr;
  zyn::Instance* attacker = nullptr;
  zyn::Instance* target = nullptr;
  zyn::ObjectData objectData;
  std::unique_ptr<LowPlacedLayout> bytes;
  std::vector<std::unique_ptr<LowPlacedLayout>> healthData;
  std::vector<zyn::Instance*> healthOwners;
  packer::MeleeTableOffsets at;

 private:
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs_;
};

}  // namespace test
