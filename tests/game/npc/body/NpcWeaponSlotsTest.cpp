// The weapon an NPC uses and the slots its states and animations equip: the current weapon
// id its members follow, a client's copy of the host's slots, the equip of a slot's weapon
// (holstering into slot 2 or putting the old item away), and the keep and holster flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/body/NpcHeldItemWorld.h"
#include "tests/game/npc/ArmouryItems.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Replicated objects by handle; nothing else of the world.
class NetObjectWorld final : public NpcHeldItemWorld {
 public:
  // The shift by 100 keeps a segment number distinct from the bone it came from: bone 12 gives
  // segment 112.
  int32_t SegmentOfBone(const zyn::Instance&, int32_t bone) override { return bone + 100; }
  void EnableCollisionGroup(zyn::Instance&, int32_t, int32_t) override {}
  // An unknown handle gives null, which is how a test plays an item the client cannot resolve.
  zyn::Instance* InstanceOfNetObject(uint32_t netHandle) override {
    const auto found = objects.find(netHandle);
    return found != objects.end() ? found->second : nullptr;
  }
  zyn::Instance* BirthAttached(zyn::Instance&, uint32_t) override { return nullptr; }
  bool UsableAsHeldItem(const zyn::Instance&) override { return false; }
  std::map<uint32_t, zyn::Instance*> objects;
};

