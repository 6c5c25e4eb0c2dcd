#pragma once
// The rig of an NPC seizing a player: the player of a state-control rig (her record and
// controller 0), an NPC (the melee fakes' NPC, with a state control of its own) whose object
// data holds the seize moves written by the packer's melee writer and whose entry 653 names
// the root; both record the messages they receive; a settable network role and replicated
// seizes as the test sets them.
//
//   struct MyTest : ::testing::Test, test::NpcSeizesPlayerRig {
//     MyTest() { Load({SeizeLeaf(50.0f, 100.0f, 0.1f, 1.0f)}); }
//   };
//   zyn::Seize_Attacker_Enter(npcControl);

#include <memory>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "tests/game/player/melee/SeizeRig.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/MeleeAttackWriter.h"

namespace test {

class NpcSeizesPlayerRig {
 public:
  static constexpr const char* kPlayer = R"(id 12
record player
control definition default=0
control state
)";
  static constexpr uint32_t kNpcId = 4101;

  NpcSeizesPlayerRig() {
    SeizeMessages().clear();
    hero = r.hero;
    npc = &r.rig.world.Add(kNpcId, &RecordSeizeMessage);
    npc->flags |= zyn::Instance::kNpcFlag;
    npcs.states[npc];
    npcControl = &r.rig.Make(r.rig.Load({SeizeRig::DefenderDefinition()}), 0);
    npcControl->owner = npc;
    npcs.controls[npc] = npcControl;
    zyn::GetObjectComponent(hero)->handlers.message = &RecordSeizeMessage;
  }
  ~NpcSeizesPlayerRig() { npcControl->Entry(zyn::kEntrySeizeMoveTree).value = nullptr; }
  NpcSeizesPlayerRig(const NpcSeizesPlayerRig&) = delete;
  NpcSeizesPlayerRig& operator=(const NpcSeizesPlayerRig&) = delete;

  /// Writes the moves as the NPC's object data and names move `root` on its entry 653.
  void Load(const std::vector<packer::SeizeMoveSource>& moves, size_t root = 0) {
    packer::ByteLayout layout;
    at = packer::AppendMeleeTables(layout, {}, moves);
    bytes = std::make_unique<LowPlacedLayout>(layout);
    objectData.familyRecord = bytes->As<uint8_t>(0);
    objectData.familyRecordSize = static_cast<uint32_t>(bytes->size());
    npc->objectData = &objectData;
    SetRoot(root);
    npcControl->Entry(zyn::kEntrySeizeMoveTree).value = &tree;
  }
  const zyn::SeizeMove* Move(size_t i) const { return bytes->As<zyn::SeizeMove>(at.SeizeMove(i)); }
  void SetRoot(size_t i) {
    tree.entryId = zyn::kEntrySeizeMoveTree;
    tree.type = zyn::StateControlValue::kInt;
    tree.payload = zyn::Ptr32<const zyn::SeizeMove>(Move(i)).Word();
  }
  zyn::SeizeSession& S() { return *zyn::GetSeizeSession(npc); }

  PlayerStateControlRig r{kPlayer};
  FakeMeleeNpcs npcs;
  NetworkRole role;
  FakeSeizeServices services;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs{zyn::MeleeNpcsSlot(), npcs};
  zyn::ScopedService<zyn::PlayerNetwork> useRole{zyn::PlayerNetworkSlot(), role};
  zyn::ScopedService<zyn::SeizeServices> useServices{zyn::SeizeServicesSlot(), services};
  zyn::Instance* hero = nullptr;
  zyn::Instance* npc = nullptr;
  zyn::StateControl* npcControl = nullptr;
  zyn::ObjectData objectData;
  packer::MeleeTableOffsets at;
  std::unique_ptr<LowPlacedLayout> bytes;
  zyn::StateControlValue tree{};
};

}  // namespace test
