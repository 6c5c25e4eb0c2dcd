// The game's NPC weapons: a weapon id names a variation group, whose drawn object (resident,
// with an item definition) is the weapon; born on the NPC, held by it, removed or dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryGrants.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Resident objects by id, each with an item definition or none; births make an item of it.
class ResidentObjects final : public zyn::InventoryGrantObjects {
 public:
  explicit ResidentObjects(NpcWorld& world) : world_(world) {}
  // Filled in place through a reference, because the facts point at the entry inside the same
  // object. Map nodes do not move, so that pointer and the ones handed out stay valid as more ids
  // are added. Without a definition the entry count is 0, which makes the object one that is no
  // item.
  void Add(uint32_t id, const zyn::ItemDefinition* definition) {
    Object& object = objects_[id];
    object.entry = {zyn::ComponentKey("InventoryMemberComponent"), 0, definition};
    object.facts.objectId = id;
    object.facts.componentEntryCount = definition != nullptr ? 1 : 0;
    object.facts.componentEntries = &object.entry;
    object.definition = definition;
  }
  const zyn::ObjectData* LoadedObject(uint32_t id) override {
    const auto found = objects_.find(id);
    return found != objects_.end() ? &found->second.facts : nullptr;
  }
  void HoldLoaded(uint32_t) override {}
  // Whatever this fake knows is already resident, so there is nothing to hold and no load is ever
  // started; an unknown id simply stays missing.
  bool RequestLoad(uint32_t) override { return false; }
  zyn::Instance* BirthAttached(zyn::Instance&, const zyn::ObjectData& object) override {
    // The new instance gets ids from 900 upward, apart from the NPC's 10. Its definition is looked
    // up through the object id that Add stored in the facts.
    zyn::Instance& item = world_.AddInstance(nextId_++, {});
    zyn::CreateInventoryMemberComponent(item, objects_[object.objectId].definition);
    return &item;
  }
  uint32_t FindObjectIdByName(const char*) override { return 0; }

 private:
  struct Object {
    zyn::ObjectData facts;
    zyn::ComponentDefinitionEntry entry;
    const zyn::ItemDefinition* definition = nullptr;
  };
  NpcWorld& world_;
  std::map<uint32_t, Object> objects_;
  uint32_t nextId_ = 900;
};

class NpcObjectWeaponsTest : public ::testing::Test {
 protected:
  NpcObjectWeaponsTest() {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    objects.Add(23, &bow);
    objects.Add(24, &shield);
    objects.Add(25, nullptr);  // a crate: no item
  }
  // Constructing the array again leaves a fresh one for the next test. This happens before the
  // members are destroyed, so the world's items still exist at that point.
  ~NpcObjectWeaponsTest() override { zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray"); }

  // Each group has one object to draw, so the draw is certain: group 0 gives 23, group 1 gives 24
  // and group 2 gives 25.
  NpcWorld world{std::string(kSentryLines) + "npc-variation 0 23\nnpc-variation 1 24\nnpc-variation 2 25\n"};
  zyn::ItemDefinition bow = {};
  zyn::ItemDefinition shield = {};
  ResidentObjects objects{world};
  zyn::ScopedService<zyn::InventoryGrantObjects> useObjects{zyn::InventoryGrantObjectsSlot(), objects};
};

TEST_F(NpcObjectWeaponsTest, TheWatchHoldsTheObjectItsFirstGroupDrawsFromItsFirstFrame) {
  NpcComponent* npc = world.Spawn(10, {});
  ASSERT_NE(npc, nullptr);
  // The weapons come with the NPC's first update, so one frame has to run before the slot is
  // looked at.
  UpdateAllNpcs(1.0f / 30.0f);
  zyn::Instance* held = npc->GetItemInstance(0);
  ASSERT_NE(held, nullptr) << "the bow of group 0";
  NpcWeaponItems& items = GetNpcWeaponItems();
  EXPECT_TRUE(items.IsMadeFrom(*held, bow));
  const zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(held);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->holder, npc->instance->handle) << "held by the NPC";
  EXPECT_FALSE(items.IsRangedWeapon(*held)) << "an item that is no weapon";

  // The secondary of id n is taken from group n + 1: for 0 that is group 1 with the shield, while
  // for 2 it would be group 3, which does not exist, and the answer is null.
  EXPECT_EQ(items.FindItem(*npc, 0, kNpcSecondaryWeapon), &shield) << "a set's secondary is the next group's";
  EXPECT_EQ(items.FindItem(*npc, 1, kNpcPrimaryWeapon), &shield);
  EXPECT_EQ(items.FindItem(*npc, 2, kNpcPrimaryWeapon), nullptr) << "the crate carries no item";
  EXPECT_EQ(items.FindItem(*npc, 2, kNpcSecondaryWeapon), nullptr) << "beyond the groups";
  EXPECT_EQ(items.FindItem(*npc, -1, kNpcPrimaryWeapon), nullptr);
  int32_t bone = -1;
  EXPECT_TRUE(items.AttachPointFor(*npc, 0, &bone));
  // Id 2 names a group, but its object has no item definition and so gets no attach point.
  EXPECT_FALSE(items.AttachPointFor(*npc, 2, &bone));
}

TEST_F(NpcObjectWeaponsTest, AnItemPutAwayIsRemovedOrLetGo) {
  NpcComponent* npc = world.Spawn(10, {});
  ASSERT_NE(npc, nullptr);
  // Called directly in place of a frame, which gives the same first weapon.
  npc->EquipInitialWeapons();
  zyn::Instance* held = npc->GetItemInstance(0);
  ASSERT_NE(held, nullptr);
  // Fetched while the item is held and read after the first call, which shows that a drop clears
  // the holder but keeps the item and its component alive.
  zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(held);
  GetNpcWeaponItems().PutAway(*npc, *held, false, -1.0f);
  EXPECT_EQ(member->holder, (zyn::InstanceHandle{})) << "dropped: no holder";
  EXPECT_FALSE(held->IsDying());
  // The same item again, now with the remove flag: this time the instance itself is marked as
  // dying.
  GetNpcWeaponItems().PutAway(*npc, *held, true, -1.0f);
  EXPECT_TRUE(held->IsDying()) << "removed";
}

}  // namespace
}  // namespace test