class NpcWeaponSlotsTest : public ::testing::Test {
 protected:
  // The flags are spliced as text into the NPC's data lines, because the world is built from them
  // before any test body runs. The derived fixtures differ in this one number.
  explicit NpcWeaponSlotsTest(const std::string& flags = "0")
      : world(std::string(kSentryLines) + "npc flags " + flags + "\n") {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  }
  ~NpcWeaponSlotsTest() override { zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray"); }
  // An NPC with the weapons its first frame gives it.
  NpcComponent& Npc() {
    // Equips directly instead of running a frame. With the default flags slot 0 then holds the
    // rifle; with flag 8 nothing is made. Each call spawns another NPC, so the tests call this
    // once and keep the reference.
    NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    npc->EquipInitialWeapons();
    return *npc;
  }
  // An empty slot counts as not made from the definition, so a failed equip gives false here and
  // not a null access.
  bool Made(const NpcComponent& npc, uint32_t slot, const zyn::ItemDefinition& definition) {
    const zyn::Instance* item = npc.GetItemInstance(slot);
    return item != nullptr && items.IsMadeFrom(*item, definition);
  }
  int32_t RangedVariable(const NpcComponent& npc) {
    return zyn::VariableRef(npc.instance->handle, "npc_main_slot_is_ranged_weapon").GetInt();
  }

  // The order of the members matters: the items need the world's instances, the network needs the
  // log, and each scoped service follows the fake it installs, so it leaves its slot before that
  // fake is destroyed.
  NpcWorld world;
  StepLog log;
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  ArmouryItems items{world.instances};
  zyn::ScopedService<NpcWeaponItems> useItems{NpcWeaponItemsSlot(), items};
  NetObjectWorld objects;
  zyn::ScopedService<NpcHeldItemWorld> useObjects{NpcHeldItemWorldSlot(), objects};
};

TEST_F(NpcWeaponSlotsTest, ThePrimaryIdResetsEachMemberAndAnotherIdTakesTheAlternativeSlotList) {
  NpcComponent& npc = Npc();
  zyn::ItemDefinition definition = {};
  zyn::Instance& bow = world.AddInstance(20, {});
  zyn::Instance& shield = world.AddInstance(21, {});
  zyn::InventoryMemberComponent* bowMember = zyn::CreateInventoryMemberComponent(bow, &definition);
  zyn::InventoryMemberComponent* shieldMember = zyn::CreateInventoryMemberComponent(shield, &definition);
  ASSERT_TRUE(bowMember != nullptr && shieldMember != nullptr);
  // Replaces the rifle of the initial equip. Slots 0 and 2 are filled to show that a selection
  // reaches more than the main slot.
  npc.SetItemSlot(0, &bow);
  npc.SetItemSlot(2, &shield);
  // As a host that masters the object, the NPC reports its changes; the count is taken after the
  // setup so that the two selections below stand alone.
  network.role = NpcNetRole::kHost;
  network.masters = true;
  const int before = network.fullUpdates;

  // The id 5 is not the NPC's default of 7, so the members switch to slot variant 1.
  npc.SelectWeapon(5);
  EXPECT_EQ(npc.weaponIds[NpcComponent::kCurrentWeaponEntry], 5);
  EXPECT_EQ(bowMember->slotVariant, 1);
  EXPECT_EQ(shieldMember->slotVariant, 1);
  EXPECT_EQ(bowMember->state, zyn::MemberState::kNone) << "another id keeps the carry state";

  npc.SelectWeapon(npc.npcData->defaultWeaponId);
  EXPECT_EQ(npc.weaponIds[NpcComponent::kCurrentWeaponEntry], 7);
  EXPECT_EQ(bowMember->slotVariant, 0);
  EXPECT_EQ(bowMember->state, zyn::MemberState::kEquipped) << "the primary weapon starts afresh in the hand";
  EXPECT_EQ(shieldMember->state, zyn::MemberState::kEquipped);
  EXPECT_EQ(network.fullUpdates, before + 2) << "each selection marks the mastered object";
}

TEST_F(NpcWeaponSlotsTest, ANetworkEquipAttachesTheNamedItemOrEmptiesTheSlot) {
  NpcComponent& npc = Npc();
  zyn::Instance& bow = world.AddInstance(20, {});
  objects.objects[0x51] = &bow;
  // Id 3 gets an attach point and id 4 gets none, which the calls below use to tell the two
  // failures apart.
  items.attachPoints[3] = 12;
  npc.SetItemSlot(0, nullptr);  // the rifle it was born with

  // The fields are slot, weapon id and object handle. The id and the change mark are written
  // before the object is looked up, so they stay even though the call fails.
  EXPECT_FALSE(npc.EquipFromNetwork({0, 3, 0x99})) << "the object does not resolve";
  EXPECT_TRUE(npc.itemChanged);
  EXPECT_EQ(npc.weaponIds[0], 3) << "the id is stored all the same";
  EXPECT_FALSE(npc.EquipFromNetwork({0, 4, 0x51})) << "no attach point for the id";
  EXPECT_EQ(npc.GetItemInstance(0), nullptr);

  EXPECT_TRUE(npc.EquipFromNetwork({0, 3, 0x51}));
  EXPECT_EQ(npc.GetItemInstance(0), &bow);
  EXPECT_TRUE(npc.EquipFromNetwork({0, 4, 0x51})) << "the slot already holds it: no attach point needed";

  // A handle of 0 means no item and counts as success, unlike the handle 0x99, which names an
  // object that cannot be found.
  EXPECT_TRUE(npc.EquipFromNetwork({0, 0, 0}));
  EXPECT_EQ(npc.GetItemInstance(0), nullptr) << "no item: the slot empties";
  EXPECT_FALSE(npc.EquipFromNetwork({3, 0, 0x51})) << "a slot outside 0-2";
}

TEST_F(NpcWeaponSlotsTest, EquippingMakesTheSlotsWeaponOnceAndPutsTheOldItemAway) {
  NpcComponent& npc = Npc();
  ASSERT_TRUE(Made(npc, 0, items.rifle)) << "born with its set's primary weapon";
  EXPECT_EQ(RangedVariable(npc), 1);
  npc.SetItemSlot(0, nullptr);
  const uint32_t equippedBefore = GetNpcBodyStats().weaponsEquipped;
  // An id of -1 stands for the one stored in the slot, here 0, which makes the rifle again.
  ASSERT_TRUE(npc.EquipWeapon(0, -1, false)) << "the slot's own id";
  EXPECT_EQ(GetNpcBodyStats().weaponsEquipped, equippedBefore + 1) << "counted for the run";
  EXPECT_TRUE(Made(npc, 0, items.rifle));
  // One rifle from the initial equip and one from the call above.
  EXPECT_EQ(items.made.size(), 2u);

  // An equip writes 0 or 1 here, so a 7 that survives proves that the early way out touched
  // nothing.
  zyn::VariableRef(npc.instance->handle, "npc_main_slot_is_ranged_weapon").SetInt(7);
  EXPECT_TRUE(npc.EquipWeapon(0, 0, false)) << "the slot already holds it";
  EXPECT_EQ(items.made.size(), 2u);
  EXPECT_EQ(RangedVariable(npc), 7) << "nothing changed, no variable written";

  // The id is noted now, because after the next equip the slot holds the sword and the list of
  // put-away items knows them by this id.
  const uint32_t rifle = npc.itemHandles[0].uniqueId;
  // The item's age decides its fate: after this step the replaced rifle is removed, while the next
  // test leaves the clock alone and sees it dropped.
  world.clock.now += 2000;
  ASSERT_TRUE(npc.EquipWeapon(0, 1, false));
  EXPECT_TRUE(Made(npc, 0, items.sword));
  EXPECT_EQ(RangedVariable(npc), 0);
  ASSERT_EQ(items.putAway.size(), 1u);
  EXPECT_EQ(items.putAway[0].item, rifle);
  EXPECT_TRUE(items.putAway[0].remove) << "replaced two release periods after birth: removed";

  EXPECT_FALSE(npc.EquipWeapon(0, 9, false)) << "an id of no weapon";
  EXPECT_FALSE(npc.EquipWeapon(3, 0, false)) << "a slot outside 0-2";
  // The same weapon id 0 gives the rifle in slot 0 and the shield in slot 1: the slot picks which
  // half of the set is made.
  EXPECT_TRUE(npc.EquipWeapon(1, 0, false)) << "slot 1 takes the set's secondary weapon";
  EXPECT_TRUE(Made(npc, 1, items.shield));
}

TEST_F(NpcWeaponSlotsTest, AnItemReplacedSoonAfterBirthIsDroppedAndOnlyTheMasterEquips) {
  NpcComponent& npc = Npc();
  // The rifle is already there, so this succeeds without making or putting away anything; the one
  // entry below comes from the sword's equip.
  ASSERT_TRUE(npc.EquipWeapon(0, 0, false));
  ASSERT_TRUE(npc.EquipWeapon(0, 1, false));
  ASSERT_EQ(items.putAway.size(), 1u);
  EXPECT_FALSE(items.putAway[0].remove) << "within two release periods of birth";
  EXPECT_EQ(items.putAway[0].dropSpeed, -1.0f) << "no drop speed property";

  network.role = NpcNetRole::kClient;
  EXPECT_FALSE(npc.EquipWeapon(0, 0, false)) << "a client changes no weapon";
  npc.SetSlotWeapon(0, 4, true, false);
  // Still 0 although the sword of id 1 is in the hand: EquipWeapon makes the item without storing
  // an explicit id, and on a client SetSlotWeapon stores none either.
  EXPECT_EQ(npc.weaponIds[0], 0) << "nor any slot's id";
  EXPECT_TRUE(Made(npc, 0, items.sword));
}

class NpcKeepsWeaponsTest : public NpcWeaponSlotsTest {
 protected:
  NpcKeepsWeaponsTest() : NpcWeaponSlotsTest("8") {}
};

TEST_F(NpcKeepsWeaponsTest, AKeepingNpcOnlyRecordsTheIdWhenToldToKeep) {
  NpcComponent& npc = Npc();
  // The last argument stops after the id is stored. With it false, as further down, an equip does
  // run, and the third argument then tells that equip to keep the weapons.
  npc.SetSlotWeapon(0, 1, true, true);
  EXPECT_EQ(npc.weaponIds[0], 1);
  EXPECT_TRUE(items.made.empty()) << "nothing equipped";
  // Keeping needs both the NPC's flag and the caller's wish; the same call with false makes the
  // sword at the end of the test.
  EXPECT_FALSE(npc.EquipWeapon(0, 1, true));
  npc.SetSlotWeapon(0, 1, true, false);
  EXPECT_EQ(npc.weaponIds[0], 1);
  EXPECT_TRUE(items.made.empty()) << "the equip it runs keeps the weapons";
  EXPECT_TRUE(npc.EquipWeapon(0, 1, false));
  EXPECT_TRUE(Made(npc, 0, items.sword)) << "an equip that does not keep them makes it";
}

class NpcHolstersTest : public NpcWeaponSlotsTest {
 protected:
  NpcHolstersTest() : NpcWeaponSlotsTest("16") {}
};

TEST_F(NpcHolstersTest, TheMainWeaponGoesToTheHolsterAndComesBackForWeaponZero) {
  NpcComponent& npc = Npc();
  ASSERT_TRUE(npc.EquipWeapon(0, 0, false));
  // The pointer is kept so that later checks can tell this very rifle from a newly made one.
  zyn::Instance* rifle = npc.GetItemInstance(0);
  ASSERT_TRUE(npc.EquipWeapon(0, 1, false));
  EXPECT_EQ(npc.GetItemInstance(2), rifle) << "the replaced main weapon is holstered";
  EXPECT_TRUE(items.putAway.empty());
  zyn::Instance* sword = npc.GetItemInstance(0);

  // For weapon 0 the holster is looked at first: the rifle moves from slot 2 back to slot 0, and
  // the sword, which the holster does not take, is put away.
  npc.SetSlotWeapon(0, 0, false, false);
  EXPECT_EQ(npc.GetItemInstance(0), rifle) << "weapon 0 takes the holstered weapon back";
  EXPECT_EQ(npc.GetItemInstance(2), nullptr);
  ASSERT_EQ(items.putAway.size(), 1u);
  EXPECT_EQ(items.putAway[0].item, sword->handle.uniqueId) << "the sword is no weapon 0: put away";

  npc.SetSlotWeapon(0, 1, false, false);
  EXPECT_EQ(npc.GetItemInstance(2), rifle) << "a new id holsters the main weapon";
  // The same id a second time is no change of weapon, so nothing new is holstered; slot 2 is
  // cleared instead.
  npc.SetSlotWeapon(0, 1, false, false);
  EXPECT_EQ(npc.GetItemInstance(2), nullptr) << "holstered and held alike: the holster empties";

  npc.SwapMainWeapon();
  EXPECT_EQ(npc.weaponIds[0], 2) << "a swap makes weapon 2 the main one";
  EXPECT_EQ(npc.GetItemInstance(2), rifle);
}

class NpcSecondaryStandsInTest : public NpcWeaponSlotsTest {
 protected:
  NpcSecondaryStandsInTest() : NpcWeaponSlotsTest("64") {}
};

TEST_F(NpcSecondaryStandsInTest, SlotOneIsLeftAloneAndSlotZeroTakesItsIdDuringAnAttack) {
  NpcComponent& npc = Npc();
  // Different ids in the two slots make the result readable: the rifle would mean slot 0 used its
  // own id 0, the sword that it took id 1 from slot 1.
  npc.weaponIds[0] = 0;
  npc.weaponIds[1] = 1;
  EXPECT_FALSE(npc.EquipWeapon(1, -1, false));
  npc.attackActionActive = true;
  ASSERT_TRUE(npc.EquipWeapon(0, -1, false));
  EXPECT_TRUE(Made(npc, 0, items.sword)) << "the secondary id stands in";
}

TEST_F(NpcWeaponSlotsTest, ASlotIdOutsideTheThreeSlotsHoldsNoItem) {
  NpcComponent& npc = Npc();
  zyn::Instance& bow = world.AddInstance(20, {});
  npc.SetItemSlot(2, &bow);
  EXPECT_EQ(npc.ItemOfSlotId(2), &bow);
  // A slot id may come from data and be any number, so it is checked against the three slots
  // before it is used: negative, one past the end, far beyond and the largest value each give
  // null.
  for (const int32_t id : {-1, 3, 1002, 0x7FFFFFFF}) EXPECT_EQ(npc.ItemOfSlotId(id), nullptr) << id;
}

}  // namespace
}  // namespace test
