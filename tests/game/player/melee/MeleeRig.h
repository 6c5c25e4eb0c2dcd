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

#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "tests/game/player/melee/FakeMeleeNpcs.h"
#include "tests/game/player/statecontrol/StateControlRig.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

namespace test {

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
  FakeNpcItemSlots hands;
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
  zyn::ScopedService<zyn::NpcItemSlots> useHands_{zyn::NpcItemSlotsSlot(), hands};
};

}  // namespace test
