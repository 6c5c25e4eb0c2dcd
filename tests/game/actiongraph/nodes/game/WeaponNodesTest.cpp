// The weapon nodes on a hero whose inventory holds a bow and a rope, and a guard whose two
// hands hold a torch and a sword: the weapon of a kind is found in the inventory or in the
// NPC's hands, its loadout slots read, its loadout asked for, its magazine read and set.

#include <gtest/gtest.h>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace nodetest {
namespace weapon_nodes {

using zyn::AGValue;
using zyn::Instance;

constexpr uint32_t kHero = 700, kBow = 710, kRope = 711;
constexpr uint32_t kGuard = 720, kTorch = 721, kSword = 722;
constexpr uint32_t kBowObject = 300, kRopeObject = 301, kTorchObject = 400, kSwordObject = 401;
constexpr int32_t kBowKind = 1, kRopeKind = 2, kSwordKind = 3, kTorchKind = 4;

/// The guard's two hands.
class FakeNpcs final : public zyn::NpcItemSlots {
 public:
  bool HasItemSlots(const Instance& npc) override { return npc.uniqueId == kGuard; }
  Instance* GetItemInstance(const Instance&, int32_t slot) override { return hands[slot]; }
  void SelectWeapon(Instance&, uint32_t, bool) override {}
  uint32_t LastSelectedWeapon(const Instance&) override { return 0; }
  Instance* hands[zyn::kNpcHandSlots] = {};
};

class WeaponNodesTest : public inventory_test::InventoryWorld, public NodeHarness {
 protected:
  WeaponNodesTest() { zyn::InitEventSystem(); }
  void SetUp() override {
    InventoryWorld::SetUp();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::InventoryComponent& hero = Character(kHero);
    Instance& bowItem = Item(kBow, kBowObject, Definition(inventory_test::PlainItem(kBowKind)));
    Instance& ropeItem = Item(kRope, kRopeObject, Definition(inventory_test::PlainItem(kRopeKind)));
    hero.AddItem(&bowItem, false);
    hero.AddItem(&ropeItem, false);
    bow = Weapon(bowItem);
    Make(kGuard);
    npcs.hands[0] = &Item(kTorch, kTorchObject, Definition(inventory_test::PlainItem(kTorchKind)));
    npcs.hands[1] = &Item(kSword, kSwordObject, Definition(inventory_test::PlainItem(kSwordKind)));
    torch = Weapon(*npcs.hands[0]);
    sword = Weapon(*npcs.hands[1]);
  }
  void TearDown() override {
    Rebuild(175, Record().Size(4), 0, 1);  // the node under test goes before the components
    zyn::WeaponComponentArray().RemoveAll();
    InventoryWorld::TearDown();
  }
  /// The words sent on an output, in order.
  std::vector<uint32_t> Words(uint32_t output) const {
    std::vector<uint32_t> words;
    for (const AGValue& value : On(output)) words.push_back(value.words[0]);
    return words;
  }
  static zyn::WeaponComponent* Weapon(const Instance& item) {
    return zyn::WeaponComponentArray().Add(item.handle.slotIndex, item.handle.uniqueId);
  }

  FakeNpcs npcs;
  zyn::ScopedService<zyn::NpcItemSlots> useNpcs_{zyn::NpcItemSlotsSlot(), npcs};
  zyn::WeaponComponent* bow = nullptr;
  zyn::WeaponComponent* torch = nullptr;
  zyn::WeaponComponent* sword = nullptr;
};

TEST_F(WeaponNodesTest, TheLoadoutSlotIsReadFromTheHoldersWeaponOfTheKind) {
  bow->handLoadouts[0] = 2;
  bow->handLoadouts[1] = 5;
  sword->handLoadouts[1] = 7;
  torch->handLoadouts[1] = 9;
  struct Case {
    const char* what;
    uint32_t holder;
    int32_t kind;
    uint32_t slot;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"the inventory's item of the kind", kHero, kBowKind, 1, {5}},
      {"the inventory's first slot", kHero, kBowKind, 0, {2}},
      {"an inventory item that is no weapon", kHero, kRopeKind, 1, {}},
      {"a kind the inventory lacks", kHero, kSwordKind, 1, {}},
      {"a slot the weapon does not have", kHero, kBowKind, 2, {}},
      {"an NPC's first hand of the kind", kGuard, kTorchKind, 1, {9}},
      {"an NPC's first hand of another kind: the second hand", kGuard, kSwordKind, 1, {7}},
      {"a holder that is gone", 999, kBowKind, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild(545, Record().U32(0, c.holder).I32(4, c.kind).U32(8, c.slot), 2, 1);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Words(0), c.expected);
  }
}

TEST_F(WeaponNodesTest, AChangedLoadoutIsAskedOfTheWeaponAndReported) {
  // Without loadout data the weapon refuses any loadout; the node reports the request still.
  Rebuild(544, Record().U32(0, kGuard).U32(4, 1).I32(8, kSwordKind).U32(12, 3), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), std::vector<uint32_t>{0});
  Clear();
  Write(1, AGValue::Unsigned(999));  // a holder that is gone
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
}

TEST_F(WeaponNodesTest, TheMagazineIsReadAndSet) {
  bow->loadedShots = 4;
  Rebuild(546, Record().U32(0, kBow).I32(4, 12), 3, 1);
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Words(0), std::vector<uint32_t>{4});
  Clear();
  Write(2, AGValue::Int(9));
  Drain();
  EXPECT_EQ(bow->loadedShots, 9);
  EXPECT_EQ(Words(0), std::vector<uint32_t>{9});
  Clear();
  // Another instance without a weapon: nothing read, nothing set.
  Write(0, AGValue::Unsigned(kRope));
  Write(2, AGValue::Int(6));
  Drain();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(bow->loadedShots, 9);
}

TEST_F(WeaponNodesTest, AFiredWeaponReportsItsShotAndAnInstanceWithoutAWeaponFiresNothing) {
  // The bow's component has no weapon data here, so its shot spawns no projectile (id 0).
  struct Case {
    const char* what;
    uint32_t weapon;
    int32_t aimMode;
    std::vector<uint32_t> outputs;
  };
  const Case cases[] = {
      {"aimed straight", kBow, 1, {0, 1}},
      {"aimed by the weapon", kBow, 2, {0, 1}},
      {"an instance without a weapon", kRope, 1, {}},
      {"an instance that is gone", 999, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rebuild(543, Record().U32(0, c.weapon).U32(4, 1).F32(8, 25.0f).I32(12, c.aimMode), 4, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    if (!c.outputs.empty()) {
      EXPECT_EQ(Words(0), std::vector<uint32_t>{0});
    }
  }
}

}  // namespace weapon_nodes
}  // namespace nodetest
